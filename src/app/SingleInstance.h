// One configurator per data folder: the first start holds a lock file beside the settings and
// listens on a local socket; a later start on the same folder asks it, through the socket, to
// come to the front, and ends. Two copies on one folder would otherwise overwrite each other's
// settings.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

namespace app {

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        First, // this is the only configurator on the folder (or the folder takes no lock)
        Activated, // another one runs on the folder and was asked to come to the front
        AlreadyRunning, // another one runs on the folder and could not be reached
    };

    explicit SingleInstance(const QString &dataDir, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the folder's lock, or reaches its holder. A lock left by a configurator that no
    // longer runs (a crash) is taken over. A folder where no lock file can be made is not
    // guarded: its problem is reported with the folder's others.
    Claim claim();

    const QString &dataDir() const { return m_dataDir; }
    // The lock file beside the settings file.
    static QString lockFilePath(const QString &dataDir);
    // The local socket of the configurator that holds dataDir's lock: in $XDG_RUNTIME_DIR
    // when there is one, named after the folder's real path.
    static QString serverName(const QString &dataDir);

signals:
    // A later start on the same folder asks this one to come to the front.
    void activationRequested();

private:
    void listen();
    bool askToActivate() const;

    QString m_dataDir;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace app
