// The floor of the configurator's start-up: a QApplication with one plain
// window of the main window's size that ends once it has painted, as
// `linkforger --exit-when-shown` does.
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {
class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};
} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    Window window;
    window.setFixedSize(694, 396);
    window.show();
    return QApplication::exec();
}
