// A batch of 1,000 configurations from one template: each row planned, its
// ParGen.xml written into a temporary folder, checked as the windows check on
// OK, compiled into bin/ and renamed into place. The template holds 256
// uplink + 256 downlink rules, so every row also checks and compiles a full
// rule table. Everything is written under /dev/shm when it exists.
//
// `batch_bench --write-example DIR ROWS` only writes DIR/Template and
// DIR/devices.csv (for bench/cli_batch.sh) and exits.
#include "batch/BatchPlan.h"
#include "batch/BatchRun.h"
#include "common/CsvFile.h"
#include "common/XmlDocument.h"
#include "lang/LanguageFile.h"
#include "lang/StringTable.h"
#include "platform/DocumentFiles.h"
#include "platform/FileWriting.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
// quoted), address, device address and two generated keys.
QByteArray devicesCsv(int rows) {
    lf::CsvTable table;
    table.records << QStringList{"name",
                                 "Eth_Conn_Device_Name",
                                 "Ethernet_IP3",
                                 "Ethernet_IP4",
                                 "LoRa_Device_Address",
                                 "LoRa_Network_Session_Key",
                                 "LoRa_Application_Session_Key"};
    for (int i = 1; i <= rows; ++i) {
        table.records << QStringList{
            QStringLiteral("Gateway-%1").arg(i, 4, 10, QLatin1Char('0')),
            QStringLiteral("Line %1, hall %2").arg(i).arg(i % 7),
            QString::number(i / 250),
            QString::number(i % 250 + 1),
            QStringLiteral("%1").arg(0x260B0000 + i, 8, 16, QLatin1Char('0')),
            QStringLiteral("generate"),
            QStringLiteral("generate")};
    }
    return lf::csvText(table, lf::CsvReader::Import);
}

QString workRoot() {
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                     : QDir::tempPath();
}

void BM_BatchOfRows(benchmark::State &state) {
    const int rows = int(state.range(0));
    QTemporaryDir work(workRoot() + QStringLiteral("/lf-batch-bench-XXXXXX"));
    const QString templateFolder = QDir(work.path()).filePath(QStringLiteral("Template"));
    if (!writeTemplate(templateFolder)) {
        state.SkipWithError("the template cannot be written");
        return;
    }
    const QByteArray csv = devicesCsv(rows);
    lf::StringTable strings;
    lf::Load_Default_Texts(strings);
    int round = 0;
    for (auto _ : state) {
        const QString projects = QDir(work.path()).filePath(QStringLiteral("P%1").arg(round++));
        QDir().mkpath(projects);
        const lf::Result<lf::CsvTable> table = lf::parseCsv(csv, QStringLiteral("devices.csv"));
        const lf::Result<lf::BatchPlan> plan = lf::planBatch(table.value(), "devices.csv");
        const lf::Result<lf::BatchTemplate> files = lf::loadBatchTemplate(templateFolder);
        const QList<lf::BatchRowOutcome> outcomes =
            lf::createBatchConfigurations(plan.value(), files.value(), projects, strings);
        for (const lf::BatchRowOutcome &outcome : outcomes) {
            if (outcome.stage != lf::BatchRowOutcome::Stage::Created) {
                state.SkipWithError(
                    ("a row was not created: " + outcome.faults.join("; ")).toStdString().c_str());
                return;
            }
        }
        state.PauseTiming();
        QDir(projects).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_BatchOfRows)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
