// A project's two documents put through the validation of the dialogs that write them, with
// the English messages those dialogs show: what 'check' prints and 'build-image' warns of.
#pragma once

#include "app/UComon.h"

#include <QList>
#include <QString>

#include <optional>

namespace cli {

struct DocumentVerdict
{
    QString path;
    bool present = false; // false: the document is missing and counts as its defaults
    std::optional<QString> failure; // the first message the dialog would show, or the reader's
};

// ParGen.xml, then DMX_Default_Values.xml.
QList<DocumentVerdict> checkProject(const UComon &state);

// Whether the active project's folder holds anything of a project: one of its documents or
// the bin folder that New Project makes.
bool holdsAProject(const UComon &state);
// What a command says of a folder that does not: folder as it is to be shown.
QString notAProjectMessage(const QString &folder);

} // namespace cli
