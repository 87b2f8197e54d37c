#include "app/Settings.h"

#include "app/UComon.h"
#include "platform/Errors.h"

#include <QFileInfo>

namespace settings {
namespace {

// Where each value lives: a group under the root, then the value element.
struct Place
{
    const char16_t *group;
    const char16_t *name;
};

constexpr Place ProjectName {u"lastproj", u"projectname"};
constexpr Place IpAddress {u"lastipadd", u"ipaddress"};
constexpr Place Language {u"lastlang", u"language"};
// All four preferences sit under lastinternet, not only the two internet ones.
constexpr char16_t PreferencesGroup[] = u"lastinternet";
constexpr Place EnableInternet {PreferencesGroup, u"enable_internet"};
constexpr Place EnableUpdate {PreferencesGroup, u"enable_update"};
constexpr Place JumpField {PreferencesGroup, u"enable_jump_field_tables"};
constexpr Place AutoSize {PreferencesGroup, u"Double_Click_Auto_Size"};

// Leaves value untouched when no text is found, so the default the caller put there survives.
void readText(const xml::Node *root, Place place, QString &value)
{
    const xml::Node *group = root ? root->firstChildElement(place.group) : nullptr;
    if (auto text = xml::childText(group, place.name))
        value = *text;
}

void readFlag(const xml::Node *root, Place place, bool &flag)
{
    // Starts empty on purpose: a missing element compares unequal to "1" and turns the flag off,
    // whatever it held before. "true" or " 1" also reads as off.
    QString text;
    readText(root, place, text);
    flag = text == u"1";
}

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

Values fromDocument(const xml::Document &document)
{
    Values v;
    const xml::Node *root = document.root();
    readText(root, ProjectName, v.ProjectName);
    readText(root, IpAddress, v.LastIpAddress);
    readText(root, Language, v.LanguageName);
    readFlag(root, EnableInternet, v.EnableInternet);
    readFlag(root, EnableUpdate, v.EnableUpdateCheck);
    readFlag(root, JumpField, v.EnterJumpsToNextField);
    readFlag(root, AutoSize, v.DoubleClickAutoSize);
    return v;
}

Values read(const QString &path)
{
    if (!QFileInfo::exists(path))
        return Values {};
    // Only platform::Error is turned into defaults; an exception of another type passes through to
    // the caller.
    try {
        return fromDocument(xml::Document::load(path));
    } catch (const platform::Error &) {
        return Values {};
    }
}

xml::Document toDocument(const Values &values)
{
    xml::Node root = xml::Node::element(QString::fromUtf16(RootName));
    // Each call appends a new group element, even if one of that name exists.
    auto group = [&root](const char16_t *name) -> xml::Node & { return root.appendElement(QString::fromUtf16(name)); };
    auto value = [](xml::Node &parent, Place place, const QString &text) {
        parent.appendTextElement(QString::fromUtf16(place.name), text);
    };
    value(group(ProjectName.group), ProjectName, values.ProjectName);
    value(group(IpAddress.group), IpAddress, values.LastIpAddress);
    value(group(Language.group), Language, values.LanguageName);
    // Made once and shared by the four flags. Calling group() for each would write four
    // lastinternet elements, and readText looks only in the first, so the other three flags would
    // read back as off.
    xml::Node &preferences = group(PreferencesGroup);
    value(preferences, EnableInternet, flagText(values.EnableInternet));
    value(preferences, EnableUpdate, flagText(values.EnableUpdateCheck));
    value(preferences, JumpField, flagText(values.EnterJumpsToNextField));
    value(preferences, AutoSize, flagText(values.DoubleClickAutoSize));
    return xml::Document::withRoot(std::move(root));
}

void write(const QString &path, const Values &values, const QString &dataDir)
{
    toDocument(values).save(path, dataDir, xml::Layout::Compact);
}

Values fromState(const UComon &state)
{
    // Filled by position, so the order must match the members of Values; two swapped strings or
    // flags would still compile.
    return Values {state.ProjectName, state.LastIpAddress, state.LanguageName, state.EnableInternet,
        state.EnableUpdateCheck, state.EnterJumpsToNextField, state.DoubleClickAutoSize};
}

void applyToState(const Values &values, UComon &state)
{
    state.ProjectName = values.ProjectName;
    state.LastIpAddress = values.LastIpAddress;
    state.LanguageName = values.LanguageName;
    state.EnableInternet = values.EnableInternet;
    state.EnableUpdateCheck = values.EnableUpdateCheck;
    state.EnterJumpsToNextField = values.EnterJumpsToNextField;
    state.DoubleClickAutoSize = values.DoubleClickAutoSize;
}

} // namespace settings
