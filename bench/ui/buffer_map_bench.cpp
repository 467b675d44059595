// The buffer map under the rule tables with 256 + 256 rules, many of them
// overlapping: a repaint of the strip, and an edit of a cell followed by the
// repaint that shows it (the map rebuilt from both grids), as the user sees
// it while typing.
#include "bench/ui/WindowBenchMain.h"
#include "lorawan/BufferMap.h"
#include "lorawan/RuleFile.h"
#include "lorawan/ui/BufferMapStrip.h"
#include "lorawan/ui/RuleGrid.h"
#include "lorawan/ui/RuleTablesWindow.h"
#include "platform/FileWriting.h"
#include "session/AppContext.h"
#include "ui/QtServices.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Rules of 1 to 40 bytes spread over the whole buffer, so that bars of every
// width, labels and overlaps all have to be drawn.
lf::RuleTables fullTables() {
    lf::RuleTables tables;
    for (int n = 0; n < lf::rules::kFixedPortRuleRows; ++n) {
        const QString start = QString::number(n * 6);
        const QString count = QString::number(1 + n % 40);
        tables.uplink << QStringList{"Y", start, count, "Y", "N", "Y", "60", "", "Uplink rule"};
        tables.downlink << QStringList{"Y", QString::number(n * 5 + 3), count, "", "Downlink rule"};
    }
    return tables;
}

struct Workplace {
    Workplace() {
        QDir(home.path()).mkpath(QStringLiteral("PROJECTS/Plant"));
        context.services.messages = &messages;
        context.setApplicationFolder(home.path());
        context.activeConfigurationFolder = home.filePath(QStringLiteral("PROJECTS/Plant"));
        lf::writeFileAtomically(context.parameterFilePath(),
                                "<Par_Gen><LoRa_Payload_Size>242</LoRa_Payload_Size>"
                                "<LoRa_FPort>Fixed</LoRa_FPort></Par_Gen>");
        lf::writeRuleFile(context.ruleFilePath(), fullTables());
        window = std::make_unique<lf::RuleTablesWindow>(context);
        window->show();
        window->FormShow();
        QApplication::processEvents();
    }
    QTemporaryDir home;
    lf::AppContext context;
    lf::QtMessageBoxes messages;
    std::unique_ptr<lf::RuleTablesWindow> window;

    // The files were written and read: every rule is on the map.
    bool ready() const {
        const lf::BufferMap &map = window->bufferMap->map();
        return map.rules.size() == 512 && !map.overlaps.isEmpty();
    }
};

void BM_BufferMapRepaint(benchmark::State &state) {
    Workplace place;
    lf::BufferMapStrip &strip = *place.window->bufferMap;
    if (!place.ready())
        state.SkipWithError("the map does not hold 512 rules with overlaps");
    for (auto _ : state)
        strip.repaint();
    state.counters["overlaps"] = double(strip.map().overlaps.size());
}
BENCHMARK(BM_BufferMapRepaint)->Unit(benchmark::kMillisecond);

void BM_BufferMapEditAndRepaint(benchmark::State &state) {
    Workplace place;
    lf::BufferMapStrip &strip = *place.window->bufferMap;
    lf::RuleGrid &grid = *place.window->ACG_LoRa_Uplink;
    if (!place.ready())
        state.SkipWithError("the map does not hold 512 rules with overlaps");
    bool moved = false;
    for (auto _ : state) {
        // Moves one rule to and fro, so that every round changes the map.
        grid.setCellText(128, lf::rules::kStartByte, moved ? "762" : "100");
        moved = !moved;
        strip.repaint();
    }
}
BENCHMARK(BM_BufferMapEditAndRepaint)->Unit(benchmark::kMillisecond);

void BM_BufferMapBuild(benchmark::State &state) {
    const lf::RuleTables tables = fullTables();
    for (auto _ : state)
        benchmark::DoNotOptimize(lf::buildBufferMap(tables, true).overlaps.size());
}
BENCHMARK(BM_BufferMapBuild)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return lf::bench::runWindowBenchmarks(argc, argv);
}
