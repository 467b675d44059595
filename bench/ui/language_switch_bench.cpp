// The language switch of the options dialog: a full language file loaded and
// every window re-texted, as the user waits for it after choosing a language
// once every window has been opened.
#include "app/MainWindow.h"
#include "app/WindowRegistry.h"
#include "bench/BenchProject.h"
#include "bench/ui/WindowBenchMain.h"
#include "lang/LanguageFile.h"
#include "session/AppContext.h"
#include "ui/QtServices.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_LanguageSwitch(benchmark::State &state) {
    QTemporaryDir home;
    QDir().mkpath(home.filePath("LANGUAGE"));
    if (!lf::writeFileAtomically(home.filePath("LANGUAGE/Full.lng"),
                                 lf::bench::fullLanguageFile(QStringLiteral("Testo %1")))) {
        state.SkipWithError("the language file cannot be written");
        return;
    }

    lf::AppContext context;
    lf::QtMessageBoxes messages;
    context.services.messages = &messages;
    context.applicationFolder = home.path();
    lf::MainWindow window(context);
    // The worst case: every window of the registry has been opened once, so
    // every one is re-texted.
    for (const lf::WindowRegistry::Listing &listed : window.windows().listing())
        window.window(*listed.type);
    bool full = false;
    for (auto _ : state) {
        // Alternate, so that every round really changes every text.
        QString language = full ? QStringLiteral("English") : QStringLiteral("Full");
        full = !full;
        benchmark::DoNotOptimize(
            lf::Select_Language(context.strings, language, context.languageFolder).ok());
        window.Change_Language();
    }
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return lf::bench::runWindowBenchmarks(argc, argv);
}
