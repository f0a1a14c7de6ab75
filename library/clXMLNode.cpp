/*
 * Implements XML nodes and attributes as a tree in which a parent owns its children and attributes
 * through pointer arrays that Grow enlarges. A name or value is kept as two pointers: the one in
 * use, which may be borrowed from text held elsewhere, and an owned copy or null, which is the one
 * that gets freed. Copies take their own text, so a copied subtree can outlive its source.
 * Children hold their parent and a hint of their index, which appending, moving and deleting keep
 * current so that sibling steps need no search. Subtrees are copied and deleted with loops instead
 * of recursion.
 */
#include "library/clXMLNode.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr uint32_t kFirstChildCapacity = 8;
constexpr uint32_t kFirstAttributeCapacity = 4;
// Child capacities double from 8 and attribute capacities from 4, so both reach exactly this
// value, where Grow refuses to go on. Doubling therefore stays within 32 bits.
constexpr uint32_t kMaxCapacity = 0x40000000u;

char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy)
        std::memcpy(copy, text, length + 1);
    // Null stands both for a null text and for a failed allocation; a caller that must tell them
    // apart checks its input first, as clXMLDocument::SetAttribute does.
    return copy;
}

// Replaces an (in use, owned) pair of fields by an owned copy of text. The copy is made before
// the old one is freed, so text may be the field's own current value.
void SetOwned(char*& inUse, char*& owned, const char* text)
{
    char* copy = CopyText(text);
    std::free(owned);
    owned = copy;
    inUse = copy;
}

void SetBorrowed(char*& inUse, char*& owned, char* text)
{
    if (text == owned && text)
        return; // already in use as our own copy
    // The borrowed text is not freed by this object, so its holder must keep it alive as long as
    // the field uses it.
    std::free(owned);
    owned = nullptr;
    inUse = text;
}

// Grows a pointer array to hold one more entry: first size, then doubling.
template <typename T>
bool Grow(T**& array, uint32_t count, uint32_t& capacity, uint32_t first)
{
    if (count < capacity)
        return true;
    // With a first size of 8, the ninth entry raises the capacity to 16 and the seventeenth to 32.
    uint32_t wanted = capacity == 0 ? first : capacity * 2;
    if (capacity >= kMaxCapacity)
        return false;
    // On failure realloc leaves the old block intact, so the array and its capacity are
    // overwritten after the check.
    void* grown = std::realloc(array, sizeof(T*) * wanted);
    if (!grown)
        return false;
    array = static_cast<T**>(grown);
    capacity = wanted;
    return true;
}

} // namespace

// --- clXMLAttribute ----------------------------------------------------------------------------

clXMLAttribute::clXMLAttribute()
    : name(nullptr), value(nullptr), ownedName(nullptr), ownedValue(nullptr)
{}

clXMLAttribute::~clXMLAttribute()
{
    // The name and value in use are not freed themselves: they are either these same pointers or
    // borrowed text.
    std::free(ownedName);
    std::free(ownedValue);
}

void clXMLAttribute::SetName(const char* text) { SetOwned(name, ownedName, text); }
void clXMLAttribute::SetValue(const char* text) { SetOwned(value, ownedValue, text); }
void clXMLAttribute::SetNameRef(char* text) { SetBorrowed(name, ownedName, text); }
void clXMLAttribute::SetValueRef(char* text) { SetBorrowed(value, ownedValue, text); }

void clXMLAttribute::Copy(const clXMLAttribute& other)
{
    if (&other == this)
        return;
    // Reads the texts in use, so a borrowed text in the other attribute becomes an owned one here.
    SetName(other.name);
    SetValue(other.value);
}

// --- clXMLNode ---------------------------------------------------------------------------------

clXMLNode::clXMLNode() : clXMLNode(0) {}

clXMLNode::clXMLNode(uint32_t nodeType)
    : parent(nullptr), type(nodeType), name(nullptr), value(nullptr), attributeCount(0),
      attributes(nullptr), childCount(0), children(nullptr), ownedName(nullptr),
      ownedValue(nullptr), attributeCapacity(0), childCapacity(0), indexHint(0)
{}

clXMLNode::~clXMLNode() { Clear(); }

void clXMLNode::SetName(const char* text) { SetOwned(name, ownedName, text); }
void clXMLNode::SetValue(const char* text) { SetOwned(value, ownedValue, text); }
void clXMLNode::SetNameRef(char* text) { SetBorrowed(name, ownedName, text); }
void clXMLNode::SetValueRef(char* text) { SetBorrowed(value, ownedValue, text); }

void clXMLNode::AppendValue(const char* text)
{
    // A node without a value does not get one from this call.
    if (!text || !*text || !value)
        return;
    size_t oldLength = std::strlen(value);
    size_t addLength = std::strlen(text);
    // Room for both texts, the space between them and the terminator: "ab" and "c" become "ab c"
    // in 2 + 1 + 1 + 1 = 5 bytes.
    char* joined = static_cast<char*>(std::malloc(oldLength + 1 + addLength + 1));
    if (!joined)
        return;
    std::memcpy(joined, value, oldLength);
    joined[oldLength] = ' ';
    std::memcpy(joined + oldLength + 1, text, addLength + 1);
    // Freed after both copies, because value and text may point into this buffer.
    std::free(ownedValue);
    ownedValue = joined;
    value = joined;
}

bool clXMLNode::HasName(const char* text) const
{
    // Null matches nothing, not even a node without a name.
    return text && name && std::strcmp(text, name) == 0;
}

bool clXMLNode::AppendChild(clXMLNode* child)
{
    if (!Grow(children, childCount, childCapacity, kFirstChildCapacity))
        return false;
    // The child is changed after Grow has succeeded, so on failure it is untouched and still the
    // caller's to delete. It must not hang under another parent.
    child->parent = this;
    child->indexHint = childCount;
    children[childCount++] = child;
    return true;
}

clXMLAttribute* clXMLNode::AppendAttribute(clXMLAttribute* attribute)
{
    if (!Grow(attributes, attributeCount, attributeCapacity, kFirstAttributeCapacity)) {
        // Unlike AppendChild, this takes ownership even when it fails, so callers must not delete
        // the attribute again.
        delete attribute;
        return nullptr;
    }
    attributes[attributeCount++] = attribute;
    return attribute;
}

clXMLNode* clXMLNode::CreateNode(uint32_t nodeType)
{
    clXMLNode* child = new (std::nothrow) clXMLNode(nodeType);
    if (!child)
        return nullptr;
    if (!AppendChild(child)) {
        delete child;
        return nullptr;
    }
    return child;
}

clXMLAttribute* clXMLNode::CreateAttribute()
{
    clXMLAttribute* attribute = new (std::nothrow) clXMLAttribute;
    if (!attribute)
        return nullptr;
    return AppendAttribute(attribute);
}

clXMLAttribute* clXMLNode::AddAttribute(const clXMLAttribute& attribute)
{
    clXMLAttribute* added = CreateAttribute();
    if (added)
        added->Copy(attribute);
    return added;
}

void clXMLNode::CopyOwnData(const clXMLNode& source)
{
    SetName(source.name);
    SetValue(source.value);
    // Attributes are added without looking for equal names, so the target should be a fresh node.
    // Type and children are left to the caller.
    for (uint32_t i = 0; i < source.attributeCount; ++i)
        AddAttribute(*source.attributes[i]);
}

// Builds a detached deep copy, so the source cannot change while it is walked even when the
// copy is meant to land inside it. Iterative: a hostile document may be nested very deeply.
clXMLNode* clXMLNode::CopyTree(const clXMLNode& source)
{
    clXMLNode* top = new (std::nothrow) clXMLNode(source.type);
    if (!top)
        return nullptr;
    try {
        top->CopyOwnData(source);
        // Holds pairs of a source node and its copy whose children are still to be copied.
        std::vector<std::pair<const clXMLNode*, clXMLNode*>> pending;
        pending.emplace_back(&source, top);
        while (!pending.empty()) {
            auto [from, to] = pending.back();
            pending.pop_back();
            // The children of one node are copied in a single pass, so their order is kept
            // although the pending nodes are taken from the back.
            for (uint32_t i = 0; i < from->childCount; ++i) {
                const clXMLNode* child = from->children[i];
                clXMLNode* copy = to->CreateNode(child->type);
                if (!copy)
                    throw std::bad_alloc();
                copy->CopyOwnData(*child);
                if (child->childCount)
                    pending.emplace_back(child, copy);
            }
        }
    } catch (...) {
        // Each copy is attached to its parent as soon as it is made, so deleting the top frees the
        // whole partial tree.
        delete top;
        return nullptr;
    }
    return top;
}

clXMLNode* clXMLNode::CopyNode(const clXMLNode& node)
{
    clXMLNode* copy = CopyTree(node);
    if (!copy)
        return nullptr;
    if (!AppendChild(copy)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

void clXMLNode::CopyAttributes(const clXMLNode& node)
{
    // Taken before the loop, since node may be this very node: 2 attributes then become 4 and the
    // loop still ends.
    uint32_t count = node.attributeCount;
    for (uint32_t i = 0; i < count; ++i)
        AddAttribute(*node.attributes[i]);
}

uint32_t clXMLNode::CopyChildren(const clXMLNode& node)
{
    // The count is fixed first for the same reason. A child that cannot be copied is skipped, so
    // the result may be smaller than this count.
    uint32_t count = node.childCount;
    uint32_t copied = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (CopyNode(*node.children[i]))
            ++copied;
    return copied;
}

clXMLNode* clXMLNode::ChildAt(uint32_t index) const
{
    return index < childCount ? children[index] : nullptr;
}

clXMLNode* clXMLNode::FindChild(const char* text) const
{
    if (!text)
        return nullptr;
    for (uint32_t i = 0; i < childCount; ++i)
        if (children[i]->HasName(text))
            return children[i];
    return nullptr;
}

uint32_t clXMLNode::GetIndex() const
{
    if (!parent)
        return 0;
    // The hint is used after checking that the slot really holds this node; otherwise the array is
    // searched.
    if (indexHint < parent->childCount && parent->children[indexHint] == this)
        return indexHint;
    for (uint32_t i = 0; i < parent->childCount; ++i)
        if (parent->children[i] == this)
            return i;
    return 0;
}

clXMLNode* clXMLNode::NextSibling() const
{
    if (!parent)
        return nullptr;
    uint32_t index = GetIndex();
    // GetIndex also answers 0 when it finds nothing, so the slot is checked before its neighbour
    // is taken.
    if (parent->children[index] != this)
        return nullptr;
    return parent->ChildAt(index + 1);
}

clXMLNode* clXMLNode::FindNextSibling(const char* text) const
{
    for (clXMLNode* node = NextSibling(); node; node = node->NextSibling())
        if (!text || node->HasName(text))
            return node;
    return nullptr;
}

clXMLAttribute* clXMLNode::AttributeAt(uint32_t index) const
{
    return index < attributeCount ? attributes[index] : nullptr;
}

clXMLAttribute* clXMLNode::FindAttribute(const char* text, uint32_t* index) const
{
    if (!text)
        return nullptr;
    for (uint32_t i = 0; i < attributeCount; ++i) {
        const char* attributeName = attributes[i]->GetName();
        if (attributeName && std::strcmp(attributeName, text) == 0) {
            // The index is written on a match and otherwise left as it was.
            if (index)
                *index = i;
            return attributes[i];
        }
    }
    return nullptr;
}

bool clXMLNode::MoveChild(uint32_t from, uint32_t to)
{
    if (from >= childCount || to >= childCount)
        return false;
    if (from == to)
        return true;
    // The target is the final position: moving 0 to 2 in A B C D shifts B and C down and gives B C
    // A D; moving 3 to 1 shifts B and C up and gives A D B C.
    clXMLNode* moving = children[from];
    if (from < to)
        std::memmove(&children[from], &children[from + 1], sizeof(clXMLNode*) * (to - from));
    else
        std::memmove(&children[to + 1], &children[to], sizeof(clXMLNode*) * (from - to));
    children[to] = moving;
    // Just the slots between the two positions have changed, so the other hints remain right.
    uint32_t low = from < to ? from : to;
    uint32_t high = from < to ? to : from;
    for (uint32_t i = low; i <= high; ++i)
        children[i]->indexHint = i;
    return true;
}

void clXMLNode::DeleteChild(uint32_t index)
{
    if (index >= childCount)
        return;
    clXMLNode* doomed = children[index];
    // Closes the gap and keeps the order; for the last child the length is 0. The capacity is not
    // reduced.
    std::memmove(&children[index], &children[index + 1],
                 sizeof(clXMLNode*) * (childCount - index - 1));
    --childCount;
    for (uint32_t i = index; i < childCount; ++i)
        children[i]->indexHint = i;
    doomed->parent = nullptr;
    delete doomed;
}

void clXMLNode::DeleteAttribute(uint32_t index)
{
    if (index >= attributeCount)
        return;
    clXMLAttribute* doomed = attributes[index];
    std::memmove(&attributes[index], &attributes[index + 1],
                 sizeof(clXMLAttribute*) * (attributeCount - index - 1));
    --attributeCount;
    delete doomed;
}

void clXMLNode::DeleteAttribute(const char* text)
{
    uint32_t index = 0;
    // The text may be the attribute's own name, as it is no longer read once the index is known.
    if (FindAttribute(text, &index))
        DeleteAttribute(index);
}

void clXMLNode::Detach()
{
    if (!parent)
        return;
    // The slot is compared below because an index of 0 may also mean not found. After a deletion
    // the caller must not use this node again.
    uint32_t index = GetIndex();
    if (parent->children[index] == this)
        parent->DeleteChild(index); // deletes this
}

void clXMLNode::FreeOwnData()
{
    std::free(ownedName);
    std::free(ownedValue);
    ownedName = ownedValue = nullptr;
    name = value = nullptr;
    for (uint32_t i = 0; i < attributeCount; ++i)
        delete attributes[i];
    std::free(attributes);
    attributes = nullptr;
    attributeCount = attributeCapacity = 0;
    // Frees the pointer array alone; the child nodes must have been deleted before, as Clear does.
    std::free(children);
    children = nullptr;
    childCount = childCapacity = 0;
}

// Deletes the subtree without recursion: always the last child of the deepest node first, so a
// hostile document nested a million levels deep cannot exhaust the stack.
void clXMLNode::Clear()
{
    clXMLNode* node = this;
    for (;;) {
        if (node->childCount > 0) {
            node = node->children[node->childCount - 1];
            continue;
        }
        if (node == this)
            break;
        clXMLNode* up = node->parent;
        // Dropping the last slot needs no shifting and no new hints. For a root with child A and
        // grandchild B, the loop deletes B, returns to A, deletes it and ends at the root.
        --up->childCount;
        // The destructor calls Clear again, but without children that call stops at once, so the
        // depth of calls does not grow with the tree.
        delete node; // has no children left
        node = up;
    }
    FreeOwnData();
}

void clXMLNode::Reset()
{
    Clear();
    // The parent's array is not touched, so this suits a node that hangs under no parent, such as
    // a document's root.
    parent = nullptr;
    type = 0;
    indexHint = 0;
}
