// Finding a window's controls by their object name in widget tests.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace testsupport {

// The child of parent named name, of type T; a missing control ends the test run, as a
// misspelt name would otherwise fail far from its cause.
template<class T> T *control(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

} // namespace testsupport
