// Costs of the start-up steps that run before the main window appears.
#include "bench/BenchProject.h"
#include "lang/LanguageFile.h"
#include "session/AppContext.h"
#include "session/Startup.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_LoadDefaultTexts(benchmark::State &state) {
    lf::StringTable table;
    for (auto _ : state) {
        lf::Load_Default_Texts(table);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_LoadDefaultTexts);

// A translation of every entry, as the strings command writes it.
void BM_LoadFullLanguageFile(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Full.lng");
    if (!lf::writeFileAtomically(
            path, lf::bench::fullLanguageFile(QStringLiteral("Testo tradotto numero %1")))) {
        state.SkipWithError("the language file cannot be written");
        return;
    }
    lf::StringTable table;
    for (auto _ : state) {
        lf::Load_Default_Texts(table);
        benchmark::DoNotOptimize(lf::Load_Language_File(table, path).ok());
    }
}
BENCHMARK(BM_LoadFullLanguageFile);

// The whole core start-up: folders, settings file, string table, configuration.
void BM_StartUp(benchmark::State &state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        lf::AppContext context;
        benchmark::DoNotOptimize(lf::startUp(context, {dir.path()}));
    }
}
BENCHMARK(BM_StartUp);

} // namespace

BENCHMARK_MAIN();
