/*
 * Answers accessibility questions about one window by asking the window system at each call, so
 * the answers follow its current text, focus and place. Only the existence check looks at the
 * child id; the other queries describe the window itself whichever child is passed.
 */
#include <win/WindowAccessible.h>

#include <win/WinUser.h>

#include <vector>

bool TWindowAccessible::Exists(TAccChildId child) const {
    return child == CHILDID_SELF && IsWindow(FWindow);
}

std::string TWindowAccessible::Name(TAccChildId) const {
    // The extra element holds the terminating null, so a window without text still gets a valid
    // buffer.
    std::vector<char> text(static_cast<std::size_t>(GetWindowTextLength(FWindow)) + 1);
    GetWindowText(FWindow, text.data(), static_cast<int>(text.size()));
    return text.data();
}

namespace {

// The roles of windows a user puts the focus in; panes, labels and frames take it only to pass
// it on.
bool TakesFocus(TAccRole role) {
    switch (role) {
    case TAccRole::PushButton:
    case TAccRole::CheckBox:
    case TAccRole::RadioButton:
    case TAccRole::Edit:
    case TAccRole::List:
    case TAccRole::Tree:
        return true;
    default:
        return false;
    }
}

} // namespace

TAccStates TWindowAccessible::State(TAccChildId) const {
    TAccStates s = TakesFocus(FRole) ? STATE_SYSTEM_FOCUSABLE : 0;
    // Focus implies focusable, even for a role that TakesFocus does not list.
    if (GetFocus() == FWindow)
        s |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE;
    if (!IsWindowEnabled(FWindow))
        s |= STATE_SYSTEM_UNAVAILABLE;
    if (!IsWindowVisible(FWindow))
        s |= STATE_SYSTEM_INVISIBLE;
    return s;
}

RECT TWindowAccessible::Location(TAccChildId) const {
    RECT client{};
    GetClientRect(FWindow, &client);
    POINT topLeft{0, 0};
    ClientToScreen(FWindow, &topLeft);
    return RECT{topLeft.X, topLeft.Y, topLeft.X + client.Width(), topLeft.Y + client.Height()};
}
