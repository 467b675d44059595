#pragma once

// A console reporter that prints, under each benchmark that has a floor, how
// many times the floor it takes. The floor runs in the same program, so both
// figures share the machine's state of the moment. The ratio is one of CPU
// times: on a shared machine the wall time mostly measures the others' work.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace lf::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // floors: a benchmark name (or the part before its first '/') -> the name
    // of its floor benchmark, which must be registered before it.
    explicit RatioReporter(std::map<std::string, std::string> floors)
        : ConsoleReporter(OO_Tabular), m_floors(std::move(floors)) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.benchmark_name();
            const double time = run.GetAdjustedCPUTime() * unitFactor(run.time_unit);
            m_times[name] = time;
            auto floor = m_floors.find(name);
            if (floor == m_floors.end())
                floor = m_floors.find(name.substr(0, name.find('/')));
            if (floor == m_floors.end())
                continue;
            const auto measured = m_times.find(floor->second);
            if (measured == m_times.end() || measured->second <= 0)
                continue;
            GetOutputStream() << "  " << name << ": " << time / measured->second << "x "
                              << floor->second << '\n';
        }
    }

private:
    static double unitFactor(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        default:
            return 1;
        }
    }

    std::map<std::string, std::string> m_floors;
    std::map<std::string, double> m_times;
};

} // namespace lf::bench
