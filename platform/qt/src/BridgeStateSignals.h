#pragma once
// The states Qt 6.4's AT-SPI bridge drops: a state change of expanded, collapsed or
// indeterminate (partly checked) reaches no client through it, though it carries checked and
// the others. Where the configured Qt is the one this was checked against (6.4, on Linux), the
// missing AT-SPI signal is sent for the bridge's own object, on the bridge's own bus
// connection, exactly as the bridge sends the states it does carry; elsewhere nothing is sent
// and the bridge behaves as it always does.

class QAccessibleInterface;

namespace qtbackend {

enum class DroppedState { Expanded, Collapsed, Indeterminate };

// Announces the state's new value to AT-SPI clients; false where that is not possible.
bool AnnounceDroppedState(QAccessibleInterface* iface, DroppedState state, bool value);

} // namespace qtbackend
