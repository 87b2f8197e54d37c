/*
 * Keeps a plain pointer to each installed service and hands it out as a reference: install before
 * the first use, and keep the object alive, as nothing here owns it.
 */
#include "platform/Services.h"

#include <QtGlobal>

namespace platform {
namespace {

MessageService *g_messages = nullptr;
UrlOpener *g_urlOpener = nullptr;

} // namespace

MessageService &messages()
{
    Q_ASSERT_X(g_messages, "platform::messages", "no message service installed");
    return *g_messages;
}

UrlOpener &urlOpener()
{
    Q_ASSERT_X(g_urlOpener, "platform::urlOpener", "no URL opener installed");
    return *g_urlOpener;
}

void installMessageService(MessageService *service) { g_messages = service; }
void installUrlOpener(UrlOpener *opener) { g_urlOpener = opener; }

} // namespace platform
