// Opening the rule window as the user waits for it: FormShow, layout and the
// first paint of both grids, for 0, 16, 64 and 256 rules per list, against
// the floor of plain tables of the same shape that get the same texts.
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

#include <memory>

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
void BM_OpenPlainTables(benchmark::State &state) {
    const int rules = 256;
    QDialog dialog;
    dialog.setFixedSize(900, 337);
    auto *tabs = new QTabWidget(&dialog);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(tabs);
    auto *uplink = new QTableWidget(256, 10);
    auto *downlink = new QTableWidget(256, 6);
    tabs->addTab(uplink, QStringLiteral("Uplink"));
    tabs->addTab(downlink, QStringLiteral("Downlink"));
    const auto fill = [&](QTableWidget *table, bool up) {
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
    };
    // Opened once before, as the rule window is.
    fill(uplink, true);
    fill(downlink, false);
    showAndPaint(dialog, *uplink->viewport());
    for (auto _ : state) {
        fill(uplink, true);
        fill(downlink, false);
        if (!showAndPaint(dialog, *uplink->viewport())) {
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

} // namespace

int main(int argc, char **argv) {
    // The rule file's attributes pass through hash maps: a fixed seed keeps runs comparable.
    if (!qEnvironmentVariableIsSet("QT_HASH_SEED"))
        qputenv("QT_HASH_SEED", "0");
    lf::bench::RatioReporter reporter({{"BM_OpenRuleWindow", "BM_OpenPlainTables"},
                                       {"BM_OpenRuleWindowFirstTime", "BM_OpenPlainTables"}});
    return lf::bench::runWindowBenchmarks(argc, argv, &reporter);
}
