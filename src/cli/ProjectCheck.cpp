/*
 * Validates the two documents of a project and turns each outcome into a DocumentVerdict. Each
 * check reads its document, falls back to defaults when the reader returns nothing, and gives back
 * the first message or none. verdictOf() wraps both checks, so a reader's exception becomes a
 * failure text and the other document is still checked.
 */
#include "cli/ProjectCheck.h"

#include "comm/ParGenValidation.h"
#include "dmx/DmxValidation.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace cli {
namespace {

using Verdict = std::optional<QString>;

// As the Set Communication dialog fills its fields from the stored document.
Verdict checkParGen(const QString &path, const TextTable &texts)
{
    const pargen::Values fields = pargen::asDialogFields(pargen::read(path).value_or(pargen::Values::defaults()));
    if (const auto message = pargen::firstValidationFailure(fields))
        return texts.text(*message);
    return std::nullopt;
}

Verdict checkDmxDefaults(const QString &path, const TextTable &texts)
{
    const dmxdoc::Channels channels = dmxdoc::read(path).value_or(dmxdoc::Channels {});
    if (const auto row = dmxdoc::firstInvalidChannel(channels.channels))
        return dmxdoc::rowErrorMessage(texts, *row);
    return std::nullopt;
}

// A document that cannot be read fails with the reader's text.
DocumentVerdict verdictOf(const QString &path, const std::function<Verdict()> &check)
{
    DocumentVerdict v;
    v.path = path;
    // Recorded apart from the check, since a missing document that passes as its defaults would
    // otherwise look like a stored one.
    v.present = QFileInfo::exists(path);
    try {
        v.failure = check();
    } catch (const platform::Error &e) {
        v.failure = e.text();
    }
    return v;
}

} // namespace

QList<DocumentVerdict> checkProject(const UComon &state)
{
    const TextTable &texts = state.Texts; // the English defaults
    // The elements of a braced list are evaluated from left to right, which fixes the order of the
    // verdicts.
    return {
        verdictOf(state.ParGenFile, [&] { return checkParGen(state.ParGenFile, texts); }),
        verdictOf(state.DmxDefaultsFile, [&] { return checkDmxDefaults(state.DmxDefaultsFile, texts); }),
    };
}

bool holdsAProject(const UComon &state)
{
    // One of the three is enough, but a plain file named bin does not count.
    return QFileInfo::exists(state.ParGenFile) || QFileInfo::exists(state.DmxDefaultsFile)
        || QFileInfo(platform::joinPath(state.ProjectDir, QStringLiteral("bin"))).isDir();
}

QString notAProjectMessage(const QString &folder)
{
    return QStringLiteral("\"%1\" is not a project: it holds no ParGen.xml, no DMX_Default_Values.xml and no bin "
                          "folder")
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace cli
