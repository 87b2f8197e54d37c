// The check for a newer configurator: reading version texts and deciding (pure functions),
// the addresses on the maker's site, the query on a worker thread, and the main window's
// automatic check every two hours.
#pragma once

#include "app/Product.h"
#include "platform/HttpGet.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <stop_token>
#include <thread>

class QTimer;
struct UComon;

namespace options {

inline constexpr int FirstCheckDelayMs = 60 * 1000;
inline constexpr int CheckIntervalMs = 2 * 60 * 60 * 1000;

// A version text as a number: the part after the first blank (or the whole text), trimmed;
// its 1st, 3rd, 4th and 5th characters read as an integer ("1.101" gives 1101). -1 for a
// text that has fewer than five characters there or does not convert.
int Conv_Version(const QString &text);

// True when the service's reply names a version newer than local. An empty reply, the
// "VER. 0.000" of no published version (in any letter case) and an unreadable version all
// give false.
bool Check_Version(const QString &reply, const QString &local = product::Version);

// The reply as the check reads it: the body of a successful reply, empty after any failure
// (no connection, time-out, an HTTP error status, a body over the cap).
QString replyText(const platform::HttpGet::Response &response);

// The query of the maker's download service and the download page the link opens. host may
// carry a port ("host:port").
QUrl versionQueryUrl(const QString &host);
QUrl downloadPageUrl(const QString &host);

// Sends the query and decides: true when a newer version is published.
bool fetchAndCheck(platform::HttpGet &http, const QString &host, std::stop_token stop = {});

// One version query at a time, on a worker thread; finished() comes back on the thread that
// called start(). Destroying the object stops a query in flight without waiting for its
// time-out.
class VersionQuery : public QObject
{
    Q_OBJECT
public:
    explicit VersionQuery(QObject *parent = nullptr);
    ~VersionQuery() override;

    // Starts a query unless one is running; false when one is. http must outlive the query.
    bool start(platform::HttpGet &http, const QString &host);
    // Stops a query in flight; it reports nothing.
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void finished(bool newer);

private:
    void deliver(unsigned generation, bool newer);

    std::jthread m_worker;
    unsigned m_generation = 0;
    bool m_running = false;
};

// The main window's automatic check: its timer runs while internet use and the update check
// are both allowed. A tick stops the timer, queries, and once the result is applied runs the
// timer again with the two-hour interval, so ticks never overlap.
class AutomaticCheck : public QObject
{
    Q_OBJECT
public:
    AutomaticCheck(const UComon &state, QTimer *timer, QObject *parent = nullptr);

    // Starts the timer when both preferences are on, stops it otherwise. A timer already
    // running keeps counting; while a check is in flight the timer stays off (the result
    // starts it again); when the preferences go off the check in flight is dropped.
    void switchTimer();
    bool isChecking() const { return m_query->isRunning(); }

signals:
    // The result of a check, on the timer's thread.
    void checked(bool newer);

private:
    void tick();
    void apply(bool newer);

    const UComon &m_state;
    QTimer *m_timer;
    VersionQuery *m_query;
};

} // namespace options
