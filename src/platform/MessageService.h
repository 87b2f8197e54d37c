// Message boxes and the general error report, as a service that tests replace.
#pragma once

#include <QString>

namespace platform {

class MessageService
{
public:
    virtual ~MessageService() = default;
    // Modal error box with a single OK button.
    virtual void showError(const QString &text) = 0;
    // Modal confirmation box with Yes and No; true for Yes.
    virtual bool askYesNo(const QString &text) = 0;
    // The application's general error report: an error that ended a user action.
    virtual void showGeneralError(const QString &text) = 0;
};

// The installed service. The default writes every message to standard error and answers
// every question No, the answer that changes nothing.
MessageService &messages();
// nullptr puts the default back.
void installMessageService(MessageService *service);

} // namespace platform
