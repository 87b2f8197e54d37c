/*
 * Turns an exception thrown by an action into report text and a false result.
 */
#include "platform/Guard.h"

#include "platform/Errors.h"
#include "platform/MessageService.h"

namespace platform {

QString describeError(std::exception_ptr error)
{
    try {
        // Needs a non-null pointer. Error derives from std::exception, so its handler comes first
        // and keeps the QString from a locale decoding.
        std::rethrow_exception(error);
    } catch (const Error &e) {
        return e.text();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unexpected error.");
    }
}

bool runGuarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (...) {
        messages().showGeneralError(describeError(std::current_exception()));
        return false;
    }
}

} // namespace platform
