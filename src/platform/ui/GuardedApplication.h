// The application object of the configurator: the last line of defence behind the guard of
// every user action, so that an error never leaves an event handler into Qt.
#pragma once

#include <QApplication>

namespace platform {

class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);

    // Delivers the event; an error that escaped its handler is shown by the general error
    // report and the event counts as not handled.
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace platform
