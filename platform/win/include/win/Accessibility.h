#pragma once
// What assistive technology (a screen reader) learns of a window and hears of its changes, in
// the manner of the window system's object queries and window events.
//
// A window answers WM_GETOBJECT with the object that describes it: a TAccessibleObject that the
// window owns and keeps for its life (the answer is the pointer as an LRESULT, 0 for none). The
// object describes the window itself (CHILDID_SELF) and the elements inside it that are no
// windows of their own (a tree's items), each named by a child id the object chooses. A window
// that answers nothing is described by its class and text.
//
// Changes are reported with NotifyWinEvent. A screen backend that serves a screen reader sets a
// hook and turns the events into its toolkit's; with no hook set, NotifyWinEvent costs one test,
// and code that would do work only to report asks IsWinEventHookInstalled first.

#include <win/WinTypes.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Asks a window for the object that describes it (lParam is the object id).
constexpr UINT WM_GETOBJECT = 0x003D;
// The object id that WM_GETOBJECT asks for: the window's client area and what is inside it.
constexpr LONG OBJID_CLIENT = -4;

// Names an element inside a window; CHILDID_SELF is the window itself.
using TAccChildId = std::uintptr_t;
constexpr TAccChildId CHILDID_SELF = 0; // the window itself

// What an element is.
enum class TAccRole {
    Client,      // a plain window or pane
    Tree,        // a tree of items
    TreeItem,    // one item of a tree
    PushButton,  // a button
    CheckBox,    // a check box
    RadioButton, // a radio button
    Edit,        // a text field
    Label,       // static text
    List,        // a list of items
    ListItem,    // one item of a list
    Page,        // a page of a wizard or of a set of tabs
    Group,       // a box grouping other controls
    Dialog,      // a dialog's window
};

// The states of an element, as bits.
using TAccStates = std::uint32_t;
constexpr TAccStates STATE_SYSTEM_UNAVAILABLE = 0x00000001;     // disabled
constexpr TAccStates STATE_SYSTEM_SELECTED = 0x00000002;        // selected
constexpr TAccStates STATE_SYSTEM_FOCUSED = 0x00000004;         // has the focus
constexpr TAccStates STATE_SYSTEM_PRESSED = 0x00000008;         // pushed in (a button held down)
constexpr TAccStates STATE_SYSTEM_CHECKED = 0x00000010;         // checked
constexpr TAccStates STATE_SYSTEM_MIXED = 0x00000020;           // partly checked
constexpr TAccStates STATE_SYSTEM_READONLY = 0x00000040;        // cannot be edited
constexpr TAccStates STATE_SYSTEM_EXPANDED = 0x00000200;        // shows its children
constexpr TAccStates STATE_SYSTEM_COLLAPSED = 0x00000400;       // has children it hides
constexpr TAccStates STATE_SYSTEM_INVISIBLE = 0x00008000;       // hidden
constexpr TAccStates STATE_SYSTEM_OFFSCREEN = 0x00010000;       // outside the window's view
constexpr TAccStates STATE_SYSTEM_FOCUSABLE = 0x00100000;       // can take the focus
constexpr TAccStates STATE_SYSTEM_SELECTABLE = 0x00200000;      // can be selected
constexpr TAccStates STATE_SYSTEM_MULTISELECTABLE = 0x01000000; // lets several children be selected
constexpr TAccStates STATE_SYSTEM_PROTECTED = 0x20000000;       // a password field
// Our own: the element has a check box or radio button (checked or not).
constexpr TAccStates STATE_SYSTEM_CHECKABLE = 0x40000000;

// The names of actions; a screen reader offers them to the user and may do them.
namespace AccAction {
constexpr std::string_view Press = "Press";       // pushes a button or a radio button
constexpr std::string_view Toggle = "Toggle";     // checks or unchecks a check box
constexpr std::string_view Expand = "Expand";     // shows an item's children
constexpr std::string_view Collapse = "Collapse"; // hides an item's children
constexpr std::string_view SetFocus = "SetFocus"; // gives the element the focus
} // namespace AccAction

// Describes a window and the elements inside it to assistive technology; each question names
// the element by its child id.
class TAccessibleObject {
public:
    virtual ~TAccessibleObject() = default;

    // Whether the element still exists; a client may ask about one it heard of long ago.
    virtual bool Exists(TAccChildId child) const { return child == CHILDID_SELF; }
    // What the element is.
    virtual TAccRole Role(TAccChildId child) const = 0;
    // The element's name as a screen reader reads it (its text).
    virtual std::string Name(TAccChildId child) const = 0;
    // More about the element than its name says (a hint); empty by default.
    virtual std::string Description(TAccChildId) const { return {}; }
    // The element's states, as bits.
    virtual TAccStates State(TAccChildId child) const = 0;
    // Where the element is, in screen coordinates of the kernel; empty when it is not shown.
    virtual RECT Location(TAccChildId child) const = 0;

    // The elements below an element, by position; the window's own children come after them.
    virtual TAccChildId Parent(TAccChildId) const { return CHILDID_SELF; }
    // The number of elements below an element; none by default.
    virtual int ChildCount(TAccChildId) const { return 0; }
    // The element below an element at a position; CHILDID_SELF for none.
    virtual TAccChildId Child(TAccChildId, int) const { return CHILDID_SELF; }
    // The position of an element among its parent's children, -1 when it is not one of them.
    virtual int IndexInParent(TAccChildId) const { return -1; }
    // The element inside the window that has the focus when the window has it.
    virtual TAccChildId Focus() const { return CHILDID_SELF; }

    // The names of the actions the element offers (AccAction); none by default.
    virtual std::vector<std::string_view> Actions(TAccChildId) const { return {}; }
    // Does an action as the user would; false when the element does not offer it.
    virtual bool DoAction(TAccChildId, std::string_view) { return false; }
};

// Window events.
constexpr DWORD EVENT_OBJECT_CREATE = 0x8000;  // an element was added
constexpr DWORD EVENT_OBJECT_DESTROY = 0x8001; // an element is about to go (it still exists)
constexpr DWORD EVENT_OBJECT_SHOW = 0x8002;
constexpr DWORD EVENT_OBJECT_HIDE = 0x8003;
// Many elements below one came or went at once (a tree cleared or loaded, children shown or
// hidden by an expansion): the element's children are to be read again.
constexpr DWORD EVENT_OBJECT_REORDER = 0x8004;
constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005; // the element took the focus
// The states of many elements below one changed at once (a whole selection).
constexpr DWORD EVENT_OBJECT_SELECTIONWITHIN = 0x8009;
// States of the element changed; the event carries which.
constexpr DWORD EVENT_OBJECT_STATECHANGE = 0x800A;
constexpr DWORD EVENT_OBJECT_NAMECHANGE = 0x800C;        // the element's name changed
constexpr DWORD EVENT_OBJECT_DESCRIPTIONCHANGE = 0x800D; // the element's description changed

// One window event, as a hook hears it.
struct TWinEvent {
    DWORD Event = 0;                  // what happened (EVENT_OBJECT_...)
    HWND Window = nullptr;            // the window it happened in
    LONG Object = OBJID_CLIENT;       // which part of the window (OBJID_CLIENT)
    TAccChildId Child = CHILDID_SELF; // the element it happened to
    // For EVENT_OBJECT_STATECHANGE: the states that changed.
    TAccStates Changed = 0;
};

// A hook's handler of window events.
using WINEVENTPROC = std::function<void(const TWinEvent& event)>;
// Names a hook that is set.
using HWINEVENTHOOK = struct TWinEventHook*;

// Sets a hook that hears every window event, in the order they happen.
HWINEVENTHOOK SetWinEventHook(WINEVENTPROC proc);
// Removes a hook; FALSE when it is not set.
BOOL UnhookWinEvent(HWINEVENTHOOK hook);
// Whether any hook listens.
bool IsWinEventHookInstalled();
// Reports an event of an element to every hook.
void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, TAccChildId idChild);
// A state change, with the states that changed.
void NotifyStateChange(HWND hwnd, TAccChildId child, TAccStates changed);

// The object a window answers WM_GETOBJECT with, or nullptr.
TAccessibleObject* AccessibleObjectOf(HWND hwnd);
