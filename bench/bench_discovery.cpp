// EtherNet/IP discovery: reading ListIdentity replies, and veltrano-cli discover from start to
// exit against a responder on loopback, compared with the --wait it was given.
//
//   bench_discovery [--runs N] [--wait MS]
//
// 1. Parses 10 000 replies (names of every length, the right context) 30 times; prints the
//    median per reply (goal: well under 1 us).
// 2. Runs `veltrano-cli discover --address 127.0.0.1 --port P --wait MS` N times (default 5,
//    MS default 2000) against a responder that answers at once, and against one that hears
//    the request and never answers; prints the medians and their ratio to MS (goal: at most
//    1.05 for both; the answering one ends as soon as the answer is in).
// Traffic goes to loopback only.
#include "Stats.h"
#include "support/ListIdentityResponder.h"
#include "update/ListIdentity.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr std::uint32_t Loopback = 0x7F000001;
constexpr int Replies = 10000;
constexpr int ParseRounds = 30;

double parseNsPerReply()
{
    const boottcp::SenderContext context {1, 2, 3, 4, 5, 6, 7, 8};
    const QByteArray contextBytes(reinterpret_cast<const char *>(context.data()), 8);
    std::vector<QByteArray> replies;
    for (int i = 0; i < Replies; ++i) {
        testsupport::IdentityFields f;
        f.serialNumber = std::uint32_t(i);
        f.productName = QByteArray(i % 64, char('A' + i % 26));
        replies.push_back(testsupport::listIdentityReply(contextBytes, f));
    }
    std::vector<double> samples;
    std::uint64_t check = 0;
    for (int round = 0; round < ParseRounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        for (const QByteArray &r : replies) {
            const boottcp::ParsedReply parsed = boottcp::parseListIdentityReply(r, context);
            check += parsed.identity.serialNumber;
        }
        samples.push_back(double(clock.nsecsElapsed()) / Replies);
    }
    if (check == 0)
        std::fprintf(stderr, "no reply was read\n");
    return benchstats::median(samples);
}

// Milliseconds from the start of veltrano-cli discover to its exit.
double discoverMs(std::uint16_t port, int waitMs, int expectedExit)
{
    QProcess cli;
    QElapsedTimer clock;
    clock.start();
    cli.start(QStringLiteral(VELTRANO_CLI),
        {QStringLiteral("discover"), QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
            QString::number(port), QStringLiteral("--wait"), QString::number(waitMs)});
    if (!cli.waitForFinished(waitMs + 30000) || cli.exitCode() != expectedExit) {
        std::fprintf(stderr, "discover ended with %d, not %d: %s\n", cli.exitCode(), expectedExit,
            cli.readAllStandardError().constData());
        std::exit(1);
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    int waitMs = 2000;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--runs")
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == u"--wait")
            waitMs = std::clamp(args[i + 1].toInt(), 1, 60000);
    }

    const double ns = parseNsPerReply();
    std::printf("parsing %d ListIdentity replies: median %.0f ns per reply (goal: well under 1000 ns)\n", Replies, ns);

    testsupport::ListIdentityResponder answering(Loopback);
    testsupport::ListIdentityResponder silent(Loopback, 0, {}, [](const QByteArray &) { return QList<QByteArray>(); });
    if (!answering.isReady() || !silent.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(answering.failure() + silent.failure()));
        return 1;
    }
    std::vector<double> answered, unanswered;
    for (int run = 0; run < runs; ++run) {
        answered.push_back(discoverMs(answering.port(), waitMs, 0));
        unanswered.push_back(discoverMs(silent.port(), waitMs, 1));
    }
    const double a = benchstats::median(answered);
    const double u = benchstats::median(unanswered);
    std::printf("veltrano-cli discover --wait %d, %d runs each: answering responder median %.1f ms (%.3fx the wait), "
                "silent responder median %.1f ms (%.3fx the wait) (goal: at most 1.05x)\n",
        waitMs, runs, a, a / waitMs, u, u / waitMs);
    return ns < 1000 && a <= 1.05 * waitMs && u <= 1.05 * waitMs ? 0 : 1;
}
