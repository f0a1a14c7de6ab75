// A running solitaire game built from the body of a GAME element, with its pack and a
// headless table view, for tests of the rule behaviours.
#pragma once

#include "catalogue/kovGameInfo.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovDeck.h"
#include "library/clXMLDocument.h"
#include "table/kovGraphics.h"

#include <string>

namespace testsupport {

class DealtGame : public kovSolitaireGame {
public:
    // Reads the definition (layout 10 x 6 card units) and creates the pack and the table view
    // (the game owns both). A definition the reader refuses leaves `refused` set.
    explicit DealtGame(const std::string& body);

    // Shuffles and deals the given deal number.
    void Deal(int64_t number);

    kovDeck* Deck() const { return deck; }
    kovGraphics* View() const { return graphics; }

    // A card as text ("JD", "TS", "AC"), in brackets when face down.
    static std::string Name(const kovCard* card, bool showFace = true);
    // A group's cards from the bottom up, separated by spaces.
    static std::string Cards(const kovGroup* group, bool showFace = true);
    // The pack in deck order, separated by spaces.
    std::string PackOrder() const;

    kovGameInfo info;
    clXMLDocument document;
    bool refused = false;
};

} // namespace testsupport
