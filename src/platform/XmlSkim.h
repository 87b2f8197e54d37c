// A quick scan of a large document whose reader keeps only the first children of the root:
// where the document is certainly well-formed, the children after those are cut out before
// the document is parsed, so that a hundred thousand rows cost a scan, not a parse.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace xml {

// The document with the root's children after the first keep cut out (whitespace between
// markup not counted), when the scan is certain that bytes is well-formed XML and its root has
// more children than that. The scan knows only the plain kind of document the configurator
// writes (UTF-8 without a declaration; elements, attributes, text, comments, the five named
// references and character references) and gives nothing for anything else, well-formed or
// not: the whole document is then parsed as it stands, and any fault reported by the parser.
std::optional<QByteArray> withoutLaterRootChildren(QByteArrayView bytes, std::size_t keep);

} // namespace xml
