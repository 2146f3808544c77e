// Mouse and keyboard input from the kernel reaching a control's events, dragging between
// controls, and exceptions from event handlers.

#include "VclFixture.h"

#include <vcl/DragObject.h>
#include <vcl/Menus.h>

#include <gfx/Bitmap.h>

#include <algorithm>

using namespace vcltest;

namespace {

// Input goes in at the form's window handle, as the kernel would deliver it, so the way from the
// form down to the control is exercised too.
class InputTest : public VclTest {
protected:
    // The point is in the control's own coordinates and FormPoint turns it into the form's. The
    // control gives only the origin, so a point beyond its edge is allowed. One call is one change
    // of the button: a click takes a press and then a release.
    void Press(TControl* control, TPoint p, kernel::MouseButton button, bool down) {
        kernel::InputMouseButton(Form->GetHandle(), FormPoint(control, p), button, down, {});
    }
};

// A value other than mbLeft and mbRight reads as "middle".
std::string ButtonName(TMouseButton b) {
    return b == mbLeft ? "left" : b == mbRight ? "right" : "middle";
}

// Two press and release pairs at one point make a click and a double click. For the left button
// the click comes before the mouse-up, and the second press reports the double click before its
// own mouse-down, with no second click. The right button marks its second press as double but
// fires neither click event.
TEST_F(InputTest, ClicksAndDoubleClicksFireEventsInOrder) {
    struct Row {
        const char* name;
        kernel::MouseButton button;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"left",
         kernel::MouseButton::Left,
         {"down left", "click", "up left", "dblclick", "down left double", "up left"}},
        {"right",
         kernel::MouseButton::Right,
         {"down right", "up right", "down right double", "up right"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TSpyControl* control = NewControl();
        std::vector<std::string> log;
        bool pressedDuringDown = false;
        control->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, Integer, Integer) {
            log.push_back("down " + ButtonName(b) + (s.Contains(ssDouble) ? " double" : ""));
            // The state has to be read inside the handler, because the release clears the flag
            // again. Each press overwrites the variable, so the check after the loop sees the
            // second one.
            pressedDuringDown = control->GetControlState().Contains(csLButtonDown);
        };
        control->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, Integer, Integer) {
            log.push_back("up " + ButtonName(b));
        };
        control->OnClick = [&](TObject*) { log.push_back("click"); };
        control->OnDblClick = [&](TObject*) { log.push_back("dblclick"); };

        // Nothing moves and no other input comes between the pairs, so the second press counts as
        // double.
        for (int i = 0; i < 2; ++i) {
            Press(control, {5, 5}, row.button, true);
            Press(control, {5, 5}, row.button, false);
        }

        EXPECT_EQ(log, row.expected);
        // A right press must leave csLButtonDown unset, so the expected value depends on the row.
        EXPECT_EQ(pressedDuringDown, row.button == kernel::MouseButton::Left);
        EXPECT_FALSE(control->GetControlState().Contains(csLButtonDown));
        EXPECT_EQ(GetCapture(), nullptr) << "the press captured the mouse until the release";
        // The handlers hold references to this round's locals, so the control goes before they do.
        delete control;
    }
}

// A click needs the release over the control as well as the press. The control is 50 wide, so the
// release at x = 50 + 20 = 70 lies 20 to the right of its edge.
TEST_F(InputTest, ReleaseOutsideTheControlIsNoClick) {
    TSpyControl* control = NewControl(10, 10, 50, 50);
    bool clicked = false;
    control->OnClick = [&](TObject*) { clicked = true; };

    Press(control, {5, 5}, kernel::MouseButton::Left, true);
    Press(control, {control->GetWidth() + 20, 5}, kernel::MouseButton::Left, false);

    EXPECT_FALSE(clicked);
}

TEST_F(InputTest, AutomaticDragStartsOnPressAndDropsOnAnAcceptingControl) {
    TSpyControl* source = NewControl(10, 10, 100, 80);
    TSpyControl* target = NewControl(200, 10, 100, 80);
    source->SetDragMode(dmAutomatic);
    std::vector<std::string> log;
    source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) {
        log.push_back("mouse down");
    };
    source->OnStartDrag = [&](TObject*, TDragObject*&) { log.push_back("start"); };
    target->OnDragOver = [&](TObject*, TObject* src, Integer, Integer, TDragState state,
                             bool& accept) {
        log.push_back(state == dsDragEnter ? "enter" : state == dsDragMove ? "move" : "leave");
        accept = src == source;
    };
    target->OnDragDrop = [&](TObject*, TObject* src, Integer x, Integer y) {
        log.push_back("drop");
        EXPECT_EQ(src, source);
        EXPECT_EQ((TPoint{x, y}), (TPoint{30, 40}));
    };
    source->OnEndDrag = [&](TObject*, TObject* endTarget, Integer, Integer) {
        log.push_back(endTarget == target ? "end on target" : "end elsewhere");
    };

    Press(source, {5, 5}, kernel::MouseButton::Left, true);
    EXPECT_TRUE(source->Dragging());
    kernel::InputMouseMove(Form->GetHandle(), FormPoint(target, {30, 40}), {});
    Press(target, {30, 40}, kernel::MouseButton::Left, false);

    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "enter", "move", "drop", "end on target"}))
        << "a drop is no leave";
}

// A drag can fail because the target refuses it or because the user presses Escape over a target
// that would accept. Both must end alike: no drop, one OnEndDrag with a null target, and no drag
// control left behind.
TEST_F(InputTest, DragRefusedOrCancelledEndsWithoutTarget) {
    struct Row {
        const char* name;
        bool accept;
        bool escape;
    };
    const Row rows[] = {{"refused", false, false}, {"cancelled with Escape", true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TSpyControl* source = NewControl(10, 10, 100, 80);
        TSpyControl* target = NewControl(200, 10, 100, 80);
        bool dropped = false;
        bool ended = false;
        // Starts as something other than null, so the null found later can only have come from
        // OnEndDrag.
        TObject* endTarget = source;
        target->OnDragOver = [&](TObject*, TObject*, Integer, Integer, TDragState, bool& a) {
            a = row.accept;
        };
        target->OnDragDrop = [&](TObject*, TObject*, Integer, Integer) { dropped = true; };
        source->OnEndDrag = [&](TObject*, TObject* t, Integer, Integer) {
            ended = true;
            endTarget = t;
        };
        // InputKey names no window, so Escape needs a focused control to go to.
        source->SetFocus();

        // Passing true starts the drag at once, without a press or a minimum distance.
        source->BeginDrag(true);
        kernel::InputMouseMove(Form->GetHandle(), FormPoint(target, {5, 5}), {});
        if (row.escape)
            kernel::InputKey(VK_ESCAPE, true, {});
        else
            Press(target, {5, 5}, kernel::MouseButton::Left, false);

        EXPECT_FALSE(dropped);
        EXPECT_TRUE(ended);
        EXPECT_EQ(endTarget, nullptr);
        EXPECT_EQ(GetDragControl(), nullptr);
        // Both controls go before the locals their handlers refer to, and the next row starts with
        // new ones in the same places.
        delete source;
        delete target;
    }
}

// Setting the key to 0 in OnKeyDown stops WM_KEYDOWN from reaching the native window, yet
// OnKeyPress and OnKeyUp still fire. That is why both rounds expect the same log and differ only
// in what the window saw.
TEST_F(InputTest, KeysFireEventsAndASwallowedKeyNeverReachesTheWindow) {
    for (bool swallow : {false, true}) {
        SCOPED_TRACE(swallow ? "swallowed" : "passed on");
        TSpyControl* control = NewControl();
        std::vector<std::string> log;
        control->OnKeyDown = [&](TObject*, Word& key, TShiftState shift) {
            // The key is logged before it is set to 0, so a swallowed 'A' still appears as 65.
            log.push_back("down " + std::to_string(key) +
                          (shift.Contains(ssShift) ? " shift" : ""));
            if (swallow)
                key = 0;
        };
        control->OnKeyPress = [&](TObject*, char& key) {
            log.push_back(std::string("press ") + key);
        };
        control->OnKeyUp = [&](TObject*, Word& key, TShiftState) {
            log.push_back("up " + std::to_string(key));
        };
        control->SetFocus();
        // Drops what creating and focusing the control recorded, leaving only the calls the keys
        // cause.
        SystemCalls().clear();

        // The key code and the typed text are separate: 65 goes to OnKeyDown and OnKeyUp, while
        // the text "A" feeds OnKeyPress. The release carries no text.
        kernel::InputKey('A', true, {.Shift = true}, "A");
        kernel::InputKey('A', false, {.Shift = true});

        EXPECT_EQ(log, (std::vector<std::string>{"down 65 shift", "press A", "up 65"}));
        const auto& calls = SystemCalls();
        const bool windowSawKey = std::any_of(
            calls.begin(), calls.end(), [](const SystemCall& c) { return c.msg == WM_KEYDOWN; });
        EXPECT_EQ(windowSawKey, !swallow);
        delete control;
    }
}

// OnKeyPress gets the character by reference, before the window does. An "a" is typed, the handler
// writes 'z', and the WM_CHAR that reaches the window must carry 'z'.
TEST_F(InputTest, KeyPressHandlerChangesTheCharacterTheWindowGets) {
    TSpyControl* control = NewControl();
    control->OnKeyPress = [](TObject*, char& key) { key = 'z'; };
    control->SetFocus();
    SystemCalls().clear();

    kernel::InputKey('A', true, {}, "a");

    const auto& calls = SystemCalls();
    const auto it = std::find_if(calls.begin(), calls.end(),
                                 [](const SystemCall& c) { return c.msg == WM_CHAR; });
    // Has to be fatal, because the next line dereferences the iterator.
    ASSERT_NE(it, calls.end());
    EXPECT_EQ(it->wParam, static_cast<WPARAM>('z'));
}

// Moving the focus fires the exit of the old control before the enter of the new one.
TEST_F(InputTest, FocusFiresEnterAndExit) {
    TSpyControl* first = NewControl(10, 10, 50, 50);
    TSpyControl* second = NewControl(100, 10, 50, 50);
    std::vector<std::string> log;
    first->OnEnter = [&](TObject*) { log.push_back("enter first"); };
    first->OnExit = [&](TObject*) { log.push_back("exit first"); };
    second->OnEnter = [&](TObject*) { log.push_back("enter second"); };

    first->SetFocus();
    second->SetFocus();

    EXPECT_TRUE(second->Focused());
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "exit first", "enter second"}));
    // Hiding the control makes it unable to take the focus, and asking for it then raises instead
    // of being ignored.
    second->SetVisible(false);
    EXPECT_THROW(second->SetFocus(), EInvalidOperation);
}

// An exception thrown in OnClick must not escape through the kernel call into the caller. It goes
// to OnException with the control as sender and the message unchanged, or, without a handler, to
// the error display, which ends the text with a period: "Nothing to click" becomes "Nothing to
// click."
TEST_F(InputTest, ExceptionInAnEventHandlerIsHandedToTheApplication) {
    // The round with a handler comes first. The second one sets OnException to null, so no handler
    // holding references to this function's locals stays in Application.
    for (bool withHandler : {true, false}) {
        SCOPED_TRACE(withHandler ? "OnException" : "error display");
        TSpyControl* control = NewControl();
        control->OnClick = [](TObject*) { throw EInvalidOperation("Nothing to click"); };
        std::vector<std::string> handled;
        if (withHandler)
            Application->OnException = [&](TObject* sender, Exception& e) {
                EXPECT_EQ(sender, control);
                handled.push_back(e.Message());
            };
        else
            Application->OnException = nullptr;
        Errors.Shown.clear();

        Press(control, {5, 5}, kernel::MouseButton::Left, true);
        Press(control, {5, 5}, kernel::MouseButton::Left, false);

        if (withHandler) {
            EXPECT_EQ(handled, (std::vector<std::string>{"Nothing to click"}));
            // The two ways exclude each other: what the handler took is not displayed as well.
            EXPECT_TRUE(Errors.Shown.empty());
        } else {
            EXPECT_EQ(Errors.Shown, (std::vector<std::string>{"Nothing to click."}));
        }
        delete control;
    }
}

} // namespace

namespace {

// The child has no window, so the form's window gets the message and the position is shifted by
// the child's corner: 55 - 50 = 5 and 67 - 60 = 7.
TEST_F(InputTest, WindowlessChildGetsMouseMessagesInItsOwnCoordinates) {
    auto* child = new TControl(Form);
    child->SetBounds(50, 60, 20, 20);
    child->SetParent(Form);
    std::vector<std::string> log;
    child->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer x, Integer y) {
        log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    };
    child->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, Integer x, Integer y) {
        log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
    child->OnClick = [&](TObject*) { log.push_back("click"); };

    kernel::InputMouseButton(Form->GetHandle(), {55, 67}, kernel::MouseButton::Left, true, {});
    EXPECT_TRUE(child->GetMouseCapture());
    // Held by the capture, the release reaches the child even outside it.
    kernel::InputMouseButton(Form->GetHandle(), {150, 67}, kernel::MouseButton::Left, false, {});

    // The release at 150 gives x = 150 - 50 = 100, far outside a child 20 wide. It is delivered as
    // a mouse-up, but no "click" follows.
    EXPECT_EQ(log, (std::vector<std::string>{"down 5,7", "up 100,7"}));
    EXPECT_FALSE(child->GetMouseCapture());
}

// Four inputs give four entries: the first move enters A, the second stays inside A and adds
// nothing, the third leaves A before entering B, and leaving the window leaves B.
TEST_F(InputTest, MouseEnterAndLeaveFollowTheControlUnderTheMouse) {
    struct TTracked : TSpyControl {
        using TSpyControl::TSpyControl;
        std::vector<std::string>* Log = nullptr;
        // Watches the messages themselves and then hands them on, so the base class still handles
        // them as usual.
        void Dispatch(TMessage& m) override {
            if (m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE)
                Log->push_back((m.Msg == CM_MOUSEENTER ? "enter " : "leave ") + GetName());
            TSpyControl::Dispatch(m);
        }
    };
    std::vector<std::string> log;
    auto* a = new TTracked(Form);
    auto* b = new TTracked(Form);
    a->SetName("A");
    b->SetName("B");
    // Dispatch uses Log without a null check, so both are set before the controls get a parent and
    // can come under the mouse.
    a->Log = b->Log = &log;
    a->SetBounds(10, 10, 50, 50);
    b->SetBounds(100, 10, 50, 50);
    a->SetParent(Form);
    b->SetParent(Form);

    kernel::InputMouseMove(Form->GetHandle(), FormPoint(a, {5, 5}), {});
    kernel::InputMouseMove(Form->GetHandle(), FormPoint(a, {6, 5}), {});
    kernel::InputMouseMove(Form->GetHandle(), FormPoint(b, {5, 5}), {});
    kernel::InputMouseLeave(Form->GetHandle());

    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "leave A", "enter B", "leave B"}));
}

} // namespace

namespace {

// A drag source with an image of its own. The list is a member and GetDragImages returns its
// address, so it is valid as long as the control lives and must not be freed by whoever asks for
// it.
class TImageDragControl : public TSpyControl {
public:
    using TSpyControl::TSpyControl;
    TDragImageList Images{16, 16};
    TDragImageList* GetDragImages() override { return &Images; }
};

// The image shows only over controls with csDisplayDragImage in their style. Passing over one
// without it hides the image but does not end the drag, so it returns over the next control that
// has the flag.
TEST_F(InputTest, DragImageFollowsTheCursorOverControlsThatShowIt) {
    auto* source = new TImageDragControl(Form);
    source->SetBounds(10, 10, 100, 80);
    source->SetParent(Form);
    TSpyControl* shows = NewControl(200, 10, 80, 80);
    shows->SetControlStyle(shows->GetControlStyle() + TControlStyle{csDisplayDragImage});
    TSpyControl* hides = NewControl(300, 10, 80, 80);

    // The source needs the flag too, and the mouse is put over it first, because the image is
    // expected as soon as BeginDrag returns.
    source->SetControlStyle(source->GetControlStyle() + TControlStyle{csDisplayDragImage});
    kernel::InputMouseMove(Form->GetHandle(), FormPoint(source, {5, 5}), {});

    source->BeginDrag(true);
    EXPECT_TRUE(source->Images.GetDragging());

    kernel::InputMouseMove(Form->GetHandle(), FormPoint(shows, {5, 6}), {});
    EXPECT_TRUE(source->Images.GetDragging());
    // The drag position is kept in screen coordinates, so the expected point is converted from the
    // control's.
    EXPECT_EQ(source->Images.GetDragPos(), shows->ClientToScreen({5, 6}));

    kernel::InputMouseMove(Form->GetHandle(), FormPoint(hides, {5, 6}), {});
    EXPECT_FALSE(source->Images.GetDragging()) << "the target does not show drag images";

    kernel::InputMouseMove(Form->GetHandle(), FormPoint(shows, {7, 8}), {});
    EXPECT_TRUE(source->Images.GetDragging());
    source->EndDrag(false);
    EXPECT_FALSE(source->Images.GetDragging());
}

// Follows single pixels of the target while a red 16x16 image passes over it. The image must cover
// what lies under it and give it back when it is hidden, moved on or ended.
TEST_F(InputTest, DragImageIsDrawnUnderTheCursorAndThePixelsComeBack) {
    auto* source = new TImageDragControl(Form);
    source->SetBounds(10, 10, 100, 80);
    source->SetParent(Form);
    source->SetControlStyle(source->GetControlStyle() + TControlStyle{csDisplayDragImage});
    TSpyControl* target = NewControl(200, 10, 80, 80);
    target->SetControlStyle(target->GetControlStyle() + TControlStyle{csDisplayDragImage});
    TBitmap red;
    red.SetSize(16, 16);
    red.GetCanvas()->GetBrush()->SetColor(clRed);
    red.GetCanvas()->FillRect({0, 0, 16, 16});
    source->Images.Add(&red, nullptr);
    // The image's own point 2,2 is held at the cursor. With the cursor at 15,15 the image spans 13
    // to 28 both ways and covers 20,20; at 50,50 it spans 48 to 63 and covers 55,55 but no longer
    // 20,20.
    source->Images.SetDragImage(0, 2, 2);
    // Lets waiting paints run first, so that the pixel read as "before" is the painted background.
    kernel::PumpMessages();
    // Reads from the target's window in its client coordinates and releases the context every
    // time.
    auto pixel = [&](TPoint P) {
        HDC dc = GetDC(target->GetHandle());
        const COLORREF color = GetPixel(dc, P.X, P.Y);
        ReleaseDC(target->GetHandle(), dc);
        return color;
    };
    const TPoint under{20, 20};
    const COLORREF before = pixel(under);
    // If the background were red already, the comparisons below would prove nothing.
    ASSERT_NE(before, RGB(255, 0, 0));
    kernel::InputMouseMove(Form->GetHandle(), FormPoint(source, {5, 5}), {});
    source->BeginDrag(true);
    kernel::InputMouseMove(Form->GetHandle(), FormPoint(target, {15, 15}), {});
    EXPECT_EQ(pixel(under), RGB(255, 0, 0)) << "the image sits under the cursor";
    // Hiding here does not end the drag. ShowDragImage has to follow before the next move, which
    // expects a visible image again.
    source->Images.HideDragImage();
    EXPECT_EQ(pixel(under), before) << "hidden for painting";
    source->Images.ShowDragImage();
    kernel::InputMouseMove(Form->GetHandle(), FormPoint(target, {50, 50}), {});
    EXPECT_EQ(pixel(under), before) << "the pixels it left come back";
    EXPECT_EQ(pixel({55, 55}), RGB(255, 0, 0));
    source->EndDrag(false);
    // The image never reached 75,75, so that pixel serves as the untouched background to compare
    // with.
    EXPECT_EQ(pixel({55, 55}), pixel({75, 75})) << "nothing stays behind";
}

// Records which menu pops up instead of showing it.
class TRecordingPopupDisplay : public IPopupMenuDisplay {
public:
    // Construction installs the recorder and destruction takes it out again, so a local variable
    // is enough to cover one test, even when it ends early on a failed assertion.
    TRecordingPopupDisplay() { SetPopupMenuDisplay(this); }
    ~TRecordingPopupDisplay() override { SetPopupMenuDisplay(nullptr); }
    TMenuItem* Show(TPopupMenu* Menu, TPoint) override {
        Shown.push_back(Menu);
        // Null means that no item was chosen.
        return nullptr;
    }
    std::vector<TPopupMenu*> Shown;
};

// The search for a menu starts at the control under the mouse and goes on to its parent when the
// control has none. One press and release must pop up exactly one menu.
TEST_F(InputTest, ARightClickPopsUpTheMenuOfTheControlUnderIt) {
    TRecordingPopupDisplay display;
    auto* formMenu = new TPopupMenu(Form);
    auto* childMenu = new TPopupMenu(Form);
    Form->SetPopupMenu(formMenu);
    TSpyControl* windowed = NewControl(10, 10, 100, 60);
    auto* graphic = new TControl(Form);
    graphic->SetBounds(150, 10, 40, 40);
    graphic->SetParent(Form);
    graphic->SetPopupMenu(childMenu);
    const struct {
        const char* name;
        TControl* control;
        TPopupMenu* shown;
    } rows[] = {
        {"a window without a menu asks its parent", windowed, formMenu},
        {"a window-less child with a menu answers itself", graphic, childMenu},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        display.Shown.clear();
        Press(row.control, {5, 5}, kernel::MouseButton::Right, true);
        Press(row.control, {5, 5}, kernel::MouseButton::Right, false);
        // Fatal, because the next line reads the first entry.
        ASSERT_EQ(display.Shown.size(), 1u);
        EXPECT_EQ(display.Shown[0], row.shown);
    }
}

} // namespace
