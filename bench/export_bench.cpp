// The export of a fleet, in process: a projects folder of configurations
// made once by the tool's own batch (a template with 256 uplink + 256
// downlink rules and a CSV file with a dev_eui column and generated keys;
// band, data rate and with them the payload size, and the activation method
// vary from row to row), then exportSources and exportDevices as
// `linkforger-cli export --format tts-json --out FILE` runs them, the file
// written 0600 and synced. Beside each figure, the floor: floor_export_files,
// which reads the same three files of each configuration, parses the two XML
// files with pugixml and writes the same import file, run in the same round.
// The floor's file is compared with the tool's, byte for byte. A second
// floor takes the export's own shortcut: a rule file of the same bytes as the
// one before is read but not parsed again.
//
//   export_bench [--rows 100,1000,10000] [--rounds 3]
//       per-configuration milliseconds (CPU) and the ratio to the floor, under
//       /dev/shm (a tmpfs; LF_BENCH_DIR names another folder), and how the
//       per-configuration cost grows with the configurations.
//   export_bench --write-example DIR ROWS
//       only makes the fleet DIR/PROJECTS (for profiling the command line).
#include "bench/BenchProject.h"

#include "batch/BatchPlan.h"
#include "batch/BatchRun.h"
#include "common/CsvFile.h"
#include "export/DeviceExport.h"
#include "lang/LanguageFile.h"
#include "lang/StringTable.h"
#include "platform/FileReading.h"
#include "platform/FileWriting.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Every rule fits the smallest payload of the fleet's data rates, so that
// every configuration passes its check (a refusal writes no file); each
// payload size is still a rule check of its own.
QByteArray ruleFileText() {
    QByteArray text = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>";
    for (int i = 0; i < 256; ++i)
        text += QStringLiteral("<row Enable=\"Y\" StartByte=\"%1\" NumByte=\"%2\" OnChange=\"Y\" "
                               "OnCMD=\"%3\" OnTimer=\"Y\" Time=\"%4\" FPort=\"2\" "
                               "Mnemonic=\"Uplink rule %5\"/>")
                    .arg(i * 6)
                    .arg(1 + i % 6)
                    .arg(i % 2 ? "Y" : "N")
                    .arg(30 + i)
                    .arg(i)
                    .toUtf8();
    text += "</LoRaWAN_Uplink><LoRaWAN_Downlink>";
    for (int i = 0; i < 256; ++i)
        text += QStringLiteral("<row Enable=\"Y\" StartByte=\"%1\" NumByte=\"%2\" FPort=\"2\" "
                               "Mnemonic=\"Downlink rule %3\"/>")
                    .arg(i * 6)
                    .arg(1 + i % 6)
                    .arg(i)
                    .toUtf8();
    text += "</LoRaWAN_Downlink></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->";
    return text;
}

bool writeTemplate(const QString &folder) {
    QDir().mkpath(folder);
    const QDir dir(folder);
    const QByteArray parameters =
        "<Par_Gen>\n"
        "<Eth_Conn_Device_Name>template</Eth_Conn_Device_Name>\n"
        "<LoRa_RF_Band>EU868</LoRa_RF_Band>\n"
        "<LoRa_DataRate>5 -\tLoRa: SF7/125kHz 5470 [bit/s]</LoRa_DataRate>\n"
        "<LoRa_Activation_Method>Over-the-Air Activation [OTAA]</LoRa_Activation_Method>\n"
        "<LoRa_JoinEUI>70B3D57ED0001234</LoRa_JoinEUI>\n"
        "<LoRa_FPort>Fixed</LoRa_FPort>\n"
        "<LoRa_Frequency_SubBand>2</LoRa_Frequency_SubBand>\n"
        "<Ethernet_IP1>10</Ethernet_IP1>\n<Ethernet_IP2>20</Ethernet_IP2>\n"
        "<Ethernet_IP3>0</Ethernet_IP3>\n<Ethernet_IP4>1</Ethernet_IP4>\n"
        "</Par_Gen>\n<!--SW_VERSION = 1.000-->\n";
    for (const auto &[name, bytes] :
         {std::pair{QStringLiteral("ParGen.xml"), parameters},
          std::pair{QStringLiteral("LoRaWAN_SetAccess.xml"), ruleFileText()}}) {
        if (const lf::Status written =
                lf::writeFileAtomically(dir.filePath(name), bytes, lf::Durability::Rebuildable);
            !written) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(written.error()));
            return false;
        }
    }
    return true;
}

// One row per device: its name, DevEUI and device address; its keys
// generated; band, data rate and activation method vary.
QByteArray devicesCsv(int rows) {
    lf::CsvTable table;
    table.records << QStringList{"name",
                                 "dev_eui",
                                 "LoRa_RF_Band",
                                 "LoRa_DataRate",
                                 "LoRa_Activation_Method",
                                 "LoRa_Device_Address",
                                 "LoRa_Network_Session_Key",
                                 "LoRa_Application_Session_Key",
                                 "LoRa_Application_Key"};
    const QString generate = QStringLiteral("generate");
    for (int i = 1; i <= rows; ++i) {
        const lf::bench::BenchRadio &radio =
            lf::bench::kBenchRadios[i % std::size(lf::bench::kBenchRadios)];
        table.records << QStringList{
            QStringLiteral("Gateway-%1").arg(i, 5, 10, QLatin1Char('0')),
            QStringLiteral("70B3D5FF%1").arg(i, 8, 16, QLatin1Char('0')).toUpper(),
            QLatin1String(radio.band),
            QString::fromUtf8(radio.dataRate),
            i % 4 == 0 ? QStringLiteral("Activation by Personalization [ABP]")
                       : QStringLiteral("Over-the-Air Activation [OTAA]"),
            QStringLiteral("%1").arg(0x260B0000 + i, 8, 16, QLatin1Char('0')).toUpper(),
            generate,
            generate,
            generate};
    }
    return lf::csvText(table, lf::CsvReader::Import);
}

// The fleet of rows configurations in projects; false, told, when a row is
// not created.
bool makeFleet(const QString &root, const QString &projects, int rows,
               const lf::StringTable &strings) {
    const QString templateFolder = QDir(root).filePath(QStringLiteral("Template"));
    if (!writeTemplate(templateFolder))
        return false;
    QDir().mkpath(projects);
    const lf::Result<lf::CsvTable> table =
        lf::parseCsv(devicesCsv(rows), QStringLiteral("devices.csv"));
    const lf::Result<lf::BatchPlan> plan = lf::planBatch(table.value(), "devices.csv");
    const lf::Result<lf::BatchTemplate> files = lf::loadBatchTemplate(templateFolder);
    if (!plan || !files) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(!plan ? plan.error() : files.error()));
        return false;
    }
    for (const lf::BatchRowOutcome &outcome :
         lf::createBatchConfigurations(plan.value(), files.value(), projects, strings)) {
        if (outcome.stage != lf::BatchRowOutcome::Stage::Created) {
            std::fprintf(stderr, "a row of the fleet was not created: %s\n",
                         qUtf8Printable(outcome.faults.join(QLatin1Char(' '))));
            return false;
        }
    }
    return true;
}

double cpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The export as the command runs it, in CPU milliseconds; -1, told, when it
// refuses or cannot write.
double runExport(const QString &projects, const QString &out, const lf::StringTable &strings) {
    const double start = cpuMs();
    lf::ExportOptions options;
    options.format = lf::ExportFormat::TtsJson;
    const lf::ExportOutcome outcome =
        lf::exportDevices(lf::exportSources(projects), options, strings);
    if (!outcome.ok()) {
        std::fprintf(stderr, "refused: %s: %s\n", qUtf8Printable(outcome.refusals.first().name),
                     qUtf8Printable(outcome.refusals.first().reason));
        return -1;
    }
    if (const lf::Status written = lf::writeFileAtomically(
            out, outcome.content, lf::Durability::Synced, lf::FileAccess::OwnerOnly);
        !written) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(written.error()));
        return -1;
    }
    return cpuMs() - start;
}

// floor_export_files beside this program: its own CPU milliseconds, or -1.
double runFloor(const QString &projects, const QString &out, bool sameRulesOnce) {
    QStringList arguments{projects, out};
    if (sameRulesOnce)
        arguments << QStringLiteral("--same-rules-once");
    QProcess floor;
    floor.start(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("floor_export_files")),
        arguments);
    const bool ran = floor.waitForFinished(-1) && floor.exitCode() == 0;
    bool ok = false;
    const double ms = floor.readAllStandardOutput().trimmed().toDouble(&ok);
    if (!ran)
        std::fprintf(stderr, "floor_export_files: %s\n", floor.readAllStandardError().constData());
    return ran && ok ? ms : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

QList<int> parseRows(const char *text) {
    QList<int> rows;
    for (const QByteArray &part : QByteArray(text).split(','))
        rows << part.toInt();
    return rows;
}

QString workRoot() {
    const QByteArray chosen = qgetenv("LF_BENCH_DIR");
    if (!chosen.isEmpty())
        return QString::fromLocal8Bit(chosen);
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                     : QDir::tempPath();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    lf::StringTable strings;
    lf::Load_Default_Texts(strings);
    if (argc == 4 && std::strcmp(argv[1], "--write-example") == 0) {
        const QString root = QString::fromLocal8Bit(argv[2]);
        return makeFleet(root, QDir(root).filePath(QStringLiteral("PROJECTS")), std::atoi(argv[3]),
                         strings)
                   ? 0
                   : 1;
    }
    QList<int> rowCounts{100, 1000, 10000};
    int rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rows") == 0)
            rowCounts = parseRows(argv[i + 1]);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    const QString root = workRoot();
    std::printf("files in %s, median of %d paired rounds, CPU time; tts-json of OTAA and ABP "
                "devices in four bands and seven data rates\n",
                qPrintable(root), rounds);
    double first = 0;
    for (int rows : rowCounts) {
        QTemporaryDir work(QDir(root).filePath(QStringLiteral("lf-export-bench-XXXXXX")));
        const QDir dir(work.path());
        const QString projects = dir.filePath(QStringLiteral("PROJECTS"));
        const QString toolFile = dir.filePath(QStringLiteral("tool.json"));
        const QString floorFile = dir.filePath(QStringLiteral("floor.json"));
        if (!work.isValid() || !makeFleet(work.path(), projects, rows, strings))
            return 1;
        std::vector<double> tool, floor, ratios, floorOnce, ratiosOnce;
        for (int r = 0; r < rounds; ++r) {
            const double toolMs = runExport(projects, toolFile, strings);
            const double floorMs = runFloor(projects, floorFile, false);
            const double floorOnceMs = runFloor(projects, floorFile, true);
            if (toolMs < 0 || floorMs <= 0 || floorOnceMs <= 0)
                return 1;
            tool.push_back(toolMs / rows);
            floor.push_back(floorMs / rows);
            ratios.push_back(toolMs / floorMs);
            floorOnce.push_back(floorOnceMs / rows);
            ratiosOnce.push_back(toolMs / floorOnceMs);
        }
        if (lf::readWholeFile(toolFile).value() != lf::readWholeFile(floorFile).value()) {
            std::fprintf(stderr, "the floor's file differs from the tool's (%s, %s)\n",
                         qPrintable(toolFile), qPrintable(floorFile));
            work.setAutoRemove(false);
            return 1;
        }
        const double perConfiguration = median(tool);
        if (first == 0)
            first = perConfiguration;
        std::printf("%6d configurations: export %.4f ms each; floor %.4f ms each, %.2fx it; floor "
                    "parsing a shared rule file once %.4f ms each, %.2fx it (medians of the "
                    "rounds' ratios); %.2fx the per-configuration cost of %d\n",
                    rows, perConfiguration, median(floor), median(ratios), median(floorOnce),
                    median(ratiosOnce), perConfiguration / first, rowCounts.first());
        std::fflush(stdout);
    }
    return 0;
}
