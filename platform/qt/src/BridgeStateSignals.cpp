#include "BridgeStateSignals.h"

#include <QAccessible>
#include <QtGlobal>

#if defined(Q_OS_LINUX) && QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) &&                              \
    QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#define MKTREE_ANNOUNCES_DROPPED_STATES 1
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>
#endif

namespace qtbackend {

#ifdef MKTREE_ANNOUNCES_DROPPED_STATES
namespace {

// What Qt 6.4's bridge names its connection to the accessibility bus, and the paths and
// interface of its objects and events (the AT-SPI protocol's).
const QString kBridgeConnection = QStringLiteral("a11y");
const QString kObjectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");
const QString kEventInterface = QStringLiteral("org.a11y.atspi.Event.Object");
const QString kStateChanged = QStringLiteral("StateChanged");

QString StateName(DroppedState state) {
    switch (state) {
    case DroppedState::Expanded:
        return QStringLiteral("expanded");
    case DroppedState::Collapsed:
        return QStringLiteral("collapsed");
    case DroppedState::Indeterminate:
        return QStringLiteral("indeterminate");
    }
    return QString();
}

} // namespace

bool AnnounceDroppedState(QAccessibleInterface* iface, DroppedState state, bool value) {
    if (iface == nullptr || !iface->isValid() || !QAccessible::isActive())
        return false;
    const QDBusConnection connection(kBridgeConnection);
    if (!connection.isConnected())
        return false;
    // The bridge's path for an object is the prefix and the object's id in Qt's cache.
    const QString path = kObjectPathPrefix + QString::number(QAccessible::uniqueId(iface));
    QDBusMessage signal = QDBusMessage::createSignal(path, kEventInterface, kStateChanged);
    // An event's kind, its two numbers, any further data, and properties (none): "siiva{sv}".
    signal << StateName(state) << (value ? 1 : 0) << 0 << QVariant::fromValue(QDBusVariant(0))
           << QVariantMap();
    return connection.send(signal);
}

#else

bool AnnounceDroppedState(QAccessibleInterface*, DroppedState, bool) {
    return false;
}

#endif

} // namespace qtbackend
