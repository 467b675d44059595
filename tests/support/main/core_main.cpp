#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    // A home folder of the user's must never leak into a test.
    qunsetenv("LINKFORGER_HOME");
    // Nor may a version service of the user's: a test that asks one starts its
    // own on 127.0.0.1 and says so.
    qunsetenv("LINKFORGER_UPDATE_URL");
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
