// A saved cards move names the card that leads the moved cards; a file whose move names another
// card than the one lying at the move's source does not replay, in every game, whatever rules
// judge the move itself.
#include <gtest/gtest.h>

#include <string>

#include "GameStage.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "engine/model/kovSaveGame.h"

namespace {

// Writes two save files for one deal, each holding a single cards move, and loads both into the
// running game: the one whose move leads with another card's serial must be refused, the true one
// must replay. FirstCardsMove finds the move and OtherSerial supplies the false card. SaveOne
// writes each file with the current deal number, so a game has to be started and dealt before the
// helpers are used.
class SavedCardsMove : public gamestests::GameStage {
protected:
    // The first legal cards move of a top card onto another pile's next free place.
    bool FirstCardsMove(kovMove& found)
    {
        // Sources and targets are tried in pile order and the first legal pair wins; when none is
        // legal, found is left untouched.
        for (int32_t s = 0; s < game->pileCount; ++s) {
            kovPile* source = game->piles[s];
            kovLocation from;
            int32_t serial = 0;
            if (source->IsEmpty() || !source->GetTopLocation(from, serial))
                continue;
            for (int32_t t = 0; t < game->pileCount; ++t) {
                kovPile* target = game->piles[t];
                uint32_t next = 0;
                if (target == source || target->IsFull() || !target->NextFreeIndex(next))
                    continue;
                kovLocation to;
                target->GetLocation(to);
                // The pile's location gets the next free index, so the move aims at the place
                // where the card would land rather than at a card already lying there.
                to.index = next;
                kovMove move;
                move.MakeCardsMove(static_cast<uint32_t>(serial), from, to);
                if (game->IsMoveLegal(move)) {
                    found = move;
                    return true;
                }
            }
        }
        return false;
    }

    // A card of the pack other than the one the move leads with.
    uint32_t OtherSerial(const kovMove& move) const
    {
        for (int32_t p = 0; p < game->pileCount; ++p)
            for (uint32_t i = 0; i < game->piles[p]->GetCount(); ++i) {
                const auto serial = static_cast<uint32_t>(game->piles[p]->CardAt(i)->serial);
                if (serial != move.value1)
                    return serial;
            }
        // Reached only when no pile holds a different serial; the caller's check that the two
        // values differ then stops the test.
        return move.value1;
    }

    std::string SaveOne(const char* gameName, const kovMove& move, const char* name)
    {
        kovMoveList moves;
        moves.Add(move);
        kovSaveGame record;
        record.SetName(gameName);
        record.deal = static_cast<uint32_t>(gOptions.deal);
        record.moves = &moves;
        const std::string path = temp / name;
        EXPECT_TRUE(kovSaveGame::Save(record, path.c_str()));
        // The record only borrows the list, which is a local of this function, so the pointer is
        // taken back before the record is destroyed.
        record.moves = nullptr;
        return path;
    }
};

TEST_F(SavedCardsMove, AMoveNamingAnotherCardThanTheOneAtItsSourceDoesNotLoad)
{
    for (const char* name : {"FreeCell", "Gaps", "Calculation", "Klondike", "Osmosis"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Start(name), nullptr);
        Deal(7);
        kovMove right;
        // Each of the five games must offer a legal top card move on deal 7, or the test stops
        // here.
        ASSERT_TRUE(FirstCardsMove(right));
        kovMove wrong = right;
        wrong.value1 = OtherSerial(right);
        ASSERT_NE(wrong.value1, right.value1);
        EXPECT_FALSE(game->IsMoveLegal(wrong));

        // Both files are written before the first load, so they carry the same deal number
        // whatever loading does.
        const std::string wrongPath = SaveOne(name, wrong, "wrong.quorvel");
        const std::string rightPath = SaveOne(name, right, "right.quorvel");
        application.messages.clear();
        EXPECT_FALSE(game->LoadGame(wrongPath.c_str()));
        EXPECT_EQ(application.messages.size(), 1u);
        for (const std::string& message : application.messages) {
            EXPECT_NE(message.find(wrongPath), std::string::npos) << message;
            EXPECT_NE(message.find("moves that do not replay"), std::string::npos) << message;
        }
        // The refused move must not stay in the history; the true file is then loaded into the
        // same game, and its count of 1 is that file's move alone.
        EXPECT_EQ(game->GetMoves()->GetCount(), 0u);

        application.messages.clear();
        EXPECT_TRUE(game->LoadGame(rightPath.c_str()));
        EXPECT_TRUE(application.messages.empty());
        EXPECT_EQ(game->GetMoves()->GetCount(), 1u);
        CloseCurrent();
        game = nullptr;
    }
}

} // namespace
