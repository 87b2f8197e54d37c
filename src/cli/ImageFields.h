// A configuration image as the tools show it: the file read and checked, and its decoded
// fields by the names that show-image prints and diff compares.
#pragma once

#include "image/ImageContents.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace cli {

struct ImageField
{
    const char *label; // in the text form, e.g. "input size"
    const char *key; // in the JSON form, e.g. "input_size"
    QString text; // the value for a person, e.g. "not used"
    QString json; // the value as JSON, e.g. null; a number, a dotted address, IN or OUT
    std::size_t offset; // where its bytes are in the image
    std::size_t size; // 0 for a value that follows from other fields
};

// The decoded fields from address to direction, in the order show-image prints them.
QList<ImageField> imageFields(const image::ImageContents &c);

// The bytes of a bank.bin; throws platform::Error when the file cannot be read or is not
// exactly 2560 bytes long.
QByteArray readImageFile(const QString &path);

} // namespace cli
