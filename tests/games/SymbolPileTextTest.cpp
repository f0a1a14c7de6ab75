// A symbol pile holds no card: its build rules say nothing to the player ("No building in empty
// pile", and no pile's name). Where a click on it does something (a redeal), the status line
// over it says what, in a text of the game's own. Every built-in game is started and its
// symbol piles looked at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameStage.h"
#include "catalogue/kovGameInfo.h"
#include "engine/model/kovPile.h"

namespace {

class SymbolPileText : public gamestests::GameStage {};

TEST_F(SymbolPileText, EverySymbolPileThatActsOnAClickSaysWhatTheClickDoes)
{
    const std::vector<std::string> names = gamestests::BuiltInGameNames();
    ASSERT_NE(kovGameInfo::LoadGames(gamestests::BuiltInGamesPath().c_str(), nullptr), nullptr);
    std::vector<std::string> acting; // "game: description" of each such pile
    std::vector<std::string> untold; // the same, where the game gives the pile no text
    for (const std::string& name : names) {
        ASSERT_NE(Start(name), nullptr) << name;
        for (int32_t p = 0; p < game->pileCount; ++p) {
            kovPile* pile = game->piles[p];
            if (pile->GetKind() != 0 || !pile->HasAction())
                continue;
            const std::string said = name + ": " + pile->Describe(game->piles, game->pileCount);
            acting.push_back(said);
            if (pile->spaceText == nullptr)
                untold.push_back(said);
        }
        CloseCurrent();
        game = nullptr;
    }
    EXPECT_FALSE(acting.empty()) << "the built-in games have redeal piles";
    EXPECT_EQ(untold, std::vector<std::string>{});
    for (const std::string& said : acting)
        EXPECT_NE(said.find(": Redeal: Click to "), std::string::npos) << said;
}

} // namespace
