// How veltrano-cli shows an EtherNet/IP device that answered ListIdentity: one line for a
// person, one object for a script. discover and ping --identify share them.
#pragma once

#include "update/Discovery.h"

#include <QJsonObject>
#include <QString>
#include <QTextStream>

namespace cli {

// 10.0.0.7  "PX40213 DMX"  vendor 1234, device type 12, product code 40213, revision 1.2,
// serial number 00A1B2C3, state 3 (on one line)
QString deviceLine(const boottcp::FoundDevice &device);

// address, product_name, vendor_id, device_type, product_code, revision, serial_number, state
QJsonObject deviceJson(const boottcp::FoundDevice &device);

// The result's error and notes on standard error, each after "veltrano-cli COMMAND: ".
void printProblems(const boottcp::DiscoveryResult &result, const char *command, QTextStream &err);

} // namespace cli
