// The communication parameters document ParGen.xml: its elements, their defaults, and the
// one reader and writer that the Set Communication dialog and the image builder share.
#pragma once

#include "platform/Xml.h"

#include <QString>

#include <array>
#include <optional>

namespace pargen {

// The elements in document order.
enum Element {
    IP1,
    IP2,
    IP3,
    IP4,
    SM1,
    SM2,
    SM3,
    SM4,
    GAT1,
    GAT2,
    GAT3,
    GAT4,
    EN_GAT,
    PORT,
    NB_Input,
    NB_Output,
    DMX_DMX,
    Num_Channels,
    Start_Channels,
    ElementCount
};

struct ElementInfo
{
    const char16_t *name;
    const char16_t *defaultText;
};

inline constexpr std::array<ElementInfo, ElementCount> Elements {{
    {u"EtherNetIP_IP1", u"192"},
    {u"EtherNetIP_IP2", u"168"},
    {u"EtherNetIP_IP3", u"0"},
    {u"EtherNetIP_IP4", u"5"},
    {u"EtherNetIP_SM1", u"255"},
    {u"EtherNetIP_SM2", u"255"},
    {u"EtherNetIP_SM3", u"255"},
    {u"EtherNetIP_SM4", u"0"},
    {u"EtherNetIP_GAT1", u"192"},
    {u"EtherNetIP_GAT2", u"168"},
    {u"EtherNetIP_GAT3", u"0"},
    {u"EtherNetIP_GAT4", u"1"},
    {u"EtherNetIP_EN_GAT", u"0"},
    {u"EtherNetIP_PORT", u"44818"},
    {u"EtherNetIP_NB_Input", u"496"},
    {u"EtherNetIP_NB_Output", u"496"},
    {u"DMX_DMX", u"1"},
    {u"DMX_Num_Channels", u"496"},
    {u"DMX_Start_Channels", u"1"},
}};

inline constexpr char16_t RootName[] = u"Par_Gen";
inline constexpr char16_t Port[] = u"44818";
inline constexpr int PortNumber = 44818;
inline constexpr int DirectionIn = 0;
inline constexpr int DirectionOut = 1;

// The texts of the 19 elements, kept exactly as typed or as stored.
struct Values
{
    std::array<QString, ElementCount> texts;

    static Values defaults();
    QString &operator[](Element e) { return texts[e]; }
    const QString &operator[](Element e) const { return texts[e]; }

    // The gateway is in use only for exactly "1".
    bool gatewayEnabled() const { return texts[EN_GAT] == u"1"; }
    // The direction list position; a text that is not a number gives OUT.
    int direction() const;
};

// The values of a parsed document: the first top-level node is the root, each element is
// the root's first child of that exact name, and each missing or unreadable element takes
// its own default.
Values fromDocument(const xml::Document &document);

// Reads the file: nothing when it does not exist. A malformed document throws
// platform::XmlError, an unreadable file platform::FileError.
std::optional<Values> read(const QString &path);

// The whole document: Par_Gen with the 19 elements in order, then the version comment.
xml::Document toDocument(const Values &values);

// Replaces the file atomically; throws platform::FileError, also where the file would land
// outside projectDir (through a symbolic link).
void write(const QString &path, const Values &values, const QString &projectDir);

} // namespace pargen
