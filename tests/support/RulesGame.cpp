#include "support/RulesGame.h"

#include "support/CardNames.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovPile.h"
#include "table/kovDisplay.h"
#include "table/kovGraphics.h"

namespace testsupport {

const char* const kRulesDefinition =
    "<CARDS decks='1'/>"
    "<LAYOUT width='10' height='6'>"
    "<STOCK><POSITION x='0' y='0'/></STOCK>"
    "<FOUNDATION count='4'><POSITION type='left' x='2' y='0'/></FOUNDATION>"
    "<TABLEAU count='4'><START count='4' face='up'/><BUILD type='any'/><MOVE type='any'/>"
    "<POSITION type='left' x='2' y='1.5'/><SPREAD dy='0.25'/><SHORTCUT type='letters' key='65'/>"
    "</TABLEAU>"
    "<RESERVE count='2'><START count='1' face='up'/><POSITION type='left' x='7' y='1.5'/></RESERVE>"
    "</LAYOUT>";

RulesGame::RulesGame(kovGameInfo* info) : TestGame(info) {}

void RulesGame::DealLayout()
{
    TestGame::DealLayout();
    // As everywhere on the table, a card that lies face down is blocked; nothing a previous
    // game did to a card carries over.
    for (int32_t i = 0; i < deck->GetCount(); ++i)
        deck->GetCard(i)->blocked = deck->GetCard(i)->faceDown;
    for (int32_t i = 0; i < pileCount; ++i) {
        piles[i]->Layout();
        piles[i]->Draw(graphics);
    }
}

bool RulesGame::AutoPlay(bool all)
{
    if (!kovSolitaireRules::AutoPlay(all)) {
        autoPlayRun = 0;
        return false;
    }
    const auto limit = static_cast<uint32_t>(deck != nullptr ? deck->GetCount() : 0);
    if (++autoPlayRun > limit) {
        ADD_FAILURE() << "automatic play does not settle: " << autoPlayRun
                      << " moves in a row with " << limit << " cards in the pack";
        autoPlayRun = 0;
        return false;
    }
    return true;
}

bool RulesGame::ApplyMove(kovMove& move) { return kovSolitaireRules::ApplyMove(move); }
void RulesGame::DoMove(kovMove& move, bool animate) { kovSolitaireRules::DoMove(move, animate); }
void RulesGame::UndoMove(kovMove& move) { kovSolitaireRules::UndoMove(move); }

int32_t RulesGame::GetScore()
{
    int32_t score = 0;
    for (int32_t i = 0; i < foundationCount; ++i)
        score += static_cast<int32_t>(foundations[i]->GetCount());
    return score;
}

bool RulesGame::IsGameWon() { return GetScore() == 52; }

bool RulesGame::DoEmptyAction()
{
    ++emptyActions;
    return kovSolitaireRules::DoEmptyAction();
}

bool RulesGame::DoQuickAction(bool rightButton)
{
    ++quickActions;
    lastQuickRightButton = rightButton;
    kovSolitaireRules::DoQuickAction(rightButton);
    return quickResult;
}

void RulesGame::ClickCardAtBasic(const clPoint&) { ++basicClicks; }

clPoint RulesGame::PointOfCard(uint32_t kind, uint32_t pile, uint32_t index) const
{
    const kovGroup* group = Pile(kind, pile);
    const kovCard* card = group != nullptr ? group->CardAt(index) : nullptr;
    int32_t x = 0, y = 0;
    graphics->GetCardPosition(card, x, y);
    return clPoint(x + 3, y + 3);
}

clPoint RulesGame::PointOfBase(uint32_t kind, uint32_t pile) const
{
    const kovGroup* group = Pile(kind, pile);
    int32_t x = 0, y = 0;
    graphics->GetCardPosition(&group->base, x, y);
    return clPoint(x + 3, y + 3);
}

kovCard* RulesGame::CardWithId(int32_t id) const
{
    for (int32_t i = 0; i < deck->GetCount(); ++i)
        if (deck->GetCard(i)->id == id)
            return deck->GetCard(i);
    return nullptr;
}

void RulesGame::Arrange(uint32_t kind, uint32_t pile, std::string_view names)
{
    kovPile* target = PileAt(kind, static_cast<int32_t>(pile));
    std::vector<int32_t> ids;
    for (size_t at = 0; at < names.size();) {
        const size_t end = std::min(names.find(' ', at), names.size());
        if (end > at)
            ids.push_back(CardId(names.substr(at, end - at)));
        at = end + 1;
    }
    for (int32_t id : ids) {
        kovCard* card = CardWithId(id);
        if (card == nullptr)
            continue;
        for (int32_t i = 0; i < pileCount; ++i) {
            kovPile* holder = piles[i];
            for (uint32_t n = 0; n < holder->GetCount(); ++n) {
                if (holder->CardAt(n) != card)
                    continue;
                // Take it out, keeping the order of the others.
                kovGroup rest(kovGroup::kDefaultCapacity);
                holder->MoveCardsTo(&rest, n + 1);
                holder->RemoveTop();
                rest.MoveCardsTo(holder, 0);
                holder->Layout();
                break;
            }
        }
        card->faceDown = 0;
        card->blocked = 0;
        target->AddCard(card);
    }
    target->Layout();
    for (int32_t i = 0; i < pileCount; ++i)
        piles[i]->Draw(graphics);
}

std::string RulesGame::Table() const { return TableText(*this); }

uint32_t RulesGame::CardsOnTable() const
{
    uint32_t n = 0;
    for (int32_t i = 0; i < pileCount; ++i)
        n += piles[i]->GetCount();
    return n;
}

} // namespace testsupport
