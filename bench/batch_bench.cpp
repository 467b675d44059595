// A batch of configurations from one template, in process: each row planned,
// checked as the windows check on OK, written, compiled and renamed into
// place. The template holds 256 uplink + 256 downlink rules, so every row also
// checks and compiles a full rule table; the rows vary band, data rate,
// payload size and port mode. Beside each figure, the floor: floor_batch_files
// doing the same file work (a folder per row, the four files of the same
// sizes, the rename), run in the same round.
//
//   batch_bench [--rows 100,1000,10000] [--rounds 3]
//       per-row milliseconds and the ratio to the floor, under /dev/shm (a
//       tmpfs; LF_BENCH_DIR names another folder), and how the per-row cost
//       grows with the rows.
//   batch_bench --disk DIR [--rows 100]
//       on a real disk: the batch as it syncs (one syncfs, or an fsync of each
//       file), beside the same batch unsynced plus one sync afterwards.
//   batch_bench --write-example DIR ROWS
//       only writes DIR/Template and DIR/devices.csv (for bench/cli_batch.sh).
#include "bench/BenchProject.h"

#include "batch/BatchPlan.h"
#include "batch/BatchRun.h"
#include "common/CsvFile.h"
#include "common/XmlDocument.h"
#include "lang/LanguageFile.h"
#include "lang/StringTable.h"
#include "platform/DocumentFiles.h"
#include "platform/FileWriting.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace {

// False, with the reason on stderr, when a file cannot be written.
bool writeTemplate(const QString &folder) {
    QDir().mkpath(folder);
    const QDir dir(folder);
    lf::XmlDocument parameters;
    lf::xml::Element root = parameters.addRoot(QStringLiteral("Par_Gen"));
    parameters.appendComment(QStringLiteral("SW_VERSION = 1.000"));
    const std::pair<const char *, const char *> elements[] = {
        {"Eth_Conn_Device_Name", "template"},
        {"LoRa_RF_Band", "AS923"},
        {"LoRa_DataRate", "6\t- LoRa: SF7/250kHz 11000 [bit/s]"},
        {"LoRa_Payload_Size", "230"},
        {"LoRa_Activation_Method", "Activation by Personalization [ABP]"},
        {"LoRa_JoinEUI", "70B3D57ED0001234"},
        {"LoRa_FPort", "Fixed"},
        {"Ethernet_IP1", "10"},
        {"Ethernet_IP2", "20"},
        {"Ethernet_IP3", "0"},
        {"Ethernet_IP4", "1"},
    };
    for (const auto &[name, text] : elements)
        lf::xml::addTextChild(root, QLatin1String(name), QString::fromUtf8(text));
    if (const lf::Status saved = lf::saveXmlDocument(
            parameters, dir.filePath(QStringLiteral("ParGen.xml")), lf::FileAccess::OwnerOnly);
        !saved) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(saved.error()));
        return false;
    }

    lf::XmlDocument rules;
    lf::xml::Element rulesRoot = rules.addRoot(QStringLiteral("LoRaWAN_Set_Access"));
    rules.appendComment(QStringLiteral("SW_VERSION = 1.000"));
    lf::xml::Element uplink = lf::xml::addChild(rulesRoot, QStringLiteral("LoRaWAN_Uplink"));
    lf::xml::Element downlink = lf::xml::addChild(rulesRoot, QStringLiteral("LoRaWAN_Downlink"));
    for (int i = 0; i < 256; ++i) {
        lf::xml::Element up = lf::xml::addChild(uplink, QStringLiteral("row"));
        up.setAttribute(QStringLiteral("Enable"), QStringLiteral("Y"));
        up.setAttribute(QStringLiteral("StartByte"), QString::number(i * 6));
        up.setAttribute(QStringLiteral("NumByte"), QString::number(1 + i % 6));
        up.setAttribute(QStringLiteral("OnChange"), QStringLiteral("Y"));
        up.setAttribute(QStringLiteral("OnCMD"), i % 2 ? QStringLiteral("Y") : QStringLiteral("N"));
        up.setAttribute(QStringLiteral("OnTimer"), QStringLiteral("Y"));
        up.setAttribute(QStringLiteral("Time"), QString::number(30 + i));
        up.setAttribute(QStringLiteral("FPort"), QStringLiteral("2"));
        up.setAttribute(QStringLiteral("Mnemonic"), QStringLiteral("Uplink rule %1").arg(i));
        lf::xml::Element down = lf::xml::addChild(downlink, QStringLiteral("row"));
        down.setAttribute(QStringLiteral("Enable"), QStringLiteral("Y"));
        down.setAttribute(QStringLiteral("StartByte"), QString::number(i * 6));
        down.setAttribute(QStringLiteral("NumByte"), QString::number(1 + i % 6));
        down.setAttribute(QStringLiteral("FPort"), QStringLiteral("2"));
        down.setAttribute(QStringLiteral("Mnemonic"), QStringLiteral("Downlink rule %1").arg(i));
    }
    if (const lf::Status saved = lf::saveXmlDocument(
            rules, dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml")), lf::FileAccess::Ordinary);
        !saved) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(saved.error()));
        return false;
    }
    return true;
}

// One row per device: its own folder name, device name (with a comma, so
// quoted), address, device address and two keys; band, data rate (and with
// them the payload size, which the tool sets) and port mode vary from row to
// row.
QByteArray devicesCsv(int rows) {
    lf::CsvTable table;
    table.records << QStringList{"name",
                                 "Eth_Conn_Device_Name",
                                 "Ethernet_IP3",
                                 "Ethernet_IP4",
                                 "LoRa_Device_Address",
                                 "LoRa_Network_Session_Key",
                                 "LoRa_Application_Session_Key",
                                 "LoRa_RF_Band",
                                 "LoRa_DataRate",
                                 "LoRa_FPort"};
    for (int i = 1; i <= rows; ++i) {
        const lf::bench::BenchRadio &radio =
            lf::bench::kBenchRadios[i % std::size(lf::bench::kBenchRadios)];
        table.records << QStringList{
            QStringLiteral("Gateway-%1").arg(i, 5, 10, QLatin1Char('0')),
            QStringLiteral("Line %1, hall %2").arg(i).arg(i % 7),
            QString::number(i / 250),
            QString::number(i % 250 + 1),
            QStringLiteral("%1").arg(0x260B0000 + i, 8, 16, QLatin1Char('0')),
            QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')),
            QStringLiteral("%1").arg(i * 7919, 32, 16, QLatin1Char('0')),
            QLatin1String(radio.band),
            QString::fromUtf8(radio.dataRate),
            i % 3 == 0 ? QStringLiteral("Variable") : QStringLiteral("Fixed")};
    }
    return lf::csvText(table, lf::CsvReader::Import);
}

QString workRoot() {
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                     : QDir::tempPath();
}

// This process's CPU time (user and system), in milliseconds.
double cpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct BatchRound {
    double ms = 0;    // wall
    double cpuMs = 0; // user and system
    int created = 0;
};

// One batch of csv into a new folder under root, timed from the table's
// parse to the last row in place.
BatchRound runBatch(const QString &root, const QString &templateFolder, const QByteArray &csv,
                    const lf::StringTable &strings, std::optional<lf::SyncMethod> sync,
                    QString *projectsOut = nullptr) {
    static int round = 0;
    const QString projects = QDir(root).filePath(QStringLiteral("P%1").arg(round++));
    QDir().mkpath(projects);
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMs();
    const lf::Result<lf::CsvTable> table = lf::parseCsv(csv, QStringLiteral("devices.csv"));
    const lf::Result<lf::BatchPlan> plan = lf::planBatch(table.value(), "devices.csv");
    const lf::Result<lf::BatchTemplate> files = lf::loadBatchTemplate(templateFolder);
    const QList<lf::BatchRowOutcome> outcomes =
        lf::createBatchConfigurations(plan.value(), files.value(), projects, strings, sync);
    BatchRound measured;
    measured.ms = double(timer.nsecsElapsed()) / 1e6;
    measured.cpuMs = cpuMs() - cpuStart;
    measured.created = int(std::count_if(outcomes.cbegin(), outcomes.cend(), [](const auto &o) {
        return o.stage == lf::BatchRowOutcome::Stage::Created;
    }));
    if (projectsOut)
        *projectsOut = projects;
    else
        QDir(projects).removeRecursively();
    return measured;
}

// floor_batch_files beside this program: its own milliseconds, or -1.
double runFloor(const QString &root, int rows, const QList<qint64> &sizes, bool sync) {
    const QString folder = QDir(root).filePath(QStringLiteral("floor"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QStringList arguments{folder, QString::number(rows)};
    for (qint64 size : sizes)
        arguments << QString::number(size);
    if (sync)
        arguments << QStringLiteral("--sync");
    QProcess floor;
    floor.start(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("floor_batch_files")),
        arguments);
    const bool ran = floor.waitForFinished(-1) && floor.exitCode() == 0;
    QDir(folder).removeRecursively();
    bool ok = false;
    const double ms = floor.readAllStandardOutput().trimmed().toDouble(&ok);
    return ran && ok ? ms : -1;
}

// The sizes of the four files of a configuration the batch made.
QList<qint64> fileSizes(const QString &configuration) {
    const QDir dir(configuration);
    QList<qint64> sizes;
    for (const char *file :
         {"ParGen.xml", "LoRaWAN_SetAccess.xml", "bin/bank1.bin", "bin/bank2.bin"})
        sizes << QFileInfo(dir.filePath(QLatin1String(file))).size();
    return sizes;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One syncfs of the file system that holds folder, in milliseconds.
double oneSync(const QString &folder) {
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

QList<int> parseRows(const char *text) {
    QList<int> rows;
    for (const QByteArray &part : QByteArray(text).split(','))
        rows << part.toInt();
    return rows;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 4 && std::strcmp(argv[1], "--write-example") == 0) {
        const QDir dir(QString::fromLocal8Bit(argv[2]));
        if (!writeTemplate(dir.filePath(QStringLiteral("Template"))))
            return 1;
        const lf::Status written = lf::writeFileAtomically(
            dir.filePath(QStringLiteral("devices.csv")), devicesCsv(std::atoi(argv[3])));
        if (!written)
            std::fprintf(stderr, "%s\n", qUtf8Printable(written.error()));
        return written ? 0 : 1;
    }
    QCoreApplication app(argc, argv);
    QString disk;
    QList<int> rowCounts{100, 1000, 10000};
    int rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--disk") == 0)
            disk = QString::fromLocal8Bit(argv[i + 1]);
        else if (std::strcmp(argv[i], "--rows") == 0)
            rowCounts = parseRows(argv[i + 1]);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    const QByteArray chosen = qgetenv("LF_BENCH_DIR");
    const QString root = !disk.isEmpty()     ? disk
                         : !chosen.isEmpty() ? QString::fromLocal8Bit(chosen)
                                             : workRoot();
    QTemporaryDir work(QDir(root).filePath(QStringLiteral("lf-batch-bench-XXXXXX")));
    const QString templateFolder = QDir(work.path()).filePath(QStringLiteral("Template"));
    if (!work.isValid() || !writeTemplate(templateFolder))
        return 1;
    lf::StringTable strings;
    lf::Load_Default_Texts(strings);
    std::printf(
        "files in %s, median of %d rounds; CPU time on a tmpfs (on a shared machine the wall "
        "time mostly measures the others' work), wall time on a disk\n",
        qPrintable(root), rounds);

    if (disk.isEmpty()) {
        double first = 0;
        for (int rows : rowCounts) {
            const QByteArray csv = devicesCsv(rows);
            QString kept;
            const BatchRound sample = runBatch(work.path(), templateFolder, csv, strings,
                                               lf::SyncMethod::FileSystem, &kept);
            const QList<qint64> sizes =
                fileSizes(QDir(kept).filePath(QStringLiteral("Gateway-00001")));
            QDir(kept).removeRecursively();
            std::vector<double> batch;
            std::vector<double> floor;
            for (int r = 0; r < rounds; ++r) {
                batch.push_back(
                    runBatch(work.path(), templateFolder, csv, strings, lf::SyncMethod::FileSystem)
                        .cpuMs /
                    rows);
                // The file work of the rows created (the others are only checked).
                floor.push_back(runFloor(work.path(), sample.created, sizes, false) / rows);
            }
            const double perRow = median(batch);
            const double floorPerRow = median(floor);
            if (first == 0)
                first = perRow;
            std::printf("%6d rows (%d created): batch %.4f ms/row, floor %.4f ms/row, %.1fx the "
                        "floor; %.2fx the per-row cost of %d rows\n",
                        rows, sample.created, perRow, floorPerRow, perRow / floorPerRow,
                        perRow / first, rowCounts.first());
        }
        return 0;
    }

    for (int rows : rowCounts) {
        const QByteArray csv = devicesCsv(rows);
        QString kept;
        runBatch(work.path(), templateFolder, csv, strings, std::nullopt, &kept);
        const QList<qint64> sizes = fileSizes(QDir(kept).filePath(QStringLiteral("Gateway-00001")));
        QDir(kept).removeRecursively();
        oneSync(work.path());
        std::vector<double> fileSystem, eachFile, unsyncedPlusSync, floor;
        for (int r = 0; r < rounds; ++r) {
            fileSystem.push_back(
                runBatch(work.path(), templateFolder, csv, strings, lf::SyncMethod::FileSystem).ms);
            oneSync(work.path());
            eachFile.push_back(
                runBatch(work.path(), templateFolder, csv, strings, lf::SyncMethod::EachFile).ms);
            oneSync(work.path());
            const double unsynced =
                runBatch(work.path(), templateFolder, csv, strings, std::nullopt).ms;
            unsyncedPlusSync.push_back(unsynced + oneSync(work.path()));
            floor.push_back(runFloor(work.path(), rows, sizes, true));
            oneSync(work.path());
        }
        const double base = median(unsyncedPlusSync);
        std::printf("%d rows: unsynced + one sync %.1f ms; synced by syncfs %.1f ms (%.2fx); by "
                    "fsync of each file %.1f ms (%.2fx); floor with one syncfs %.1f ms\n",
                    rows, base, median(fileSystem), median(fileSystem) / base, median(eachFile),
                    median(eachFile) / base, median(floor));
    }
    return 0;
}
