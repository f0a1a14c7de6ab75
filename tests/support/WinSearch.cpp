#include "support/WinSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <unordered_set>

#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "engine/model/kovRuleCodes.h"
#include "library/clRandom.h"
#include "table/kovGraphics.h"
#include "table/kovTimer.h"

namespace winsearch {

namespace {

using Loc = kovLocation;

constexpr char kKindLetters[] = "?SFTRWY";

// The action codes whose clicks mark cards one by one until a pair or group is complete; the
// search offers their removals as whole pairs and groups instead of single clicks.
bool IsMarkingAction(uint32_t code)
{
    // The codes read as a table, not one to a line.
    // clang-format off
    switch (code) {
        case 23: case 24: case 25: case 26: case 27: case 41: case 42: case 43: case 44:
        case 50: case 51: case 53: case 59: case 60: case 62: case 63: case 64: case 70:
        case 73: case 74: case 75: case 76: case 77: case 85: case 86:
            return true;
        default: return false;
    }
    // clang-format on
}

// The codes whose groups hold three or four cards.
bool IsGroupAction(uint32_t code)
{
    // clang-format off
    switch (code) {
        case 43: case 60: case 70: case 73: case 74: case 75: case 76: case 77: return true;
        default: return false;
    }
    // clang-format on
}

kovPile* PileOf(const kovSolitaireGame& game, uint32_t kind, uint32_t pile)
{
    if (kind == Loc::kSymbol)
        return pile < uint32_t(game.symbolCount) ? static_cast<kovPile*>(game.symbols[pile])
                                                 : nullptr;
    return game.PileAt(kind, static_cast<int32_t>(pile));
}

Place PlaceOf(const kovPile* pile, uint32_t index = 0)
{
    Place place;
    kovLocation location;
    pile->GetLocation(location);
    place.kind = location.kind == 0 ? uint32_t(Loc::kSymbol) : location.kind;
    place.pile = pile->pileIndex;
    place.index = index;
    return place;
}

clPoint PointOf(kovSolitaireGame& game, const kovPile* pile, uint32_t index)
{
    const kovCard* card = index < pile->GetCount() ? pile->CardAt(index) : &pile->base;
    int32_t x = 0, y = 0;
    game.GetGraphics()->GetCardPosition(card, x, y);
    return clPoint(x + 3, y + 3);
}

clPoint PointOfTop(kovSolitaireGame& game, const kovPile* pile)
{
    return PointOf(game, pile, pile->IsEmpty() ? 0 : pile->TopIndex());
}

uint64_t Mix(uint64_t hash, uint64_t value)
{
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash * 0xff51afd7ed558ccdull;
}

std::string PlaceText(const Place& place, bool withIndex)
{
    std::string text(1, place.kind < 7 ? kKindLetters[place.kind] : '?');
    text += std::to_string(place.pile);
    if (withIndex)
        text += "." + std::to_string(place.index);
    return text;
}

bool ParsePlace(const std::string& text, bool withIndex, Place& place)
{
    if (text.size() < 2)
        return false;
    const char* letter = std::strchr(kKindLetters + 1, text[0]);
    if (letter == nullptr || *letter == '\0')
        return false;
    place.kind = static_cast<uint32_t>(letter - kKindLetters);
    const std::string rest = text.substr(1);
    const size_t dot = rest.find('.');
    if (withIndex != (dot != std::string::npos))
        return false;
    const auto number = [](const std::string& digits, uint32_t& value) {
        if (digits.empty() || digits.size() > 4 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = static_cast<uint32_t>(std::stoul(digits));
        return true;
    };
    if (!withIndex)
        return number(rest, place.pile);
    return number(rest.substr(0, dot), place.pile) && number(rest.substr(dot + 1), place.index);
}

// Cards on the foundations and cards out of play: how far a game has come.
uint32_t CardsHome(const kovSolitaireGame& game)
{
    uint32_t onPiles = 0, home = 0;
    for (int32_t p = 0; p < game.pileCount; ++p) {
        const kovPile* pile = game.piles[p];
        onPiles += pile->GetCount();
        if (pile->GetKind() == Loc::kFoundation)
            home += pile->GetCount();
    }
    const int32_t inPlay = game.CountCardsInPlay();
    if (inPlay > static_cast<int32_t>(onPiles))
        home += static_cast<uint32_t>(inPlay) - onPiles;
    return home;
}

// What a move may improve: the game's score, cards home, cards turned up, cards waiting off
// the tableau (stock, waste, reserves), empty tableau piles.
struct Standing {
    int32_t score = 0; // the game's own score, which follows its goal
    uint32_t home = 0;
    uint32_t faceDown = 0;
    uint32_t waiting = 0;
    uint32_t spaces = 0;

    explicit Standing(kovSolitaireGame& game) : score(game.GetScore()), home(CardsHome(game))
    {
        for (int32_t p = 0; p < game.pileCount; ++p) {
            const kovPile* pile = game.piles[p];
            const uint32_t kind = pile->GetKind();
            for (uint32_t i = 0; i < pile->GetCount(); ++i)
                faceDown += pile->CardAt(i)->faceDown != 0 ? 1 : 0;
            if (kind == Loc::kStock || kind == Loc::kWaste || kind == Loc::kReserve)
                waiting += pile->GetCount();
            if (kind == Loc::kStore && pile->IsEmpty())
                ++spaces;
        }
    }
    bool Better(const Standing& best) const
    {
        return score > best.score || home > best.home || faceDown < best.faceDown ||
               waiting < best.waiting || spaces > best.spaces;
    }
    // The best of both in every respect: the high-water mark of a line.
    Standing Best(const Standing& other) const
    {
        Standing best = *this;
        best.score = std::max(score, other.score);
        best.home = std::max(home, other.home);
        best.faceDown = std::min(faceDown, other.faceDown);
        best.waiting = std::min(waiting, other.waiting);
        best.spaces = std::max(spaces, other.spaces);
        return best;
    }
};

class Searcher {
public:
    Searcher(kovSolitaireGame& game, const Limits& limits) : game(game), limits(limits) {}

    Result Run()
    {
        const Standing start(game);
        Dive(0, 0, start, 0);
        result.won = won;
        if (won)
            result.line = line;
        return result;
    }

private:
    struct Candidate {
        Action action;
        int score = 0;
    };

    // Streak: the moves in a row that improved on nothing the line had reached before (best,
    // see Standing); a line of more than the limit's such moves is not followed further, so
    // that moving cards to and fro does not count as progress.
    // Made: the kinds of tableau move the line has made so far.
    bool Dive(uint32_t depth, uint32_t streak, const Standing& best, uint32_t made)
    {
        result.deepest = std::max(result.deepest, depth);
        result.mostHome = std::max(result.mostHome, CardsHome(game));
        if (depth >= limits.depth || result.nodes >= limits.nodes || !result.problem.empty())
            return false;
        const uint64_t hash = TableHash(game);
        if (!seen.insert(hash).second)
            return false;
        std::vector<Candidate> candidates = Candidates(made);
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
        kovMoveList* moves = game.GetMoves();
        for (const Candidate& candidate : candidates) {
            if (result.nodes >= limits.nodes)
                return false;
            const uint32_t cursor = moves->GetCursor();
            const uint32_t kind = MoveKindOf(game, candidate.action);
            if (!Play(game, candidate.action))
                continue;
            const Standing now(game);
            const bool better = candidate.action.type == 'c' || now.Better(best) ||
                                (kind & limits.favour & ~made) != 0;
            ++result.nodes;
            line.push_back(candidate.action);
            if (IsWon(game)) {
                won = true;
                return true;
            }
            if ((better || streak < limits.idleMoves) &&
                Dive(depth + 1, better ? 0 : streak + 1, now.Best(best), made | kind))
                return true;
            line.pop_back();
            while (moves->GetCursor() > cursor)
                game.Undo();
            if (TableHash(game) != hash) {
                result.problem = "undoing " + ActionText(candidate.action) + " after " +
                                 LineText(line) + " did not restore the table";
                return false;
            }
        }
        return false;
    }

    // The moves of the table, the likeliest to help first.
    std::vector<Candidate> Candidates(uint32_t made)
    {
        std::vector<Candidate> out;
        Drags(out, made);
        Clicks(out);
        Pairs(out);
        return out;
    }

    void Drags(std::vector<Candidate>& out, uint32_t made)
    {
        for (int32_t p = 0; p < game.pileCount; ++p) {
            kovPile* source = game.piles[p];
            const uint32_t kind = source->GetKind();
            // Cards are not taken back from foundations whose suits the deal does not fix:
            // which of them holds which suit follows the order automatic play found the cards
            // in, which a replay need not repeat.
            if (kind == 0 || (kind == Loc::kFoundation && !FixedFoundations()) || source->IsEmpty())
                continue;
            for (uint32_t i = source->GetCount(); i-- > 0;) {
                if (!source->CanPickUp(i))
                    continue;
                const kovCard* lead = source->CardAt(i);
                if (lead->faceDown)
                    continue;
                // Moving a whole pile to an empty pile of the same kind changes nothing, where
                // the places of a kind are alike.
                bool triedEmpty[8] = {};
                for (int32_t q = 0; q < game.pileCount; ++q) {
                    kovPile* target = game.piles[q];
                    const uint32_t to = target->GetKind();
                    if (target == source || to == 0 || target->IsFull())
                        continue;
                    if (target->IsEmpty()) {
                        if (i == 0 && to == kind && Interchangeable(target))
                            continue;
                        // One empty pile of a kind stands for all of them, but for the
                        // foundations, whose bases differ, and in games whose special rules
                        // tell places apart (rows and lines).
                        if (Interchangeable(target)) {
                            if (triedEmpty[to])
                                continue;
                        }
                    }
                    kovMove move;
                    move.MakeCardsMove(static_cast<uint32_t>(lead->serial),
                                       Loc(kind, source->pileIndex, i),
                                       Loc(to, target->pileIndex, target->GetCount()));
                    if (!game.IsMoveLegal(move))
                        continue;
                    if (target->IsEmpty() && Interchangeable(target))
                        triedEmpty[to] = true;
                    Candidate c;
                    c.action.type = 'd';
                    c.action.at = {PlaceOf(source, i), PlaceOf(target)};
                    if ((MoveKindOf(game, c.action) & limits.forbid) != 0)
                        continue;
                    c.score = DragScore(source, i, target);
                    // A kind of move the line is asked to show and has not made yet.
                    if ((MoveKindOf(game, c.action) & limits.favour & ~made) != 0)
                        c.score += 150;
                    out.push_back(std::move(c));
                }
            }
        }
    }

    bool FixedFoundations() const
    {
        for (int32_t f = 0; f < game.foundationCount; ++f)
            if (game.foundations[f]->startSuit == 0)
                return false;
        return game.foundationCount > 0;
    }

    bool Interchangeable(const kovPile* empty) const
    {
        return empty->GetKind() != Loc::kFoundation && empty->baseRank == 14 &&
               game.legality == 0 && game.update != 13 && game.update != 14;
    }

    int DragScore(const kovPile* source, uint32_t index, const kovPile* target) const
    {
        const uint32_t from = source->GetKind(), to = target->GetKind();
        int score = 0;
        if (to == Loc::kFoundation)
            score += 100;
        if (from == Loc::kFoundation)
            score -= 60;
        if (index > 0 && source->CardAt(index - 1)->faceDown)
            score += 40; // turns a card up
        if (index == 0 && from != Loc::kWaste && from != Loc::kStock)
            score += 15; // makes a space
        if (from == Loc::kWaste || from == Loc::kStock || from == Loc::kReserve)
            score += 20;
        if (target->IsEmpty() && to != Loc::kFoundation)
            score -= 20;
        if (to == Loc::kReserve)
            score -= 30;
        if (to == Loc::kWaste)
            score += 10; // the golf games build on their waste
        return score;
    }

    void Clicks(std::vector<Candidate>& out)
    {
        for (int32_t p = 0; p < game.pileCount; ++p) {
            kovPile* pile = game.piles[p];
            const uint32_t kind = pile->GetKind();
            bool offer = false;
            if (kind == 0) {
                offer = game.symbolAction != 0;
            } else if (pile->IsEmpty()) {
                const uint32_t empty[] = {0,
                                          game.stockEmpty,
                                          game.foundationEmpty,
                                          game.tableauEmpty,
                                          game.reserveEmpty,
                                          game.wasteEmpty};
                offer = empty[kind] != 0;
            } else {
                offer = pile->HasAction() && !IsMarkingAction(pile->action);
            }
            if (offer) {
                Candidate c;
                c.action.type = 'c';
                c.action.at = {PlaceOf(pile)};
                // The stock and the redeals come after the moves of the table.
                c.score = kind == Loc::kStock || kind == 0 ? -40 : 30;
                out.push_back(std::move(c));
            }
            // Games that move one covered card to the top of its pile with a right press.
            if ((game.kludge == 1 || game.kludge == 2) && kind == Loc::kStore)
                for (uint32_t i = 0; i + 1 < pile->GetCount(); ++i) {
                    Candidate c;
                    c.action.type = 'r';
                    c.action.at = {PlaceOf(pile, i)};
                    c.score = -50;
                    out.push_back(std::move(c));
                }
        }
    }

    void Pairs(std::vector<Candidate>& out)
    {
        std::vector<kovPile*> tops;
        bool groups = false;
        for (int32_t p = 0; p < game.pileCount; ++p) {
            kovPile* pile = game.piles[p];
            if (pile->IsEmpty() || !IsMarkingAction(pile->action))
                continue;
            const kovCard* top = pile->TopCard();
            if (top->faceDown || top->blocked)
                continue;
            tops.push_back(pile);
            groups = groups || IsGroupAction(pile->action);
        }
        const auto serial = [](const kovPile* pile) {
            return static_cast<uint32_t>(pile->TopCard()->serial);
        };
        const auto add = [&](std::vector<kovPile*> piles, int score) {
            Candidate c;
            c.action.type = 'p';
            for (kovPile* pile : piles)
                c.action.at.push_back(PlaceOf(pile));
            c.score = score;
            out.push_back(std::move(c));
        };
        const size_t n = tops.size();
        for (size_t a = 0; a < n; ++a)
            for (size_t b = a; b < n; ++b) {
                kovMove move;
                move.MakeCardPair(serial(tops[a]), serial(tops[b]));
                if (game.IsMoveLegal(move))
                    add(a == b ? std::vector<kovPile*>{tops[a]}
                               : std::vector<kovPile*>{tops[a], tops[b]},
                        80 + (tops[a]->GetKind() == Loc::kStore ? 5 : 0));
            }
        if (!groups)
            return;
        for (size_t a = 0; a < n; ++a)
            for (size_t b = a + 1; b < n; ++b)
                for (size_t c = b + 1; c < n; ++c) {
                    const uint32_t three[] = {serial(tops[a]), serial(tops[b]), serial(tops[c])};
                    kovMove move;
                    move.MakeCardSet(3, three);
                    if (game.IsMoveLegal(move))
                        add({tops[a], tops[b], tops[c]}, 90);
                    for (size_t d = c + 1; d < n; ++d) {
                        const uint32_t four[] = {three[0], three[1], three[2], serial(tops[d])};
                        move.MakeCardSet(4, four);
                        if (game.IsMoveLegal(move))
                            add({tops[a], tops[b], tops[c], tops[d]}, 90);
                    }
                }
    }

    kovSolitaireGame& game;
    Limits limits;
    Result result;
    std::vector<Action> line;
    std::unordered_set<uint64_t> seen;
    bool won = false;
};

// A game whose pack is put in a fixed order after the shuffle: the cards keep the suits the
// card type gave them and only change places. The last two orders follow the layout: a first
// deal shows where each place of the pack lands (which pile, how deep under its top), and the
// cards are then given out so that each pile holds a run down from its bottom in one suit
// ("piles"), or so that the cards on top are the lowest ("layers"), the stock's first of all
// ("stock-first").
class StackedGame : public kovSolitaireGame {
public:
    StackedGame(kovGameInfo* info, int stacking) : kovSolitaireGame(info), stacking(stacking) {}

    bool FollowsLayout() const { return stacking >= 5; }
    bool KnowsLayout() const { return !slots.empty(); }

    // Reads, from the table just dealt, the order in which the pack's places are given cards.
    void LearnLayout()
    {
        if (stacking == 8 && LearnSuitRuns())
            return;
        if (stacking == 9 && LearnFoundationOrder())
            return;
        struct Place {
            int64_t key;
            int32_t serial;
        };
        std::vector<Place> places;
        for (int32_t p = 0; p < pileCount; ++p) {
            const kovPile* pile = piles[p];
            const bool stock = pile->GetKind() == Loc::kStock;
            for (uint32_t i = 0; i < pile->GetCount(); ++i) {
                const int64_t depth = pile->GetCount() - 1 - i;
                const int64_t key = stacking == 5   ? (stock ? 1 << 20 : 0) + p * 1024 + depth
                                    : stacking == 6 ? (stock ? 1 << 20 : 0) + depth * 1024 + p
                                                    : (stock ? 0 : 1 << 20) + depth * 1024 + p;
                places.push_back({key, pile->CardAt(i)->serial});
            }
        }
        std::stable_sort(places.begin(), places.end(),
                         [](const Place& a, const Place& b) { return a.key < b.key; });
        slots.assign(static_cast<size_t>(deck->GetCount()), -1);
        int32_t next = 0;
        for (const Place& place : places)
            if (place.serial >= 0 && place.serial < deck->GetCount())
                slots[size_t(place.serial)] = next++;
        for (int32_t& slot : slots)
            if (slot < 0)
                slot = next++;
    }

    // The games that deal their stock over the columns one card to each in turn, whose columns
    // show one card over face-down ones: two columns together show a suit from the King down
    // once the stock is dealt, its low end as the second column's first hidden cards; the other
    // hidden cards hold the remaining suits from the King down, layer by layer across the
    // columns from the top. False, nothing learnt, where the layout has no room for that.
    bool LearnSuitRuns()
    {
        const int32_t n = storeCount;
        if (n < 2 || stockCount < 1)
            return false;
        std::vector<std::vector<int32_t>> hidden(static_cast<size_t>(n));
        std::vector<std::vector<int32_t>> shown(static_cast<size_t>(n));
        for (int32_t c = 0; c < n; ++c) {
            const kovPile* pile = stores[c];
            if (pile->IsEmpty())
                return false;
            for (uint32_t i = 0; i + 1 < pile->GetCount(); ++i)
                hidden[size_t(c)].push_back(pile->CardAt(i)->serial);
            shown[size_t(c)].push_back(pile->TopCard()->serial);
        }
        const kovPile* stock = stocks[0];
        for (uint32_t d = 0; d < stock->GetCount(); ++d)
            shown[d % uint32_t(n)].push_back(stock->CardAt(stock->GetCount() - 1 - d)->serial);
        // The pack's suits, King to Ace, the first copy of every suit first.
        std::map<std::pair<int32_t, int32_t>, std::vector<std::pair<int32_t, int32_t>>> bySuit;
        std::map<std::pair<int32_t, int32_t>, int32_t> copies;
        for (int32_t i = 0; i < deck->GetCount(); ++i) {
            const int32_t rank = deck->GetCard(i)->GetRank(), suit = deck->GetCard(i)->GetSuit();
            bySuit[{copies[{rank, suit}]++, suit}].emplace_back(rank, suit);
        }
        std::vector<std::vector<std::pair<int32_t, int32_t>>> runs;
        for (auto& entry : bySuit) {
            auto cards = entry.second;
            std::sort(cards.begin(), cards.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
            if (cards.size() != 13)
                return false;
            runs.push_back(cards);
        }
        std::vector<std::pair<int32_t, int32_t>> card(size_t(deck->GetCount()), {0, 0});
        size_t run = 0;
        int32_t c = 0;
        for (; c + 1 < n && run < runs.size(); c += 2, ++run) {
            const auto& a = shown[size_t(c)];
            const auto& b = shown[size_t(c + 1)];
            auto& under = hidden[size_t(c + 1)];
            // The cards the two columns do not show lie on top of the second one's hidden cards,
            // each turned up as the one above it goes.
            const size_t seen = a.size() + b.size();
            if (seen > 12 || under.size() < 13 - seen)
                break; // the remaining suits go with the hidden cards
            for (size_t k = 0; k < 13; ++k) {
                int32_t place = 0;
                if (k < a.size())
                    place = a[k];
                else if (k < seen)
                    place = b[k - a.size()];
                else {
                    place = under.back();
                    under.pop_back();
                }
                card[size_t(place)] = runs[run][k];
            }
        }
        std::vector<std::pair<int32_t, int32_t>> rest;
        for (; run < runs.size(); ++run)
            rest.insert(rest.end(), runs[run].begin(), runs[run].end());
        size_t next = 0;
        // Columns left over show the first of the remaining cards.
        for (; c < n; ++c)
            for (int32_t place : shown[size_t(c)])
                if (next < rest.size())
                    card[size_t(place)] = rest[next++];
        for (size_t depth = 0; next < rest.size(); ++depth) {
            bool any = false;
            for (const auto& column : hidden)
                if (depth < column.size() && next < rest.size()) {
                    card[size_t(column[column.size() - 1 - depth])] = rest[next++];
                    any = true;
                }
            if (!any)
                break;
        }
        for (const auto& entry : card)
            if (entry.first == 0)
                return false; // some place left without a card: not this layout
        assigned = card;
        slots.assign(1, 0); // the layout is known
        return true;
    }

    // The cards in the order the foundations take them, each foundation in turn taking its next
    // card, given out from the top of the stock down and then over the other piles' top cards;
    // the cards the deal puts on the foundations stay where the first deal had them.
    bool LearnFoundationOrder()
    {
        if (foundationCount == 0 || stockCount == 0)
            return false;
        std::vector<std::pair<int32_t, int32_t>> card(size_t(deck->GetCount()), {0, 0});
        std::map<std::pair<int32_t, int32_t>, int32_t> left; // rank, suit -> copies not placed
        for (int32_t i = 0; i < deck->GetCount(); ++i)
            ++left[{deck->GetCard(i)->GetRank(), deck->GetCard(i)->GetSuit()}];
        const size_t nf = static_cast<size_t>(foundationCount);
        std::vector<int32_t> rank(nf, 0), suit(nf, 0);
        std::vector<uint32_t> room(nf, 0);
        for (int32_t f = 0; f < foundationCount; ++f) {
            const kovPile* pile = foundations[f];
            for (uint32_t i = 0; i < pile->GetCount(); ++i) {
                const kovCard* c = pile->CardAt(i);
                card[size_t(c->serial)] = {c->GetRank(), c->GetSuit()};
                --left[{c->GetRank(), c->GetSuit()}];
            }
            rank[size_t(f)] = pile->IsEmpty() ? 0 : pile->TopCard()->GetRank();
            suit[size_t(f)] = pile->IsEmpty() ? 0 : pile->TopCard()->GetSuit();
            room[size_t(f)] = pile->GetCapacity() - pile->GetCount();
        }
        // A card of the rank, of the suit when the foundation keeps to one.
        const auto take = [&](int32_t wanted, int32_t f, std::pair<int32_t, int32_t>& out) {
            const bool inSuit =
                foundations[f]->build.pattern == kovPatternInSuit && suit[size_t(f)] != 0;
            for (auto& [key, count] : left)
                if (count > 0 && key.first == wanted &&
                    (!inSuit || key.second == suit[size_t(f)])) {
                    --count;
                    out = key;
                    return true;
                }
            return false;
        };
        std::vector<std::pair<int32_t, int32_t>> order;
        for (bool any = true; any;) {
            any = false;
            for (int32_t f = 0; f < foundationCount; ++f) {
                if (room[size_t(f)] == 0 || rank[size_t(f)] == 0)
                    continue;
                const int64_t step =
                    foundations[f]->build.step == 0 ? 1 : foundations[f]->build.step;
                const int32_t next = kovCard::StepRank(rank[size_t(f)], step);
                std::pair<int32_t, int32_t> got;
                if (!take(next, f, got))
                    continue;
                order.push_back(got);
                rank[size_t(f)] = next;
                --room[size_t(f)];
                any = true;
            }
        }
        for (auto& [key, count] : left)
            for (; count > 0; --count)
                order.push_back(key);
        // The places: the stock from its top, then the other piles' from their tops.
        struct Place {
            int64_t key;
            int32_t serial;
        };
        std::vector<Place> places;
        for (int32_t p = 0; p < pileCount; ++p) {
            const kovPile* pile = piles[p];
            if (pile->GetKind() == Loc::kFoundation)
                continue;
            const bool stock = pile->GetKind() == Loc::kStock;
            for (uint32_t i = 0; i < pile->GetCount(); ++i) {
                const int64_t depth = pile->GetCount() - 1 - i;
                places.push_back(
                    {(stock ? 0 : 1 << 20) + depth * 1024 + p, pile->CardAt(i)->serial});
            }
        }
        std::stable_sort(places.begin(), places.end(),
                         [](const Place& a, const Place& b) { return a.key < b.key; });
        size_t next = 0;
        for (const Place& place : places)
            if (next < order.size())
                card[size_t(place.serial)] = order[next++];
        for (const auto& entry : card)
            if (entry.first == 0)
                return false;
        assigned = card;
        slots.assign(1, 0); // the layout is known
        return true;
    }

    void Shuffle() override
    {
        kovSolitaireGame::Shuffle();
        if (stacking <= 0 || deck == nullptr || (FollowsLayout() && !KnowsLayout()))
            return;
        if (!assigned.empty()) {
            for (int32_t i = 0; i < deck->GetCount(); ++i)
                deck->GetCard(i)->Set(assigned[size_t(i)].first, assigned[size_t(i)].second);
            Mix();
            return;
        }
        struct Card {
            int32_t rank, suit, copy; // copy: how many like it came before
        };
        std::vector<Card> cards;
        std::map<std::pair<int32_t, int32_t>, int32_t> copies;
        for (int32_t i = 0; i < deck->GetCount(); ++i) {
            const int32_t rank = deck->GetCard(i)->GetRank(), suit = deck->GetCard(i)->GetSuit();
            cards.push_back({rank, suit, copies[{rank, suit}]++});
        }
        const auto key = [this](const Card& card) -> int64_t {
            const int32_t rank = stacking == 2 || stacking == 4 ? 14 - card.rank : card.rank;
            switch (stacking) {
                case 1:
                case 2: return rank * 8 + card.suit;
                case 3:
                case 4: return card.suit * 16 + rank;
                case 5: return (int64_t(card.copy) * 8 + card.suit) * 16 + rank;
                default: return (int64_t(rank) * 16 + card.copy) * 8 + card.suit;
            }
        };
        std::stable_sort(cards.begin(), cards.end(),
                         [&](const Card& a, const Card& b) { return key(a) < key(b); });
        for (int32_t i = 0; i < deck->GetCount(); ++i) {
            const size_t from = FollowsLayout() ? size_t(slots[size_t(i)]) : size_t(i);
            deck->GetCard(i)->Set(cards[from].rank, cards[from].suit);
        }
        Mix();
    }

    // A deal after the first swaps one to six pairs of the stacked cards, the pairs drawn from
    // the deal number by a generator of its own (the game's shuffle is not involved, so that
    // the mix stays the same whatever the shuffle does).
    void Mix()
    {
        const int64_t deal = gOptions.deal;
        const int32_t size = deck->GetCount();
        if (deal <= 1 || size < 2)
            return;
        uint64_t state = static_cast<uint64_t>(deal) * 0x9e3779b97f4a7c15ull;
        const auto next = [&state, size]() {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<int32_t>((state >> 33) % static_cast<uint64_t>(size));
        };
        const int64_t pairs = 1 + (deal - 2) % 6;
        for (int64_t k = 0; k < pairs; ++k) {
            kovCard* a = deck->GetCard(next());
            kovCard* b = deck->GetCard(next());
            const int32_t rank = a->GetRank(), suit = a->GetSuit();
            a->Set(b->GetRank(), b->GetSuit());
            b->Set(rank, suit);
        }
    }

private:
    int stacking;
    std::vector<int32_t> slots; // the place in the order of each place of the pack
    std::vector<std::pair<int32_t, int32_t>> assigned; // "suit-runs": the card of each place
};

} // namespace

std::string ActionText(const Action& action)
{
    std::string text(1, action.type);
    switch (action.type) {
        case 'd':
            if (action.at.size() == 2)
                text += PlaceText(action.at[0], true) + ">" + PlaceText(action.at[1], false);
            break;
        case 'c':
            if (action.at.size() == 1)
                text += PlaceText(action.at[0], false);
            break;
        case 'r':
            if (action.at.size() == 1)
                text += PlaceText(action.at[0], true);
            break;
        case 'p':
            for (size_t i = 0; i < action.at.size(); ++i)
                text += (i > 0 ? "+" : "") + PlaceText(action.at[i], false);
            break;
        default: break;
    }
    return text;
}

bool ParseAction(const std::string& word, Action& action)
{
    if (word.size() < 3)
        return false;
    action = Action();
    action.type = word[0];
    const std::string rest = word.substr(1);
    Place a, b;
    switch (action.type) {
        case 'd': {
            const size_t arrow = rest.find('>');
            if (arrow == std::string::npos || !ParsePlace(rest.substr(0, arrow), true, a) ||
                !ParsePlace(rest.substr(arrow + 1), false, b))
                return false;
            action.at = {a, b};
            return true;
        }
        case 'c':
        case 'r':
            if (!ParsePlace(rest, action.type == 'r', a))
                return false;
            action.at = {a};
            return true;
        case 'p': {
            std::stringstream parts(rest);
            std::string part;
            while (std::getline(parts, part, '+')) {
                if (!ParsePlace(part, false, a) || action.at.size() >= 4)
                    return false;
                action.at.push_back(a);
            }
            return !action.at.empty();
        }
        default: return false;
    }
}

std::string LineText(const std::vector<Action>& line)
{
    std::string text;
    for (const Action& action : line)
        text += (text.empty() ? "" : " ") + ActionText(action);
    return text;
}

bool ParseLine(const std::string& text, std::vector<Action>& line, std::string& what)
{
    line.clear();
    std::stringstream words(text);
    std::string word;
    while (words >> word) {
        Action action;
        if (!ParseAction(word, action)) {
            what = word;
            return false;
        }
        line.push_back(action);
    }
    return true;
}

const char* StackingName(int stacking)
{
    static const char* const kNames[kStackings] = {
        "shuffled", "ranks-up", "ranks-down",  "suits-up",  "suits-down",
        "piles",    "layers",   "stock-first", "suit-runs", "foundation-order"};
    return stacking >= 0 && stacking < kStackings ? kNames[stacking] : "?";
}

int StackingOfName(const std::string& name)
{
    for (int s = 0; s < kStackings; ++s)
        if (name == StackingName(s))
            return s;
    return -1;
}

kovSolitaireGame* NewSearchGame(kovGameInfo* info, int stacking)
{
    return new StackedGame(info, stacking);
}

void DealForLine(kovSolitaireGame& game, int64_t deal)
{
    gOptions.autoplay = true;
    gOptions.gameOver = false;
    // The random shuffle carries a remainder from one draw to the next across the process; a
    // line is found and replayed on the deal a fresh process makes.
    clRandom::SetFloatCarry(0);
    gOptions.deal = deal;
    game.StartDeal();
    if (auto* stacked = dynamic_cast<StackedGame*>(&game);
        stacked != nullptr && stacked->FollowsLayout() && !stacked->KnowsLayout()) {
        stacked->LearnLayout();
        clRandom::SetFloatCarry(0);
        gOptions.deal = deal;
        game.StartDeal();
    }
    game.ClearMarkedCards();
    if (game.GetTimer() != nullptr)
        game.GetTimer()->tenths = 50;
}

bool IsWon(kovSolitaireGame& game) { return gOptions.gameOver || game.IsGameWon(); }

uint32_t TableauMoveKinds(const kovSolitaireGame& game)
{
    uint32_t kinds = 0;
    for (int32_t s = 0; s < game.storeCount; ++s) {
        const kovPile* from = game.stores[s];
        if (!from->canGive)
            continue;
        const Loc source(Loc::kStore, uint32_t(s), 0);
        for (int32_t t = 0; t < game.storeCount; ++t) {
            const kovPile* to = game.stores[t];
            if (t == s || !to->canReceive || !from->CanGiveTo(Loc(Loc::kStore, uint32_t(t), 0)))
                continue;
            if (to->build.sequence != kovSequenceNone && to->targetFilter.Match(source))
                kinds |= kBuild;
            if (to->baseRank != kovRankNone && to->fillFilter.Match(source))
                kinds |= kToSpace;
        }
        for (int32_t r = 0; r < game.reserveCount; ++r) {
            const kovPile* cell = game.reserves[r];
            if (cell->GetCapacity() == 1 && cell->canReceive && cell->fillFilter.Match(source) &&
                from->CanGiveTo(Loc(Loc::kReserve, uint32_t(r), 0)))
                kinds |= kToCell;
        }
    }
    return kinds;
}

uint32_t MoveKindOf(const kovSolitaireGame& game, const Action& action)
{
    if (action.type != 'd' || action.at.size() != 2 || action.at[0].kind != Loc::kStore)
        return 0;
    const kovPile* to = PileOf(game, action.at[1].kind, action.at[1].pile);
    if (to == nullptr)
        return 0;
    if (action.at[1].kind == Loc::kStore)
        return to->IsEmpty() ? kToSpace : kBuild;
    if (action.at[1].kind == Loc::kReserve && to->GetCapacity() == 1)
        return kToCell;
    return 0;
}

std::string MoveKindsText(uint32_t kinds)
{
    std::string text;
    const char* const names[] = {"build", "cell", "space"};
    for (uint32_t k = 0; k < 3; ++k)
        if ((kinds & (1u << k)) != 0)
            text += (text.empty() ? "" : ", ") + std::string(names[k]);
    return text.empty() ? "none" : text;
}

bool Play(kovSolitaireGame& game, const Action& action)
{
    kovMoveList* moves = game.GetMoves();
    const uint32_t cursor = moves->GetCursor();
    const uint32_t count = moves->GetCount();
    std::vector<kovPile*> piles;
    for (const Place& place : action.at) {
        kovPile* pile = PileOf(game, place.kind, place.pile);
        if (pile == nullptr)
            return false;
        piles.push_back(pile);
    }
    switch (action.type) {
        case 'd': {
            if (piles.size() != 2 || action.at[0].index >= piles[0]->GetCount())
                return false;
            const auto moveTo = [&](kovPile* target, kovMove& move) {
                move.MakeCardsMove(
                    static_cast<uint32_t>(piles[0]->CardAt(action.at[0].index)->serial),
                    Loc(action.at[0].kind, action.at[0].pile, action.at[0].index),
                    Loc(action.at[1].kind, target->pileIndex, target->GetCount()));
                return !target->IsFull() && game.IsMoveLegal(move);
            };
            kovMove move;
            bool legal = moveTo(piles[1], move);
            // A card bound for a foundation goes to the one that takes it: automatic play may
            // have started the suits on other foundations than in the game the line came from.
            for (int32_t f = 0;
                 !legal && action.at[1].kind == Loc::kFoundation && f < game.foundationCount; ++f)
                legal = moveTo(game.PileAt(Loc::kFoundation, f), move);
            if (!legal)
                return false;
            game.PlayMove(&move, false);
            return true;
        }
        case 'c': {
            if (piles.size() != 1)
                return false;
            const clPoint point = PointOfTop(game, piles[0]);
            game.OnMouseDown(point);
            game.OnMouseUp(point);
            break;
        }
        case 'r':
            if (piles.size() != 1 || action.at[0].index >= piles[0]->GetCount())
                return false;
            game.OnRightMouseDown(PointOf(game, piles[0], action.at[0].index));
            break;
        case 'p': {
            // The clicks must take exactly these cards away and leave none marked; clicks that
            // made another pair on the way, or left a mark for the next action, are taken back.
            std::vector<int32_t> tops;
            for (kovPile* pile : piles) {
                if (pile->IsEmpty())
                    return false;
                tops.push_back(pile->TopCard()->serial);
            }
            for (kovPile* pile : piles) {
                const clPoint point = PointOfTop(game, pile);
                game.OnMouseDown(point);
                game.OnMouseUp(point);
            }
            bool gone = moves->GetCursor() == cursor + 1 && game.MarkedCount() == 0;
            for (size_t i = 0; i < piles.size() && gone; ++i)
                gone = piles[i]->IsEmpty() || piles[i]->TopCard()->serial != tops[i];
            if (!gone && !gOptions.gameOver) {
                while (moves->GetCursor() > cursor)
                    game.Undo();
                game.ClearMarkedCards();
                return false;
            }
            return true;
        }
        default: return false;
    }
    const bool recorded = moves->GetCursor() > cursor || gOptions.gameOver;
    if (!recorded) {
        game.ClearMarkedCards();
        // A click that changed nothing recorded leaves the history as it was.
        return moves->GetCount() != count && moves->GetCursor() > cursor;
    }
    return true;
}

uint64_t TableHash(const kovSolitaireGame& game)
{
    uint64_t hash = 1469598103934665603ull;
    for (int32_t p = 0; p < game.pileCount; ++p) {
        const kovPile* pile = game.piles[p];
        hash = Mix(hash, 0x100000u + static_cast<uint64_t>(p));
        for (uint32_t i = 0; i < pile->GetCount(); ++i) {
            const kovCard* card = pile->CardAt(i);
            hash = Mix(hash, static_cast<uint64_t>(card->GetRank()) * 64 +
                                 static_cast<uint64_t>(card->GetSuit()) * 2 +
                                 (card->faceDown != 0 ? 1 : 0));
        }
        hash = Mix(hash, static_cast<uint64_t>(static_cast<int64_t>(pile->RedealsLeft()) + 1000));
    }
    return Mix(hash, game.actionCounter);
}

Result Search(kovSolitaireGame& game, const Limits& limits)
{
    Searcher searcher(game, limits);
    Result result = searcher.Run();
    return result;
}

} // namespace winsearch
