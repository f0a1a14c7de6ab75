/*
 * Builds a node tree from a writable text in one forward walk. Parse alternates between
 * ParseMarkup, which picks a routine from the characters after a "<", and ParseText; both answer
 * with the place to go on from, or null to stop. cursor is the node that receives new children: a
 * start tag moves it down, an end tag or a closing "/" moves it up. A delimiter that decides the
 * next step is saved before a zero byte replaces it. Strings borrowed by the tree need the text to
 * stay in memory as long as they are in use.
 */
#include "library/clXMLParser.h"

#include "library/clXMLNode.h"

#include <cstring>
#include <initializer_list>

namespace {

// The nesting of DOCTYPE internal subsets is the only recursion of the parser.
constexpr int kMaxDocTypeDepth = 16;

// ASCII only: bytes of 128 and above are never white space or name characters, whatever the
// locale says.
struct CharClasses {
    bool space[256] = {};
    bool name[256] = {};
    constexpr CharClasses()
    {
        for (int c : {' ', '\t', '\n', '\r', '\v', '\f'})
            space[c] = true;
        for (int c = 'a'; c <= 'z'; ++c)
            name[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c)
            name[c] = true;
        for (int c = '0'; c <= '9'; ++c)
            name[c] = true;
        for (int c : {'_', ':', '-', '.'})
            name[c] = true;
    }
};
// Built at compile time, so the tables are ready before any code runs.
constexpr CharClasses kClasses;

// The cast matters where char is signed: byte 0xE9 would otherwise index the table at -23.
inline bool IsSpace(char c) { return kClasses.space[static_cast<unsigned char>(c)]; }
inline bool IsNameChar(char c) { return kClasses.name[static_cast<unsigned char>(c)]; }

inline char* SkipSpace(char* p, const char* limit)
{
    while (p < limit && IsSpace(*p))
        ++p;
    return p;
}

// A name's first character is taken whatever it is; the following ones must be name
// characters. Returns the position after the name.
inline char* ScanName(char* p, const char* limit)
{
    if (p >= limit)
        return p;
    // Taking at least one character guarantees progress: ParseAttributes could otherwise stay for
    // ever on a character such as "=" that no name contains.
    ++p;
    while (p < limit && IsNameChar(*p))
        ++p;
    return p;
}

inline char* Find(char* p, const char* limit, char c)
{
    // Keeps the subtraction below from turning a negative distance into a huge unsigned length.
    if (p >= limit)
        return nullptr;
    return static_cast<char*>(std::memchr(p, c, static_cast<size_t>(limit - p)));
}

inline char* Find(char* p, const char* limit, const char* text)
{
    if (p >= limit)
        return nullptr;
    // memmem works with lengths, so the search is bounded by limit and not by a zero byte.
    return static_cast<char*>(memmem(p, static_cast<size_t>(limit - p), text, std::strlen(text)));
}

inline bool StartsWith(const char* p, const char* limit, const char* text)
{
    size_t length = std::strlen(text);
    // The remaining length is tested first, so memcmp stays inside the text when a keyword is cut
    // off, as in a final "<!DOC".
    return static_cast<size_t>(limit - p) >= length && std::memcmp(p, text, length) == 0;
}

} // namespace

clXMLParser::clXMLParser(char* textEnd, clXMLNode* root)
    : end(textEnd), cursor(root), docTypeDepth(0)
{}

void clXMLParser::Parse(char* text, clXMLNode* root)
{
    if (!text || !root)
        return;
    // The end is measured once, before the first cut: later, strlen would stop at a zero byte
    // written by the parser.
    clXMLParser parser(text + std::strlen(text), root);
    // Whatever stands before the first "<" is skipped and gets no node.
    char* p = Find(text, parser.end, '<');
    while (p) {
        // p is a "<", or the place of one that ended the text before it.
        p = parser.ParseMarkup(p + 1);
        if (!p)
            break;
        // White space between two pieces of markup makes no text node.
        p = SkipSpace(p, parser.end);
        if (p >= parser.end)
            break;
        if (*p != '<')
            p = parser.ParseText(p);
    }
}

char* clXMLParser::DecodeEntities(char* text)
{
    if (!text)
        return text;
    // Two positions run over the same buffer. write never gets ahead of read, since a run of white
    // space gives at most one blank and an entity of 4 to 6 characters gives one character, so
    // nothing unread is overwritten.
    const char* read = text;
    char* write = text;
    while (IsSpace(*read))
        ++read;
    bool blank = false;
    for (;;) {
        char c = *read;
        if (!c)
            break;
        if (IsSpace(c)) {
            // The blank is only noted here and written before the next visible character, so white
            // space at the end disappears: " a  b " becomes "a b".
            blank = true;
            ++read;
            continue;
        }
        if (blank) {
            *write++ = ' ';
            blank = false;
        }
        if (c == '&') {
            // One pass: the result of a replacement is never read again, so "&amp;lt;" gives
            // "&lt;". "&nbsp;" gives a blank that takes no part in the folding.
            const char* entity = read + 1;
            char decoded = 0;
            // Counts the "&" too: "lt;" has 3 characters, so 4 are consumed. It stays 0 for
            // another entity such as "&#65;", whose "&" is then copied as it stands.
            size_t length = 0;
            switch (*entity) {
                case 'a':
                    if (std::strncmp(entity, "amp;", 4) == 0)
                        decoded = '&', length = 5;
                    else if (std::strncmp(entity, "apos;", 5) == 0)
                        decoded = '\'', length = 6;
                    break;
                case 'l':
                    if (std::strncmp(entity, "lt;", 3) == 0)
                        decoded = '<', length = 4;
                    break;
                case 'g':
                    if (std::strncmp(entity, "gt;", 3) == 0)
                        decoded = '>', length = 4;
                    break;
                case 'q':
                    if (std::strncmp(entity, "quot;", 5) == 0)
                        decoded = '"', length = 6;
                    break;
                case 'n':
                    if (std::strncmp(entity, "nbsp;", 5) == 0)
                        decoded = ' ', length = 6;
                    break;
                default: break;
            }
            if (length) {
                *write++ = decoded;
                read += length;
                continue;
            }
        }
        *write++ = c;
        ++read;
    }
    *write = 0;
    return text;
}

char* clXMLParser::ParseMarkup(char* p)
{
    // The longer keywords are tested before the bare "!", which would match them all. Case counts,
    // so "<!doctype" ends up as a declaration.
    if (StartsWith(p, end, "!--"))
        return ParseComment(p + 3);
    if (StartsWith(p, end, "![CDATA["))
        return ParseSection(p + 8, clXMLNode::kCData);
    if (StartsWith(p, end, "![INCLUDE["))
        return ParseSection(p + 10, clXMLNode::kInclude);
    if (StartsWith(p, end, "!DOCTYPE"))
        return ParseDocType(p + 8);
    if (StartsWith(p, end, "!"))
        return ParseDeclaration(p + 1);
    if (StartsWith(p, end, "?"))
        return ParsePI(p + 1);
    // A node without a parent keeps the cursor, so surplus end tags cannot lead above the top of
    // the tree.
    if (StartsWith(p, end, "/")) {
        char* tagEnd = Find(p + 1, end, '>');
        if (!tagEnd)
            return nullptr;
        // The end tag's name is not compared with the open element's.
        if (cursor->GetParent())
            cursor = cursor->GetParent();
        return tagEnd + 1;
    }
    return ParseElement(p);
}

char* clXMLParser::ParseComment(char* p)
{
    // The end is looked for before the node is made, so an unclosed comment leaves nothing in the
    // tree. The text stays undecoded, white space included.
    char* close = Find(p, end, "-->");
    if (!close)
        return nullptr;
    clXMLNode* node = cursor->CreateNode(clXMLNode::kComment);
    if (!node)
        return nullptr;
    *close = 0;
    node->SetValueRef(p);
    return close + 3;
}

char* clXMLParser::ParseSection(char* p, unsigned type)
{
    char* close = Find(p, end, "]]>");
    if (!close)
        return nullptr;
    clXMLNode* node = cursor->CreateNode(type);
    if (!node)
        return nullptr;
    *close = 0;
    // Entities are decoded in these sections too, the counterpart of the writer's encoding: "a
    // &lt; b" is held as "a < b".
    node->SetValueRef(DecodeEntities(p));
    return close + 3;
}

char* clXMLParser::ParseDeclaration(char* p)
{
    char* tagEnd = Find(p, end, '>');
    if (!tagEnd)
        return nullptr;
    clXMLNode* node = cursor->CreateNode(clXMLNode::kDeclaration);
    if (!node)
        return nullptr;
    *tagEnd = 0;
    // "<!ELEMENT a (b)>" gives the name "ELEMENT" and the value "a (b)", which is not decoded.
    // With nothing after the name the value stays null.
    char* nameEnd = ScanName(p, tagEnd);
    node->SetNameRef(p);
    if (nameEnd < tagEnd) {
        *nameEnd = 0;
        char* rest = SkipSpace(nameEnd + 1, tagEnd);
        if (rest < tagEnd)
            node->SetValueRef(rest);
    }
    return tagEnd + 1;
}

char* clXMLParser::ParsePI(char* p)
{
    char* close = Find(p, end, "?>");
    if (!close)
        return nullptr;
    clXMLNode* node = cursor->CreateNode(clXMLNode::kProcessingInstruction);
    if (!node)
        return nullptr;
    *close = 0;
    char* nameEnd = ScanName(p, close);
    node->SetNameRef(p);
    if (nameEnd < close) {
        *nameEnd = 0;
        char* rest = SkipSpace(nameEnd + 1, close);
        if (rest < close)
            node->SetValueRef(DecodeEntities(rest));
    }
    return close + 2;
}

char* clXMLParser::ParseDocType(char* p)
{
    p = SkipSpace(p, end);
    if (p >= end)
        return nullptr;
    clXMLNode* node = cursor->CreateNode(clXMLNode::kDocType);
    if (!node)
        return nullptr;
    // Unlike ScanName this loop may take nothing, so "<!DOCTYPE [" has an empty name and the "["
    // still opens the subset.
    char* nameEnd = p;
    while (nameEnd < end && IsNameChar(*nameEnd))
        ++nameEnd;
    if (nameEnd >= end)
        return nullptr;
    // Kept because the zero byte replaces it: ">" ends the markup here, "[" opens the subset, and
    // after another character more may follow.
    char ending = *nameEnd;
    *nameEnd = 0;
    node->SetNameRef(p);
    p = nameEnd + 1;
    if (ending == '>')
        return p;
    if (ending != '[') {
        p = SkipSpace(p, end);
        if (p >= end)
            return nullptr;
        if (*p == '>')
            return p + 1;
        if (*p == '[') {
            ++p;
        } else {
            // The value runs up to "[" or ">". After the name in "note SYSTEM 'n.dtd' [" it is
            // "SYSTEM 'n.dtd'", as decoding drops the blank at its end.
            char* stop = p;
            while (stop < end && *stop != '[' && *stop != '>')
                ++stop;
            if (stop >= end)
                return nullptr;
            ending = *stop;
            *stop = 0;
            node->SetValueRef(DecodeEntities(p));
            p = stop + 1;
            if (ending == '>')
                return p;
        }
    }

    // The internal subset: markup only, its nodes become the DOCTYPE's children.
    if (docTypeDepth >= kMaxDocTypeDepth)
        return nullptr;
    // The outermost DOCTYPE enters with 0 and the sixteenth nested level with 15; a seventeenth
    // would find 16 and end the parse.
    ++docTypeDepth;
    cursor = node;
    p = SkipSpace(p, end);
    while (p && p < end && *p == '<') {
        p = ParseMarkup(p + 1);
        if (p)
            p = SkipSpace(p, end);
    }
    --docTypeDepth;
    if (!p || p >= end || *p != ']')
        return nullptr;
    // Taken from the node itself and not by stepping up from the cursor, because elements and end
    // tags in the subset may have moved the cursor.
    cursor = node->GetParent();
    char* close = Find(SkipSpace(p + 1, end), end, '>');
    return close ? close + 1 : nullptr;
}

char* clXMLParser::ParseElement(char* p)
{
    char* tagEnd = Find(p, end, '>');
    if (!tagEnd)
        return nullptr;
    clXMLNode* node = cursor->CreateNode(clXMLNode::kElement);
    if (!node)
        return nullptr;
    // Set before the attributes are read, because ParseAttributes adds them to the cursor.
    cursor = node;
    *tagEnd = 0;
    char* nameEnd = ScanName(p, tagEnd);
    node->SetNameRef(p);
    if (nameEnd < tagEnd) {
        char ending = *nameEnd;
        *nameEnd = 0;
        // A closing "/" steps back at once, so in "<a/><b>" the second element becomes a sibling
        // of the first. Otherwise the element stays open until an end tag.
        if (ending == '/' || ParseAttributes(nameEnd + 1, tagEnd))
            cursor = node->GetParent();
    }
    return tagEnd + 1;
}

// Reads the attributes of the start tag in [p, tagEnd); true when the tag closes the element
// ("/" before its end).
bool clXMLParser::ParseAttributes(char* p, char* tagEnd)
{
    // Each turn reads one attribute and accepts loose forms: in <a b c="1"> b has no value, and in
    // <a b=c> both b and c become attributes without one.
    for (;;) {
        p = SkipSpace(p, tagEnd);
        if (p >= tagEnd)
            return false;
        if (*p == '/')
            return true;
        char* nameEnd = ScanName(p, tagEnd);
        clXMLAttribute* attribute = cursor->CreateAttribute();
        if (!attribute)
            return false;
        attribute->SetNameRef(p);
        if (nameEnd >= tagEnd)
            return false;
        char ending = *nameEnd;
        *nameEnd = 0;
        p = nameEnd + 1;
        if (IsSpace(ending)) {
            p = SkipSpace(p, tagEnd);
            if (p >= tagEnd || *p != '=')
                continue; // no value; this character begins the next attribute
            ++p;
        } else if (ending == '/') {
            // The "/" has just been overwritten, so the test at the top of the loop would no
            // longer see it.
            return true;
        } else if (ending != '=') {
            continue;
        }
        p = SkipSpace(p, tagEnd);
        if (p >= tagEnd)
            return false;
        char quote = *p;
        if (quote != '"' && quote != '\'')
            continue; // no value; this character begins the next attribute
        char* close = Find(p + 1, tagEnd, quote);
        if (!close)
            return false; // the rest of the tag is dropped
        *close = 0;
        attribute->SetValueRef(DecodeEntities(p + 1));
        // No blank is required between a closing quote and the next name.
        p = close + 1;
    }
}

char* clXMLParser::ParseText(char* p)
{
    char* next = Find(p, end, '<');
    if (next)
        *next = 0;
    char* text = DecodeEntities(p);
    // Text is kept twice: joined into the open node's value, and as a kText child that holds its
    // place among the siblings. "<p>one<b/>two</p>" gives p the value "one two" and the separate
    // text children "one" and "two".
    if (cursor->GetValue())
        cursor->AppendValue(text);
    else
        cursor->SetValueRef(text);
    clXMLNode* node = cursor->CreateNode(clXMLNode::kText);
    if (!node)
        return nullptr;
    node->SetValueRef(text);
    // Null when the text runs to the end of the input: the parse stops with the text node already
    // in the tree.
    return next;
}
