// The catalogue fields of every game of the built-in file: what the game list, the player's
// files and the default groups rely on.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovGameInfo.h"
#include "GameStage.h"

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

TEST(BuiltInGamesFile, EveryGameHasCatalogueFieldsOfItsOwn)
{
    if (kovGameInfo::LoadGames(gamestests::BuiltInGamesPath().c_str(), nullptr) == nullptr)
        return; // no game: nothing to check
    std::set<std::string> names, bases;
    std::set<uint32_t> codes;
    for (uint32_t i = 0; i < gBuiltInGameCount; ++i) {
        const kovGameInfo& game = gGameInfoTable[i];
        const std::string name = game.name.GetString();
        SCOPED_TRACE("game \"" + name + "\"");
        // The list and the player's files tell games apart by these.
        EXPECT_TRUE(names.insert(Lower(name)).second) << "name used twice";
        EXPECT_TRUE(bases.insert(Lower(game.base.GetString())).second) << "base used twice";
        EXPECT_TRUE(codes.insert(game.code).second) << "code " << game.code << " used twice";
        EXPECT_NE(game.code, 0u);
        EXPECT_NE(game.icon, kovGameInfo::kDefaultIcon) << "no HELP icon";
        EXPECT_STRNE(game.typeText.GetString(), "");
        EXPECT_GT(game.width, 0);
        EXPECT_GT(game.height, 0);
        EXPECT_NE(game.backgroundKind, 0) << "no BACKGROUND";
        // The default groups list games by these numbers.
        const char* listed = kovGameGroupFile::GameName(game.code);
        if (listed != nullptr && listed[0] != '\0') {
            EXPECT_EQ(name, listed) << "code " << game.code << " belongs to \"" << listed << '"';
        }
        for (uint32_t code = 1; code < kovGameGroupFile::kGameNameCount; ++code) {
            const char* other = kovGameGroupFile::GameName(code);
            if (other != nullptr && Lower(other) == Lower(name)) {
                EXPECT_EQ(game.code, code) << "the default groups know it by code " << code;
            }
        }
    }
    kovGameInfo::FreeAll();
}

} // namespace
