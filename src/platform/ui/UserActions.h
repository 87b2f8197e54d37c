// Buttons wired to their action inside the user-action guard (platform/GuardedConnect.h).
#pragma once

#include "platform/GuardedConnect.h"

#include <QAbstractButton>

namespace look {

// Runs action, inside the user-action guard, whenever button is clicked.
template<typename Action>
QMetaObject::Connection onClicked(QAbstractButton *button, const QObject *context, Action action)
{
    return platform::connectGuarded(button, &QAbstractButton::clicked, context, std::move(action));
}

} // namespace look
