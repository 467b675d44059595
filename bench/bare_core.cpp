// The floor of a command-line run: a QCoreApplication that prints one line
// and ends, as `linkforger-cli --version` does, with nothing of the core.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    std::printf("%s\n", qUtf8Printable(QCoreApplication::applicationName()));
    return 0;
}
