// The scopes a deal holds: whichever way a deal ends, an exception included, the player's
// options and the definition's START counts and faces are as the deal found them.

#include "support/CardNames.h"
#include "support/DealtGame.h"

#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovDealScopes.h"
#include "engine/model/game/kovApplicationPort.h"
#include "platform/Alert.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using testsupport::DealtGame;

namespace {

// A port whose window calls fail once armed, as a window that has gone away might; it notes
// the keyboard option at the moment it fails.
class FailingWindow : public kovSilentApplication {
public:
    FailingWindow() : previous(SetApplicationPort(this)) {}
    ~FailingWindow() override { SetApplicationPort(previous); }
    FailingWindow(const FailingWindow&) = delete;
    FailingWindow& operator=(const FailingWindow&) = delete;

    void InvalidateWindow() override
    {
        if (failInvalidate)
            Fail();
    }
    void UpdatePlayWindow() override
    {
        if (failUpdateAfter >= 0 && updates++ == failUpdateAfter)
            Fail();
    }

    bool failInvalidate = false;
    int failUpdateAfter = -1; // fail the update after this many
    int updates = 0;
    bool keyboardWhenFailed = true;
    std::vector<uint32_t> countsWhenFailed;
    const DealtGame* game = nullptr;

private:
    void Fail()
    {
        keyboardWhenFailed = gOptions.keyboard;
        for (int32_t t = 0; game != nullptr && t < game->storeCount; ++t)
            countsWhenFailed.push_back(game->stores[t]->startCount);
        throw std::runtime_error("window gone");
    }

    kovApplicationPort* previous;
};

// An alert that cannot be shown.
class FailingAlerts : public platform::AlertSink {
public:
    FailingAlerts() : previous(platform::SetAlertSink(this)) {}
    ~FailingAlerts() override { platform::SetAlertSink(previous); }
    FailingAlerts(const FailingAlerts&) = delete;
    FailingAlerts& operator=(const FailingAlerts&) = delete;

    int Run(const platform::Alert&) override
    {
        keyboardWhenFailed = gOptions.keyboard;
        throw std::runtime_error("no alert");
    }

    bool keyboardWhenFailed = true;

private:
    platform::AlertSink* previous;
};

std::string Starts(const DealtGame& game)
{
    std::string text;
    for (int32_t t = 0; t < game.storeCount; ++t)
        text += std::to_string(game.stores[t]->startCount) + "/" +
                std::to_string(game.stores[t]->startFace) + " ";
    return text;
}

} // namespace

TEST(DealScopes, AnOverrideRestoresAtTheEndOfItsScopeOrEarlierAndOnlyOnce)
{
    int value = 1;
    {
        kovOverride<int> scope(value, 2);
        EXPECT_EQ(value, 2);
        EXPECT_EQ(scope.Saved(), 1);
        scope.Restore();
        EXPECT_EQ(value, 1);
        // What the value becomes after an early restore is not the scope's to undo.
        value = 3;
    }
    EXPECT_EQ(value, 3);

    try {
        const kovOverride<int> scope(value, 4);
        throw std::runtime_error("thrown");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(value, 3);
}

TEST(DealScopes, ADealCutShortByAnExceptionGivesKeyboardPlayBack)
{
    // Every deal method switches keyboard play off as it prepares the table; some prepare it
    // by hand (kings, thirteenpacks).
    for (const std::string method : {"", "yukon", "kings", "thirteenpacks", "hypotenuse"}) {
        SCOPED_TRACE(method);
        gOptions.keyboard = true;
        {
            const std::string deal = method.empty() ? "" : "<DEAL method='" + method + "'/>";
            DealtGame game(deal + "<LAYOUT><STOCK/><FOUNDATION count='4'/><TABLEAU count='7'>"
                                  "<START type='increasing'/></TABLEAU></LAYOUT>");
            FailingWindow window;
            window.failInvalidate = true;
            EXPECT_THROW(game.Deal(1), std::runtime_error);
            EXPECT_FALSE(window.keyboardWhenFailed);
            EXPECT_TRUE(gOptions.keyboard);

            // The next deal switches it off and back again as usual.
            window.failInvalidate = false;
            game.Deal(2);
            EXPECT_TRUE(gOptions.keyboard);
        }
        EXPECT_TRUE(gOptions.keyboard);
    }

    // An alert that fails in the middle of a deal.
    gOptions.keyboard = true;
    FailingAlerts alerts;
    DealtGame unfit("<DEAL method='doublefives'/><LAYOUT><TABLEAU count='3'/></LAYOUT>");
    EXPECT_THROW(unfit.Deal(1), std::runtime_error);
    EXPECT_FALSE(alerts.keyboardWhenFailed);
    EXPECT_TRUE(gOptions.keyboard);
    gOptions.keyboard = false;
}

TEST(DealScopes, ADealCutShortLeavesTheDefinitionsStartCountsAndFaces)
{
    const std::string body = "<DEAL method='yukon'/><LAYOUT><STOCK/><TABLEAU count='7'>"
                             "<START type='increasing' face='top'/></TABLEAU></LAYOUT>";
    DealtGame game(body);
    const std::string definition = Starts(game);
    // Outside a whole deal every card reaches the window: the fourth card fails, while the
    // tableaux deal their lowered counts.
    FailingWindow window;
    window.game = &game;
    window.failUpdateAfter = 3;
    gOptions.deal = 1;
    game.Shuffle();
    EXPECT_THROW(game.DealYukon(), std::runtime_error);
    ASSERT_EQ(window.countsWhenFailed.size(), 7u);
    EXPECT_LT(window.countsWhenFailed[6], game.stores[6]->startCount);
    EXPECT_EQ(Starts(game), definition);

    // A deal after that lays the table a fresh game lays.
    window.failUpdateAfter = -1;
    game.Deal(3);
    DealtGame fresh(body);
    fresh.Deal(3);
    EXPECT_EQ(testsupport::TableText(game), testsupport::TableText(fresh));
}
