// From the press of Ping in the Update Device dialog to its verdict, against loopback, which
// answers at once: what the procedure itself costs (two echoes, each noticed at the next
// 10 ms round of message processing). Offscreen; the goal is at most 30 ms.
//
//   bench_ping [--runs N] [--path automatic|datagram|raw|ping]
//
// --path forces one way of sending: the datagram socket needs net.ipv4.ping_group_range to
// admit the user's group, the raw socket root or cap_net_raw; "ping" runs the system's ping.
#include "Stats.h"
#include "app/Product.h"
#include "app/UComon.h"
#include "platform/IcmpEchoClient.h"
#include "update/UBootTCP.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using Path = platform::IcmpEchoClient::Path;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 50;
    Path path = Path::Automatic;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--runs") {
            runs = std::max(1, args[i + 1].toInt());
        } else if (args[i] == u"--path") {
            const QString p = args[i + 1];
            path = p == u"datagram" ? Path::DatagramSocket
                : p == u"raw"       ? Path::RawSocket
                : p == u"ping"      ? Path::PingProgram
                                    : Path::Automatic;
        }
    }

    platform::IcmpEchoClient client(path);
    platform::installEchoClient(&client);
    QTemporaryDir dir;
    UComon state(dir.path());
    state.SoftwareCode = product::SoftwareCode;
    state.LastIpAddress = QStringLiteral("127.0.0.1");
    TFBootTCP dialog(state);
    dialog.show();
    auto *ping = dialog.findChild<QPushButton *>(QStringLiteral("Btn_Ping"));
    auto *verdict = dialog.findChild<QLabel *>(QStringLiteral("LPing"));

    std::vector<double> samples;
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        ping->click(); // returns with the verdict shown
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (verdict->text() != state.text(1712)) {
            std::fprintf(stderr, "no device found on 127.0.0.1 (%s): %s\n", platform::pathName(client.lastPath()),
                qPrintable(verdict->toolTip()));
            return 1;
        }
        if (run > 0) // the first run pays for warming up
            samples.push_back(ms);
    }
    const benchstats::Summary s = benchstats::summarize(std::move(samples));
    std::printf("press to verdict on 127.0.0.1 through the %s, %d runs: median %.1f ms, fastest %.1f ms, "
                "slowest %.1f ms (goal: at most 30 ms)\n",
        platform::pathName(client.lastPath()), runs, s.median, s.fastest, s.slowest);
    return s.median <= 30.0 ? 0 : 1;
}
