// The update step's compile on the largest configuration: every parameter set
// (ABP keys, DNS, gateway, variable ports) and 256 uplink + 256 downlink rules.
//
// `compile_bench --write-largest DIR` only writes that configuration into DIR
// (for bench/cli_compile.sh) and exits.
#include "common/XmlDocument.h"
#include "image/CompileConfiguration.h"
#include "image/PayloadCheck.h"
#include "image/USaveBincc.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

void writeLargestConfiguration(const QString &folder) {
    QDir().mkpath(folder);
    const QDir dir(folder);

    lf::XmlDocument parameters;
    lf::xml::Element root = parameters.addRoot(QStringLiteral("Par_Gen"));
    parameters.appendComment(QStringLiteral("SW_VERSION = 1.000"));
    const std::pair<const char *, const char *> elements[] = {
        {"Eth_Conn_Device_Name", "plant-gateway-line-3-north-hall"},
        {"Eth_Conn_DHCP_Cable", "1"},
        {"Eth_Conn_DHCP_WiFi", "0"},
        {"Eth_Conn_Enable_DNS", "1"},
        {"Eth_Conn_Primary_DNS1", "8"},
        {"Eth_Conn_Primary_DNS2", "8"},
        {"Eth_Conn_Primary_DNS3", "8"},
        {"Eth_Conn_Primary_DNS4", "8"},
        {"Eth_Conn_Secondary_DNS1", "8"},
        {"Eth_Conn_Secondary_DNS2", "8"},
        {"Eth_Conn_Secondary_DNS3", "4"},
        {"Eth_Conn_Secondary_DNS4", "4"},
        {"LoRa_RF_Band", "EU868"},
        {"LoRa_Network_Type", "Public"},
        {"LoRa_Adaptive_DataRate", "1"},
        {"LoRa_DataRate", "5\t- LoRa: SF7/125kHz  5470 [bit/s]"},
        {"LoRa_Transmission_Type", "Confirmed"},
        {"LoRa_Payload_Size", "242"},
        {"LoRa_Activation_Method", "Activation by Personalization [ABP]"},
        {"LoRa_Device_Address", "260B1A2B"},
        {"LoRa_JoinEUI", "70B3D57ED0001234"},
        {"LoRa_Network_Session_Key", "2B7E151628AED2A6ABF7158809CF4F3C"},
        {"LoRa_Application_Session_Key", "3C4FCF098815F7ABA6D2AE2816157E2B"},
        {"LoRa_Application_Key", "000102030405060708090A0B0C0D0E0F"},
        {"LoRa_FPort", "Variable"},
        {"LoRa_Frequency_SubBand", "2"},
        {"LoRa_LNCHECK", "15"},
        {"Ethernet_IP1", "10"},
        {"Ethernet_IP2", "20"},
        {"Ethernet_IP3", "30"},
        {"Ethernet_IP4", "40"},
        {"Ethernet_SM1", "255"},
        {"Ethernet_SM2", "255"},
        {"Ethernet_SM3", "0"},
        {"Ethernet_SM4", "0"},
        {"Ethernet_GAT1", "10"},
        {"Ethernet_GAT2", "20"},
        {"Ethernet_GAT3", "0"},
        {"Ethernet_GAT4", "1"},
        {"Ethernet_EN_GAT", "1"},
        {"SERIAL_SERIAL", "1"},
        {"SERIAL_BAUDRATE", "5"},
        {"SERIAL_PARITY", "2"},
        {"SERIAL_STOPBITS", "0"},
    };
    for (const auto &[name, text] : elements)
        lf::xml::addTextChild(root, QLatin1String(name), QString::fromUtf8(text));
    if (!parameters.save(dir.filePath(QStringLiteral("ParGen.xml"))).ok())
        std::fprintf(stderr, "cannot write ParGen.xml\n");

    lf::XmlDocument rules;
    lf::xml::Element rulesRoot = rules.addRoot(QStringLiteral("LoRaWAN_Set_Access"));
    rules.appendComment(QStringLiteral("SW_VERSION = 1.000"));
    lf::xml::Element uplink = lf::xml::addChild(rulesRoot, QStringLiteral("LoRaWAN_Uplink"));
    lf::xml::Element downlink = lf::xml::addChild(rulesRoot, QStringLiteral("LoRaWAN_Downlink"));
    for (int i = 0; i < 256; ++i) {
        lf::xml::Element up = lf::xml::addChild(uplink, QStringLiteral("row"));
        up.setAttribute(QStringLiteral("Enable"), QStringLiteral("Y"));
        up.setAttribute(QStringLiteral("StartByte"), QString::number(i * 6));
        up.setAttribute(QStringLiteral("NumByte"), QString::number(1 + i % 240));
        up.setAttribute(QStringLiteral("OnChange"), QStringLiteral("Y"));
        up.setAttribute(QStringLiteral("OnCMD"), i % 2 ? QStringLiteral("Y") : QStringLiteral("N"));
        up.setAttribute(QStringLiteral("OnTimer"), QStringLiteral("Y"));
        up.setAttribute(QStringLiteral("Time"), QString::number(30 + i));
        up.setAttribute(QStringLiteral("FPort"), QString::number(1 + i % 223));
        up.setAttribute(QStringLiteral("Mnemonic"), QStringLiteral("Uplink rule %1").arg(i));
        lf::xml::Element down = lf::xml::addChild(downlink, QStringLiteral("row"));
        down.setAttribute(QStringLiteral("Enable"), QStringLiteral("Y"));
        down.setAttribute(QStringLiteral("StartByte"), QString::number(i * 6));
        down.setAttribute(QStringLiteral("NumByte"), QString::number(1 + i % 240));
        down.setAttribute(QStringLiteral("FPort"), QString::number(1 + i % 223));
        down.setAttribute(QStringLiteral("Mnemonic"), QStringLiteral("Downlink rule %1").arg(i));
    }
    if (!rules.save(dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"))).ok())
        std::fprintf(stderr, "cannot write LoRaWAN_SetAccess.xml\n");
}

struct Largest {
    QTemporaryDir dir;
    QString parameters;
    QString rules;
    Largest() {
        writeLargestConfiguration(dir.path());
        parameters = QDir(dir.path()).filePath(QStringLiteral("ParGen.xml"));
        rules = QDir(dir.path()).filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
    }
};

// Parsing excluded: the compile of documents already loaded.
void BM_CompileLoadedDocuments(benchmark::State &state) {
    Largest largest;
    const auto documents = lf::loadProjectDocuments(largest.parameters, largest.rules);
    lf::BankCompiler compiler;
    for (auto _ : state) {
        benchmark::DoNotOptimize(compiler.Compile_Banks(documents.value()).ok());
        benchmark::DoNotOptimize(compiler.accessImage().constData());
    }
}
BENCHMARK(BM_CompileLoadedDocuments)->Unit(benchmark::kMicrosecond);

// Compile_Banks from the files: both loads and parses included.
void BM_CompileBanksFromFiles(benchmark::State &state) {
    Largest largest;
    lf::BankCompiler compiler;
    for (auto _ : state)
        benchmark::DoNotOptimize(compiler.Compile_Banks(largest.parameters, largest.rules).ok());
}
BENCHMARK(BM_CompileBanksFromFiles)->Unit(benchmark::kMicrosecond);

// The same with no rule file at all: the parameter file's load and read alone.
void BM_CompileBanksFromFilesNoRules(benchmark::State &state) {
    Largest largest;
    const QString noRules = QDir(largest.dir.path()).filePath(QStringLiteral("none.xml"));
    lf::BankCompiler compiler;
    for (auto _ : state)
        benchmark::DoNotOptimize(compiler.Compile_Banks(largest.parameters, noRules).ok());
}
BENCHMARK(BM_CompileBanksFromFilesNoRules)->Unit(benchmark::kMicrosecond);

// The whole step up to the bank files: load, payload check, compile, two atomic writes.
void BM_CompileConfigurationToFiles(benchmark::State &state) {
    Largest largest;
    const QString out = QDir(largest.dir.path()).filePath(QStringLiteral("bin"));
    for (auto _ : state) {
        const lf::CompileOutcome outcome =
            lf::compileConfiguration(largest.parameters, largest.rules, out);
        if (outcome.kind != lf::CompileOutcome::Kind::Written) {
            state.SkipWithError("compile did not write the banks");
            break;
        }
    }
}
BENCHMARK(BM_CompileConfigurationToFiles)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-largest") == 0) {
        writeLargestConfiguration(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
