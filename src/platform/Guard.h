// The one guard around every user action: an error inside it ends the action and is shown
// by the general error report; the window stays as it was.
#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace platform {

// The text of the error in flight, for the general error report.
QString describeError(std::exception_ptr error);

// Runs the action; on an error shows it through the general error report and returns false.
bool runGuarded(const std::function<void()> &action);

} // namespace platform
