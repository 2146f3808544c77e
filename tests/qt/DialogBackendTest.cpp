// The platform's message boxes on Qt, answered by a click on their button once they show.

#include <qtbackend/QtDialogBackend.h>

#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

namespace {

// Shows a message box through the backend and returns the text it showed, once it was closed
// with its first button.
QString ShownText(const String& Message) {
    QString shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->buttons().front()->click();
    });
    QtDialogBackend backend;
    backend.MessageBox("Setup", Message, mtError, TMsgDlgButtons{mbOK});
    return shown;
}

TEST(DialogBackend, AMessageBreaksEachLineOnce) {
    qttest::App();
    struct Row {
        const char* Name;
        const char* Message;
    } const rows[] = {
        {"LF CR", "Cannot detect Delphi 4/5/6/7 installed.\n\rSetup will close."},
        {"CR LF", "Cannot detect Delphi 4/5/6/7 installed.\r\nSetup will close."},
        {"LF", "Cannot detect Delphi 4/5/6/7 installed.\nSetup will close."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(ShownText(row.Message).toStdString(),
                  "Cannot detect Delphi 4/5/6/7 installed.\nSetup will close.");
    }
}

} // namespace
