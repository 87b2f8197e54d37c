/*
 * Wraps Qt's event delivery in a catch-all that turns whatever a handler throws into an error
 * message and a false result.
 */
#include "platform/ui/GuardedApplication.h"

#include "platform/Guard.h"
#include "platform/MessageService.h"

namespace platform {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        messages().showGeneralError(describeError(std::current_exception()));
        return false;
    }
}

} // namespace platform
