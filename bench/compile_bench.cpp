// The update step's compile on the largest configuration: every parameter set
// (ABP keys, DNS, gateway, variable ports) and 256 uplink + 256 downlink rules;
// from the files also with 0, 16, 64 rules per list and with files padded with
// 10,000 comments, against the floor of the banks built from tables in memory.
// Compile_Banks of the largest configuration also against the physical floor:
// the XML parser alone parsing both files, walking every element and
// attribute and writing both banks' bytes (bench/PugixmlFloor.h).
//
// `compile_bench --write-largest DIR` only writes the largest configuration
// into DIR, `compile_bench --write-config DIR RULES [COMMENTS]` one of the
// others (for bench/cli_compile.sh), and exits.
#include "bench/BenchProject.h"
#include "bench/BenchRatio.h"
#include "bench/PugixmlFloor.h"
#include "image/BankCompiler.h"
#include "image/CompileConfiguration.h"
#include "image/PayloadCheck.h"
#include "lang/LanguageFile.h"
#include "lang/StringTable.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPaddingComments = 10000;

// Variable ports leave room for 223 rules per list in the rule window; more
// need a fixed port, or `check` and so the compile refuse the configuration.
bool variablePortsFit(int rulesPerList) {
    return rulesPerList <= 223;
}

struct Largest {
    QTemporaryDir dir;
    QString parameters;
    QString rules;
    explicit Largest(int rulesPerList = 256, int paddingComments = 0) {
        lf::bench::writeConfiguration(dir.path(), rulesPerList, paddingComments,
                                      variablePortsFit(rulesPerList));
        parameters = QDir(dir.path()).filePath(QStringLiteral("ParGen.xml"));
        rules = QDir(dir.path()).filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
    }
};

// The floor: both bank images built from the tables already in memory.
void BM_BanksFromTables(benchmark::State &state) {
    Largest largest;
    lf::BankCompiler compiler;
    if (!compiler.Compile_Banks(largest.parameters, largest.rules).ok()) {
        state.SkipWithError("the largest configuration does not compile");
        return;
    }
    for (auto _ : state) {
        compiler.Image_Parameter_Bank();
        benchmark::DoNotOptimize(compiler.Image_Access_Bank());
        benchmark::DoNotOptimize(compiler.accessImage().constData());
    }
}
BENCHMARK(BM_BanksFromTables)->Unit(benchmark::kMicrosecond);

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

// Compile_Banks from the files: both loads and parses included. Arguments:
// rules per list, comments of padding.
void BM_CompileBanksFromFiles(benchmark::State &state) {
    Largest largest(int(state.range(0)), int(state.range(1)));
    lf::BankCompiler compiler;
    for (auto _ : state) {
        if (!compiler.Compile_Banks(largest.parameters, largest.rules).ok()) {
            state.SkipWithError("the configuration does not compile");
            break;
        }
    }
}
BENCHMARK(BM_CompileBanksFromFiles)
    ->ArgNames({"rules", "comments"})
    ->Args({0, 0})
    ->Args({16, 0})
    ->Args({64, 0})
    ->Args({256, 0})
    ->Args({256, kPaddingComments})
    ->Unit(benchmark::kMicrosecond);

// The physical floor of the in-process compile: the parser alone.
void BM_PugixmlParseAndWalk(benchmark::State &state) {
    Largest largest;
    const std::string parameters = largest.parameters.toStdString();
    const std::string rules = largest.rules.toStdString();
    lf::bench::FloorBanks banks;
    for (auto _ : state) {
        if (!lf::bench::floorCompile(parameters, rules, banks)) {
            state.SkipWithError("the parser refuses the largest configuration");
            break;
        }
        benchmark::DoNotOptimize(banks.access);
    }
}
BENCHMARK(BM_PugixmlParseAndWalk)->Unit(benchmark::kMicrosecond);

// Compile_Banks of 256 + 256 rules from the files, beside its floor.
void BM_CompileBanks(benchmark::State &state) {
    Largest largest;
    lf::BankCompiler compiler;
    for (auto _ : state) {
        if (!compiler.Compile_Banks(largest.parameters, largest.rules).ok()) {
            state.SkipWithError("the largest configuration does not compile");
            break;
        }
        benchmark::DoNotOptimize(compiler.accessImage().constData());
    }
}
BENCHMARK(BM_CompileBanks)->Unit(benchmark::kMicrosecond);

// The same with no rule file at all: the parameter file's load and read alone.
void BM_CompileBanksFromFilesNoRules(benchmark::State &state) {
    Largest largest;
    const QString noRules = QDir(largest.dir.path()).filePath(QStringLiteral("none.xml"));
    lf::BankCompiler compiler;
    for (auto _ : state)
        benchmark::DoNotOptimize(compiler.Compile_Banks(largest.parameters, noRules).ok());
}
BENCHMARK(BM_CompileBanksFromFilesNoRules)->Unit(benchmark::kMicrosecond);

// The whole step up to the bank files: load, payload check, the check of
// `check`, compile, two atomic writes.
void BM_CompileConfigurationToFiles(benchmark::State &state) {
    Largest largest;
    const QString out = QDir(largest.dir.path()).filePath(QStringLiteral("bin"));
    lf::StringTable english;
    lf::Load_Default_Texts(english);
    for (auto _ : state) {
        const lf::CompileOutcome outcome =
            lf::compileConfiguration(largest.parameters, largest.rules, out, english);
        if (outcome.kind != lf::CompileOutcome::Kind::Written) {
            state.SkipWithError("compile did not write the banks");
            break;
        }
    }
}
BENCHMARK(BM_CompileConfigurationToFiles)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-largest") == 0)
        return lf::bench::writeConfiguration(QString::fromLocal8Bit(argv[2]), 256, 0,
                                             variablePortsFit(256))
                   ? 0
                   : 1;
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--write-config") == 0) {
        const int rules = std::atoi(argv[3]);
        return lf::bench::writeConfiguration(QString::fromLocal8Bit(argv[2]), rules,
                                             argc == 5 ? std::atoi(argv[4]) : 0,
                                             variablePortsFit(rules))
                   ? 0
                   : 1;
    }
    // The DOM keeps attributes in hash maps: a fixed seed keeps runs comparable.
    if (!qEnvironmentVariableIsSet("QT_HASH_SEED"))
        qputenv("QT_HASH_SEED", "0");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    lf::bench::RatioReporter reporter({{"BM_CompileBanksFromFiles", "BM_BanksFromTables"},
                                       {"BM_CompileLoadedDocuments", "BM_BanksFromTables"},
                                       {"BM_CompileBanks", "BM_PugixmlParseAndWalk"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
