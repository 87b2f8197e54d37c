// The ping procedure of the Update Device dialog, shared with veltrano-cli: echoes one at a
// time until the device has answered twice or ten seconds have passed.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace boottcp {

inline constexpr int EchoWaitMs = 400; // the echo client's wait for each reply
inline constexpr int PingPollMs = 10; // messages are processed this often
inline constexpr std::uint32_t PingLimitMs = 10000; // no new echo after this long
inline constexpr int AnswersWanted = 2;

enum class PingVerdict { Found, NotFound, Error };

struct PingResult
{
    PingVerdict verdict = PingVerdict::NotFound;
    int echoes = 0; // echoes sent
    int answers = 0; // replies that carried bytes
    QString error; // the echo client's reason, for the Error verdict
};

// Sends one echo at a time to host (the dotted address as typed, which is also each echo's
// data) through the installed echo client and waits for its reply, sleeping PingPollMs on the
// installed clock and then processing the calling thread's events, so the windows stay alive.
// It stops after the second answered echo or once more than PingLimitMs have passed since
// the start (an echo under way then is not waited for). The verdict comes from the last
// reply: Found when it carried bytes, NotFound when it did not; an echo that fails (a host
// that does not resolve, no way to send) ends at once with Error. stopped, asked after
// every pause, abandons the procedure (the dialog closed meanwhile): the result is NotFound.
PingResult Ping_Device(const QString &host, const std::function<bool()> &stopped = {});

// The text-table index of a verdict's text.
int verdictText(PingVerdict verdict);

} // namespace boottcp
