// One configurator per data folder: the first start holds a lock on a file beside the settings
// and listens on a local socket in a folder only its user can enter; a later start on the same
// folder asks it, through the socket, to come to the front, and ends. Two copies on one folder
// would otherwise overwrite each other's settings.
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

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
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Takes the folder's lock, or reaches its holder. The lock is the kernel's, on the lock
    // file: it ends with its holder, so nothing a crash leaves behind (the file, its content,
    // its date, the socket) stands in the way, and neither does anything else found in the
    // file's place (a symlink, an empty folder). A folder where no lock file can be made is not
    // guarded: its problem is reported with the folder's others.
    Claim claim();

    const QString &dataDir() const { return m_dataDir; }
    // Why the holder does not listen for later starts (they then say that it runs but cannot
    // bring it to the front); empty while it listens.
    const QString &listenError() const { return m_listenError; }

    // The lock file beside the settings file.
    static QString lockFilePath(const QString &dataDir);
    // The folder of the socket: $XDG_RUNTIME_DIR when it is this user's and closed to others,
    // otherwise "Veltrano.run" beside the lock file, which the holder makes so.
    static QString socketFolder(const QString &dataDir);
    // The holder's local socket, named after the data folder's real path.
    static QString serverName(const QString &dataDir);

signals:
    // A later start on the same folder asks this one to come to the front.
    void activationRequested();

private:
    void listen();
    void answer();
    bool askToActivate() const;

    QString m_dataDir;
    int m_lockFd = -1;
    int m_serverFd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QString m_listenError;
};

} // namespace app
