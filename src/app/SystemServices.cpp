#include "app/SystemServices.h"

#include "app/StartProgram.h"
#include "platform/IcmpEchoClient.h"

namespace app {

void installSystemServices()
{
    static platform::IcmpEchoClient echoClient;
    static ProgramStarter programStarter;
    platform::installEchoClient(&echoClient);
    platform::installProgramRunner(&programStarter);
}

} // namespace app
