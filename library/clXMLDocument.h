// An XML document: its tree, the source text the tree points into, and the one cursor through
// which every caller reads and edits it. Strings read from a document live as long as it.
#pragma once

#include "library/clXMLNode.h"
#include "platform/FileRead.h"

#include <cstdint>
#include <string>

class clFile;
class clMemory;

class clXMLDocument {
public:
    clXMLDocument();
    ~clXMLDocument();
    clXMLDocument(const clXMLDocument&) = delete;
    clXMLDocument& operator=(const clXMLDocument&) = delete;

    // Empties the tree, deletes the source text, cursor on the root.
    void Clear();

    // --- cursor ---
    void ResetCursor();
    void SetCursor(clXMLNode* node);
    clXMLNode* GetCursor() const { return cursor; }
    clXMLNode* GetRoot() { return &root; }
    bool FindElement(const char* name);
    bool FindNextElement(const char* name);
    bool FirstChild();
    bool NextSibling();
    bool ChildAt(uint32_t index);
    bool ParentElement();
    const char* GetName() const;
    uint32_t CountElements(const char* name) const;

    // --- editing at the cursor ---
    void AddElement(const char* name);
    void OpenElement(const char* name);
    void RemoveElement(const char* name);
    void DeleteElement();
    void CopyElement(const clXMLDocument& other);
    uint32_t CopyChildren(const clXMLDocument& other, uint32_t* previousCount = nullptr);

    // --- attributes of the cursor node ---
    // A replaced attribute moves behind the others. Name and text may point into this
    // document (an attribute's own current value included).
    void SetAttribute(const char* name, const char* text);
    void SetAttribute(const char* name, int value);
    void SetAttribute(const char* name, bool value);
    void SetAttribute(const char* name, double value);
    void RemoveAttribute(const char* name);
    // The value, or null when the attribute is absent or has no value.
    const char* GetAttribute(const char* name) const;
    // Each leaves the destination unchanged when the attribute is absent or has no value.
    // Unsigned: base from the prefix (0x hexadecimal, a leading 0 octal). Boolean: false when
    // the value begins with 0, N, n, F or f, true otherwise (an empty value too).
    void GetAttribute(const char* name, uint32_t* value) const;
    void GetAttribute(const char* name, bool* value) const;
    void GetAttribute(const char* name, int* value) const;
    void GetAttribute(const char* name, double* value) const;

    // --- text form ---
    // Reads and parses a file of at most limit bytes (opened as clFile::Open does); false when
    // it cannot be opened or read (an empty file too). GetReadError then tells a file the
    // system would not give from one whose contents are wrong.
    bool Load(const char* path, std::uint64_t limit = clFileLimit::kWholeFile);
    // Parses the held source text; false only when none is held.
    bool Parse();
    // Takes a copy of text as the source text and parses it (the text need not be terminated).
    bool Parse(const char* text, uint32_t length);
    // Replaces the file atomically with the document's text (permissions 0600). On success the
    // cursor stays where it was; on a failed write it is left on the root. When the file
    // cannot be made at all the cursor stays where it was too.
    bool Save(const char* path);
    bool Write(clFile& file);
    // The document's text as Save writes it.
    bool WriteText(std::string& text) const;

    // --- compressed form (one zlib stream of the text and a terminating zero byte) ---
    bool Decrypt(const char* path);
    // The same for a file of at most limit bytes.
    bool DecryptFile(const char* path, std::uint64_t limit);
    // Why the last Load or Decrypt of a path got no bytes to parse: an errno value that
    // platform::FileReadFailure puts in words (a folder, no regular file, over the limit, a
    // failed read, ENOENT for a missing file). 0 when the file was read: a failure was then
    // in its contents (or it was empty).
    int GetReadError() const { return readError; }
    // Decompresses a block already in memory; as Decrypt after the file read.
    bool Decrypt(const void* bytes, uint32_t length);
    bool SaveCompressed(const char* path);

private:
    bool TakeSource(clMemory* text);

    clXMLNode root;
    clXMLNode* cursor;
    clMemory* source;
    int readError = 0;
};
