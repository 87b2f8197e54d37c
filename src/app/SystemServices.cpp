/*
 * Hands three function-level static objects to the platform layer by address; they outlive the
 * call, so the installed pointers stay valid after it returns.
 */
#include "app/SystemServices.h"

#include "app/StartProgram.h"
#include "platform/IcmpEchoClient.h"
#include "platform/SocketUdpExchange.h"

namespace app {

void installSystemServices()
{
    static platform::IcmpEchoClient echoClient;
    static ProgramStarter programStarter;
    static platform::SocketUdpExchange udpExchange;
    platform::installEchoClient(&echoClient);
    platform::installUdpExchange(&udpExchange);
    platform::installProgramRunner(&programStarter);
}

} // namespace app
