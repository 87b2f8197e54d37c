/*
 * Hands out the installed program runner, or a fallback that refuses every start and reports it
 * through messages(), so an installed message service receives that report.
 */
#include "platform/ProgramRunner.h"

#include "platform/MessageService.h"
#include "platform/ServiceSlot.h"

#include <QDir>

namespace platform {
namespace {

class NoRunner : public ProgramRunner
{
public:
    ProgramStatus run(const QString &program, const QStringList &, bool, const StartedHandler &) override
    {
        messages().showGeneralError(QStringLiteral("Cannot start \"%1\": this build cannot start other programs.")
                                        .arg(QDir::toNativeSeparators(program)));
        // The default status is NotStarted with pid -1; the started handler is not called, since
        // no wait begins.
        return {};
    }
    ProgramStatus follow(qint64, bool) override { return {}; }
};

detail::ServiceSlot<ProgramRunner, NoRunner> &slot()
{
    static detail::ServiceSlot<ProgramRunner, NoRunner> s;
    return s;
}

} // namespace

ProgramRunner &programRunner()
{
    return slot().get();
}
void installProgramRunner(ProgramRunner *runner)
{
    slot().install(runner);
}

} // namespace platform
