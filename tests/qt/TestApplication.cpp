#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

// The test program's own entry point: the QApplication must live on main's stack, so that it is
// gone before Qt's own globals are torn down at exit.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

namespace qttest {

QApplication& App() {
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

bool RunUntil(const std::function<bool()>& done, int deadlineMs) {
    bool expired = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&expired] { expired = true; });
    deadline.start(deadlineMs);
    QEventLoop loop;
    // Whatever makes the condition true arrives as an event, and so does the deadline, so the
    // loop sleeps in between instead of spinning.
    while (!done() && !expired) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

} // namespace qttest
