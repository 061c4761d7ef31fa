// Entry point of the GUI test binaries: isolate the environment and run GoogleTest inside an
// offscreen QApplication.
#include "testenvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    kelp::test::isolateEnvironment();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
