// The window of a control: made on demand, refused without a parent window, destroyed and made
// again in order, subclassing its system class, and reflecting its parent's notifications.

#include "VclFixture.h"

#include <Raises.h>

#include <algorithm>

using namespace vcltest;

namespace {

class WinControlTest : public VclTest {};

// Searches everything recorded since the last clear. Matching the window as well as the message
// keeps an earlier window's traffic from counting.
bool SystemSaw(HWND hwnd, UINT msg) {
    const auto& calls = SystemCalls();
    return std::any_of(calls.begin(), calls.end(),
                       [&](const SystemCall& c) { return c.hwnd == hwnd && c.msg == msg; });
}

TEST_F(WinControlTest, HandleIsMadeOnDemandAsAChildOfTheParentsWindow) {
    auto* control = new TSpyControl(Form);
    // Hidden before it gets a parent; a visible control would get its window inside SetParent, and
    // nothing would be left for GetHandle to make.
    control->SetVisible(false);
    control->SetParent(Form);
    EXPECT_FALSE(control->HandleAllocated());

    const HWND handle = control->GetHandle();

    ASSERT_TRUE(control->HandleAllocated());
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_EQ(GetParent(handle), Form->GetHandle());
    EXPECT_EQ(FindControl(handle), control);
    char className[64] = {};
    GetClassName(handle, className, sizeof className);
    // The window bears the control's own class name although CreateParams bases it on
    // VclSpySystem.
    EXPECT_STREQ(className, "TSpyControl");
    // CreateWnd logs before calling its base, and CreateParams runs within that base call, which
    // gives this order.
    EXPECT_EQ(control->Steps, (std::vector<std::string>{"CreateWnd", "CreateParams"}));
}

TEST_F(WinControlTest, HandleWithoutParentWindowRaisesNamingTheControl) {
    TSpyControl orphan(nullptr);
    orphan.SetName("Tree1");

    EXPECT_TRUE(Raises<EInvalidOperation>([&] { orphan.GetHandle(); },
                                          "Control 'Tree1' has no parent window"));
    EXPECT_FALSE(orphan.HandleAllocated());
}

TEST_F(WinControlTest, ShowingControlGetsItsWindowAfterItsParent) {
    auto* panel = new TSpyControl(Form);
    auto* child = new TSpyControl(Form);
    // The panel has no parent yet, so the visible child has to wait. Giving the panel a parent
    // below makes both windows, the panel's first because the child's needs it as parent.
    child->SetParent(panel);
    EXPECT_FALSE(child->HandleAllocated()) << "a parent that is not showing makes no windows";

    panel->SetParent(Form);

    ASSERT_TRUE(child->HandleAllocated());
    EXPECT_EQ(GetParent(child->GetHandle()), panel->GetHandle());
    EXPECT_TRUE(IsWindowVisible(child->GetHandle()));
}

TEST_F(WinControlTest, RecreateDestroysThenCreatesANewWindow) {
    TSpyControl* control = NewControl();
    const HWND first = control->GetHandle();
    control->Steps.clear();

    control->RecreateWnd();

    EXPECT_EQ(control->Steps,
              (std::vector<std::string>{"DestroyWnd", "CreateWnd", "CreateParams"}));
    EXPECT_FALSE(IsWindow(first));
    ASSERT_TRUE(control->HandleAllocated());
    EXPECT_NE(control->GetHandle(), first);
    EXPECT_TRUE(IsWindowVisible(control->GetHandle()));
    // The log still holds the first window's WM_CREATE; the new handle tells the two apart.
    EXPECT_TRUE(SystemSaw(control->GetHandle(), WM_CREATE))
        << "the system class's procedure sees the new window's creation";
}

TEST_F(WinControlTest, RecreateOfAHiddenControlWaitsUntilTheWindowIsNeeded) {
    TSpyControl* control = NewControl();
    // NewControl showed the control, so its window exists by now and hiding keeps it. RecreateWnd
    // then has something to destroy but, with the control hidden, no reason to build again until
    // SetVisible(true).
    control->SetVisible(false);
    control->GetHandle();
    control->Steps.clear();

    control->RecreateWnd();

    EXPECT_EQ(control->Steps, (std::vector<std::string>{"DestroyWnd"}));
    EXPECT_FALSE(control->HandleAllocated());
    control->SetVisible(true);
    EXPECT_TRUE(control->HandleAllocated());
}

TEST_F(WinControlTest, UnhandledMessagesReachTheSystemClassWithItsResult) {
    TSpyControl* control = NewControl();
    const HWND handle = control->GetHandle();
    SystemCalls().clear();

    // Perform hands the message straight to the control, while SendMessage enters through the
    // window procedure. Both must end at SystemProc once, hence two records and 4242 twice.
    EXPECT_EQ(control->Perform(SystemEcho, 1, 2), SystemEchoResult);
    EXPECT_EQ(SendMessage(handle, SystemEcho, 1, 2), SystemEchoResult);

    ASSERT_EQ(SystemCalls().size(), 2u);
    EXPECT_EQ(SystemCalls()[0].hwnd, handle);
    EXPECT_EQ(SystemCalls()[0].wParam, 1u);
    EXPECT_EQ(SystemCalls()[0].lParam, 2);
}

TEST_F(WinControlTest, DestroyingTheControlDestroysItsWindow) {
    TSpyControl* control = NewControl();
    const HWND handle = control->GetHandle();

    // Deleted by hand ahead of the form that owns it, so the control must also take itself off the
    // form's list, or TearDown would reach a dead object.
    delete control;

    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(FindControl(handle), nullptr);
    EXPECT_EQ(Form->GetControlCount(), 0);
}

TEST_F(WinControlTest, ParentReflectsChildNotificationsWithTheChildsResult) {
    struct Row {
        const char* name;
        UINT msg;
        UINT reflected;
    };
    const Row rows[] = {{"notify", WM_NOTIFY, CN_NOTIFY}, {"command", WM_COMMAND, CN_COMMAND}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TSpyControl* control = NewControl();
        control->ReflectResult = 17;
        NMHDR header;
        header.hwndFrom = control->GetHandle();
        header.code = 5;
        // WM_NOTIFY names its sender in the header's hwndFrom, whereas WM_COMMAND carries the
        // child's handle in lParam itself, so the parent finds the child differently in the two
        // rows.
        const LPARAM lParam = row.msg == WM_NOTIFY ? reinterpret_cast<LPARAM>(&header)
                                                   : reinterpret_cast<LPARAM>(control->GetHandle());

        // The message goes to the form's window. The form hands it to the child as the CN_ message
        // with 9 and lParam unchanged, the spy answers 17, and that becomes the result of
        // SendMessage.
        const LRESULT result = SendMessage(GetParent(control->GetHandle()), row.msg, 9, lParam);

        EXPECT_EQ(result, 17);
        ASSERT_EQ(control->Reflected.size(), 1u);
        EXPECT_EQ(control->Reflected[0].Msg, row.reflected);
        EXPECT_EQ(control->Reflected[0].WParam, 9u);
        EXPECT_EQ(control->Reflected[0].LParam, lParam);
        delete control;
    }
}

TEST_F(WinControlTest, FontChangeSendsTheFontHandleToTheWindow) {
    TSpyControl* control = NewControl();
    const HWND handle = control->GetHandle();
    SystemCalls().clear();

    // Adding to the current size guarantees a real change whatever the default is.
    control->GetFont()->SetSize(control->GetFont()->GetSize() + 4);

    const auto& calls = SystemCalls();
    const auto it = std::find_if(calls.begin(), calls.end(), [&](const SystemCall& c) {
        return c.hwnd == handle && c.msg == WM_SETFONT;
    });
    ASSERT_NE(it, calls.end());
    EXPECT_EQ(it->wParam, reinterpret_cast<WPARAM>(control->GetFont()->GetHandle()));
}

TEST_F(WinControlTest, ParentFontAndColourReachChildrenUntilTheyChooseTheirOwn) {
    TSpyControl* control = NewControl();
    Form->SetColor(clYellow);
    Form->GetFont()->SetSize(14);
    EXPECT_EQ(control->GetColor(), clYellow);
    EXPECT_EQ(control->GetFont()->GetSize(), 14);

    // Setting an own value turns the matching parent flag off, so the form's lime and 20 below no
    // longer get through to red and 9.
    control->SetColor(clRed);
    control->GetFont()->SetSize(9);
    Form->SetColor(clLime);
    Form->GetFont()->SetSize(20);

    EXPECT_FALSE(control->GetParentColor());
    EXPECT_FALSE(control->GetParentFont());
    EXPECT_EQ(control->GetColor(), clRed);
    EXPECT_EQ(control->GetFont()->GetSize(), 9);
}

} // namespace

namespace {

TEST_F(WinControlTest, BoundsAndWindowFollowEachOther) {
    TSpyControl* control = NewControl(10, 10, 100, 80);
    int resizes = 0;
    // Hooked up after the initial placement, so the count of 2 covers just the two size changes
    // below: 100 by 80 to 60 by 40, then to 70 by 50.
    control->OnResize = [&](TObject*) { ++resizes; };
    const HWND handle = control->GetHandle();

    control->SetBounds(20, 30, 60, 40);
    RECT r{};
    GetClientRect(handle, &r);
    EXPECT_EQ((TSize{r.Width(), r.Height()}), (TSize{60, 40}));
    POINT origin{0, 0};
    // Maps the control's client origin into the form's client area. With no border on the control,
    // this equals its Left and Top.
    MapWindowPoints(handle, Form->GetHandle(), &origin, 1);
    EXPECT_EQ(origin, (POINT{20, 30}));

    MoveWindow(handle, 5, 6, 70, 50, TRUE);
    EXPECT_EQ(control->GetBoundsRect(), Bounds(5, 6, 70, 50));
    EXPECT_EQ(resizes, 2);
}

TEST_F(WinControlTest, HidingAndShowingTheControlHidesAndShowsItsWindow) {
    TSpyControl* control = NewControl();
    const HWND handle = control->GetHandle();
    EXPECT_TRUE(IsWindowVisible(handle));

    control->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(handle));
    EXPECT_FALSE(control->GetShowing());

    control->SetVisible(true);
    EXPECT_TRUE(IsWindowVisible(handle));
    EXPECT_EQ(control->GetHandle(), handle) << "hiding keeps the window";
}

// Freed points at a flag of the caller, which must outlive the form because the destructor writes
// through it.
class TLoggedForm : public TForm {
public:
    TLoggedForm(bool* Freed) : TForm(nullptr), FFreed(Freed) {}
    ~TLoggedForm() override { *FFreed = true; }

private:
    bool* FFreed;
};

TEST_F(WinControlTest, CloseAsksThenHidesOrFreesTheForm) {
    struct Row {
        const char* name;
        bool canClose;
        TCloseAction action;
        bool visibleAfter;
        bool freedAfter;
    };
    // The refused row asks for caHide yet stays visible, which shows that a veto in OnCloseQuery
    // outranks the close action.
    const Row rows[] = {
        {"refused", false, caHide, true, false},
        {"hidden", true, caHide, false, false},
        {"kept", true, caNone, true, false},
        {"freed after the queued messages", true, caFree, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool freed = false;
        auto* form = new TLoggedForm(&freed);
        form->Show();
        form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = row.canClose; };
        form->OnClose = [&](TObject*, TCloseAction& action) { action = row.action; };

        SendMessage(form->GetHandle(), WM_CLOSE, 0, 0);
        EXPECT_FALSE(freed) << "a form is never freed inside its own handler";
        if (!row.freedAfter) {
            EXPECT_EQ(form->GetVisible(), row.visibleAfter);
        }
        Application->ProcessMessages();

        EXPECT_EQ(freed, row.freedAfter);
        // These forms have no owner, so a row that leaves one alive must delete it.
        if (!freed)
            delete form;
    }
}

} // namespace

namespace {

TEST_F(WinControlTest, SystemColourChangeReachesEveryControlThroughItsWindowProc) {
    TSpyControl* panel = NewControl();
    auto* inner = new TSpyControl(Form);
    inner->SetParent(panel);
    std::vector<TControl*> told;
    // The lambda copies the old WindowProc before the new one is stored, so the call to previous
    // reaches the control's own handling and does not loop.
    for (TSpyControl* c : {panel, inner}) {
        // An application may hook a control's messages by replacing its WindowProc.
        c->WindowProc = [c, previous = c->WindowProc, &told](TMessage& m) {
            if (m.Msg == CM_SYSCOLORCHANGE)
                told.push_back(c);
            previous(m);
        };
    }

    // Sent once, to the form alone. The exact list shows that the news travels down to the nested
    // control, parent before child, with no repeats.
    SendMessage(Form->GetHandle(), WM_SYSCOLORCHANGE, 0, 0);

    EXPECT_EQ(told, (std::vector<TControl*>{panel, inner}));
}

} // namespace

namespace {

TEST_F(WinControlTest, CaptionFollowsTheNameOnlyWhileTheyAreEqual) {
    TSpyControl* control = NewControl();
    control->SetName("Tree1");
    EXPECT_EQ(control->GetText(), "Tree1") << "the window holds the caption";

    control->SetName("Tree2");
    EXPECT_EQ(control->GetText(), "Tree2");

    control->SetText("Nodes");
    // The caption Nodes differs from the name Tree2 at this moment, so the link is broken and the
    // new name leaves the caption alone.
    control->SetName("Tree3");
    EXPECT_EQ(control->GetText(), "Nodes");
}

} // namespace

namespace {

// A window of the kernel that is no control, hosting one through ParentWindow and handing its
// notifications back as controls do.
LRESULT HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        TMessage message{msg, wParam, lParam, 0};
        // DoControlMsg is true when hwndFrom belongs to a control, and message then holds that
        // control's answer. Other senders get default handling.
        if (DoControlMsg(reinterpret_cast<const NMHDR*>(lParam)->hwndFrom, message))
            return message.Result;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(WinControlTest, ControlHostedInAForeignWindowShowsThereAndGetsItsNotifications) {
    WNDCLASS wc;
    wc.lpfnWndProc = &HostProc;
    wc.lpszClassName = "VclForeignHost";
    RegisterClass(&wc);
    const HWND host = CreateWindowEx(0, "VclForeignHost", "", WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                     nullptr, nullptr, nullptr);
    TSpyControl hosted(nullptr);
    hosted.SetBounds(5, 5, 100, 50);
    hosted.ReflectResult = 3;

    hosted.SetParentWindow(host);

    ASSERT_TRUE(hosted.HandleAllocated());
    EXPECT_EQ(GetParent(hosted.GetHandle()), host);
    EXPECT_TRUE(IsWindowVisible(hosted.GetHandle()));
    NMHDR header;
    header.hwndFrom = hosted.GetHandle();
    EXPECT_EQ(SendMessage(host, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)), 3);

    // Leaving the host takes the control's window down while the host still exists, so
    // DestroyWindow below finds no child of the control to destroy.
    hosted.SetParentWindow(nullptr);
    EXPECT_FALSE(hosted.HandleAllocated());
    DestroyWindow(host);
}

} // namespace
