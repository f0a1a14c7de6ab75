// Test helpers for XML documents held in memory.
#pragma once

#include <string>

class clXMLDocument;

namespace testsupport {

// The document's text as Save would write it.
std::string Text(const clXMLDocument& document);
// Parses text into the document (a test failure when the document refuses it).
void ParseText(clXMLDocument& document, const std::string& text);

} // namespace testsupport
