// The generator of the games' help pages (tools/helpgen), run on small games files of our own:
// the page of every game, its description and its piles' rules, the list of games, and the
// games whose page cannot be made.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/TempFolder.h"
#include "ui/UiFixture.h"

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name)
{
    return std::string(LARKSPIRE_TESTS_DIR) + "/help/fixtures/" + name;
}

struct Result {
    int status = -1;
    std::string errors;
};

// The tool lies beside the test program.
Result Generate(const std::string& games, const std::string& texts, const std::string& list,
                const std::string& output)
{
    const QString tool = QString::fromStdString(
        (fs::read_symlink("/proc/self/exe").parent_path() / "helpgen").string());
    QProcess process;
    process.start(tool, {QString::fromStdString(games), QString::fromStdString(texts),
                         QString::fromStdString(list), QString::fromStdString(output)});
    Result result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.errors = process.readAllStandardError().toStdString();
    return result;
}

class HelpGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { uitest::EnsureApplication(); }

    Result Run(const std::string& games = Fixture("games.xml"))
    {
        return Generate(games, Fixture("texts"), Fixture("list.html.in"), output.Path());
    }
    std::string Page(const std::string& base) const { return output.Read(base + ".html"); }
    bool Has(const std::string& base) const { return fs::exists(output / (base + ".html")); }

    testsupport::TempFolder output;
};

void ExpectInOrder(const std::string& text, std::initializer_list<const char*> parts)
{
    size_t at = 0;
    for (const char* part : parts) {
        const size_t found = text.find(part, at);
        EXPECT_NE(found, std::string::npos) << "\"" << part << "\" missing or out of order in\n"
                                            << text;
        if (found != std::string::npos)
            at = found;
    }
}

TEST_F(HelpGeneratorTest, AGamesPageHasItsNameDescriptionAndPileRules)
{
    const Result result = Run();
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string page = Page("littleklondike");
    ExpectInOrder(
        page,
        {"<title>Little Klondike</title>", "<h1>Little Klondike</h1>",
         // A blank line starts a paragraph; the text is shown, not read as HTML.
         "<p>Build the four suits up from Ace to King on the foundations. Cards "
         "on the tableau go down in alternate colours.</p>",
         "<p>A line with &lt;angle brackets&gt; &amp; an ampersand stays text.</p>", "One deck.",
         // Piles in the order a player meets them.
         "<h3>Stock</h3>", "<h3>Waste</h3>", "<h3>Foundation</h3>", "<p>4 piles.</p>",
         "<h3>Tableau</h3>", "<p>7 piles.</p>", "With cards: Build down by alternate color.",
         "Moving: Move card group (down by alternate color).", "When empty: King in empty pile."});
    EXPECT_EQ(page.find("<h3>Reserve</h3>"), std::string::npos);
}

TEST_F(HelpGeneratorTest, AGameWithoutDescriptionGetsItsRulesAndAWarning)
{
    const Result result = Run();
    ASSERT_EQ(result.status, 0) << result.errors;
    // No base in the file: the catalogue's own base name of the game's name.
    ASSERT_TRUE(Has("twintowersmoat"));
    EXPECT_NE(result.errors.find("no description of \"Twin Towers & Moat\""), std::string::npos)
        << result.errors;
    EXPECT_EQ(result.errors.find("Little Klondike"), std::string::npos) << result.errors;
    const std::string page = Page("twintowersmoat");
    // Piles of one kind with other rules are told apart.
    ExpectInOrder(page, {"<title>Twin Towers &amp; Moat</title>", "2 decks.", "<h3>Foundation</h3>",
                         "<h3>Tableau</h3>", "<p>8 piles, with these rules:", "6 of them:",
                         "Moving: Move single cards only.", "When empty: Any card in empty pile.",
                         "2 of them:", "When empty: King in empty pile.", "<h3>Reserve</h3>",
                         "<p>2 piles.</p>"});
    // The GAME without a name is no game of the catalogue.
    EXPECT_FALSE(Has("nameless"));
}

TEST_F(HelpGeneratorTest, TheListLinksEveryGameInOrderOfName)
{
    ASSERT_EQ(Run().status, 0);
    const std::string list = output.Read("games.html");
    ExpectInOrder(list, {"<title>Fixture list</title>",
                         "<li><a href=\"littleklondike.html\">Little Klondike</a></li>",
                         "<li><a href=\"twintowersmoat.html\">Twin Towers &amp; Moat</a></li>"});
    EXPECT_EQ(list.find("<!-- GAMES -->"), std::string::npos);
}

TEST_F(HelpGeneratorTest, TheFileWithoutGamesGivesAnEmptyListAndRemovesTheOldPages)
{
    ASSERT_EQ(Run().status, 0);
    ASSERT_TRUE(Has("littleklondike"));
    output.Write("mine.html", "a page the tool did not write");
    testsupport::TempFolder input;
    input.Write("empty.xml", "<QUORVEL>\n</QUORVEL>\n");
    const Result result = Run(input / "empty.xml");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_FALSE(Has("littleklondike"));
    EXPECT_FALSE(Has("twintowersmoat"));
    EXPECT_TRUE(Has("mine"));
    EXPECT_NE(output.Read("games.html").find("No games are installed."), std::string::npos);
}

TEST_F(HelpGeneratorTest, AGameWhosePageNameIsTakenStopsTheTool)
{
    testsupport::TempFolder input;
    input.Write("list.html.in", "<html><body><!-- GAMES --></body></html>");
    input.Write("mail.html", "the hand-written page");
    input.Write("games.xml", "<QUORVEL>"
                             "<GAME name=\"Mail\"><LAYOUT width=\"4\" height=\"4\"/></GAME>"
                             "<GAME name=\"Twice\"><LAYOUT width=\"4\" height=\"4\"/></GAME>"
                             "<GAME name=\"twice\"><LAYOUT width=\"4\" height=\"4\"/></GAME>"
                             "<GAME name=\"Games\"><LAYOUT width=\"4\" height=\"4\"/></GAME>"
                             "</QUORVEL>");
    const Result result =
        Generate(input / "games.xml", input.Path(), input / "list.html.in", output.Path());
    EXPECT_EQ(result.status, 1);
    for (const char* message : {"the base name \"mail\" of \"Mail\" is taken",
                                "the base name \"twice\" of \"twice\" is taken",
                                "the base name \"games\" of \"Games\" is taken"})
        EXPECT_NE(result.errors.find(message), std::string::npos) << result.errors;
    EXPECT_FALSE(Has("mail"));
    EXPECT_TRUE(Has("twice"));
}

TEST_F(HelpGeneratorTest, PilesThatTakeOrMoveNoCardSaySoAndPairingPilesTellTheirPairing)
{
    // The pyramid's places take no card, and no pile takes theirs: they only pair, as the waste
    // does. The column's cards go to the waste, which builds up or down with both ends closed.
    testsupport::TempFolder input;
    input.Write("list.html.in", "<html><body><!-- GAMES --></body></html>");
    input.Write(
        "games.xml",
        "<QUORVEL>"
        "<GAME name=\"Little Pyramid\"><CARDS decks=\"1\"/><LAYOUT width=\"8\" height=\"6\">"
        "<TABLEAU count=\"3\"><START count=\"1\"/><TARGET default=\"false\"/>"
        "<FILL default=\"false\"/><POSITION type=\"across\" x=\"0\" y=\"0\"/></TABLEAU>"
        "<STOCK><PILE face=\"down\"/><POSITION x=\"0\" y=\"2\"/></STOCK>"
        "<WASTE><PILE face=\"up\"/><POSITION x=\"1.2\" y=\"2\"/></WASTE></LAYOUT>"
        "<RULES><ACTION><STOCK quick=\"dealstocktowaste\"/><TABLEAU quick=\"match13\"/>"
        "<WASTE quick=\"match13\"/></ACTION></RULES></GAME>"
        "<GAME name=\"Little Golf\"><CARDS decks=\"1\"/><LAYOUT width=\"8\" height=\"6\">"
        "<TABLEAU count=\"2\"><START count=\"5\"/><MOVE type=\"any\" max=\"1\"/>"
        "<SOURCE default=\"false\" waste=\"true\"/><TARGET default=\"false\"/>"
        "<FILL default=\"false\"/><POSITION type=\"across\" x=\"0\" y=\"0\"/></TABLEAU>"
        "<STOCK><PILE face=\"down\"/><POSITION x=\"0\" y=\"3\"/></STOCK>"
        "<WASTE><PILE face=\"up\" terminus=\"aceking\"/><START count=\"1\"/>"
        "<BUILD type=\"any\" sequence=\"upordown\"/><SOURCE default=\"false\"/>"
        "<POSITION x=\"1.2\" y=\"3\"/></WASTE></LAYOUT>"
        "<RULES><ACTION><STOCK quick=\"dealstocktowaste\"/></ACTION><UPDATE type=\"golf\"/>"
        "</RULES></GAME>"
        "</QUORVEL>");
    const Result result =
        Generate(input / "games.xml", input.Path(), input / "list.html.in", output.Path());
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string pyramid = Page("littlepyramid");
    ExpectInOrder(pyramid,
                  {"<h3>Stock</h3>", "<h3>Waste</h3>", "With cards: No building.",
                   "Moving: Pair ranks that add to 13, Kings singly.",
                   "When empty: No building in empty pile.", "<h3>Tableau</h3>",
                   "With cards: No building.", "Moving: Pair ranks that add to 13, Kings singly.",
                   "When empty: No building in empty pile."});
    EXPECT_EQ(pyramid.find("down in suit"), std::string::npos) << pyramid;
    EXPECT_EQ(pyramid.find("Any card"), std::string::npos) << pyramid;
    const std::string golf = Page("littlegolf");
    ExpectInOrder(golf,
                  {"<h3>Waste</h3>", "With cards: Build up or down regardless of suit.",
                   "<h3>Tableau</h3>", "With cards: No building.",
                   "Moving: Move single cards only.", "When empty: No building in empty pile."});
    EXPECT_EQ(golf.find("wrapping"), std::string::npos) << golf;
}

TEST_F(HelpGeneratorTest, InputItCannotReadIsRefused)
{
    testsupport::TempFolder input;
    input.Write("garbage.xml", "not a games file");
    EXPECT_EQ(Run(input / "garbage.xml").status, 2);
    input.Write("nolist.html.in", "<html></html>");
    EXPECT_EQ(
        Generate(Fixture("games.xml"), Fixture("texts"), input / "nolist.html.in", output.Path())
            .status,
        2);
    EXPECT_FALSE(Has("littleklondike"));
}

} // namespace
