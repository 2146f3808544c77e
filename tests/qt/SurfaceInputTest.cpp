// Qt input sent to the Qt window of a kernel window arrives in the kernel window procedure as the
// window system's messages.

#include "BackendFixture.h"

#include <qtbackend/InputMapping.h>

#include <base/CodePage.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace qttest {
namespace {

constexpr COLORREF kParentFill = RGB(200, 0, 0);
constexpr COLORREF kChildFill = RGB(0, 0, 200);
// The child sits at (30, 20) in its parent, so coordinates passed on without translation would
// miss the expected values.
const RECT kTopBounds = Bounds(40, 50, 240, 180);
const RECT kChildBounds = Bounds(30, 20, 120, 80);
// A point inside the child, in the child's client coordinates.
constexpr POINT kChildPoint{7, 11};

// Events go to the top-level window's Qt surface, while the expectations read what the spy child
// received. This exercises both the translation of the event and its routing to the right kernel
// window.
class SurfaceInput : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        FTop = CreateSpy(WS_OVERLAPPED | WS_VISIBLE, kTopBounds, kParentFill);
        FChild = CreateSpy(WS_CHILD | WS_VISIBLE, kChildBounds, kChildFill, FTop);
        FSurface = SurfaceOf(FTop);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use FSurface without checking it.
        ASSERT_NE(FSurface, nullptr);
        // Creating and showing the windows logs messages too; clearing them leaves only what the
        // test itself causes.
        Log.clear();
    }

    // The surface point that shows `client` of the child.
    QPointF SurfacePoint(POINT client) const {
        return QPointF(ClientOriginIn(FTop, FChild) + QPoint(client.X, client.Y));
    }

    // Sends one mouse event for the child's point `client`. Qt lists the buttons held after the
    // event, so a press includes its own button and a release does not; the kernel's key flags
    // depend on this.
    void SendMouse(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                   POINT client = kChildPoint) {
        const QPointF local = SurfacePoint(client);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
        QMouseEvent event(type, local, FSurface->mapToGlobal(local), button, held, mods);
        // sendEvent delivers before it returns, so the log can be read right afterwards without
        // running the event loop.
        QCoreApplication::sendEvent(FSurface, &event);
    }

    // The event goes to the surface, and the kernel's focus decides which window gets the key.
    // Tests therefore call SetFocus on the child first.
    void SendKey(QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text) {
        QKeyEvent event(type, key, mods, text);
        QCoreApplication::sendEvent(FSurface, &event);
    }

    HWND FTop = nullptr;
    HWND FChild = nullptr;
    qtbackend::KernelHostWidget* FSurface = nullptr;
};

// One button event and the message it must produce; `keys` is the complete wParam, so an extra
// flag fails as well.
struct ButtonRow {
    const char* name;
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    UINT message;
    WPARAM keys;
    // Rows press at points far apart, so that no two presses make a double click.
    POINT at;
};

// The four points form a grid with 20 pixels between neighbours. Together the rows cover three
// buttons and both modifier flags.
const ButtonRow kButtonRows[] = {
    {"left down",
     QEvent::MouseButtonPress,
     Qt::LeftButton,
     Qt::NoModifier,
     WM_LBUTTONDOWN,
     MK_LBUTTON,
     {7, 11}},
    {"left down with shift",
     QEvent::MouseButtonPress,
     Qt::LeftButton,
     Qt::ShiftModifier,
     WM_LBUTTONDOWN,
     MK_LBUTTON | MK_SHIFT,
     {27, 11}},
    {"right down with control",
     QEvent::MouseButtonPress,
     Qt::RightButton,
     Qt::ControlModifier,
     WM_RBUTTONDOWN,
     MK_RBUTTON | MK_CONTROL,
     {7, 31}},
    {"middle down",
     QEvent::MouseButtonPress,
     Qt::MiddleButton,
     Qt::NoModifier,
     WM_MBUTTONDOWN,
     MK_MBUTTON,
     {27, 31}},
};

TEST_F(SurfaceInput, MouseButtonsArriveWithClientCoordinatesAndKeyFlags) {
    for (const ButtonRow& row : kButtonRows) {
        SCOPED_TRACE(row.name);
        Log.clear();
        SendMouse(row.type, row.button, row.modifiers, row.at);
        const auto got = MessagesOf(FChild, {row.message});
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].wParam, row.keys);
        EXPECT_EQ(GET_X_LPARAM(got[0].lParam), row.at.X);
        EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), row.at.Y);
        // Releases the button so that the next row starts with none held. Its message stays out of
        // this row's count, which was taken before, and out of the next one's, because the log is
        // cleared there.
        SendMouse(QEvent::MouseButtonRelease, row.button, row.modifiers, row.at);
    }
}

TEST_F(SurfaceInput, ReleaseFollowsPressWithoutTheButtonFlag) {
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier);
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier);
    const auto got = MessagesOf(FChild, {WM_LBUTTONDOWN, WM_LBUTTONUP});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].msg, static_cast<UINT>(WM_LBUTTONUP));
    // The wParam of a button message lists the buttons still down, so the released one must be
    // missing.
    EXPECT_EQ(got[1].wParam & MK_LBUTTON, 0u);
}

// Qt reports the second click of a double click as a double-click event of its own; the kernel
// must still see a button press, which it turns into WM_LBUTTONDBLCLK by its own rules.
TEST_F(SurfaceInput, QtDoubleClickBecomesTheKernelsDoubleClick) {
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier);
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier);
    // All three events use the default point, since a double click needs both presses close
    // together. No second release follows, so the expected messages are down, up and double click,
    // with the last replacing a second WM_LBUTTONDOWN.
    SendMouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::NoModifier);
    const auto got = MessagesOf(FChild, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].msg, static_cast<UINT>(WM_LBUTTONDBLCLK));
}

TEST_F(SurfaceInput, MoveAndWheelCarryThePointAndDelta) {
    // Win32 sends the wheel to the focused window rather than the one under the pointer, so the
    // child takes the focus first.
    SetFocus(FChild);
    const POINT moved{21, 5};
    const QPointF local = SurfacePoint(moved);
    QMouseEvent move(QEvent::MouseMove, local, FSurface->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(FSurface, &move);
    // Qt's angle delta and WM_MOUSEWHEEL both count 120 for one notch, so the value passes through
    // unscaled. Negative means the wheel turned towards the user.
    const int notch = 120;
    QWheelEvent wheel(local, FSurface->mapToGlobal(local), QPoint(), QPoint(0, -notch),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(FSurface, &wheel);

    const auto moves = MessagesOf(FChild, {WM_MOUSEMOVE});
    ASSERT_FALSE(moves.empty());
    // More than one move is accepted, and the latest must carry the point that was sent.
    EXPECT_EQ(GET_X_LPARAM(moves.back().lParam), moved.X);
    EXPECT_EQ(GET_Y_LPARAM(moves.back().lParam), moved.Y);
    const auto wheels = MessagesOf(FChild, {WM_MOUSEWHEEL});
    ASSERT_EQ(wheels.size(), 1u);
    // HIWORD is unsigned: -120 is stored as 0xFF88 and reads as 65416, so the cast to 16 signed
    // bits is needed to get the sign back.
    EXPECT_EQ(static_cast<SmallInt>(HIWORD(wheels[0].wParam)), -notch);
    EXPECT_EQ(LOWORD(wheels[0].wParam) & MK_CONTROL, MK_CONTROL);
}

// `text` is what Qt says the key typed and `chars` the bytes expected as WM_CHAR, one message
// each. An empty list means that the key must send none.
struct KeyRow {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    QString text;
    UINT virtualKey;
    std::vector<Byte> chars;
};

TEST_F(SurfaceInput, KeysArriveAsKeyDownCharsAndKeyUp) {
    // Delete carries the control character 0x7F as its text, yet must send no WM_CHAR. The
    // accented letter has no virtual key of its own, so its key messages say VK_PACKET and the
    // character comes as the byte 0xE9.
    const KeyRow rows[] = {
        {"letter", Qt::Key_A, Qt::NoModifier, "a", 'A', {'a'}},
        {"shifted letter", Qt::Key_A, Qt::ShiftModifier, "A", 'A', {'A'}},
        {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, "+", VK_ADD, {'+'}},
        {"arrow", Qt::Key_Down, Qt::NoModifier, "", VK_DOWN, {}},
        {"delete types nothing",
         Qt::Key_Delete,
         Qt::NoModifier,
         QString(QChar(0x7F)),
         VK_DELETE,
         {}},
        {"accent in the ANSI code page",
         Qt::Key_Eacute,
         Qt::NoModifier,
         QString(QChar(0xE9)),
         qtbackend::VK_PACKET,
         {0xE9}},
    };
    // The accent's row is the one byte of Windows-1252.
    const String saved = GetAnsiCodePage();
    SetAnsiCodePage(CP_WINDOWS1252);
    SetFocus(FChild);
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.name);
        Log.clear();
        SendKey(QEvent::KeyPress, row.qtKey, row.modifiers, row.text);
        SendKey(QEvent::KeyRelease, row.qtKey, row.modifiers, row.text);
        const auto got = MessagesOf(FChild, {WM_KEYDOWN, WM_CHAR, WM_KEYUP});
        // Key down and key up add two messages to the characters: a letter gives three, an arrow
        // two. The fixed order allows the first and last to be checked as the key messages, with
        // character i at position i + 1.
        ASSERT_EQ(got.size(), row.chars.size() + 2);
        EXPECT_EQ(got.front().msg, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(got.front().wParam, row.virtualKey);
        for (std::size_t i = 0; i < row.chars.size(); ++i) {
            EXPECT_EQ(got[i + 1].msg, static_cast<UINT>(WM_CHAR));
            // Narrowing to a byte compares the character code alone, whatever the upper bits of
            // wParam hold.
            EXPECT_EQ(static_cast<Byte>(got[i + 1].wParam), row.chars[i]);
        }
        EXPECT_EQ(got.back().msg, static_cast<UINT>(WM_KEYUP));
        EXPECT_EQ(got.back().wParam, row.virtualKey);
    }
    SetAnsiCodePage(saved);
}

TEST_F(SurfaceInput, AutoRepeatSendsKeyDownsWithoutKeyUps) {
    SetFocus(FChild);
    // The last argument marks the event as auto-repeat. Qt reports a held key as repeated release
    // and press pairs, whereas a window procedure expects only repeated WM_KEYDOWN, so the release
    // sent between the two presses must vanish and three events give two messages.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(FSurface, &press);
    QCoreApplication::sendEvent(FSurface, &release);
    QCoreApplication::sendEvent(FSurface, &press);
    const auto got = MessagesOf(FChild, {WM_KEYDOWN, WM_KEYUP});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(got[1].msg, static_cast<UINT>(WM_KEYDOWN));
}

TEST_F(SurfaceInput, FocusInAndOutReachTheKernel) {
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(FSurface, &in);
    // Only the top-level ancestor is compared, so the focus may rest on the window itself or on
    // one of its children.
    EXPECT_EQ(GetAncestorTopLevel(GetFocus()), FTop);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(FSurface, &out);
    // Losing the Qt focus must leave no kernel window focused.
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(SurfaceInput, TheKernelsCursorShowsOnTheWidgetUnderThePointer) {
    // The enter event tells the surface that the pointer is over it. It has to come before
    // SetCursor, because the cursor is applied to the widget under the pointer.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), FSurface->mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(FSurface, &enter);
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    EXPECT_EQ(FSurface->cursor().shape(), Qt::PointingHandCursor);
    SetCursor(LoadCursor(nullptr, IDC_IBEAM));
    EXPECT_EQ(FSurface->cursor().shape(), Qt::IBeamCursor);
}

// The child has no Qt widget of its own, so its capture has to make the top-level surface Qt's
// mouse grabber. Both directions are checked directly after the call, without running the event
// loop.
TEST_F(SurfaceInput, KernelCaptureHoldsTheQtPointer) {
    SetCapture(FChild);
    EXPECT_EQ(QWidget::mouseGrabber(), FSurface);
    ReleaseCapture();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

} // namespace
} // namespace qttest
