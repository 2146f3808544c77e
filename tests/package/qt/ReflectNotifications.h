#pragma once
// What a program that hosts a control in a plain KernelHostWidget does (the demo does): the host
// passes the notifications of its controls' windows back to the controls, which is how a tree
// learns of its own clicks and gives its window its texts.

#include <qtbackend/KernelHostWidget.h>

#include <vcl/Messages.h>
#include <vcl/WinControl.h>

inline void ReflectNotifications(qtbackend::KernelHostWidget& host) {
    host.OnMessage = [](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (msg != WM_NOTIFY)
            return false;
        TMessage message{msg, wParam, lParam, 0};
        if (!DoControlMsg(reinterpret_cast<const NMHDR*>(lParam)->hwndFrom, message))
            return false;
        result = message.Result;
        return true;
    };
}
