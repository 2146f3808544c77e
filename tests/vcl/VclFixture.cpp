/*
 * Gives each test a fresh kernel, a shown form and a system window class whose procedure logs a
 * message before answering or forwarding it. The log is one static list that SetUp empties and
 * tests may clear again. Controls made here belong to the form, so deleting the form in TearDown
 * frees those still alive.
 */
#include "VclFixture.h"

namespace vcltest {

std::vector<SystemCall>& SystemCalls() {
    static std::vector<SystemCall> calls;
    return calls;
}

namespace {

LRESULT SystemProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    SystemCalls().push_back({hwnd, msg, wParam, lParam});
    if (msg == SystemEcho)
        return SystemEchoResult;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

void RegisterSystemClass() {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, SystemClassName, &existing))
        return;
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &SystemProc;
    wc.lpszClassName = SystemClassName;
    ASSERT_NE(RegisterClass(&wc), 0);
}

void VclTest::SetUp() {
    kernel::Reset();
    RegisterSystemClass();
    SystemCalls().clear();
    Application->SetErrorDisplay(&Errors);
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
}

void VclTest::TearDown() {
    delete Form;
    // Application outlives the fixture that holds Errors, so its pointer must not stay behind.
    Application->SetErrorDisplay(nullptr);
    Application->OnException = nullptr;
    kernel::Reset();
}

TSpyControl* VclTest::NewControl(Integer Left, Integer Top, Integer Width, Integer Height) {
    auto* control = new TSpyControl(Form);
    control->SetBounds(Left, Top, Width, Height);
    control->SetParent(Form);
    return control;
}

POINT VclTest::FormPoint(TControl* Control, TPoint ClientPoint) {
    return Form->ScreenToClient(Control->ClientToScreen(ClientPoint));
}

} // namespace vcltest
