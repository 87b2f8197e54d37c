// Start-up of the configurator as a whole process on an X server, against Qt's smallest window
// program (bench_hello_world) and against a plain window with the configurator's 21 controls
// and none of its look or work (bench_plain_window, the floor for this window), all built in
// the same build with the same flags. The programs run in turn, run by run, each as a fresh
// process; the clock starts just before the process is spawned.
//
// Everything is observed from outside, through the X server, by this driver, an X client of
// its own that watches the root window:
//  - first paint: the first damage to the first top-level window the program maps (the Damage
//    extension reports the moment the program's pixels reach the window);
//  - answering input: as soon as it sees that first paint, the driver sends the window a
//    _NET_WM_PING, the message a desktop uses to tell whether a window still responds. The
//    program answers it from its GUI thread, where it handles keys and clicks too, so the
//    answer comes only once the work the program queued around its first paint is done.
//
//   bench_startup [--runs N] [CONFIGURATOR HELLO PLAIN]
//
// Needs DISPLAY; bench/startup.sh starts a private Xvfb and runs this. The configurator runs
// from a copy in a temporary folder, where it makes its folders beside itself.
#include "Stats.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

constexpr double GoalRatio = 1.15;
constexpr qint64 TimeoutNs = 30'000'000'000;

qint64 nowNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

struct FreeEvent
{
    void operator()(xcb_generic_event_t *e) const { std::free(e); }
};
using Event = std::unique_ptr<xcb_generic_event_t, FreeEvent>;

// The driver's own connection: substructure events of the root window, Damage, and the two
// atoms of the ping.
class Display
{
public:
    bool open()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            return fail("cannot connect to the X display (is DISPLAY set?)");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;

        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (!damage || !damage->present)
            return fail("the X server has no Damage extension");
        m_damageEvent = damage->first_event;
        // A client must announce the version it speaks before it uses the extension.
        std::free(xcb_damage_query_version_reply(
            m_c, xcb_damage_query_version(m_c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));

        m_wmProtocols = atom("WM_PROTOCOLS");
        m_netWmPing = atom("_NET_WM_PING");
        // Substructure: the programs' windows appearing. Structure: what is sent to the root
        // window for the desktop, as the answer to a ping is.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        return m_wmProtocols != XCB_NONE && m_netWmPing != XCB_NONE;
    }
    ~Display()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    // The next event, or nothing once deadline has passed or the connection broke.
    Event next(qint64 deadline)
    {
        for (;;) {
            if (xcb_generic_event_t *e = xcb_poll_for_event(m_c))
                return Event(e);
            const qint64 left = deadline - nowNs();
            if (left <= 0 || xcb_connection_has_error(m_c))
                return nullptr;
            pollfd fd {xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&fd, 1, int(std::min<qint64>(left / 1'000'000 + 1, 1000)));
        }
    }

    void watchDamage(xcb_window_t window)
    {
        xcb_damage_create(m_c, xcb_generate_id(m_c), window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(m_c);
    }

    void sendPing(xcb_window_t window)
    {
        xcb_client_message_event_t ping {};
        ping.response_type = XCB_CLIENT_MESSAGE;
        ping.format = 32;
        ping.window = window;
        ping.type = m_wmProtocols;
        ping.data.data32[0] = m_netWmPing;
        ping.data.data32[1] = XCB_CURRENT_TIME;
        ping.data.data32[2] = window;
        // No event mask: the event goes to the client that created the window.
        xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ping));
        xcb_flush(m_c);
    }

    bool isPingAnswer(const xcb_generic_event_t *e, xcb_window_t window) const
    {
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *m = reinterpret_cast<const xcb_client_message_event_t *>(e);
        return m->window == m_root && m->type == m_wmProtocols && m->data.data32[0] == m_netWmPing
            && m->data.data32[2] == window;
    }
    bool isDamageNotify(const xcb_generic_event_t *e) const
    {
        return (e->response_type & 0x7f) == m_damageEvent + XCB_DAMAGE_NOTIFY;
    }
    xcb_window_t root() const { return m_root; }

private:
    bool fail(const char *why)
    {
        std::fprintf(stderr, "bench_startup: %s\n", why);
        return false;
    }
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *r
            = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        std::free(r);
        return a;
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_damageEvent = 0;
    xcb_atom_t m_wmProtocols = XCB_NONE;
    xcb_atom_t m_netWmPing = XCB_NONE;
};

struct Sample
{
    double paintMs;
    double answerMs;
    double cpuMs; // user and system time of the process, for reference
};

double ms(const timeval &t)
{
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

// One start of program until its window answers; then the process is killed (its shutdown is
// not part of the start-up) and its windows are gone before the next start.
std::optional<Sample> startOnce(Display &x, const QByteArray &program)
{
    char *argv[] = {const_cast<char *>(program.constData()), nullptr};
    pid_t pid = 0;
    const qint64 spawned = nowNs();
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "bench_startup: cannot start %s\n", program.constData());
        return std::nullopt;
    }

    const qint64 deadline = spawned + TimeoutNs;
    xcb_window_t shown = XCB_NONE;
    qint64 painted = 0;
    qint64 answered = 0;
    while (!answered) {
        const Event e = x.next(deadline);
        if (!e)
            break;
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Watched from its creation, so that no paint can come before the watch.
            const auto *c = reinterpret_cast<const xcb_create_notify_event_t *>(e.get());
            if (c->parent == x.root())
                x.watchDamage(c->window);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *m = reinterpret_cast<const xcb_map_notify_event_t *>(e.get());
            if (shown == XCB_NONE && m->event == x.root())
                shown = m->window;
        } else if (x.isDamageNotify(e.get())) {
            const auto *d = reinterpret_cast<const xcb_damage_notify_event_t *>(e.get());
            if (!painted && shown != XCB_NONE && d->drawable == shown) {
                painted = nowNs();
                x.sendPing(shown);
            }
        } else if (painted && x.isPingAnswer(e.get(), shown)) {
            answered = nowNs();
        }
    }

    kill(pid, SIGKILL);
    rusage usage {};
    wait4(pid, nullptr, 0, &usage);
    // Wait until the server has destroyed the window: the next program may get the same ids.
    for (qint64 gone = nowNs() + TimeoutNs; shown != XCB_NONE;) {
        const Event e = x.next(gone);
        if (!e)
            break;
        if ((e->response_type & 0x7f) == XCB_DESTROY_NOTIFY
            && reinterpret_cast<const xcb_destroy_notify_event_t *>(e.get())->window == shown)
            break;
    }
    if (!answered) {
        std::fprintf(stderr, "bench_startup: %s did not %s within 30 s\n", program.constData(),
            shown == XCB_NONE ? "map a window"
                : painted     ? "answer"
                              : "paint");
        return std::nullopt;
    }
    return Sample {
        double(painted - spawned) / 1e6, double(answered - spawned) / 1e6, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

struct Series
{
    std::vector<double> paint;
    std::vector<double> answer;
    std::vector<double> cpu;
};

constexpr int ProgramCount = 3;

int run(int runs, const QByteArray &configurator, const QByteArray &hello, const QByteArray &plain)
{
    Display x;
    if (!x.open())
        return 1;
    const QByteArray programs[ProgramCount] = {hello, configurator, plain};
    const char *labels[ProgramCount] = {"hello world", "configurator", "plain window"};
    Series series[ProgramCount];

    std::printf("start-up as whole processes on X display %s (xcb), %d runs each, alternating\n",
        qgetenv("DISPLAY").constData(), runs);
    // One start of each first, to bring libraries and fonts into the page cache and let the
    // configurator make its folders once, as at a user's first start.
    for (int i = -1; i < runs; ++i) {
        for (int p = 0; p < ProgramCount; ++p) {
            const std::optional<Sample> s = startOnce(x, programs[p]);
            if (!s)
                return 1;
            if (i >= 0) {
                series[p].paint.push_back(s->paintMs);
                series[p].answer.push_back(s->answerMs);
                series[p].cpu.push_back(s->cpuMs);
            }
        }
    }

    double paint[ProgramCount];
    double answer[ProgramCount];
    double cpu[ProgramCount];
    std::printf("  median          exec to first paint   exec to answering input   CPU time used\n");
    for (int p = 0; p < ProgramCount; ++p) {
        paint[p] = benchstats::median(series[p].paint);
        answer[p] = benchstats::median(series[p].answer);
        cpu[p] = benchstats::median(series[p].cpu);
        std::printf(
            "  %-14s  %8.1f ms           %8.1f ms               %6.1f ms\n", labels[p], paint[p], answer[p], cpu[p]);
    }
    const double ratio = answer[1] / answer[0];
    std::printf("  ratio configurator / hello world: first paint %.2f, answering input %.2f (CPU time %.2f)\n",
        paint[1] / paint[0], ratio, cpu[1] / cpu[0]);
    std::printf("  ratio plain window / hello world: first paint %.2f, answering input %.2f (CPU time %.2f)\n",
        paint[2] / paint[0], answer[2] / answer[0], cpu[2] / cpu[0]);
    std::printf("  configurator / plain window: answering input %.3f\n", answer[1] / answer[2]);
    std::printf(
        "goal: answering input at most %.2f x hello world -> %s\n", GoalRatio, ratio <= GoalRatio ? "met" : "NOT met");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 31;
    int arg = 1;
    if (argc > 2 && qstrcmp(argv[1], "--runs") == 0) {
        runs = std::max(1, QByteArray(argv[2]).toInt());
        arg = 3;
    }
    const QString benchDir = QFileInfo(QFile::decodeName(argv[0])).absolutePath();
    QString configurator = benchDir + QStringLiteral("/../bin/veltrano");
    QString hello = benchDir + QStringLiteral("/bench_hello_world");
    QString plain = benchDir + QStringLiteral("/bench_plain_window");
    if (argc - arg == 3) {
        configurator = QFile::decodeName(argv[arg]);
        hello = QFile::decodeName(argv[arg + 1]);
        plain = QFile::decodeName(argv[arg + 2]);
    } else if (argc != arg) {
        std::fprintf(stderr, "usage: bench_startup [--runs N] [CONFIGURATOR HELLO PLAIN]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_startup: no DISPLAY; bench/startup.sh runs it on its own Xvfb\n");
        return 2;
    }

    // The configurator makes its folders and settings beside its executable: run a copy.
    QTemporaryDir exeDir;
    const QString copy = exeDir.filePath(QStringLiteral("veltrano"));
    if (!exeDir.isValid() || !QFile::copy(configurator, copy)) {
        std::fprintf(stderr, "bench_startup: cannot copy %s\n", qPrintable(configurator));
        return 1;
    }
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    return run(runs, QFile::encodeName(copy), QFile::encodeName(QDir::cleanPath(hello)),
        QFile::encodeName(QDir::cleanPath(plain)));
}
