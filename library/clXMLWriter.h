// Turns a tree back into XML text: CRLF after elements, no indentation, no declaration of its
// own. The text is built in memory, so a file is written in one piece or not at all.
#pragma once

#include <string>

class clXMLAttribute;
class clXMLNode;

class clXMLWriter {
public:
    explicit clXMLWriter(std::string& output) : out(output) {}

    // Writes a node with its subtree. Iterative: a hostile document may be nested very deeply.
    void WriteNode(const clXMLNode& node);

    // Appends text with "&", "<", ">", "'", the double quote and a no-break space (U+00A0, or
    // a stray 0xA0 byte) replaced by their entities. A 0xA0 byte that continues another UTF-8
    // character is kept.
    void EncodeEntities(const char* text);
    void WriteLine(const char* text, bool lineEnd);

private:
    // Writes what comes before the node's children; true when children follow.
    bool WriteStart(const clXMLNode& node);
    void WriteEnd(const clXMLNode& node);
    bool WriteElement(const clXMLNode& node);
    void WriteAttributes(const clXMLNode& node);
    // One attribute: a blank, its name and, when it has a value, ="value" with entities.
    void WriteAttribute(const clXMLAttribute& attribute);
    void WriteText(const clXMLNode& node);
    void WritePI(const clXMLNode& node);
    void WriteComment(const clXMLNode& node);
    void WriteCData(const clXMLNode& node);
    void WriteInclude(const clXMLNode& node);
    bool WriteDocType(const clXMLNode& node);
    void WriteDeclaration(const clXMLNode& node);
    void Put(const char* text);

    std::string& out;
};
