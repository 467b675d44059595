// Opening the rule window as the user waits for it: FormShow, layout and the
// first paint of both grids, for 0, 16, 64 and 256 rules per list, against
// the floor of plain tables of the same shape that get the same texts.
// `--paired [ROUNDS]` measures the 256 + 256 opening and the floor in paired
// rounds instead and prints the median of the rounds' ratios.
#include "bench/BenchProject.h"
#include "bench/BenchRatio.h"
#include "bench/ui/WindowBenchMain.h"
#include "lang/LanguageFile.h"
#include "lorawan/ui/RuleGrid.h"
#include "lorawan/ui/RuleTablesWindow.h"
#include "platform/MessageBoxes.h"
#include "session/AppContext.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Nobody answers a box in a benchmark; a box shown is a fault of the set-up.
class RefusingMessageBoxes : public lf::MessageBoxes {
public:
    void error(const QString &) override { ++shown; }
    void warning(const QString &) override { ++shown; }
    void information(const QString &) override { ++shown; }
    bool confirm(const QString &, lf::DefaultAnswer) override { return ++shown, false; }
    int shown = 0;
};

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
};

// Shows the window and runs the event loop until the table has painted.
bool showAndPaint(QWidget &window, QWidget &table) {
    PaintCounter counter;
    table.installEventFilter(&counter);
    window.show();
    for (int i = 0; i < 100 && counter.paints == 0; ++i)
        QCoreApplication::processEvents();
    table.removeEventFilter(&counter);
    window.hide();
    QCoreApplication::processEvents();
    return counter.paints > 0;
}

struct Project {
    QTemporaryDir home;
    lf::AppContext context;
    RefusingMessageBoxes messages;
    explicit Project(int rules) {
        lf::Load_Default_Texts(context.strings);
        context.services.messages = &messages;
        context.setApplicationFolder(home.path());
        context.activeConfigurationFolder = home.filePath(QStringLiteral("PROJECTS/Bench"));
        lf::bench::writeConfiguration(context.activeConfigurationFolder, rules, 0, false);
    }
};

// The floor: a dialog of the rule window's size with two tabs of plain
// tables (256 x 10 and 256 x 6), filled with the texts the rule window shows.
class PlainTables {
public:
    PlainTables() {
        m_dialog.setFixedSize(900, 337);
        auto *tabs = new QTabWidget(&m_dialog);
        auto *layout = new QVBoxLayout(&m_dialog);
        layout->addWidget(tabs);
        m_uplink = new QTableWidget(256, 10);
        m_downlink = new QTableWidget(256, 6);
        tabs->addTab(m_uplink, QStringLiteral("Uplink"));
        tabs->addTab(m_downlink, QStringLiteral("Downlink"));
        // Opened once before, as the rule window is.
        open();
    }
    // Fills both tables and shows the dialog until the first table has painted.
    bool open() {
        fill(m_uplink, true);
        fill(m_downlink, false);
        return showAndPaint(m_dialog, *m_uplink->viewport());
    }

private:
    static void fill(QTableWidget *table, bool up) {
        const int rules = 256;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList texts{QString::number(r), QStringLiteral("Y")};
            if (r < rules) {
                texts << QString::number(r * 6) << QString::number(1 + r % 240);
                if (up)
                    texts << QStringLiteral("Y")
                          << (r % 2 ? QStringLiteral("Y") : QStringLiteral("N"))
                          << QStringLiteral("Y") << QString::number(30 + r);
                texts << QString::number(1 + r % 223)
                      << (up ? QStringLiteral("Uplink rule %1")
                             : QStringLiteral("Downlink rule %1"))
                             .arg(r);
            }
            for (int c = 0; c < texts.size(); ++c)
                table->setItem(r, c, new QTableWidgetItem(texts[c]));
        }
    }

    QDialog m_dialog;
    QTableWidget *m_uplink = nullptr;
    QTableWidget *m_downlink = nullptr;
};

void BM_OpenPlainTables(benchmark::State &state) {
    PlainTables tables;
    for (auto _ : state) {
        if (!tables.open()) {
            state.SkipWithError("no paint");
            break;
        }
    }
}
BENCHMARK(BM_OpenPlainTables)->Unit(benchmark::kMillisecond);

// Every opening after the first: the window exists.
void BM_OpenRuleWindow(benchmark::State &state) {
    Project project(int(state.range(0)));
    lf::RuleTablesWindow window(project.context);
    showAndPaint(window, *window.ACG_LoRa_Uplink->viewport());
    for (auto _ : state) {
        if (!showAndPaint(window, *window.ACG_LoRa_Uplink->viewport()) ||
            project.messages.shown > 0) {
            state.SkipWithError("the window did not open cleanly");
            break;
        }
    }
}
BENCHMARK(BM_OpenRuleWindow)->Arg(0)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

// The first opening: the window is created when first needed.
void BM_OpenRuleWindowFirstTime(benchmark::State &state) {
    Project project(int(state.range(0)));
    for (auto _ : state) {
        lf::RuleTablesWindow window(project.context);
        if (!showAndPaint(window, *window.ACG_LoRa_Uplink->viewport()) ||
            project.messages.shown > 0) {
            state.SkipWithError("the window did not open cleanly");
            break;
        }
    }
}
BENCHMARK(BM_OpenRuleWindowFirstTime)->Arg(256)->Unit(benchmark::kMillisecond);

// The process's CPU time in milliseconds: on a shared machine the wall time
// mostly measures the others' work.
double cpuMs() {
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The opening with 256 + 256 rules and the floor in paired rounds: each round
// opens both, in turns of openings, the first of the pair alternating, so
// that the load of the moment weighs on both alike. Prints the medians and
// the median of the rounds' ratios.
int runPairedRounds(int rounds, int openings) {
    PlainTables tables;
    Project project(256);
    lf::RuleTablesWindow window(project.context);
    showAndPaint(window, *window.ACG_LoRa_Uplink->viewport());
    const auto timed = [openings](const std::function<bool()> &open) {
        const double start = cpuMs();
        for (int i = 0; i < openings; ++i) {
            if (!open())
                return -1.0;
        }
        return (cpuMs() - start) / openings;
    };
    const auto openWindow = [&] {
        return showAndPaint(window, *window.ACG_LoRa_Uplink->viewport()) &&
               project.messages.shown == 0;
    };
    const auto openTables = [&] { return tables.open(); };
    std::vector<double> windowMs;
    std::vector<double> tablesMs;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double w = 0;
        double t = 0;
        if (round % 2 == 0) {
            w = timed(openWindow);
            t = timed(openTables);
        } else {
            t = timed(openTables);
            w = timed(openWindow);
        }
        if (w < 0 || t < 0) {
            std::fprintf(stderr, "a window did not open cleanly\n");
            return 1;
        }
        windowMs.push_back(w);
        tablesMs.push_back(t);
        ratios.push_back(w / t);
    }
    std::printf("CPU per opening, median of %d paired rounds of %d openings each:\n"
                "  rule window opening, 256 + 256  %7.3f ms\n"
                "  plain tables                    %7.3f ms\n"
                "  ratio (median of the rounds)    %7.2fx\n",
                rounds, openings, median(windowMs), median(tablesMs), median(ratios));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // The rule file's attributes pass through hash maps: a fixed seed keeps runs comparable.
    if (!qEnvironmentVariableIsSet("QT_HASH_SEED"))
        qputenv("QT_HASH_SEED", "0");
    // --paired [ROUNDS]: the goal's row, paired with its floor, instead of
    // the Google Benchmark runs.
    if (argc >= 2 && std::strcmp(argv[1], "--paired") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        const int rounds = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 21;
        return runPairedRounds(rounds, 5);
    }
    lf::bench::RatioReporter reporter({{"BM_OpenRuleWindow", "BM_OpenPlainTables"},
                                       {"BM_OpenRuleWindowFirstTime", "BM_OpenPlainTables"}});
    return lf::bench::runWindowBenchmarks(argc, argv, &reporter);
}
