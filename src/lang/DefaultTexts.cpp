// The English defaults of the text table. Every index not listed holds a single blank.
// Blocks: 0 main window, 100 new configuration, 200 open configuration, 300 software
// options, 400-599 set communication, 1400 DMX default values, 1700 update device.
#include "lang/ULanguage.h"

#include <utility>
#include <vector>

namespace {

struct Entry
{
    int index;
    const char16_t *text;
};

constexpr Entry EnglishTexts[] = {
    // Main window
    {0, u"Begin"},
    {1, u"Step 1"},
    {2, u"Step 2"},
    {3, u"Step 3"},
    {4, u"Step 4"},
    {9, u"None Configuration Opened "},
    {10, u"Use Step1 to open or create new configuration"},
    {11, u"Opened Configuration of the Converter : "},
    {12, u"Information"},
    {13, u"Options"},
    {14, u"Close Configurator"},
    {15, u"New Configuration"},
    {16, u"Open Configuration"},
    {17, u"Update Device"},
    {18, u"Error! Project not Valid"},
    {19, u"New Version Available. Click Here for more Details"},
    {20, u"Set Communication"},
    {28, u"DMX Default Value"},
    {30, u"Create a new configuration for the device"},
    {31, u"Open an exists configuration"},
    {32, u"Set the main parameters of Protocols"},
    {33, u"Update the actual Firmware and/or Configuration in the device"},
    {43, u"Set the default values for the DMX Protocol"},

    // Create New Configuration
    {100, u"Create New Configuration"},
    {101, u"Create New Configuration"},
    {102, u"Name of the new Configuration"},
    {103, u"OK"},
    {104, u"Cancel"},
    {105, u"Error! Name project is not valid"},
    {106, u"Error! Name project is not valid because directory already exists"},
    {107, u"Error! Name Project is not valid"},
    {108, u"Insert here the name of new configuration"},
    {109, u"Confirm the Name of new Configuration"},
    {110, u"Cancel the New Configuration"},

    // Open Configuration
    {200, u"Open Configuration"},
    {201, u"Open an Existing Configuration"},
    {202, u"List of Avaliable Configurations"},
    {203, u"OK"},
    {204, u"Cancel"},
    {205, u"Select from this list the configuration to open"},
    {206, u"Open the Selected Configuration"},
    {207, u"Cancel open of Configuration"},

    // Software Options and the manual version check
    {300, u"Software Options"},
    {301, u"Software Options"},
    {302, u"Language"},
    {303, u"Connection Options"},
    {304, u"Selected Language : "},
    {305, u"Page "},
    {306, u" / "},
    {307, u"Previous"},
    {308, u"Next"},
    {309, u"Enable Internet Connection"},
    {310, u"Check Software Update at Start of Program"},
    {311, u"Check Available Update"},
    {312, u"OK"},
    {313, u"Cancel"},
    {314, u"New Version Available. Click Here for more Details"},
    {315, u"No Update Available"},
    {316, u"Do you want to change the Language from "},
    {317, u" to "},
    {318, u"?"},
    {321, u"Software Settings"},
    {322, u"Jump into next field in the tables by pressing the Enter Key"},
    {323, u"Enable Auto Size of Table Columns by Double Click"},

    // Set Communication
    {400, u"Set Communication"},
    {401, u"Set Communication Setting"},
    {402, u"OK"},
    {403, u"Cancel"},
    {404, u" EtherNet/IP "},
    {405, u"IP ADDRESS"},
    {406, u"SUBNET Mask"},
    {407, u"GATEWAY"},
    {408, u"Port"},
    {409, u"Number Byte Input"},
    {410, u"Number Byte Output"},
    {443, u"Collapse"},
    {444, u"Expand"},
    {445, u"Error EtherNet/IP!! IP Address 1 must be between 0 and 255"},
    {446, u"Error EtherNet/IP!! IP Address 2 must be between 0 and 255"},
    {447, u"Error EtherNet/IP!! IP Address 3 must be between 0 and 255"},
    {448, u"Error EtherNet/IP!! IP Address 4 must be between 0 and 255"},
    {449, u"Error EtherNet/IP!! SUBNET Mask 1 must be between 0 and 255"},
    {450, u"Error EtherNet/IP!! SUBNET Mask 2 must be between 0 and 255"},
    {451, u"Error EtherNet/IP!! SUBNET Mask 3 must be between 0 and 255"},
    {452, u"Error EtherNet/IP!! SUBNET Mask 4 must be between 0 and 255"},
    {453, u"Error EtherNet/IP!! GATEWAY IP 1 must be between 0 and 255"},
    {454, u"Error EtherNet/IP!! GATEWAY IP 2 must be between 0 and 255"},
    {455, u"Error EtherNet/IP!! GATEWAY IP 3 must be between 0 and 255"},
    {456, u"Error EtherNet/IP!! GATEWAY IP 4 must be between 0 and 255"},
    {457, u"Error EtherNet/IP!! PORT must be equal to 44818"},
    {474, u"Do you want to exit without saving changes?"},
    {519, u" DMX "},
    {520, u"DMX"},
    {521, u"IN"},
    {522, u"OUT"},
    {523, u"Channel Number"},
    {524, u"Error DMX!! Channel Number must be between 24 and 496"},
    {534, u"Channel Start"},
    {535, u"Error DMX!! Channel Start must be between 1 and 512"},
    {536, u"Error DMX!! Channel Start plus Channel Number must be less or equal of 512"},

    // DMX Default Value
    {1400, u"DMX Default Value"},
    {1401, u"DMX Default Value"},
    {1402, u"OK"},
    {1403, u"Cancel"},
    {1404, u"Channel"},
    {1405, u"Default Value"},
    {1406, u"Mnemonic"},
    {1407, u"Error row "},
    {1408, u"!! Default Value must be between 0 and 255"},
    {1409, u"Undo"},
    {1410, u"Redo"},
    {1411, u"Copy"},
    {1412, u"Paste"},
    {1413, u"Clear"},
    {1414, u"Ramp\u2026"},
    {1415, u"Import CSV\u2026"},
    {1416, u"Export CSV\u2026"},
    {1417, u"Ramp"},
    {1418, u"First level"},
    {1419, u"Last level"},
    {1420, u"CSV files"},
    {1421, u"The pasted block is longer than the grid: %1 row(s) after channel 512 were left out."},
    {1422, u"The pasted block is wider than the grid: %1 column(s) after Mnemonic were left out."},
    {1430, u"The file is %1 bytes long; a CSV file of DMX default values may be at most %2 bytes long."},
    {1431, u"Line %1: the file is not text (it holds a zero byte)."},
    {1432, u"Line %1: the file is not UTF-8 text; save it as CSV in UTF-8."},
    {1433, u"Line %1: a quoted field is never closed."},
    {1434, u"Line %1: text follows a closing quote; a field in quotes must end at its quote."},
    {1435, u"Line %1: a column is missing; each row holds channel, level and mnemonic."},
    {1436, u"Line %1: \"%2\" is not a channel from 1 to 512."},
    {1437, u"Line %1: channel %2 is given twice (first on line %3)."},
    {1438, u"Line %1, channel %2: more than three columns; each row holds channel, level and mnemonic."},
    {1439, u"Line %1, channel %2: the level \"%3\" is not a whole number from 0 to 255."},
    {1440, u"Line %1, channel %2: the mnemonic holds a line break."},
    {1441, u"Line %1, channel %2: the mnemonic holds a control character."},
    {1442, u"The file holds no channel rows."},

    // Update Device
    {1700, u"Update Firmware from Etherner (UDP)"},
    {1701, u"Insert the IP Address of "},
    {1702, u"Check the Connection the device"},
    {1703, u"Ping"},
    {1704, u"Cancel"},
    {1705, u"Next"},
    {1706, u"Update Device Options"},
    {1707, u"Firmware"},
    {1708, u"Read Firmware when finish"},
    {1709, u"Configuration"},
    {1710, u"Read Configuration when finish"},
    {1711, u"Execute update firmware"},
    {1712, u"Device Found!"},
    {1713, u"Device Not Found!"},
    {1714, u"Error!!! Check the Ip Address"},
    {1715, u"Device not found in network"},
    {1716, u"Find"},
    {1717, u"List the EtherNet/IP devices that answer on the local networks"},
    {1718, u"no EtherNet/IP answer"},
    {1719, u"Asking for its EtherNet/IP identity\u2026"},
    {1720, u"Serial number: "},
    {1721, u"EtherNet/IP devices on the local networks"},
    {1722, u"Searching the local networks\u2026"},
    {1723, u"Pick the device to update:"},
    {1724, u"No EtherNet/IP device answered."},
    {1725, u"The search could not be made."},
    {1726, u"Address"},
    {1727, u"Product name"},
    {1728, u"Serial number"},
    {1729, u"Use Address"},
    {1730, u"Search again"},
    {1731, u"Command line of %1:"},
    {1732, u"Waiting for the update tool to end\u2026"},
    {1733, u"Not found: %1"},
    {1734, u"Not found: %1 (the tool is started all the same)"},
    {1735,
        u"The configuration image \"%1\" no longer exists: its project folder was moved or deleted. Close this "
        u"window and press Update Device again to rebuild it."},
    {1736, u"\"%1\" is not an IPv4 address, so it was not asked for its EtherNet/IP identity."},
    {1737, u"The update tool (process %1) is still running."},
};

std::vector<QString> buildDefaults()
{
    std::vector<QString> texts(TextTable::TextCount, QStringLiteral(" "));
    for (const Entry &e : EnglishTexts)
        texts[static_cast<std::size_t>(e.index)] = QString::fromUtf16(e.text);
    return texts;
}

} // namespace

const QString &TextTable::defaultText(int index)
{
    static const std::vector<QString> defaults = buildDefaults();
    return defaults[static_cast<std::size_t>(index)];
}
