// The XML text form: what the forgiving parser makes of a text, and what the writer makes of
// the tree, byte for byte; loading and saving files.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "library/clFile.h"
#include "library/clFileFind.h"
#include "library/clXMLDocument.h"
#include "support/XMLText.h"
#include "support/TempFolder.h"

using testsupport::ParseText;
using testsupport::Text;

namespace {

// Sends XML text through a document and back and compares the result byte for byte. The two
// helpers parse into a fresh document, then return either the whole tree written out again or the
// value of one element. Other tests build a tree by hand, where adding or finding an element moves
// the document's cursor, and check what the writer makes of it. The fixture tests load and save
// real files and also check where the cursor ends up.
std::string Reparsed(const std::string& text)
{
    clXMLDocument document;
    ParseText(document, text);
    return Text(document);
}

// The value of the first child element of the root.
std::string FirstValue(const std::string& text)
{
    clXMLDocument document;
    ParseText(document, text);
    // FirstChild moves the cursor, so GetCursor then reads the child and no longer the root. A
    // missing child and a child without a value both give "(none)", which keeps a null pointer out
    // of the std::string.
    if (!document.FirstChild() || !document.GetCursor()->GetValue())
        return "(none)";
    return document.GetCursor()->GetValue();
}

} // namespace

TEST(clXMLText, ParsedTextIsWrittenBackInTheSystemsForm)
{
    struct Case {
        const char* input;
        const char* written;
    };
    // In the first row single quotes become double, the blanks in z fold to one and are trimmed at
    // the ends, and y stays a bare name. Elements end with CRLF; text and comments do not. An
    // unknown reference such as &#65; is kept as text, so the writer escapes its ampersand:
    // &amp;#65;.
    const Case cases[] = {
        {"<a x='1' y z=\"  p   q \">t1<b/>t2</a>",
         "<a x=\"1\" y z=\"p q\">\r\nt1<b />\r\nt2</a>\r\n"},
        {"<A>hello</A>", "<A>hello</A>\r\n"},
        {"<A>&amp;lt;</A>", "<A>&amp;lt;</A>\r\n"},
        {"<A>&#65;</A>", "<A>&amp;#65;</A>\r\n"},
        {"<A>a & b &unknown; &amp</A>", "<A>a &amp; b &amp;unknown; &amp;amp</A>\r\n"},
        {"<A>\n  <B/>\n</A>", "<A>\r\n<B />\r\n</A>\r\n"},
        {"<A / ><B/ >", "<A />\r\n<B />\r\n"},
        // Unclosed elements stay open; extra end tags at the root change nothing.
        {"<A><B>text", "<A>\r\n<B>text</B>\r\n</A>\r\n"},
        {"</x></y><A/></z>", "<A />\r\n"},
        // The first ">" ends a tag, even inside a value; the open quote drops the rest.
        {"<A v=\"a>b\"/>", "<A v>b&quot;/&gt;</A>\r\n"},
        // "=" followed by something other than a quote: no value, and it starts the next name.
        {"<A k=v/>", "<A k v />\r\n"},
        {"<A k = 'v' l=\"w\" >", "<A k=\"v\" l=\"w\" />\r\n"},
        // A malformed tag stops the parse and keeps what was built.
        {"<A><B attr=\"x\"", "<A />\r\n"},
        {"<A><!-- open comment", "<A />\r\n"},
        {"no markup at all", ""},
        {"  \r\n ", ""},
        {"<!--  a   b  --><A/>", "<!--  a   b  --><A />\r\n"},
        {"<![CDATA[  x  &lt;   y ]]>", "<![CDATA[x &lt; y]]>"},
        {"<![INCLUDE[ a ]]>", "<![INCLUDE[a]]>"},
        {"<?xml version=\"1.0\"?><R/>", "<?xml version=&quot;1.0&quot;?><R />\r\n"},
        {"<?pi?>", "<?pi?>"},
        {"<!ELEMENT R  ANY>", "<!ELEMENT R  ANY>"},
        {"<!DOCTYPE R>", "<!DOCTYPE R>"},
        {"<!DOCTYPE R SYSTEM \"r.dtd\" [ <!ENTITY x \"y\"> <!-- c --> ]><R/>",
         "<!DOCTYPE R SYSTEM \"r.dtd\" [<!ENTITY x \"y\"><!-- c -->]><R />\r\n"},
        {"<!DOCTYPE R [ oops ]><R/>", "<!DOCTYPE R>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reparsed(c.input), c.written) << c.input;
}

TEST(clXMLText, HostileNestingEndsTheParseInsteadOfTheStack)
{
    std::string nested;
    // No level is ever closed, and a parser going one call deeper for each would exhaust the
    // stack. The parse has to stop at some depth and keep the nodes already built.
    for (int i = 0; i < 100000; ++i)
        nested += "<!DOCTYPE d [";
    clXMLDocument document;
    ParseText(document, "<A/>" + nested);
    EXPECT_EQ(document.GetRoot()->GetChildCount(), 2u); // A and the outer DOCTYPE, kept
    EXPECT_STREQ(document.GetRoot()->ChildAt(0)->GetName(), "A");
}

TEST(clXMLText, TextBetweenChildrenIsCollectedIntoTheValue)
{
    clXMLDocument document;
    // The text is held twice: as the text nodes t1 and t2, which keep their places around b, and
    // joined with one blank as the value of a.
    ParseText(document, "<a x='1' y z=\"  p   q \">t1<b/>t2</a>");
    ASSERT_TRUE(document.FindElement("a"));
    EXPECT_STREQ(document.GetCursor()->GetValue(), "t1 t2");
    EXPECT_STREQ(document.GetAttribute("x"), "1");
    // Null here does not mean that y is absent, only that it has no value; FindAttribute tells the
    // two apart.
    EXPECT_EQ(document.GetAttribute("y"), nullptr);
    EXPECT_NE(document.GetCursor()->FindAttribute("y"), nullptr);
    EXPECT_STREQ(document.GetAttribute("z"), "p q");
    ASSERT_EQ(document.GetCursor()->GetChildCount(), 3u);
    EXPECT_EQ(document.GetCursor()->ChildAt(0)->GetType(), clXMLNode::kText);
    EXPECT_STREQ(document.GetCursor()->ChildAt(0)->GetValue(), "t1");
    EXPECT_STREQ(document.GetCursor()->ChildAt(1)->GetName(), "b");
    EXPECT_STREQ(document.GetCursor()->ChildAt(2)->GetValue(), "t2");
}

TEST(clXMLText, EntitiesAreDecodedInOnePassAfterTheWhiteSpaceIsFolded)
{
    struct Case {
        const char* input;
        const char* value;
    };
    // In "a &nbsp; b" folding leaves the single blanks around the entity, then decoding adds a
    // third, so three survive; decoding first would let them fold to one. With a single pass
    // &amp;lt; ends as &lt; and is not decoded again. Entity names are case-sensitive, so &AMP;
    // stays.
    const Case cases[] = {
        {"<A>&amp;lt;</A>", "&lt;"},
        {"<A>a &nbsp; b</A>", "a   b"},
        {"<A>&nbsp;x&nbsp;</A>", " x "},
        {"<A>&quot;&apos;&lt;&gt;&amp;</A>", "\"'<>&"},
        {"<A>&#65; &#x41;</A>", "&#65; &#x41;"},
        {"<A>\t a \n\n b \r</A>", "a b"},
        {"<A>&AMP;</A>", "&AMP;"},
        {"<A>a&</A>", "a&"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstValue(c.input), c.value) << c.input;
}

TEST(clXMLText, ValuesWithoutWhiteSpaceRunsSurviveASaveAndALoad)
{
    // Runs of white space would not come back, because the parser folds them. The value x&nbsp;y
    // is literal text: its ampersand is written as &amp;, so reading restores the entity's
    // letters, not a blank.
    const std::string values[] = {
        "a&b<c>d'e\"f",
        "&amp;",
        "&lt;&gt;",
        "plain",
        "x&nbsp;y",
        "\xC3\xA0 \xC5\xA0 \xD0\xA0 \xE4\xA0\x80", // characters whose UTF-8 holds a 0xA0 byte
    };
    for (const std::string& value : values) {
        clXMLDocument document;
        document.AddElement("E");
        document.SetAttribute("v", value.c_str());
        clXMLDocument back;
        ParseText(back, Text(document));
        ASSERT_TRUE(back.FindElement("E"));
        EXPECT_EQ(std::string(back.GetAttribute("v")), value);
    }
}

TEST(clXMLText, NoBreakSpacesAreWrittenAsEntitiesAndReadBackAsBlanks)
{
    struct Case {
        const char* value;
        const char* written;
        const char* reread;
    };
    // The literals are split after \xA0 because a hex escape takes in every hex digit that
    // follows, and b is one. In \xC3\xA0\xA0 the first 0xA0 completes the character begun by 0xC3;
    // the second belongs to none and becomes &nbsp;.
    const Case cases[] = {
        {"a\xA0"
         "b",
         "a&nbsp;b", "a b"}, // a stray 0xA0 byte
        {"a\xC2\xA0"
         "b",
         "a&nbsp;b", "a b"},                  // U+00A0
        {"\xC3\xA0", "\xC3\xA0", "\xC3\xA0"}, // a 0xA0 that continues a character
        {"\xE0\xA0\x80", "\xE0\xA0\x80", "\xE0\xA0\x80"},
        {"\xC3\xA0\xA0", "\xC3\xA0&nbsp;", "\xC3\xA0 "}, // ... followed by a stray one
        {"\xED\xA0\x80", "\xED&nbsp;\x80", "\xED \x80"}, // no valid character (a surrogate)
    };
    for (const Case& c : cases) {
        clXMLDocument document;
        document.AddElement("E");
        document.SetAttribute("v", c.value);
        std::string text = Text(document);
        EXPECT_EQ(text, std::string("<E v=\"") + c.written + "\" />\r\n") << c.value;
        clXMLDocument back;
        ParseText(back, text);
        back.FindElement("E");
        EXPECT_STREQ(back.GetAttribute("v"), c.reread) << c.value;
    }
}

TEST(clXMLText, WriterFormsForEveryNodeKind)
{
    clXMLDocument document;
    clXMLNode* root = document.GetRoot();
    root->CreateNode(clXMLNode::kProcessingInstruction)->SetName("p");
    clXMLNode* pi = root->CreateNode(clXMLNode::kProcessingInstruction);
    pi->SetName("q");
    pi->SetValue("a<b");
    // Values of comments, DOCTYPE and other declarations are written as they are; those of text,
    // CDATA, INCLUDE and processing instructions have their special characters escaped.
    root->CreateNode(clXMLNode::kComment)->SetValue("<&>");
    root->CreateNode(clXMLNode::kCData)->SetValue("<&>");
    root->CreateNode(clXMLNode::kInclude)->SetValue("'");
    clXMLNode* doctype = root->CreateNode(clXMLNode::kDocType);
    doctype->SetName("D");
    doctype->SetValue("<id>");
    clXMLNode* declaration = root->CreateNode(clXMLNode::kDeclaration);
    declaration->SetName("X");
    declaration->SetValue("<y>");
    root->CreateNode(clXMLNode::kText)->SetValue("t&");
    root->CreateNode(clXMLNode::kText); // no value: nothing
    clXMLNode* element = root->CreateNode(clXMLNode::kElement);
    element->SetName("E");
    // With a child present, v does not appear in the expected text. The parser keeps mixed text as
    // child nodes as well as in the value, so writing both would repeat it.
    element->SetValue("v");
    element->CreateNode(clXMLNode::kElement)->SetName("F"); // value and one child: one line
    EXPECT_EQ(Text(document),
              "<?p?><?q a&lt;b?><!--<&>--><![CDATA[&lt;&amp;&gt;]]><![INCLUDE[&apos;]]>"
              "<!DOCTYPE D <id>><!X <y>>t&amp;<E><F />\r\n</E>\r\n");
}

// The framework builds a new fixture, and so a new folder, for each test. path is made from folder
// and must stay declared after it. Neither creates groups.xml.
class clXMLFileTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
    std::string path = folder / "groups.xml";
};

TEST_F(clXMLFileTest, LoadReadsTheFileAndSaveReplacesIt)
{
    folder.Write("groups.xml", "<QUORVEL version='1.1'><GROUP name='A'/></QUORVEL>");
    clXMLDocument document;
    ASSERT_TRUE(document.Load(path.c_str()));
    EXPECT_EQ(document.GetCursor(), document.GetRoot());
    ASSERT_TRUE(document.FindElement("QUORVEL"));
    document.AddElement("GROUP");
    document.SetAttribute("name", "B");
    clXMLNode* kept = document.GetCursor();
    ASSERT_TRUE(document.Save(path.c_str()));
    EXPECT_EQ(document.GetCursor(), kept);
    EXPECT_EQ(folder.Read("groups.xml"), "<QUORVEL version=\"1.1\">\r\n<GROUP name=\"A\" "
                                         "/>\r\n<GROUP name=\"B\" />\r\n</QUORVEL>\r\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // umask returns the old mask only while setting a new one, so it is set to 0 and put back at
    // once. A mask of 022 gives 0666 & ~022, which is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666u & ~mask); // the mode of the file it replaced
    clFileFind find;
    EXPECT_FALSE(find.FindFirst((folder / "groups.xml.*").c_str())); // no temporary file left
}

TEST_F(clXMLFileTest, LoadFailsForMissingOrEmptyFilesAndAcceptsTextWithoutMarkup)
{
    clXMLDocument document;
    EXPECT_FALSE(document.Load(nullptr));
    EXPECT_FALSE(document.Load(path.c_str()));
    folder.Write("groups.xml", "");
    EXPECT_FALSE(document.Load(path.c_str()));
    folder.Write("groups.xml", "just words");
    EXPECT_TRUE(document.Load(path.c_str()));
    EXPECT_EQ(document.GetRoot()->GetChildCount(), 0u);
}

TEST_F(clXMLFileTest, AFailedSaveLeavesTheOldFileWhole)
{
    folder.Write("groups.xml", "<OLD/>");
    clXMLDocument document;
    document.AddElement("NEW");
    document.SetAttribute("filler", std::string(100000, 'x').c_str());

    // Writes beyond 4 KiB fail (EFBIG) while the limit holds.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process. While it is ignored, the write fails with EFBIG instead
    // and Save can return false.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The results are kept and checked later, so that the limit and the signal handler are
    // restored before any check reports.
    bool saved1 = document.Save(path.c_str());
    bool saved2 = document.SaveCompressed((folder / "small.xml").c_str()); // compresses well: fits
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved1);
    EXPECT_TRUE(saved2);
    EXPECT_EQ(document.GetCursor(), document.GetRoot()); // a failed save leaves it on the root
    EXPECT_EQ(folder.Read("groups.xml"), "<OLD/>");
    clFileFind find;
    EXPECT_FALSE(find.FindFirst((folder / "groups.xml.*").c_str()));
}

TEST_F(clXMLFileTest, ASaveThatCannotMakeItsFileLeavesTheCursorWhereItWas)
{
    clXMLDocument document;
    document.AddElement("QUORVEL");
    document.AddElement("GROUP");
    clXMLNode* kept = document.GetCursor();
    // The folder "missing" does not exist, so no file can be made and the cursor stays on GROUP. A
    // save that fails while writing, as in the test above, leaves it on the root.
    EXPECT_FALSE(document.Save((folder / "missing/groups.xml").c_str()));
    EXPECT_EQ(document.GetCursor(), kept);
    EXPECT_STREQ(document.GetName(), "GROUP");
}

TEST_F(clXMLFileTest, WriteGoesToAnOpenFile)
{
    clXMLDocument document;
    document.AddElement("A");
    clFile file;
    ASSERT_TRUE(file.Create(path.c_str()));
    EXPECT_TRUE(document.Write(file));
    // Write takes a file that is already open and leaves closing it to the caller.
    file.Close();
    EXPECT_EQ(folder.Read("groups.xml"), "<A />\r\n");
    EXPECT_STREQ(document.GetName(), "A"); // cursor kept
}
