// The in-memory XML tree. Names and values either point into the document's source text (the
// parser cuts that text in place) or are owned copies made by edits; a node owns its children
// and attributes.
#pragma once

#include <cstdint>

class clXMLAttribute {
public:
    clXMLAttribute();
    ~clXMLAttribute();
    clXMLAttribute(const clXMLAttribute&) = delete;
    clXMLAttribute& operator=(const clXMLAttribute&) = delete;

    // Owned copies; null clears. A copy that cannot be allocated leaves the field null.
    void SetName(const char* text);
    void SetValue(const char* text);
    // Borrowed pointers (into a source text), used without copying.
    void SetNameRef(char* text);
    void SetValueRef(char* text);
    // Takes the other's name and value as owned copies, so the attribute never depends on the
    // lifetime of another document's text.
    void Copy(const clXMLAttribute& other);

    const char* GetName() const { return name; }
    const char* GetValue() const { return value; }

private:
    char* name;  // in use: borrowed or ownedName
    char* value; // in use; null for an attribute written without a value
    char* ownedName;
    char* ownedValue;
};

class clXMLNode {
public:
    enum Type : uint32_t {
        kRoot = 1,
        kElement = 2,
        kText = 3,
        kProcessingInstruction = 4,
        kComment = 5,
        kCData = 6,
        kInclude = 7,
        kDocType = 8,
        kDeclaration = 9,
    };

    clXMLNode();
    explicit clXMLNode(uint32_t type);
    ~clXMLNode();
    clXMLNode(const clXMLNode&) = delete;
    clXMLNode& operator=(const clXMLNode&) = delete;

    void SetName(const char* text);
    void SetValue(const char* text);
    void SetNameRef(char* text);
    void SetValueRef(char* text);
    // Non-empty text joined to an existing value by one blank (the value becomes owned);
    // nothing when the node has no value yet.
    void AppendValue(const char* text);

    // Appends a new empty child / attribute; null when memory runs out.
    clXMLNode* CreateNode(uint32_t type);
    clXMLAttribute* CreateAttribute();
    clXMLAttribute* AddAttribute(const clXMLAttribute& attribute);
    // Appends a deep copy of a node (all strings owned by the copy); null on failure. The node
    // may be this node or one of its ancestors.
    clXMLNode* CopyNode(const clXMLNode& node);
    void CopyAttributes(const clXMLNode& node);
    // Returns the number of children copied.
    uint32_t CopyChildren(const clXMLNode& node);

    clXMLNode* ChildAt(uint32_t index) const;
    clXMLNode* FindChild(const char* name) const;
    clXMLNode* NextSibling() const;
    // The next following sibling of that name, or any next sibling for null.
    clXMLNode* FindNextSibling(const char* name) const;
    // Index among the parent's children; 0 when not found.
    uint32_t GetIndex() const;

    clXMLAttribute* AttributeAt(uint32_t index) const;
    clXMLAttribute* FindAttribute(const char* name, uint32_t* index = nullptr) const;

    bool MoveChild(uint32_t from, uint32_t to);
    void DeleteChild(uint32_t index);
    void DeleteAttribute(uint32_t index);
    void DeleteAttribute(const char* name);
    // Removes this node from its parent and deletes it with its subtree; nothing for the root.
    void Detach();

    // Frees owned strings, deletes all children and attributes and the arrays.
    void Clear();
    // As Clear, and parent, type, counts and capacities go back to zero.
    void Reset();

    clXMLNode* GetParent() const { return parent; }
    uint32_t GetType() const { return type; }
    void SetType(uint32_t newType) { type = newType; }
    const char* GetName() const { return name; }
    const char* GetValue() const { return value; }
    uint32_t GetAttributeCount() const { return attributeCount; }
    uint32_t GetChildCount() const { return childCount; }
    uint32_t GetAttributeCapacity() const { return attributeCapacity; }
    uint32_t GetChildCapacity() const { return childCapacity; }
    bool HasName(const char* text) const;

private:
    bool AppendChild(clXMLNode* child);
    clXMLAttribute* AppendAttribute(clXMLAttribute* attribute);
    static clXMLNode* CopyTree(const clXMLNode& source);
    void CopyOwnData(const clXMLNode& source);
    void FreeOwnData();

    clXMLNode* parent;
    uint32_t type;
    char* name;
    char* value;
    uint32_t attributeCount;
    clXMLAttribute** attributes;
    uint32_t childCount;
    clXMLNode** children;
    char* ownedName;
    char* ownedValue;
    uint32_t attributeCapacity;
    uint32_t childCapacity;
    uint32_t indexHint; // where this node last stood among its parent's children
};
