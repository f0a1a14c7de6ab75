// The page interface's own bodies, served by any page that does not override them.
#include <gtest/gtest.h>

#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "library/clPoint.h"
#include "platform/MainQueue.h"
#include "support/GameHarness.h"

namespace {

using PageDefaults = testsupport::GameHarness;

TEST_F(PageDefaults, CommandsThatThePageDoesNotServeDoNothing)
{
    // The base class is used directly, so every call below reaches its own body and no override.
    kovGame page;
    const clPoint point(3, 4);
    page.NewGame();
    page.Undo();
    page.OnMouseDown(point);
    page.OnKeyDown('a');
    page.OnOptionsChanged();
    page.SelectView(2);
    EXPECT_FALSE(page.IsPaused());
    EXPECT_FALSE(page.StoreSelection());
    EXPECT_FALSE(page.PlayGame("Test Patience"));
    // No alert and no task waiting in the main queue: the calls have no effect now and leave none
    // for later.
    EXPECT_TRUE(alerts.Alerts().empty());
    EXPECT_EQ(platform::MainQueue::Pending(), 0u);
}

TEST_F(PageDefaults, TitleNamesTheProductAndThePlayer)
{
    kovGame page;
    // With no game in play the title has just the product and the player, without the game's name
    // that a running game puts between them.
    page.UpdateTitle();
    EXPECT_EQ(MainTitle(), "Larkspire [Tester]");
}

TEST_F(PageDefaults, StartWithoutCardSetsTellsThePlayer)
{
    kovGame page;
    // The base page's own start needs the card sets, and none can be loaded here. It has to return
    // false and say why in a single alert.
    EXPECT_FALSE(page.Initialize());
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].informative, "Unable to load card set (*.cards) files.\n");
}

TEST_F(PageDefaults, SavedGameFromOutsideIsLaunchedOnlyWhenItsHeaderIsSound)
{
    kovGame page;
    // This file has the right four letters at its start but ends long before a whole header, so
    // the letters alone must not be enough. A null path is ignored in the same way.
    temp.Write("short.quorvel", "LOSX");
    page.OpenFile((temp / "short.quorvel").c_str());
    page.OpenFile(nullptr);
    EXPECT_TRUE(application.launches.empty());

    // A header of 88 bytes, zero except for the four letters, a 1 in byte 4 and the 13 letters of
    // the name from byte 8; the zeros after the name end it. No moves follow, and the page
    // launches the game all the same.
    std::string header(88, '\0');
    header.replace(0, 4, "LOSX");
    header[4] = 1;
    header.replace(8, 13, "Test Patience");
    temp.Write("good.quorvel", header);
    page.OpenFile((temp / "good.quorvel").c_str());
    ASSERT_EQ(application.launches.size(), 1u);
    EXPECT_EQ(application.launches[0].name, "Test Patience");
    EXPECT_EQ(application.launches[0].path, temp / "good.quorvel");
}

} // namespace
