#pragma once
// Drives a modal dialog that an action opens: the script runs on it once its event loop runs,
// and a dialog the script left open is cancelled, so that the action returns.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

// Runs Script on the modal dialog that Action opens, once it runs.
inline void WithModal(const std::function<void(QDialog&)>& Script,
                      const std::function<void()>& Action) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ran = true;
        Script(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    Action();
    EXPECT_TRUE(ran);
}

// Clicks the dialog's button of that object name.
inline void Click(QDialog& Dialog, const char* ButtonName) {
    auto* button = Dialog.findChild<QAbstractButton*>(ButtonName);
    ASSERT_NE(button, nullptr) << ButtonName;
    button->click();
}
