// The help pages the program ships: every anchor the program asks for names a page of its own,
// every built-in game has its page, and no page links to one that is missing.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include "app/kovHelpCenter.h"
#include "app/kovInterface.h"
#include "catalogue/kovGameInfo.h"
#include "library/clXMLDocument.h"
#include "platform/Folders.h"
#include "platform/qt/HelpViewer.h"
#include "ui/UiFixture.h"

namespace {

using platform::qt::HelpViewer;

std::string HelpFolder() { return platform::ResourceFolder() + "/help"; }

QString ReadPage(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString Title(const QString& page)
{
    static const QRegularExpression title("<title>(.*)</title>");
    return title.match(page).captured(1);
}

// What a page shows as the game's name.
QString Escaped(const char* text) { return QString::fromUtf8(text).toHtmlEscaped(); }

TEST(HelpPagesTest, EveryAnchorTheProgramAsksForHasAPageOfItsOwn)
{
    // The menus' and the game list's topics, and whatever the help centre's buttons open.
    std::set<std::string> anchors = {"contents", "games", "introduction", "mail"};
    for (const kovHelpCenterButton& button : KOVHelpCenter::Buttons())
        if (button.target == kovHelpCenterButton::HelpTopic)
            anchors.insert(button.name);
    uitest::EnsureApplication();
    gInterface.ShowHelp();
    anchors.insert(HelpViewer::LastAnchor());
    HelpViewer::Shutdown();

    for (const std::string& anchor : anchors) {
        const std::string page = HelpViewer::PageOf(anchor.c_str());
        EXPECT_FALSE(page.empty()) << anchor << " has no page";
        EXPECT_FALSE(Title(ReadPage(page)).isEmpty()) << anchor << " has a page without a title";
    }
    // The viewer's fallback for an anchor without a page is there too.
    EXPECT_FALSE(HelpViewer::PageOf("index").empty());
}

TEST(HelpPagesTest, AnAnchorNamesOnlyAPageOfTheHelpFolder)
{
    for (const char* anchor : {"", "../ui/HelpCenter", "/etc/hostname", ".hidden", "no-such-page"})
        EXPECT_EQ(HelpViewer::PageOf(anchor), "") << anchor;
    EXPECT_EQ(HelpViewer::PageOf(nullptr), "");
}

TEST(HelpPagesTest, EveryBuiltInGameHasItsPage)
{
    const std::string games = platform::ResourceFolder() + "/lark1.kovgames";
    clXMLDocument document;
    ASSERT_TRUE(document.Decrypt(games.c_str())) << games;
    document.ResetCursor();
    ASSERT_TRUE(document.FindElement("QUORVEL"));
    const bool hasGames = document.FindElement("GAME");
    ASSERT_EQ(kovGameInfo::LoadGames(games.c_str(), nullptr) != nullptr, hasGames);
    for (uint32_t i = 0; i < gBuiltInGameCount; ++i) {
        const kovGameInfo& game = gGameInfoTable[i];
        const std::string page = HelpViewer::PageOf(game.base.GetString());
        ASSERT_FALSE(page.empty()) << game.name.GetString() << " has no page";
        EXPECT_EQ(Title(ReadPage(page)), Escaped(game.name.GetString()))
            << game.base.GetString() << ".html is another game's page";
    }
    kovGameInfo::FreeAll();
}

TEST(HelpPagesTest, NoPageLinksToAPageThatIsMissing)
{
    static const QRegularExpression link("href=\"([^\"#:]+)(#[^\"]*)?\"");
    const QDir folder(QString::fromStdString(HelpFolder()));
    const QStringList pages = folder.entryList({"*.html"}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& name : pages) {
        const QString page = ReadPage(folder.filePath(name).toStdString());
        for (auto match = link.globalMatch(page); match.hasNext();) {
            const QString target = match.next().captured(1);
            EXPECT_TRUE(QFileInfo(folder.filePath(target)).isFile())
                << name.toStdString() << " links to " << target.toStdString();
        }
    }
}

} // namespace
