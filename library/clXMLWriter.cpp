/*
 * Serialises a node tree by appending to a string that the caller owns, so what the string already
 * holds is kept. WriteNode drives the work: WriteStart writes what precedes the children and tells
 * whether an end is due, a stack of open nodes walks the children in order, and WriteEnd closes
 * each of them. Names, comments, declarations and DOCTYPE values go out unchanged through Put; the
 * other values pass through EncodeEntities.
 */
#include "library/clXMLWriter.h"

#include "library/clXMLNode.h"

#include <cstring>
#include <vector>

namespace {

// Length of the well-formed UTF-8 sequence that starts at a byte of 0x80 or above, or 0.
size_t SequenceLength(const unsigned char* p)
{
    unsigned char c = p[0];
    // Range of the second byte. After E0 and F0 it is narrowed against overlong forms, after ED
    // against surrogates and after F4 against values above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    size_t length;
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;
        else if (c == 0xED)
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        else if (c == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (p[1] < low || p[1] > high)
        return 0;
    // The terminating zero fails these range tests, so a sequence cut off at the end of the text,
    // such as E2 82, returns 0 without a read beyond the terminator.
    for (size_t i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return length;
}

} // namespace

void clXMLWriter::Put(const char* text)
{
    if (text)
        out.append(text);
}

void clXMLWriter::WriteLine(const char* text, bool lineEnd)
{
    Put(text);
    if (lineEnd)
        out.append("\r\n");
}

void clXMLWriter::EncodeEntities(const char* text)
{
    if (!text)
        return;
    // Text without a special byte is the quick case and is appended whole.
    const char* special = std::strpbrk(text, "&<>'\"\xA0");
    if (!special) {
        out.append(text);
        return;
    }
    // Start at the beginning of the character that holds the special byte: a 0xA0 byte may be
    // the tail of a longer character.
    const unsigned char* start = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(special);
    for (int back = 0; back < 3 && p > start && (p[-1] & 0xC0) == 0x80; ++back)
        --p;
    // For the bytes E2 80 A0 the search stops at A0; the loop steps back over 80 and this line to
    // E2, so the character is later copied whole. When the special byte is "<", stepping back over
    // the character before it does no harm, as that one is copied unchanged too.
    if (p > start && p[-1] >= 0xC0)
        --p;
    out.append(text, static_cast<size_t>(p - start));
    while (*p) {
        unsigned char c = *p;
        if (c < 0x80) {
            switch (c) {
                case '"': out.append("&quot;"); break;
                case '&': out.append("&amp;"); break;
                case '\'': out.append("&apos;"); break;
                case '<': out.append("&lt;"); break;
                case '>': out.append("&gt;"); break;
                default: out.push_back(static_cast<char>(c)); break;
            }
            ++p;
            continue;
        }
        size_t length = SequenceLength(p);
        // Both bytes are replaced together; handling A0 alone would leave the C2 behind in the
        // output.
        if (length == 2 && c == 0xC2 && p[1] == 0xA0) {
            out.append("&nbsp;"); // U+00A0 itself
        } else if (length) {
            out.append(reinterpret_cast<const char*>(p), length);
        } else {
            // A malformed byte is handled alone, so the next byte gets its own chance to start a
            // valid character.
            length = 1;
            if (c == 0xA0)
                out.append("&nbsp;"); // a stray byte, as old files hold it
            else
                out.push_back(static_cast<char>(c));
        }
        p += length;
    }
}

void clXMLWriter::WriteAttribute(const clXMLAttribute& attribute)
{
    out.push_back(' ');
    Put(attribute.GetName());
    // Null and empty differ: an empty value is written as ="", a null one leaves the bare name.
    if (attribute.GetValue()) {
        out.append("=\"");
        EncodeEntities(attribute.GetValue());
        out.push_back('"');
    }
}

void clXMLWriter::WriteAttributes(const clXMLNode& node)
{
    for (uint32_t i = 0; i < node.GetAttributeCount(); ++i) {
        if (const clXMLAttribute* attribute = node.AttributeAt(i))
            WriteAttribute(*attribute);
    }
}

bool clXMLWriter::WriteElement(const clXMLNode& node)
{
    out.push_back('<');
    Put(node.GetName());
    WriteAttributes(node);
    // False tells WriteNode that the element is complete, so no end tag follows.
    if (node.GetChildCount() == 0) {
        WriteLine(" />", true);
        return false;
    }
    // An element with text content and a single child keeps it on its own line.
    WriteLine(">", !(node.GetChildCount() == 1 && node.GetValue()));
    // The element's value only influences the line break; the text itself comes from the kText
    // child. For <a>hi</a> the value is "hi" and there is one child, so the output stays on one
    // line.
    return true;
}

void clXMLWriter::WriteText(const clXMLNode& node) { EncodeEntities(node.GetValue()); }

void clXMLWriter::WritePI(const clXMLNode& node)
{
    out.append("<?");
    Put(node.GetName());
    if (node.GetValue()) {
        out.push_back(' ');
        EncodeEntities(node.GetValue());
    }
    out.append("?>");
}

void clXMLWriter::WriteComment(const clXMLNode& node)
{
    out.append("<!--");
    Put(node.GetValue());
    out.append("-->");
}

void clXMLWriter::WriteCData(const clXMLNode& node)
{
    out.append("<![CDATA[");
    // Since ">" is encoded as well, a value such as "a]]>b" cannot close the section early;
    // ParseSection decodes it again.
    EncodeEntities(node.GetValue());
    out.append("]]>");
}

void clXMLWriter::WriteInclude(const clXMLNode& node)
{
    out.append("<![INCLUDE[");
    EncodeEntities(node.GetValue());
    out.append("]]>");
}

bool clXMLWriter::WriteDocType(const clXMLNode& node)
{
    out.append("<!DOCTYPE ");
    Put(node.GetName());
    if (node.GetValue()) {
        out.push_back(' ');
        Put(node.GetValue());
    }
    if (node.GetChildCount() == 0) {
        out.push_back('>');
        return false;
    }
    // Left open for the children; WriteEnd adds the matching "]>".
    out.append(" [");
    return true;
}

void clXMLWriter::WriteDeclaration(const clXMLNode& node)
{
    out.append("<!");
    Put(node.GetName());
    if (node.GetValue()) {
        out.push_back(' ');
        Put(node.GetValue());
    }
    out.push_back('>');
}

bool clXMLWriter::WriteStart(const clXMLNode& node)
{
    switch (node.GetType()) {
        case clXMLNode::kRoot:
        case clXMLNode::kElement: return WriteElement(node);
        case clXMLNode::kText: WriteText(node); break;
        case clXMLNode::kProcessingInstruction: WritePI(node); break;
        case clXMLNode::kComment: WriteComment(node); break;
        case clXMLNode::kCData: WriteCData(node); break;
        case clXMLNode::kInclude: WriteInclude(node); break;
        case clXMLNode::kDocType: return WriteDocType(node);
        case clXMLNode::kDeclaration: WriteDeclaration(node); break;
        // A node of another type writes nothing, and its children are not visited.
        default: break;
    }
    return false;
}

void clXMLWriter::WriteEnd(const clXMLNode& node)
{
    // WriteStart returns true only for elements, roots and DOCTYPEs, so whatever is not a DOCTYPE
    // here gets an end tag.
    if (node.GetType() == clXMLNode::kDocType) {
        out.append("]>");
        return;
    }
    out.append("</");
    Put(node.GetName());
    WriteLine(">", true);
}

void clXMLWriter::WriteNode(const clXMLNode& node)
{
    if (!WriteStart(node))
        return;
    struct Open {
        const clXMLNode* node;
        uint32_t next;
    };
    // Holds the chain of open nodes from the start node down, each with the index of its next
    // child.
    std::vector<Open> open{{&node, 0}};
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next >= top.node->GetChildCount()) {
            WriteEnd(*top.node);
            open.pop_back();
            continue;
        }
        // The index moves on before a child is pushed, so the walk resumes with the next sibling
        // once that child is closed.
        const clXMLNode* child = top.node->ChildAt(top.next++);
        if (WriteStart(*child))
            open.push_back({child, 0}); // invalidates top
    }
}
