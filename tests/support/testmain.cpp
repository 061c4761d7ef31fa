// Entry point of the core test binaries: isolate the environment, then run GoogleTest inside a
// QCoreApplication so timers and queued signals work.
#include "testenvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    kelp::test::isolateEnvironment();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
