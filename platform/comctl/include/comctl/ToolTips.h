#pragma once
// The tool-tip window class ("tooltips_class32"). A program creates one tool-tip window, registers
// tools with it (a window, or a rectangle of a window) and passes it the mouse messages of those
// windows (TTM_RELAYEVENT, or TTF_SUBCLASS to let the tool tip hook the window itself). When the
// mouse rests on a tool, the tip pops up near the cursor as a top-level window of its own, in the
// system's info font and colours. Texts are ANSI byte strings; a tool whose owner answers
// WM_NOTIFYFORMAT with NFR_UNICODE is asked for its text with the wide-character notification.

#include <win/WinUser.h>

#include <cstddef>

// The class name to pass to CreateWindowEx.
inline constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";

// Tool-tip window styles. The tip always shows, whether its owner is active or not, so
// TTS_ALWAYSTIP is accepted and implied.
constexpr DWORD TTS_ALWAYSTIP = 0x01;
// Show "&" in texts as it is, not as a mnemonic prefix.
constexpr DWORD TTS_NOPREFIX = 0x02;
// Show the tip without sliding it in; accepted, tips are never animated here.
constexpr DWORD TTS_NOANIMATE = 0x10;
// Show the tip without fading it in; accepted, tips never fade in here.
constexpr DWORD TTS_NOFADE = 0x20;

// Tool flags (TOOLINFO.uFlags).
constexpr UINT TTF_IDISHWND = 0x0001;
// Centre the tip below the tool.
constexpr UINT TTF_CENTERTIP = 0x0002;
// Show the text right to left; accepted and ignored.
constexpr UINT TTF_RTLREADING = 0x0004;
// The tool tip hooks the tool's window for its mouse messages.
constexpr UINT TTF_SUBCLASS = 0x0010;
// A tracking tip, placed by TTM_TRACKPOSITION and shown by TTM_TRACKACTIVATE.
constexpr UINT TTF_TRACK = 0x0020;
// With TTF_TRACK, put the tip exactly at the tracking position.
constexpr UINT TTF_ABSOLUTE = 0x0080;
// Pass the mouse messages over the tip on to the tool's window.
constexpr UINT TTF_TRANSPARENT = 0x0100;
// In the reply to TTN_GETDISPINFO: keep the supplied text and stop asking for it.
constexpr UINT TTF_DI_SETITEM = 0x8000;

// Delay kinds of TTM_SETDELAYTIME / TTM_GETDELAYTIME.
constexpr WPARAM TTDT_AUTOMATIC = 0;
// The delay before a tip of another tool shows while one is showing.
constexpr WPARAM TTDT_RESHOW = 1;
// How long a tip stays.
constexpr WPARAM TTDT_AUTOPOP = 2;
// The delay before a tip shows.
constexpr WPARAM TTDT_INITIAL = 3;

// Messages (ANSI forms).
constexpr UINT TTM_ACTIVATE = WM_USER + 1;
// Sets a delay (wParam TTDT_*, lParam milliseconds).
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
// Registers a tool (lParam a TOOLINFO).
constexpr UINT TTM_ADDTOOLA = WM_USER + 4;
// Removes a tool (lParam a TOOLINFO naming it).
constexpr UINT TTM_DELTOOLA = WM_USER + 5;
// Gives a tool a new rectangle (lParam a TOOLINFO).
constexpr UINT TTM_NEWTOOLRECTA = WM_USER + 6;
// Passes a mouse message of a tool's window to the tool tip (lParam an MSG).
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
// Reads a tool's record (lParam a TOOLINFO naming it).
constexpr UINT TTM_GETTOOLINFOA = WM_USER + 8;
// Replaces a tool's record (lParam a TOOLINFO).
constexpr UINT TTM_SETTOOLINFOA = WM_USER + 9;
// Finds the tool at a point (lParam a TTHITTESTINFO).
constexpr UINT TTM_HITTESTA = WM_USER + 10;
// Copies a tool's text into the TOOLINFO's buffer.
constexpr UINT TTM_GETTEXTA = WM_USER + 11;
// Gives a tool a new text (lParam a TOOLINFO).
constexpr UINT TTM_UPDATETIPTEXTA = WM_USER + 12;
// Returns the number of tools.
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
// Reads the tool at an index (wParam) into a TOOLINFO (lParam).
constexpr UINT TTM_ENUMTOOLSA = WM_USER + 14;
// Reads the tool whose tip shows into a TOOLINFO (lParam).
constexpr UINT TTM_GETCURRENTTOOLA = WM_USER + 15;
// Returns the window at a screen point (lParam a POINT).
constexpr UINT TTM_WINDOWFROMPOINT = WM_USER + 16;
// Shows (wParam TRUE) or hides a tracking tip (lParam a TOOLINFO).
constexpr UINT TTM_TRACKACTIVATE = WM_USER + 17;
// Moves a tracking tip to a screen point (lParam MAKELPARAM(x, y)).
constexpr UINT TTM_TRACKPOSITION = WM_USER + 18;
// Sets the tip's background colour (wParam a COLORREF).
constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
// Sets the tip's text colour (wParam a COLORREF).
constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
// Returns a delay (wParam TTDT_*).
constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
// Returns the tip's background colour.
constexpr UINT TTM_GETTIPBKCOLOR = WM_USER + 22;
// Returns the tip's text colour.
constexpr UINT TTM_GETTIPTEXTCOLOR = WM_USER + 23;
// Sets the widest a tip may be before its text wraps (lParam pixels; -1 for no limit).
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
// Returns the widest a tip may be.
constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
// Sets the margins around the text (lParam a RECT).
constexpr UINT TTM_SETMARGIN = WM_USER + 26;
// Reads the margins around the text (lParam a RECT).
constexpr UINT TTM_GETMARGIN = WM_USER + 27;
// Hides the tip that shows.
constexpr UINT TTM_POP = WM_USER + 28;
// Redraws the tip that shows.
constexpr UINT TTM_UPDATE = WM_USER + 29;
// Shows the tip of the tool under the cursor at once.
constexpr UINT TTM_POPUP = WM_USER + 34;

// TTM_ADDTOOLA.
constexpr UINT TTM_ADDTOOL = TTM_ADDTOOLA;
// TTM_DELTOOLA.
constexpr UINT TTM_DELTOOL = TTM_DELTOOLA;
// TTM_NEWTOOLRECTA.
constexpr UINT TTM_NEWTOOLRECT = TTM_NEWTOOLRECTA;
// TTM_GETTOOLINFOA.
constexpr UINT TTM_GETTOOLINFO = TTM_GETTOOLINFOA;
// TTM_SETTOOLINFOA.
constexpr UINT TTM_SETTOOLINFO = TTM_SETTOOLINFOA;
// TTM_HITTESTA.
constexpr UINT TTM_HITTEST = TTM_HITTESTA;
// TTM_GETTEXTA.
constexpr UINT TTM_GETTEXT = TTM_GETTEXTA;
// TTM_UPDATETIPTEXTA.
constexpr UINT TTM_UPDATETIPTEXT = TTM_UPDATETIPTEXTA;
// TTM_ENUMTOOLSA.
constexpr UINT TTM_ENUMTOOLS = TTM_ENUMTOOLSA;
// TTM_GETCURRENTTOOLA.
constexpr UINT TTM_GETCURRENTTOOL = TTM_GETCURRENTTOOLA;

// Notification codes, sent as WM_NOTIFY to the window named in the tool's TOOLINFO.hwnd.
constexpr UINT TTN_FIRST = 0U - 520U;
// Asks the owner for a tool's text (lParam an NMTTDISPINFOA).
constexpr UINT TTN_GETDISPINFOA = TTN_FIRST - 0;
// The tip is about to show.
constexpr UINT TTN_SHOW = TTN_FIRST - 1;
// The tip is about to hide.
constexpr UINT TTN_POP = TTN_FIRST - 2;
// Asks a Unicode owner for a tool's text (lParam an NMTTDISPINFOW).
constexpr UINT TTN_GETDISPINFOW = TTN_FIRST - 10;
// TTN_GETDISPINFOA.
constexpr UINT TTN_NEEDTEXTA = TTN_GETDISPINFOA;
// TTN_GETDISPINFOW.
constexpr UINT TTN_NEEDTEXTW = TTN_GETDISPINFOW;
// TTN_GETDISPINFOA.
constexpr UINT TTN_GETDISPINFO = TTN_GETDISPINFOA;
// TTN_NEEDTEXTA.
constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTA;

// The question a control asks a window about the character set of its notifications: wParam is
// the asking window, lParam NF_QUERY; the answer is NFR_ANSI or NFR_UNICODE (0 counts as ANSI).
constexpr UINT WM_NOTIFYFORMAT = 0x0055;
// WM_NOTIFYFORMAT: the asking window wants the format.
constexpr LPARAM NF_QUERY = 3;
// WM_NOTIFYFORMAT: the window should ask its parent again.
constexpr LPARAM NF_REQUERY = 4;
// The answer: ANSI notifications.
constexpr LRESULT NFR_ANSI = 1;
// The answer: wide-character notifications.
constexpr LRESULT NFR_UNICODE = 2;

// A text pointer that means "ask the owner with TTN_GETDISPINFO when the text is needed".
inline char* const LPSTR_TEXTCALLBACK = reinterpret_cast<char*>(static_cast<std::intptr_t>(-1));

// A tool: its owner, id, area, text and flags.
struct TOOLINFOA {
    // The size of the record: sizeof(TOOLINFOA), or TTTOOLINFOA_V1_SIZE.
    UINT cbSize = sizeof(TOOLINFOA);
    // The TTF_* flags.
    UINT uFlags = 0;
    HWND hwnd = nullptr; // the window that owns the tool and gets its notifications
    UINT_PTR uId = 0;    // the tool's id, or with TTF_IDISHWND the tool window's handle
    RECT rect;           // the tool's area in hwnd's client coordinates (without TTF_IDISHWND)
    // The instance of a text resource; unused here.
    HINSTANCE hinst = nullptr;
    char* lpszText = nullptr; // the text, LPSTR_TEXTCALLBACK, or a buffer for TTM_GETTEXT
    // Data the application keeps with the tool.
    LPARAM lParam = 0;
    // Reserved.
    void* lpReserved = nullptr;
};
// TOOLINFOA.
using TOOLINFO = TOOLINFOA;
// TOOLINFOA.
using TTTOOLINFOA = TOOLINFOA;
// TOOLINFOA.
using TTTOOLINFO = TOOLINFOA;
// Callers written for the first version of the record stop before lParam; such a size is valid.
constexpr UINT TTTOOLINFOA_V1_SIZE = offsetof(TOOLINFOA, lParam);

// The question of TTM_HITTEST: a window and a point; the answer is the tool there.
struct TTHITTESTINFOA {
    // The window the point is in.
    HWND hwnd = nullptr;
    // The point, in that window's client coordinates.
    POINT pt;
    // Out: the tool at the point.
    TOOLINFOA ti;
};
// TTHITTESTINFOA.
using TTHITTESTINFO = TTHITTESTINFOA;

// The size of the text buffer inside the display-information records.
constexpr int TT_DISPINFO_TEXT_MAX = 80;

// The question for a tool's text, ANSI form.
struct NMTTDISPINFOA {
    // The notification's header.
    NMHDR hdr;
    // Out: the text, or szText.
    char* lpszText = nullptr;
    // A buffer the owner may fill instead.
    char szText[TT_DISPINFO_TEXT_MAX] = {};
    // The instance of a text resource; unused here.
    HINSTANCE hinst = nullptr;
    // The TTF_* flags; TTF_DI_SETITEM keeps the text.
    UINT uFlags = 0;
    // The tool's lParam.
    LPARAM lParam = 0;
};

// The question for a tool's text, wide-character form.
struct NMTTDISPINFOW {
    // The notification's header.
    NMHDR hdr;
    // Out: the text, or szText.
    const char16_t* lpszText = nullptr;
    // A buffer the owner may fill instead.
    char16_t szText[TT_DISPINFO_TEXT_MAX] = {};
    // The instance of a text resource; unused here.
    HINSTANCE hinst = nullptr;
    // The TTF_* flags; TTF_DI_SETITEM keeps the text.
    UINT uFlags = 0;
    // The tool's lParam.
    LPARAM lParam = 0;
};
// NMTTDISPINFOA.
using NMTTDISPINFO = NMTTDISPINFOA;
// NMTTDISPINFOA.
using TOOLTIPTEXTA = NMTTDISPINFOA;
// NMTTDISPINFOW.
using TOOLTIPTEXTW = NMTTDISPINFOW;

// Registers the "tooltips_class32" class with the kernel. Idempotent, like RegisterEditClass.
bool RegisterToolTipsClass();
