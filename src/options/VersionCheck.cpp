#include "options/VersionCheck.h"

#include "app/Startup.h"
#include "app/UComon.h"
#include "platform/GuardedConnect.h"
#include "platform/WholeInteger.h"

#include <QTimer>

namespace options {
namespace {

// The converter's order code: the anchor of its entry on the download page.
const QString OrderCode = QStringLiteral("DV40213");
const QString NoVersion = QStringLiteral("VER. 0.000");

// Blanks, line breaks and other control characters off both ends.
QString trimControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.sliced(first, last - first);
}

} // namespace

int Conv_Version(const QString &text)
{
    const qsizetype blank = text.indexOf(u' ');
    const QString version = trimControls(blank >= 0 ? text.sliced(blank + 1) : text);
    if (version.size() < 5)
        return -1;
    // The point between the first digit and the other three is skipped, not tested.
    const QString digits = version.at(0) + version.sliced(2, 3);
    return platform::wholeIntegerOr(digits, -1);
}

bool Check_Version(const QString &reply, const QString &local)
{
    const QString upper = trimControls(reply.toUpper());
    if (upper.isEmpty() || upper == NoVersion)
        return false;
    const int localVersion = Conv_Version(local);
    const int remoteVersion = Conv_Version(trimControls(reply));
    return localVersion != -1 && remoteVersion != -1 && remoteVersion > localVersion;
}

QString replyText(const platform::HttpGet::Response &response)
{
    return response.ok() ? QString::fromUtf8(response.body) : QString();
}

QUrl versionQueryUrl(const QString &host)
{
    return QUrl(QStringLiteral("http://%1/home/download/GetversionSW.asp?nomesw=%2").arg(host, product::SoftwareCode));
}

QUrl downloadPageUrl(const QString &host)
{
    return QUrl(QStringLiteral("http://%1/Home/download/download.asp#%2").arg(host, OrderCode));
}

bool fetchAndCheck(platform::HttpGet &http, const QString &host, std::stop_token stop)
{
    return Check_Version(replyText(http.get(versionQueryUrl(host), stop)));
}

VersionQuery::VersionQuery(QObject *parent)
    : QObject(parent)
{ }

VersionQuery::~VersionQuery()
{
    // The QObject is still whole here, so a result posted meanwhile is simply dropped with it.
    m_worker.request_stop();
    if (m_worker.joinable())
        m_worker.join();
}

bool VersionQuery::start(platform::HttpGet &http, const QString &host)
{
    if (m_running)
        return false;
    // An earlier worker has delivered or was stopped: it ends at once.
    if (m_worker.joinable())
        m_worker.join();
    m_running = true;
    const unsigned generation = ++m_generation;
    m_worker = std::jthread([this, &http, host, generation](std::stop_token stop) {
        const bool newer = fetchAndCheck(http, host, stop);
        if (stop.stop_requested())
            return;
        QMetaObject::invokeMethod(
            this, [this, generation, newer] { deliver(generation, newer); }, Qt::QueuedConnection);
    });
    return true;
}

void VersionQuery::cancel()
{
    if (!m_running)
        return;
    m_running = false;
    ++m_generation;
    // Not joined here: the worker ends at once, and the next start or the destructor joins it.
    m_worker.request_stop();
}

void VersionQuery::deliver(unsigned generation, bool newer)
{
    if (generation != m_generation || !m_running)
        return;
    m_running = false;
    emit finished(newer);
}

AutomaticCheck::AutomaticCheck(const UComon &state, QTimer *timer, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_timer(timer)
    , m_query(new VersionQuery(this))
{
    platform::connectGuarded(m_timer, &QTimer::timeout, this, [this] { tick(); });
    connect(m_query, &VersionQuery::finished, this, [this](bool newer) { apply(newer); });
}

void AutomaticCheck::switchTimer()
{
    if (!app::updateTimerWanted(m_state)) {
        m_timer->stop();
        m_query->cancel();
    } else if (!m_query->isRunning() && !m_timer->isActive()) {
        // A timer already counting keeps its time: OK again does not put the check off.
        m_timer->start();
    }
}

void AutomaticCheck::tick()
{
    m_timer->stop();
    // Nothing is ever sent while either preference is off.
    if (!app::updateTimerWanted(m_state))
        return;
    m_query->start(platform::httpGet(), m_state.MakerHost);
}

void AutomaticCheck::apply(bool newer)
{
    m_timer->setInterval(CheckIntervalMs);
    emit checked(newer);
    if (app::updateTimerWanted(m_state))
        m_timer->start();
}

} // namespace options
