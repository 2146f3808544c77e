// Window procedures bound to an object's method.

#include "VclFixture.h"

#include <vcl/ObjectInstance.h>

using namespace vcltest;

namespace {

class ObjectInstanceTest : public VclTest {};

// The instance is a window procedure that calls the given function. It must pass on what it does
// not handle, and the window must get its old procedure back before the instance is freed.
TEST_F(ObjectInstanceTest, SubclassedWindowReachesTheMethodUntilTheInstanceIsFreed) {
    TSpyControl* control = NewControl();
    const HWND hwnd = control->GetHandle();
    std::vector<UINT> seen;
    WNDPROC previous = nullptr;
    // The function takes the old procedure by reference, since it is known only after the instance
    // has been installed.
    WNDPROC instance = MakeObjectInstance([&](TMessage& m) {
        seen.push_back(m.Msg);
        m.Result = CallWindowProc(previous, hwnd, m.Msg, m.WParam, m.LParam);
    });
    WNDPROC other = MakeObjectInstance([](TMessage&) {});
    EXPECT_NE(instance, other);
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(instance)));

    EXPECT_EQ(SendMessage(hwnd, SystemEcho, 0, 0), SystemEchoResult)
        << "the method passed the message on to the control";
    EXPECT_EQ(seen, (std::vector<UINT>{SystemEcho}));

    SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    FreeObjectInstance(instance);
    FreeObjectInstance(other);
    // Calling the freed instance directly gives 0, and the list of seen messages does not grow.
    EXPECT_EQ(CallWindowProc(instance, hwnd, SystemEcho, 0, 0), 0)
        << "a freed instance calls no method";
    EXPECT_EQ(seen.size(), 1u);
}

} // namespace
