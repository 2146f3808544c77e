// The tool tip driven by the mouse through the kernel's input and by its messages, on the
// virtual clock: when the tip shows and hides, what it asks its owner, and how it looks.

#include "ControlsSpy.h"

#include <base/CodePage.h>
#include <comctl/ToolTips.h>
#include <gfx/Gdi.h>
#include <gfx/SysColors.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT_PTR ToolId = 42;
// The rectangle covers x 10 to 110 and y 10 to 60 of the owner. Inside and InsideElsewhere both
// lie in it, so going from one to the other is a move on the same tool, while Outside is past its
// right and bottom edges.
const RECT ToolRect{10, 10, 110, 60};
const POINT Inside{20, 20};
const POINT InsideElsewhere{30, 25};
const POINT Outside{200, 150};

// Each test owns a spy window, which records the messages it gets and answers notifications
// through Reply, and a tip created with that window as owner. Tests add a tool, feed mouse input
// to the owner or messages to the tip, and advance the virtual clock by hand, so every delay can
// be checked to the millisecond.
class ToolTipTest : public ::testing::Test {
protected:
    // The order matters: the reset comes first, the class must be registered before a tip can be
    // created, and CreateTip needs the handle of Owner.
    void SetUp() override {
        kernel::Reset();
        kernel::ResetSysColors();
        ASSERT_TRUE(RegisterToolTipsClass());
        Owner = std::make_unique<SpyParent>(100, 100, 300, 200);
        Tip = CreateTip();
    }
    // Owner goes before the reset, so that its destructor still runs against the kernel state it
    // was created in.
    void TearDown() override {
        Owner.reset();
        kernel::Reset();
    }

    // Returns the handle without storing it, so that tests can destroy Tip and put a fresh one in
    // its place. The window starts with no size, as the tip sizes itself to its text when it
    // shows.
    HWND CreateTip() const {
        return CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0,
                              0, 0, Owner->Handle(), nullptr, nullptr, nullptr);
    }
    // The same structure adds a tool, names one by hwnd and uId, and receives text through
    // lpszText. That is why the pointer is not const. A call that reads text back must pass a
    // writable buffer here, never a literal.
    TOOLINFO Info(UINT flags = TTF_SUBCLASS, const char* text = "Tip text") const {
        TOOLINFO info;
        info.uFlags = flags;
        info.hwnd = Owner->Handle();
        info.uId = ToolId;
        info.rect = ToolRect;
        info.lpszText = const_cast<char*>(text);
        return info;
    }
    // Taking the structure by value gives the message a local copy to point at, which lives until
    // SendMessage returns. The result is 1 when the tool was added and 0 when it was refused.
    LRESULT AddTool(TOOLINFO info) {
        return SendMessage(Tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
    }
    void MoveTo(POINT p) { kernel::InputMouseMove(Owner->Handle(), p, {}); }
    // Rests on the tool until its tip shows.
    void ShowTip() {
        // Going outside first makes the next move a fresh entry. After a click or a pop under a
        // resting mouse the tip stays away until the mouse has left the tool.
        MoveTo(Outside);
        MoveTo(Inside);
        kernel::AdvanceClock(
            static_cast<DWORD>(SendMessage(Tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0)));
        // A failed assertion returns from this helper only; the calling test carries on.
        ASSERT_TRUE(Visible());
    }
    bool Visible() const { return IsWindowVisible(Tip) != 0; }
    // Lists the WM_NOTIFY codes in the order they arrived and checks sender and id on the way. It
    // expects ToolId, so it does not suit a tool whose id is a window handle.
    std::vector<UINT> Notifications() const {
        std::vector<UINT> codes;
        for (const SpyRecord& r : Owner->Records) {
            if (r.Message == WM_NOTIFY) {
                EXPECT_EQ(r.From, Tip);
                EXPECT_EQ(r.Id, ToolId);
                codes.push_back(r.Code);
            }
        }
        return codes;
    }
    RECT TipRect() const {
        RECT rect;
        GetWindowRect(Tip, &rect);
        return rect;
    }
    // Measures with the font the tip itself reports, since only then can the result be compared
    // with the width of the tip.
    SIZE TextExtent(const std::string& text) const {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(Tip, WM_GETFONT, 0, 0)));
        SIZE size;
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        DeleteDC(dc);
        return size;
    }
    // Answers TTN_GETDISPINFO in both character sets with the given text (ANSI bytes).
    void AnswerText(const std::string& text) {
        // The text is captured by value because the handler outlives this call.
        Owner->Reply = [text](NMHDR* header) -> LRESULT {
            if (header->code == TTN_GETDISPINFOW) {
                auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
                for (size_t i = 0; i < text.size(); ++i) {
                    // The step through unsigned char prevents sign extension: where char is
                    // signed, 0xE9 is -23 and would widen to 0xFFE9 instead of 0x00E9.
                    info->szText[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
                }
            } else if (header->code == TTN_GETDISPINFOA) {
                auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
                std::strcpy(info->szText, text.c_str());
            }
            return 0;
        };
    }

    std::unique_ptr<SpyParent> Owner;
    HWND Tip = nullptr;
};

TEST_F(ToolTipTest, TheTipShowsAfterTheMouseRestsAndPopsAfterTheAutoPopDelay) {
    struct Case {
        const char* Name;
        WPARAM Kind;
        // With -1 the low word of the parameter is 0xFFFF, which the tip has to read as a signed
        // -1. In the last row 100 gives an auto-pop delay of 1000, the same ratio of ten as 500 to
        // 5000 in the defaults.
        int Value; // -1: leave the defaults
        DWORD ShowAfter;
        DWORD PopAfter;
    } const cases[] = {
        {"the defaults follow the double-click time", TTDT_INITIAL, -1, 500, 5000},
        {"initial delay", TTDT_INITIAL, 200, 200, 5000},
        {"auto-pop delay", TTDT_AUTOPOP, 800, 500, 800},
        {"automatic sets all delays from one", TTDT_AUTOMATIC, 100, 100, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new tip for each row keeps the delays set by one row out of the next.
        DestroyWindow(Tip);
        Tip = CreateTip();
        ASSERT_EQ(AddTool(Info()), 1);
        SendMessage(Tip, TTM_SETDELAYTIME, c.Kind, MAKELPARAM(c.Value, 0));
        EXPECT_EQ(static_cast<DWORD>(SendMessage(Tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0)),
                  c.ShowAfter);
        EXPECT_EQ(static_cast<DWORD>(SendMessage(Tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0)),
                  c.PopAfter);
        // The previous row left the mouse on the tool, so it has to leave before it can enter
        // again.
        MoveTo(Outside);
        MoveTo(Inside);
        Owner->Records.clear();
        // Both edges are tested: with a delay of 500 the tip is still hidden at 499 and visible at
        // 500. The auto-pop delay is then counted from the moment of showing.
        kernel::AdvanceClock(c.ShowAfter - 1);
        EXPECT_FALSE(Visible());
        kernel::AdvanceClock(1);
        EXPECT_TRUE(Visible());
        kernel::AdvanceClock(c.PopAfter - 1);
        EXPECT_TRUE(Visible());
        kernel::AdvanceClock(1);
        EXPECT_FALSE(Visible());
        EXPECT_EQ(Notifications(), (std::vector<UINT>{TTN_SHOW, TTN_POP}));
    }
}

TEST_F(ToolTipTest, MovingOnTheToolStartsTheWaitAgain) {
    AddTool(Info());
    MoveTo(Inside);
    kernel::AdvanceClock(300);
    MoveTo(InsideElsewhere);
    // By now 799 ms have passed since the mouse entered but only 499 since its last move. A wait
    // that was not restarted would have ended at 500.
    kernel::AdvanceClock(499);
    EXPECT_FALSE(Visible());
    kernel::AdvanceClock(1);
    EXPECT_TRUE(Visible());
}

TEST_F(ToolTipTest, LeavingOrPressingAButtonHidesTheTip) {
    struct Case {
        const char* Name;
        std::function<void(HWND owner)> Action;
        // True where a further move and wait on the same tool must not bring the tip back.
        bool StaysHiddenOnTheTool;
    } const cases[] = {
        {"moving off the tool", [](HWND owner) { kernel::InputMouseMove(owner, Outside, {}); },
         false},
        {"leaving the window", [](HWND owner) { kernel::InputMouseLeave(owner); }, false},
        {"a click",
         [](HWND owner) {
             kernel::InputMouseButton(owner, Inside, kernel::MouseButton::Left, true, {});
             kernel::InputMouseButton(owner, Inside, kernel::MouseButton::Left, false, {});
         },
         true},
    };
    AddTool(Info());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ShowTip();
        // Drops the TTN_SHOW from ShowTip, so that just the TTN_POP caused by the action is left.
        // For the click this also shows that releasing the button sends no second one.
        Owner->Records.clear();
        c.Action(Owner->Handle());
        EXPECT_FALSE(Visible());
        EXPECT_EQ(Notifications(), (std::vector<UINT>{TTN_POP}));
        if (c.StaysHiddenOnTheTool) {
            MoveTo(InsideElsewhere);
            kernel::AdvanceClock(2000);
            EXPECT_FALSE(Visible()) << "not again until the mouse has left the tool";
        }
    }
}

TEST_F(ToolTipTest, TheTextCallbackUsesTheCharacterSetTheOwnerAsksFor) {
    struct Case {
        const char* Name;
        LRESULT Format;
        UINT Expected;
    } const cases[] = {
        {"wide", NFR_UNICODE, TTN_NEEDTEXTW},
        {"ANSI", NFR_ANSI, TTN_NEEDTEXTA},
        {"no answer means ANSI", 0, TTN_NEEDTEXTA},
    };
    // e acute in Windows-1252, whose bytes AnswerText widens as they are.
    const String saved = GetAnsiCodePage();
    SetAnsiCodePage(CP_WINDOWS1252);
    const std::string text = "Caf\xE9 au lait";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DestroyWindow(Tip);
        Tip = CreateTip();
        // The format changes after the tip was created, and the previous row's format was in force
        // at creation. The tip therefore has to ask for it later than that.
        Owner->NotifyFormat = c.Format;
        AnswerText(text);
        AddTool(Info(TTF_SUBCLASS, LPSTR_TEXTCALLBACK));
        // Clears what creating the tip and adding the tool may have recorded, so the one expected
        // code comes from TTM_GETTEXT.
        Owner->Records.clear();
        char buffer[TT_DISPINFO_TEXT_MAX] = {};
        TOOLINFO info = Info(0, buffer);
        SendMessage(Tip, TTM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(std::string(buffer), text);
        EXPECT_EQ(Notifications(), (std::vector<UINT>{c.Expected}));
    }
    SetAnsiCodePage(saved);
}

TEST_F(ToolTipTest, TheWideTextIsShownInATopLevelPopupSizedToIt) {
    Owner->NotifyFormat = NFR_UNICODE;
    AddTool(Info(TTF_SUBCLASS, LPSTR_TEXTCALLBACK));
    const std::string shortText = "Short";
    const std::string longText = "A much longer text for the tip";
    AnswerText(shortText);
    ShowTip();
    EXPECT_EQ(GetAncestorTopLevel(Tip), Tip);
    EXPECT_EQ(GetParent(Tip), Owner->Handle()) << "a pop-up's parent is its owner";
    const RECT shortRect = TipRect();

    SendMessage(Tip, TTM_POP, 0, 0);
    AnswerText(longText);
    ShowTip();
    const RECT longRect = TipRect();

    // What remains after subtracting the text is the frame. It must be the same for both texts,
    // which rules out a fixed width or padding that grows with the length.
    const int shortFrame = shortRect.Width() - TextExtent(shortText).cx;
    EXPECT_GT(shortFrame, 0);
    EXPECT_EQ(longRect.Width() - TextExtent(longText).cx, shortFrame)
        << "the width grows exactly with the text";
    EXPECT_GT(longRect.Height(), TextExtent(longText).cy);
}

TEST_F(ToolTipTest, TheTipIsPaintedInTheInfoColoursWithABorder) {
    const int indexes[] = {COLOR_INFOBK, COLOR_INFOTEXT};
    const COLORREF colors[] = {RGB(255, 255, 200), RGB(128, 0, 0)};
    SetSysColors(2, indexes, colors);
    AddTool(Info(TTF_SUBCLASS, "WWWW"));
    ShowTip();
    // Paints the pending area at once, so that the pixels read below are the finished ones.
    UpdateWindow(Tip);
    RECT client;
    GetClientRect(Tip, &client);
    HDC dc = GetDC(Tip);
    EXPECT_EQ(GetPixel(dc, 0, 0), colors[1]);
    EXPECT_EQ(GetPixel(dc, client.Right - 1, client.Bottom - 1), colors[1]);
    // Background already at (1, 1), next to the border at (0, 0), means the border is one pixel
    // wide there.
    EXPECT_EQ(GetPixel(dc, 1, 1), colors[0]);
    bool textPainted = false;
    // The scan leaves out the outermost pixels because the border has the text colour and would be
    // taken for text.
    for (int x = 1; x < client.Right - 1 && !textPainted; ++x) {
        for (int y = 1; y < client.Bottom - 1 && !textPainted; ++y) {
            textPainted = GetPixel(dc, x, y) == colors[1];
        }
    }
    ReleaseDC(Tip, dc);
    EXPECT_TRUE(textPainted);
}

TEST_F(ToolTipTest, TheOwnerMayPlaceTheTipInTTN_SHOW) {
    AddTool(Info());
    ShowTip();
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(TipRect().Left, cursor.X);
    EXPECT_GT(TipRect().Top, cursor.Y) << "below the cursor by default";

    SendMessage(Tip, TTM_POP, 0, 0);
    Owner->Reply = [this](NMHDR* header) -> LRESULT {
        if (header->code != TTN_SHOW) {
            return 0;
        }
        // With SWP_NOSIZE the two zeros are ignored and the tip keeps its size. Returning 1 tells
        // the tip that the owner has placed it; 0 leaves the default position in force.
        SetWindowPos(Tip, nullptr, 7, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 1;
    };
    ShowTip();
    EXPECT_EQ(TipRect().TopLeft(), (POINT{7, 9}));
}

TEST_F(ToolTipTest, APopAfterTheMouseMovedOnTheToolShowsTheTipAfresh) {
    // A control with one tool for many parts (the tree's items) pops the tip when the mouse
    // reaches another part; the tip comes back for that part after the reshow delay.
    AddTool(Info());
    ShowTip();
    // This move while the tip is up is what separates the two pops: the first follows a move and
    // leads to a reshow, the second follows none and does not.
    MoveTo(InsideElsewhere);
    SendMessage(Tip, TTM_POP, 0, 0);
    EXPECT_FALSE(Visible());
    kernel::AdvanceClock(static_cast<DWORD>(SendMessage(Tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0)));
    EXPECT_TRUE(Visible());

    SendMessage(Tip, TTM_POP, 0, 0);
    kernel::AdvanceClock(2000);
    EXPECT_FALSE(Visible()) << "popped under a resting mouse, the tip stays away";
}

TEST_F(ToolTipTest, ATrackingTipShowsWhereTheProgramSaysUntilDeactivated) {
    TOOLINFO info = Info(TTF_TRACK | TTF_ABSOLUTE, "Tracking");
    AddTool(info);
    MoveTo(Inside);
    kernel::AdvanceClock(1000);
    EXPECT_FALSE(Visible()) << "the mouse does not show a tracking tool";

    // The position is sent before activation, so the tip appears there at once. The x goes in the
    // low word and the y in the high word.
    SendMessage(Tip, TTM_TRACKPOSITION, 0, MAKELPARAM(50, 60));
    SendMessage(Tip, TTM_TRACKACTIVATE, 1, reinterpret_cast<LPARAM>(&info));
    EXPECT_TRUE(Visible());
    EXPECT_EQ(TipRect().TopLeft(), (POINT{50, 60}));
    // Four times the default auto-pop delay of 5000.
    kernel::AdvanceClock(20000);
    EXPECT_TRUE(Visible()) << "no auto-pop while tracking";
    SendMessage(Tip, TTM_TRACKPOSITION, 0, MAKELPARAM(70, 80));
    EXPECT_EQ(TipRect().TopLeft(), (POINT{70, 80}));

    SendMessage(Tip, TTM_TRACKACTIVATE, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_FALSE(Visible());
}

TEST_F(ToolTipTest, ProgramsShowHideAndSilenceTheTip) {
    AddTool(Info());
    MoveTo(Inside);
    // The mouse is already on the tool, and the clock is not advanced, so the tip can only come
    // from the message.
    SendMessage(Tip, TTM_POPUP, 0, 0);
    EXPECT_TRUE(Visible()) << "TTM_POPUP shows at once";
    SendMessage(Tip, TTM_POP, 0, 0);
    EXPECT_FALSE(Visible());

    SendMessage(Tip, TTM_ACTIVATE, 0, 0);
    MoveTo(Outside);
    MoveTo(Inside);
    kernel::AdvanceClock(1000);
    EXPECT_FALSE(Visible()) << "an inactive tool tip stays hidden";
    SendMessage(Tip, TTM_ACTIVATE, 1, 0);
    ShowTip();
}

TEST_F(ToolTipTest, ToolsAreKeptFoundAndRemovedByOwnerAndId) {
    // Kept for comparison: TTF_SUBCLASS replaces the owner's window procedure, and removing the
    // tool must restore exactly this one.
    const LONG_PTR ownerProc = GetWindowLongPtr(Owner->Handle(), GWLP_WNDPROC);
    ASSERT_EQ(AddTool(Info(TTF_SUBCLASS, "First")), 1);
    EXPECT_NE(GetWindowLongPtr(Owner->Handle(), GWLP_WNDPROC), ownerProc) << "hooked";

    TOOLINFO moved = Info(TTF_SUBCLASS, "First");
    moved.rect = RECT{150, 100, 200, 150};
    SendMessage(Tip, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&moved));
    TTHITTESTINFO hit;
    hit.hwnd = Owner->Handle();
    // The point lies in the new rectangle, 150 to 200 by 100 to 150, and not in the old one.
    // Inside is the reverse, so the second hit test must fail.
    hit.pt = POINT{160, 110};
    hit.ti.lpszText = nullptr;
    EXPECT_EQ(SendMessage(Tip, TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.ti.uId, ToolId);
    hit.pt = Inside;
    EXPECT_EQ(SendMessage(Tip, TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);

    // Info carries ToolRect again, so this message also undoes the move made by TTM_NEWTOOLRECT,
    // as the check of read.rect confirms.
    TOOLINFO changed = Info(TTF_SUBCLASS, "Second");
    changed.lParam = 99;
    SendMessage(Tip, TTM_SETTOOLINFO, 0, reinterpret_cast<LPARAM>(&changed));
    char buffer[TT_DISPINFO_TEXT_MAX] = {};
    TOOLINFO read = Info(0, buffer);
    // Starting from 0 proves that the TTF_SUBCLASS found below was filled in by the tip.
    read.uFlags = 0;
    ASSERT_EQ(SendMessage(Tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&read)), 1);
    EXPECT_STREQ(buffer, "Second");
    EXPECT_EQ(read.lParam, 99);
    EXPECT_EQ(read.uFlags, UINT{TTF_SUBCLASS});
    EXPECT_EQ(read.rect, ToolRect);

    SendMessage(Tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(SendMessage(Tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&read)), 0);
    EXPECT_EQ(GetWindowLongPtr(Owner->Handle(), GWLP_WNDPROC), ownerProc) << "unhooked";

    TOOLINFO tooSmall = Info();
    // A structure size too small to hold the fields must be refused, not read.
    tooSmall.cbSize = 8;
    EXPECT_EQ(AddTool(tooSmall), 0);
}

TEST_F(ToolTipTest, RelayedMessagesServeAToolThatIsAWholeWindow) {
    // Without TTF_SUBCLASS the program passes the messages on itself.
    TOOLINFO info = Info(TTF_IDISHWND, "Window tip");
    // With TTF_IDISHWND the id is the window handle and the whole window is the tool. The point
    // (250, 150) used below is outside the rectangle set by Info, yet it must count as on the
    // tool.
    info.uId = reinterpret_cast<UINT_PTR>(Owner->Handle());
    AddTool(info);
    MSG msg;
    msg.hwnd = Owner->Handle();
    msg.message = WM_MOUSEMOVE;
    msg.lParam = MAKELPARAM(250, 150);
    SendMessage(Tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    kernel::AdvanceClock(500);
    EXPECT_TRUE(Visible());
    msg.message = WM_MOUSELEAVE;
    SendMessage(Tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    EXPECT_FALSE(Visible());
}

TEST_F(ToolTipTest, NotificationHandlersMayDeleteTheToolOrDestroyTheTip) {
    const LONG_PTR ownerProc = GetWindowLongPtr(Owner->Handle(), GWLP_WNDPROC);
    AddTool(Info(TTF_SUBCLASS, LPSTR_TEXTCALLBACK));
    Owner->Reply = [this](NMHDR* header) -> LRESULT {
        if (header->code == TTN_GETDISPINFOA) {
            // The tool is matched by owner and id, so the different text in this structure does
            // not matter.
            TOOLINFO gone = Info();
            SendMessage(Tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&gone));
            // The handler still writes its answer after the deletion, so the notification
            // structure must not go away with the tool.
            std::strcpy(reinterpret_cast<NMTTDISPINFOA*>(header)->szText, "late");
        }
        return 0;
    };
    MoveTo(Inside);
    kernel::AdvanceClock(500);
    EXPECT_FALSE(Visible()) << "a tool deleted while asked for its text shows nothing";

    AddTool(Info());
    Owner->Reply = [this](NMHDR* header) -> LRESULT {
        if (header->code == TTN_SHOW) {
            // Destroys the tip from inside its own notification, so the control must stop using
            // its state once the owner returns. The destruction must also take the hook off the
            // owner, although no TTM_DELTOOL was sent.
            DestroyWindow(Tip);
        }
        return 0;
    };
    MoveTo(Outside);
    MoveTo(Inside);
    kernel::AdvanceClock(500);
    EXPECT_FALSE(IsWindow(Tip));
    EXPECT_EQ(GetWindowLongPtr(Owner->Handle(), GWLP_WNDPROC), ownerProc) << "unhooked";
}

} // namespace
