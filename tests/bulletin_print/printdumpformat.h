#pragma once
// Stable text pictures of printed documents, for comparing two runs line by line.
#include <QString>

namespace report {
struct Document;
}
namespace textprint {
class TextDocument;
}

namespace printdump {

// Every page and every primitive of a graphical document, positions to 1/1000 mm, fonts and
// pictures (by a hash of their pixels) listed once.
QString reportDocument(const report::Document& doc);
// Every page of a pre-printed document: its format, each placed run, then the text lines.
QString textDocument(const textprint::TextDocument& doc);

}  // namespace printdump
