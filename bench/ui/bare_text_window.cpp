// The floor of a window with text: bare_widget's window with one label and
// one button, which ends once painted. Drawing text loads the font database
// and shapes glyphs, which every window with text pays and bare_widget does
// not; the configurator's start-up is measured against both.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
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
    auto *label = new QLabel(QStringLiteral("Create a new configuration"), &window);
    label->move(16, 16);
    auto *button = new QPushButton(QStringLiteral("New"), &window);
    button->setGeometry(16, 48, 170, 36);
    window.show();
    return QApplication::exec();
}
