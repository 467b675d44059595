#pragma once

// The main of a benchmark program over the windows: offscreen, so that it
// runs without a display, with an application object for the widgets.

#include <QApplication>

#include <benchmark/benchmark.h>

namespace lf::bench {

// reporter: the console's when null.
inline int runWindowBenchmarks(int argc, char **argv,
                               benchmark::BenchmarkReporter *reporter = nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    return 0;
}

} // namespace lf::bench
