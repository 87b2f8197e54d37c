// The one way a user action (a button, a menu entry, a key, a timer tick) is wired: the
// action runs inside the guard of platform/Guard.h, which sits at the connection and never
// inside a handler.
#pragma once

#include "platform/Guard.h"

#include <QObject>

#include <type_traits>
#include <utility>

namespace platform {

// Connects signal of sender to action, run inside the guard while context lives. The action
// takes the signal's arguments, or none.
template<typename Sender, typename Signal, typename Action>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, const QObject *context, Action action)
{
    // An action without parameters is connected as one: Qt drops the signal's arguments.
    if constexpr (std::is_invocable_v<const Action &>) {
        return QObject::connect(
            sender, signal, context, [action = std::move(action)]() -> void { runGuarded([&] { action(); }); });
    } else {
        return QObject::connect(sender, signal, context,
            [action = std::move(action)](const auto &...args) -> void { runGuarded([&] { action(args...); }); });
    }
}

} // namespace platform
