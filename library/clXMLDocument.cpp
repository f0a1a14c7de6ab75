/*
 * Keeps an XML tree together with the source text its nodes may point into, and reads, edits and
 * saves it through one cursor. Load, the in-memory Parse and the Decrypt functions empty the
 * document first, then pass a new zero-terminated block to TakeSource, which keeps it and has it
 * parsed. Lookups move the cursor when they succeed and leave it when they fail; edits and
 * attribute calls act on the node it is on. For output, WriteText turns the tree into a string
 * that Save, Write and SaveCompressed send to a file.
 */
#include "library/clXMLDocument.h"

#include "library/clBlockCompress.h"
#include "library/clFile.h"
#include "library/clMemory.h"
#include "library/clString.h"
#include "library/clXMLParser.h"
#include "library/clXMLWriter.h"
#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The whole file as a terminated block, or null (an empty file cannot be read); *error says
// why no bytes came, 0 when the file was read or empty.
clMemory* ReadWholeFile(const char* path, std::uint64_t limit, int* error)
{
    clFile file;
    if (!file.Open(path, limit)) {
        *error = file.GetError();
        return nullptr;
    }
    clMemory* block = file.Read(limit);
    *error = block != nullptr ? 0 : file.GetError();
    // The caller owns the block: Load passes it on to TakeSource, DecryptFile holds it in a
    // unique_ptr.
    return block;
}

} // namespace

clXMLDocument::clXMLDocument() : root(clXMLNode::kRoot), cursor(&root), source(nullptr) {}

clXMLDocument::~clXMLDocument()
{
    root.Clear(); // the tree points into the source text
    delete source;
}

void clXMLDocument::Clear()
{
    root.Reset();
    // Reset sets the type to 0, so the root type has to be put back.
    root.SetType(clXMLNode::kRoot);
    cursor = &root;
    delete source;
    source = nullptr;
}

// --- cursor ------------------------------------------------------------------------------------

void clXMLDocument::ResetCursor() { cursor = &root; }

void clXMLDocument::SetCursor(clXMLNode* node)
{
    // The node must belong to this document's tree, since later edits act on it without a check.
    // Null keeps the cursor.
    if (node)
        cursor = node;
}

bool clXMLDocument::FindElement(const char* name)
{
    clXMLNode* found = cursor->FindChild(name);
    if (!found)
        return false;
    cursor = found;
    return true;
}

bool clXMLDocument::FindNextElement(const char* name)
{
    if (cursor == &root)
        return false;
    clXMLNode* found = cursor->FindNextSibling(name);
    if (!found)
        return false;
    cursor = found;
    return true;
}

bool clXMLDocument::FirstChild() { return ChildAt(0); }

// A null name accepts the next sibling whatever it is called.
bool clXMLDocument::NextSibling() { return FindNextElement(nullptr); }

bool clXMLDocument::ChildAt(uint32_t index)
{
    clXMLNode* child = cursor->ChildAt(index);
    if (!child)
        return false;
    cursor = child;
    return true;
}

bool clXMLDocument::ParentElement()
{
    // On the root the cursor stays and the result is still true, so a loop that climbs up cannot
    // use the result as its end test.
    if (cursor->GetParent())
        cursor = cursor->GetParent();
    return true;
}

const char* clXMLDocument::GetName() const { return cursor->GetName(); }

uint32_t clXMLDocument::CountElements(const char* name) const
{
    uint32_t count = 0;
    // Counts direct children of any node type; a null name counts them all, unnamed ones included.
    for (uint32_t i = 0; i < cursor->GetChildCount(); ++i)
        if (!name || cursor->ChildAt(i)->HasName(name))
            ++count;
    return count;
}

// --- editing -----------------------------------------------------------------------------------

void clXMLDocument::AddElement(const char* name)
{
    if (!name)
        return;
    // The new node goes behind the existing children and becomes the cursor; if it cannot be
    // allocated, the cursor stays on the parent.
    clXMLNode* node = cursor->CreateNode(clXMLNode::kElement);
    if (!node)
        return;
    node->SetName(name);
    cursor = node;
}

void clXMLDocument::OpenElement(const char* name)
{
    if (!FindElement(name))
        AddElement(name);
}

void clXMLDocument::RemoveElement(const char* name)
{
    // Deletes the first match with its whole subtree; further children of the same name remain.
    // The cursor stays valid because it is above the deleted node.
    clXMLNode* found = cursor->FindChild(name);
    if (found)
        found->Detach();
}

void clXMLDocument::DeleteElement()
{
    // Fetched before Detach, which deletes the node the cursor is on.
    clXMLNode* parent = cursor->GetParent();
    if (!parent)
        return;
    cursor->Detach();
    cursor = parent;
}

void clXMLDocument::CopyElement(const clXMLDocument& other)
{
    // The copy has its own strings, so it does not depend on the other document's source text.
    clXMLNode* copy = cursor->CopyNode(*other.cursor);
    if (copy)
        cursor = copy;
}

uint32_t clXMLDocument::CopyChildren(const clXMLDocument& other, uint32_t* previousCount)
{
    // The old count is also the index of the first copied child: with 3 children before, the
    // copies start at index 3.
    if (previousCount)
        *previousCount = cursor->GetChildCount();
    return cursor->CopyChildren(*other.cursor);
}

// --- attributes --------------------------------------------------------------------------------

void clXMLDocument::SetAttribute(const char* name, const char* text)
{
    if (!name || !text)
        return;
    // Both copies are taken before the old attribute goes: either text may be its own.
    clXMLAttribute* attribute = new (std::nothrow) clXMLAttribute;
    if (!attribute)
        return;
    attribute->SetName(name);
    attribute->SetValue(text);
    // A failed text copy leaves a null field; giving up here keeps the old attribute.
    if (!attribute->GetName() || !attribute->GetValue()) {
        delete attribute;
        return;
    }
    cursor->DeleteAttribute(attribute->GetName());
    clXMLAttribute* added = cursor->CreateAttribute();
    // The node's attribute takes its own copies, so the temporary one can be deleted in either
    // case.
    if (added)
        added->Copy(*attribute);
    delete attribute;
}

void clXMLDocument::SetAttribute(const char* name, int value)
{
    char text[32];
    clString::Format(text, sizeof text, "%d", value);
    SetAttribute(name, text);
}

void clXMLDocument::SetAttribute(const char* name, bool value)
{
    SetAttribute(name, value ? "true" : "false");
}

void clXMLDocument::SetAttribute(const char* name, double value)
{
    char text[32];
    // %g keeps six significant digits: 1234567.0 is stored as 1.23457e+06 and reads back as
    // 1234570.
    clString::Format(text, sizeof text, "%g", value);
    SetAttribute(name, text);
}

void clXMLDocument::RemoveAttribute(const char* name) { cursor->DeleteAttribute(name); }

const char* clXMLDocument::GetAttribute(const char* name) const
{
    const clXMLAttribute* attribute = cursor->FindAttribute(name);
    return attribute ? attribute->GetValue() : nullptr;
}

void clXMLDocument::GetAttribute(const char* name, uint32_t* value) const
{
    const char* text = GetAttribute(name);
    // "0x10" gives 16, "010" gives 8, "-1" wraps to 4294967295, and text without a leading number
    // gives 0.
    if (text && value)
        *value = static_cast<uint32_t>(std::strtol(text, nullptr, 0));
}

void clXMLDocument::GetAttribute(const char* name, bool* value) const
{
    const char* text = GetAttribute(name);
    if (!text || !value)
        return;
    // Just the first character decides: "No" and "0.5" are false, while "off" is true.
    char first = text[0];
    *value = !(first == '0' || first == 'N' || first == 'n' || first == 'F' || first == 'f');
}

void clXMLDocument::GetAttribute(const char* name, int* value) const
{
    const char* text = GetAttribute(name);
    // Base 10 is fixed, so "010" is 10 here but 8 in the unsigned overload.
    if (text && value)
        *value = static_cast<int>(std::strtol(text, nullptr, 10)); // atoi, without its overflow
}

void clXMLDocument::GetAttribute(const char* name, double* value) const
{
    const char* text = GetAttribute(name);
    if (text && value)
        *value = std::strtod(text, nullptr);
}

// --- text form ---------------------------------------------------------------------------------

bool clXMLDocument::TakeSource(clMemory* text)
{
    // Takes ownership of the block, whatever Parse returns. The tree must already be empty,
    // because its nodes may point into the text deleted here; the callers run Clear first.
    delete source;
    source = text;
    return Parse();
}

bool clXMLDocument::Parse()
{
    cursor = &root;
    if (!source || !source->GetText())
        return false;
    // The parser's outcome is not passed on: true means that text was there to parse, not that it
    // was well formed.
    clXMLParser::Parse(source->GetText(), &root);
    cursor = &root;
    return true;
}

bool clXMLDocument::Parse(const char* text, uint32_t length)
{
    // Clear frees the old source before the copy is made, so text must not point into this
    // document.
    Clear();
    // For UINT32_MAX, length + 1 would wrap to 0 and leave no room for the text.
    if (!text || length == UINT32_MAX)
        return false;
    clMemory* block = new (std::nothrow) clMemory;
    if (!block)
        return false;
    char* data = static_cast<char*>(block->Allocate(length + 1));
    if (!data) {
        delete block;
        return false;
    }
    std::memcpy(data, text, length);
    data[length] = 0;
    return TakeSource(block);
}

bool clXMLDocument::Load(const char* path, std::uint64_t limit)
{
    readError = 0;
    if (!path)
        return false;
    // A null path leaves the document as it was; from here on a failure leaves it empty.
    Clear();
    clMemory* block = ReadWholeFile(path, limit, &readError);
    if (!block)
        return false;
    return TakeSource(block);
}

bool clXMLDocument::WriteText(std::string& text) const
{
    text.clear();
    try {
        clXMLWriter writer(text);
        // The root is a mere container, so its children are written and not the node itself.
        for (uint32_t i = 0; i < root.GetChildCount(); ++i)
            writer.WriteNode(*root.ChildAt(i));
    } catch (const std::bad_alloc&) {
        text.clear();
        return false;
    }
    return true;
}

namespace {
// The errors of writing to a file that was created, as against failing to create it.
bool WriteFailed(int error)
{
    return error == EFBIG || error == ENOSPC || error == EDQUOT || error == EIO;
}
} // namespace

bool clXMLDocument::Save(const char* path)
{
    if (!path)
        return false;
    // WriteText starts at the root by itself; the cursor is moved for the sake of the failure case
    // below.
    clXMLNode* kept = cursor;
    cursor = &root;
    std::string text;
    if (WriteText(text) && platform::ReplaceFile(path, text.data(), text.size())) {
        cursor = kept;
        return true;
    }
    // Only a write that failed after the file was made leaves the cursor on the root; a file
    // that could not be made at all (or text that could not be built) changes nothing.
    if (!WriteFailed(errno))
        cursor = kept;
    return false;
}

bool clXMLDocument::Write(clFile& file)
{
    std::string text;
    if (!WriteText(text))
        return false;
    if (text.empty())
        return true;
    // The file takes a 32-bit length, and the cast below would silently cut a larger one.
    if (text.size() > UINT32_MAX)
        return false;
    return file.Write(text.data(), static_cast<uint32_t>(text.size()));
}

// --- compressed form ---------------------------------------------------------------------------

bool clXMLDocument::Decrypt(const void* bytes, uint32_t length)
{
    Clear();
    uint32_t size = 0;
    std::unique_ptr<void, decltype(&FreeBlock)> block(UncompressBlock(bytes, length, &size),
                                                      &FreeBlock);
    if (!block)
        return false;
    const char* text = static_cast<const char*>(block.get());
    // The text must end in a zero byte; content that does not gets one of its own.
    bool terminated = size > 0 && text[size - 1] == 0;
    // The five bytes of "<a/>" with its zero need 5, the four without it need 5 as well, and an
    // empty result needs 1 for the zero alone.
    uint32_t needed = terminated ? size : size + 1;
    try {
        clMemory* copy = new clMemory(needed);
        if (size && !copy->Copy(text, size)) {
            delete copy;
            // Caught below, so a failed copy ends like a failed allocation: empty document, false.
            throw "clMemory::Copy";
        }
        copy->GetText()[needed - 1] = 0;
        // TakeSource stores the block before parsing, so if the parser throws, the Clear below
        // still frees it.
        return TakeSource(copy);
    } catch (...) {
        Clear();
        return false;
    }
}

bool clXMLDocument::Decrypt(const char* path) { return DecryptFile(path, clFileLimit::kWholeFile); }

bool clXMLDocument::DecryptFile(const char* path, std::uint64_t limit)
{
    readError = 0;
    if (!path)
        return false;
    Clear();
    std::unique_ptr<clMemory> file(ReadWholeFile(path, limit, &readError));
    if (!file)
        return false;
    // The length includes the terminating byte of the whole-file read; zlib ignores bytes
    // after the end of its stream.
    return Decrypt(file->GetData(), file->GetSize());
}

bool clXMLDocument::SaveCompressed(const char* path)
{
    if (!path)
        return false;
    // Compressed in memory and written in one atomic replace: a failure at any step leaves the
    // old file as it was, never a plain-text file in its place.
    std::string text;
    if (!WriteText(text))
        return false;
    // The zero byte is part of the compressed data and counts towards the size limit; Decrypt
    // recognises it and adds no second one.
    text.push_back('\0');
    if (text.size() > kMaxUncompressedSize)
        return false;
    uint32_t size = 0;
    std::unique_ptr<void, decltype(&FreeBlock)> block(
        CompressBlock(text.data(), static_cast<uint32_t>(text.size()), &size), &FreeBlock);
    if (!block)
        return false;
    return platform::ReplaceFile(path, block.get(), size);
}
