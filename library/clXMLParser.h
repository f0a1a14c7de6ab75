// The forgiving in-place XML reader: cuts a terminated text with zero bytes and points the
// tree's names and values into it. It never reports an error: malformed input ends the parse
// and the tree built so far stays.
#pragma once

class clXMLNode;

class clXMLParser {
public:
    // Parses text (terminated; the first zero byte ends it) into root's children.
    static void Parse(char* text, clXMLNode* root);

    // Folds white space and decodes the six named entities in place, in one left-to-right
    // pass; returns text.
    static char* DecodeEntities(char* text);

private:
    explicit clXMLParser(char* textEnd, clXMLNode* root);

    // Each takes the position after the "<" (or after the markup's keyword) and returns the
    // position after the markup, or null to end the parse.
    char* ParseMarkup(char* p);
    char* ParseText(char* p);
    char* ParseElement(char* p);
    bool ParseAttributes(char* p, char* tagEnd);
    char* ParsePI(char* p);
    char* ParseDocType(char* p);
    char* ParseDeclaration(char* p);
    char* ParseSection(char* p, unsigned type);
    char* ParseComment(char* p);

    char* end;
    clXMLNode* cursor;
    int docTypeDepth;
};
