#pragma once
// A kernel reset per test, a system window class that records what reaches it, a shown form and
// a control built on that class, which records the steps of its window's life.

#include <vcl/Application.h>
#include <vcl/Form.h>
#include <vcl/WinControl.h>

#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vcltest {

// Messages that reached the system class's procedure, in order.
struct SystemCall {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<SystemCall>& SystemCalls();
// The system class's answer to this message, to see it come back through DefaultHandler.
constexpr UINT SystemEcho = WM_USER + 77;
constexpr LRESULT SystemEchoResult = 4242;
constexpr const char* SystemClassName = "VclSpySystem";
void RegisterSystemClass();

// A control on the recording system class. Steps holds the names of the window-life methods in
// the order they ran; Messages the control messages its Dispatch saw.
class TSpyControl : public TWinControl {
public:
    using TWinControl::TWinControl;

    std::vector<std::string> Steps;
    std::vector<TMessage> Reflected;
    LRESULT ReflectResult = 0;

    using TWinControl::DestroyHandle;
    using TWinControl::RecreateWnd;

    void Dispatch(TMessage& Message) override {
        if (Message.Msg == CN_NOTIFY || Message.Msg == CN_COMMAND) {
            Reflected.push_back(Message);
            Message.Result = ReflectResult;
            return;
        }
        TWinControl::Dispatch(Message);
    }

protected:
    void CreateParams(TCreateParams& Params) override {
        TWinControl::CreateParams(Params);
        CreateSubClass(Params, SystemClassName);
        Steps.push_back("CreateParams");
    }
    void CreateWnd() override {
        Steps.push_back("CreateWnd");
        TWinControl::CreateWnd();
    }
    void DestroyWnd() override {
        Steps.push_back("DestroyWnd");
        TWinControl::DestroyWnd();
    }
};

// Collects what the application would show as errors.
class RecordingErrorDisplay : public IErrorDisplay {
public:
    std::vector<std::string> Shown;
    void ShowError(const String&, const String& Message) override { Shown.push_back(Message); }
};

class VclTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A control of the fixture's form, placed at (Left, Top) with the given size and shown.
    TSpyControl* NewControl(Integer Left = 10, Integer Top = 10, Integer Width = 100,
                            Integer Height = 80);
    // A point of a control in the form's client coordinates, for the kernel's input calls.
    POINT FormPoint(TControl* Control, TPoint ClientPoint);

    TForm* Form = nullptr;
    RecordingErrorDisplay Errors;
};

} // namespace vcltest
