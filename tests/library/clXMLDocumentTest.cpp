// The XML tree and its cursor: navigation, edits, typed attribute reads, copies.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "library/clXMLDocument.h"
#include "support/XMLText.h"

using testsupport::ParseText;
using testsupport::Text;

TEST(clXMLDocument, NewDocumentHasItsCursorOnTheRoot)
{
    clXMLDocument document;
    EXPECT_EQ(document.GetCursor(), document.GetRoot());
    EXPECT_EQ(document.GetRoot()->GetType(), clXMLNode::kRoot);
    EXPECT_EQ(document.GetName(), nullptr);
    EXPECT_FALSE(document.FirstChild());
    EXPECT_FALSE(document.NextSibling());
    EXPECT_FALSE(document.FindNextElement(nullptr));
    document.DeleteElement(); // nothing at the root
    // At the root the call still reports true, although the cursor has nowhere to go and stays.
    EXPECT_TRUE(document.ParentElement());
    EXPECT_EQ(document.GetCursor(), document.GetRoot());
}

TEST(clXMLDocument, BuiltDocumentIsWrittenAsCrlfLines)
{
    clXMLDocument document;
    document.AddElement("QUORVEL");
    document.SetAttribute("version", "1.1");
    document.AddElement("GROUP");
    document.SetAttribute("name", "A");
    // AddElement leaves the cursor on the new element. Without this step up, the second GROUP
    // would become a child of the first.
    document.ParentElement();
    document.AddElement("GROUP");
    document.SetAttribute("name", "B & C");
    EXPECT_EQ(Text(document), "<QUORVEL version=\"1.1\">\r\n<GROUP name=\"A\" />\r\n<GROUP "
                              "name=\"B &amp; C\" />\r\n</QUORVEL>\r\n");
}

TEST(clXMLDocument, CursorNavigationFollowsNamesAndOrder)
{
    clXMLDocument document;
    // R gets six children: A at 0, B at 1, A at 2, the comment at 3, the text at 4 and A at 5.
    ParseText(document, "<R><A n='1'/><B/><A n='2'/><!--c-->text<A n='3'/></R>");
    ASSERT_TRUE(document.FindElement("R"));
    EXPECT_EQ(document.CountElements("A"), 3u);
    EXPECT_EQ(document.CountElements(nullptr), 6u); // comment and text count too
    EXPECT_FALSE(document.FindElement("Z"));
    EXPECT_STREQ(document.GetName(), "R"); // a failed find leaves the cursor

    ASSERT_TRUE(document.FindElement("A"));
    EXPECT_STREQ(document.GetAttribute("n"), "1");
    // FindElement looks among the children of the cursor, FindNextElement among its later
    // siblings. This call passes over B, and the next one passes over the comment and the text.
    ASSERT_TRUE(document.FindNextElement("A"));
    EXPECT_STREQ(document.GetAttribute("n"), "2");
    ASSERT_TRUE(document.FindNextElement("A"));
    EXPECT_STREQ(document.GetAttribute("n"), "3");
    EXPECT_FALSE(document.FindNextElement("A"));
    EXPECT_FALSE(document.NextSibling());
    // The failed calls above left the cursor on the last A, so one step up leads to R.
    document.ParentElement();

    ASSERT_TRUE(document.ChildAt(1));
    EXPECT_STREQ(document.GetName(), "B");
    ASSERT_TRUE(document.NextSibling());
    // The index counts all siblings, not just those of the same name.
    EXPECT_EQ(document.GetCursor()->GetIndex(), 2u);
    document.ParentElement();
    // With six children, 6 is the first index out of range. The cursor stays on R, so FirstChild
    // still finds the first A.
    EXPECT_FALSE(document.ChildAt(6));
    ASSERT_TRUE(document.FirstChild());
    EXPECT_STREQ(document.GetName(), "A");
}

TEST(clXMLDocument, EditsAtTheCursor)
{
    clXMLDocument document;
    document.AddElement("R");
    document.OpenElement("A"); // created
    document.SetAttribute("k", 1);
    document.ParentElement();
    document.OpenElement("A"); // found, not created again
    EXPECT_STREQ(document.GetAttribute("k"), "1");
    document.ParentElement();
    document.AddElement(nullptr); // nothing
    EXPECT_STREQ(document.GetName(), "R");
    document.AddElement("B");
    document.ParentElement();
    document.AddElement("C");
    document.DeleteElement(); // back to the parent
    EXPECT_STREQ(document.GetName(), "R");
    // RemoveElement deletes a child by name, while DeleteElement deletes the element under the
    // cursor. Only the latter takes the cursor's own node away and has to move it.
    document.RemoveElement("A"); // cursor stays
    EXPECT_STREQ(document.GetName(), "R");
    EXPECT_EQ(Text(document), "<R>\r\n<B />\r\n</R>\r\n");
}

TEST(clXMLDocument, SetAttributeReplacesAndMovesToTheEnd)
{
    clXMLDocument document;
    document.AddElement("E");
    document.SetAttribute("a", "1");
    document.SetAttribute("b", "2");
    // An existing name is not overwritten in place: the old attribute goes and the new one is
    // appended, so b now comes first.
    document.SetAttribute("a", "3");
    EXPECT_EQ(Text(document), "<E b=\"2\" a=\"3\" />\r\n");
    // A null name or a null value makes the call do nothing; c is not even written as an empty
    // attribute.
    document.SetAttribute(nullptr, "x");
    document.SetAttribute("c", static_cast<const char*>(nullptr));
    document.RemoveAttribute("b");
    EXPECT_EQ(Text(document), "<E a=\"3\" />\r\n");
}

TEST(clXMLDocument, SetAttributeWithItsOwnValueOrName)
{
    clXMLDocument document;
    document.AddElement("E");
    document.SetAttribute("name", "a rather long value that lives on the heap");
    // The value passed in belongs to the attribute being replaced, so it must be copied before
    // that attribute is freed.
    document.SetAttribute("name", document.GetAttribute("name"));
    EXPECT_STREQ(document.GetAttribute("name"), "a rather long value that lives on the heap");
    // Here the name argument itself lies in the attribute that the call replaces.
    const char* ownName = document.GetCursor()->AttributeAt(0)->GetName();
    document.SetAttribute(ownName, "new");
    EXPECT_STREQ(document.GetAttribute("name"), "new");

    // The same for an attribute that still points into the parsed text.
    ParseText(document, "<E v='parsed'/>");
    document.FindElement("E");
    document.SetAttribute("v", document.GetAttribute("v"));
    EXPECT_STREQ(document.GetAttribute("v"), "parsed");
}

TEST(clXMLDocument, TypedSettersFormat)
{
    clXMLDocument document;
    document.AddElement("E");
    document.SetAttribute("i", -42);
    document.SetAttribute("t", true);
    document.SetAttribute("f", false);
    document.SetAttribute("d", 0.5);
    // Doubles are written in their short form, without trailing zeros, and large ones with an
    // exponent.
    document.SetAttribute("e", 1e20);
    EXPECT_EQ(Text(document), "<E i=\"-42\" t=\"true\" f=\"false\" d=\"0.5\" e=\"1e+20\" />\r\n");
}

TEST(clXMLDocument, TypedReadersFollowTheirRules)
{
    clXMLDocument document;
    ParseText(document, "<E yes='Yes' one='1' no='no' false='FALSE' zero='0' empty='' bare "
                        "hex='0x1F' oct='010' eight='08' minus='-1' dec='0x10' real='2.5'/>");
    document.FindElement("E");

    struct BoolCase {
        const char* name;
        bool before;
        bool expected;
    };
    // An empty value reads as true, just like yes and 1, while no, FALSE and 0 read as false. A
    // missing attribute leaves the variable alone, so callers can put their default in it first.
    // Where a result is read, the variable starts with the opposite value, so that an untouched
    // one would show.
    for (const BoolCase& c :
         {BoolCase{"yes", false, true}, BoolCase{"one", false, true}, BoolCase{"no", true, false},
          BoolCase{"false", true, false}, BoolCase{"zero", true, false},
          BoolCase{"empty", false, true}, BoolCase{"missing", true, true},
          BoolCase{"missing", false, false}, BoolCase{"bare", true, true}}) {
        bool value = c.before;
        document.GetAttribute(c.name, &value);
        EXPECT_EQ(value, c.expected) << c.name;
    }

    struct UnsignedCase {
        const char* name;
        uint32_t expected;
    };
    // The prefix chooses the base: 0x1F is 31 and 010 is octal 8. 08 is octal as well and stops at
    // the 8, which is no octal digit, leaving 0. -1 wraps around to the largest value.
    for (const UnsignedCase& c : {UnsignedCase{"hex", 31}, UnsignedCase{"oct", 8},
                                  UnsignedCase{"eight", 0}, UnsignedCase{"minus", 0xFFFFFFFFu},
                                  UnsignedCase{"missing", 77}, UnsignedCase{"bare", 77}}) {
        uint32_t value = 77;
        document.GetAttribute(c.name, &value);
        EXPECT_EQ(value, c.expected) << c.name;
    }

    int integer = 5;
    // Unlike the unsigned reader, this one knows no prefixes: 0x10 ends at the x and gives 0, not
    // 16.
    document.GetAttribute("dec", &integer);
    EXPECT_EQ(integer, 0); // decimal only
    document.GetAttribute("minus", &integer);
    EXPECT_EQ(integer, -1);
    double real = 9;
    document.GetAttribute("missing", &real);
    EXPECT_EQ(real, 9);
    document.GetAttribute("real", &real);
    EXPECT_EQ(real, 2.5);
    // An attribute without a value exists but has null text, and the unsigned reader above kept
    // its 77 for it.
    EXPECT_EQ(document.GetAttribute("bare"), nullptr);
}

TEST(clXMLNode, ArraysGrowFromEightChildrenAndFourAttributes)
{
    clXMLNode node(clXMLNode::kElement);
    for (int i = 0; i < 8; ++i)
        ASSERT_NE(node.CreateNode(clXMLNode::kElement), nullptr);
    EXPECT_EQ(node.GetChildCapacity(), 8u);
    // Text nodes share the array with elements, so this ninth child doubles it from 8 to 16.
    node.CreateNode(clXMLNode::kText);
    EXPECT_EQ(node.GetChildCapacity(), 16u);
    for (int i = 0; i < 4; ++i)
        node.CreateAttribute();
    EXPECT_EQ(node.GetAttributeCapacity(), 4u);
    node.CreateAttribute();
    EXPECT_EQ(node.GetAttributeCapacity(), 8u);
    // Reset gives the arrays up instead of just setting the counts to zero, and the type reads 0
    // afterwards.
    node.Reset();
    EXPECT_EQ(node.GetChildCount(), 0u);
    EXPECT_EQ(node.GetChildCapacity(), 0u);
    EXPECT_EQ(node.GetType(), 0u);
}

TEST(clXMLNode, MoveDeleteAndDetachKeepSiblingsInOrder)
{
    clXMLNode parent(clXMLNode::kElement);
    const char* names[] = {"a", "b", "c", "d"};
    for (const char* name : names)
        parent.CreateNode(clXMLNode::kElement)->SetName(name);
    // Joins the names in child order, so that one short string shows the whole arrangement.
    auto order = [&] {
        std::string out;
        for (uint32_t i = 0; i < parent.GetChildCount(); ++i)
            out += parent.ChildAt(i)->GetName();
        return out;
    };
    // The target index counts after the child has been taken out: "a" leaves "bcd" and goes in at
    // 2, giving "bcad".
    EXPECT_TRUE(parent.MoveChild(0, 2));
    EXPECT_EQ(order(), "bcad");
    EXPECT_TRUE(parent.MoveChild(3, 0));
    EXPECT_EQ(order(), "dbca");
    // Moving a child to its own place succeeds without a change, whereas 4 is out of range for
    // four children.
    EXPECT_TRUE(parent.MoveChild(1, 1));
    EXPECT_FALSE(parent.MoveChild(4, 0));
    // Index and sibling links have to follow the moves: in "dbca", c is at 2 and a comes next.
    EXPECT_EQ(parent.FindChild("c")->GetIndex(), 2u);
    EXPECT_EQ(parent.FindChild("c")->NextSibling(), parent.FindChild("a"));
    parent.DeleteChild(0);
    EXPECT_EQ(order(), "bca");
    // Detach is called on the child and takes it out of its parent. The siblings behind it move
    // up, so a goes from 2 to 1.
    parent.FindChild("c")->Detach();
    EXPECT_EQ(order(), "ba");
    EXPECT_EQ(parent.FindChild("a")->GetIndex(), 1u);
    parent.DeleteChild(7); // nothing
    EXPECT_EQ(parent.FindChild(nullptr), nullptr);

    clXMLAttribute* first = parent.CreateAttribute();
    first->SetName("x");
    parent.CreateAttribute()->SetName("y");
    // 9 is no index in use here, so a 1 afterwards must come from FindAttribute.
    uint32_t index = 9;
    EXPECT_EQ(parent.FindAttribute("y", &index), parent.AttributeAt(1));
    EXPECT_EQ(index, 1u);
    parent.DeleteAttribute("x");
    EXPECT_STREQ(parent.AttributeAt(0)->GetName(), "y");
}

TEST(clXMLNode, AppendValueJoinsWithOneBlankOnlyWhenAValueExists)
{
    clXMLNode node(clXMLNode::kElement);
    // Without a value there is nothing to append to, and the call does not create one.
    node.AppendValue("a");
    EXPECT_EQ(node.GetValue(), nullptr);
    node.SetValue("a");
    // An empty text adds nothing, not even the blank; otherwise the final value would have two
    // blanks in a row.
    node.AppendValue("");
    node.AppendValue("b");
    // The argument points into the value being extended, so "a b" must be read in full before the
    // old text is given up.
    node.AppendValue(node.GetValue()); // its own value
    EXPECT_STREQ(node.GetValue(), "a b a b");
}

TEST(clXMLDocument, CopiesOwnTheirStrings)
{
    clXMLDocument target;
    target.AddElement("T");
    {
        auto source = std::make_unique<clXMLDocument>();
        ParseText(*source, "<G name='one' n='2'>text<P k='v'/><!--note--></G>");
        source->FindElement("G");
        // Copies the element under the source's cursor to below the target's cursor and moves the
        // target's cursor onto the copy. That is why ParentElement follows before the next copy
        // goes under T.
        target.CopyElement(*source);
        EXPECT_STREQ(target.GetName(), "G");
        target.ParentElement();
        uint32_t before = 99;
        // The return value counts the nodes copied directly under T: text, P and comment. The
        // second result is the number of children T had before, here the copied G.
        EXPECT_EQ(target.CopyChildren(*source, &before), 3u);
        EXPECT_EQ(before, 1u);
    } // the source document and its text are gone
    EXPECT_EQ(Text(target),
              "<T>\r\n<G name=\"one\" n=\"2\">\r\ntext<P k=\"v\" />\r\n<!--note--></G>\r\n"
              "text<P k=\"v\" />\r\n<!--note--></T>\r\n");
}

TEST(clXMLDocument, CopyingANodeIntoItselfCopiesItOnce)
{
    clXMLDocument document;
    ParseText(document, "<A><B><C/></B></A>");
    document.FindElement("A");
    document.FindElement("B");
    // The tree grows while it is being read. A walk over the live children of B would meet the new
    // copy as well and never end, so the copy must hold only what B had at the start, which is C.
    document.CopyElement(document); // B under B
    EXPECT_STREQ(document.GetName(), "B");
    // The cursor is on the inner copy now, so the way to A starts again from the root.
    document.ResetCursor();
    document.FindElement("A");
    // A has one child at this point, the outer B with C and the inner B. That child is copied
    // once, and the copy is not copied again.
    document.CopyChildren(document); // A's children under A
    EXPECT_EQ(Text(document), "<A>\r\n<B>\r\n<C />\r\n<B>\r\n<C />\r\n</B>\r\n</B>\r\n"
                              "<B>\r\n<C />\r\n<B>\r\n<C />\r\n</B>\r\n</B>\r\n</A>\r\n");
}

TEST(clXMLDocument, DeeplyNestedTreesAreWrittenCopiedAndFreedWithoutRecursion)
{
    constexpr int kDepth = 200000; // far beyond what a recursive walk survives
    std::string text;
    text.reserve(kDepth * 3);
    // The elements are never closed in the text; the parser closes them at its end, and the writer
    // puts the end tags out.
    for (int i = 0; i < kDepth; ++i)
        text += "<a>";
    auto document = std::make_unique<clXMLDocument>();
    ParseText(*document, text);
    std::string written;
    ASSERT_TRUE(document->WriteText(written));
    // Each of the kDepth - 1 outer elements takes 5 bytes to open and 6 to close, and the
    // innermost takes 7. That makes 11 * (kDepth - 1) + 7 = 11 * kDepth - 4.
    EXPECT_EQ(written.size(),
              static_cast<size_t>(kDepth) * 11 - 4); // "<a>\r\n" ... "<a />\r\n" ... "</a>\r\n"
    clXMLDocument copy;
    copy.CopyChildren(*document);
    // Covers both ways to free a deep tree: the destructor here and Clear below.
    document.reset();
    copy.Clear();
    EXPECT_EQ(copy.GetRoot()->GetChildCount(), 0u);
}

TEST(clXMLDocument, ClearEmptiesTheTree)
{
    clXMLDocument document;
    ParseText(document, "<A><B/></A>");
    document.FindElement("A");
    // The cursor is on A, which Clear frees, so it has to be put back on the root.
    document.Clear();
    EXPECT_EQ(document.GetCursor(), document.GetRoot());
    EXPECT_EQ(document.GetRoot()->GetChildCount(), 0u);
    // The root stays a root, unlike a node after its own Reset, whose type reads 0.
    EXPECT_EQ(document.GetRoot()->GetType(), clXMLNode::kRoot);
    EXPECT_FALSE(document.Parse()); // no source text held
}
