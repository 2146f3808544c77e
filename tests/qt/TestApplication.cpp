#include "TestApplication.h"

#include <QEventLoop>
#include <QTimer>

namespace qttest {

QApplication& App() {
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(argc, argv);
    return app;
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
