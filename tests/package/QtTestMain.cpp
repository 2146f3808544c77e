// The main() of the test programs that need a QApplication with the Qt backend installed, as a
// program of the library does: offscreen unless the environment picks a platform.

#include <qtbackend/QtScreenBackend.h>

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    qtbackend::Install(app);
    return RUN_ALL_TESTS();
}
