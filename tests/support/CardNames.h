// Cards and tables as a player reads them, for test fixtures and failure messages.
//
// A card is written rank then suit: "AS", "5D", "TH" (or "10H"), "JC", "QD", "KS"; the two
// jokers are "JK1" and "JK2"; "--" stands for no card. On a table a face-down card stands in
// brackets, "[5D]", and a face-up card that may not be played in parentheses, "(5D)".
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

class kovCard;
class kovGroup;
class kovSolitaireRules;

namespace testsupport {

// The identity of a named card (0..53); a name that is no card fails the test and gives 54.
int32_t CardId(std::string_view name);

// The card's name ("5D"), "--" for none.
std::string CardName(const kovCard* card);
// The name with the card's state: "[5D]" face down, "(5D)" face up and blocked.
std::string CardText(const kovCard* card, bool markBlocked = true);
// A group's cards from the bottom up, separated by blanks, each as CardText.
std::string PileText(const kovGroup* group, bool markBlocked = true);
// Every pile of the game in creation order, one line each, by kind and index:
//   "stock 0: [KD] [3C]\ntableau 0: 9S 8H\nfoundation 0:\n"
std::string TableText(const kovSolitaireRules& game, bool markBlocked = true);

// Cards made for one test; groups and piles only point at them, so they live as long as this.
class CardBox {
public:
    // A card from its name; "[5D]" makes it face down.
    kovCard* Make(std::string_view name);
    // Puts the named cards, separated by blanks, on the group from the bottom up.
    void Put(kovGroup& group, std::string_view names);

private:
    std::deque<kovCard> cards;
};

} // namespace testsupport
