/*
 * Gives callers of messages() the installed service, or a fallback that prints to standard error
 * and needs no user to answer.
 */
#include "platform/MessageService.h"

#include "platform/ServiceSlot.h"

#include <cstdio>

namespace platform {
namespace {

void printLine(const char *prefix, const QString &text)
{
    std::fprintf(stderr, "%s%s\n", prefix, text.toLocal8Bit().constData());
}

class StandardErrorMessages : public MessageService
{
public:
    void showError(const QString &text) override { printLine("error: ", text); }
    bool askYesNo(const QString &text) override
    {
        printLine("question (answered No): ", text);
        return false;
    }
    void showGeneralError(const QString &text) override { printLine("error: ", text); }
};

detail::ServiceSlot<MessageService, StandardErrorMessages> &slot()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialization. It keeps only a pointer to an installed service, which must outlive its use.
    static detail::ServiceSlot<MessageService, StandardErrorMessages> s;
    return s;
}

} // namespace

MessageService &messages()
{
    return slot().get();
}
void installMessageService(MessageService *service)
{
    slot().install(service);
}

} // namespace platform
