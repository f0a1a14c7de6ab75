// The program's start as the run function makes it, for the application's tests: the ports,
// the options (a first player's name dialog answered), the delegate's launch; and a stage for
// a first start, with no player, preferences or data of an earlier case.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/QuorvelSolitaireEngine.h"
#include "support/TempFolder.h"

class kovPile;

namespace testsupport {

// What the run function does before its event loop, then the launch: the ports installed, the
// options loaded, the cards without animation (a move is done when its event is), the
// delegate's launch. False when the options could not be loaded.
bool LaunchProgram(std::unique_ptr<QuorvelSolitaireEngine>& delegate);

// The next name dialog gets the name typed in and is answered with Play.
void AnswerNameDialog(const char* name);

// Drags the top card of the pile onto the other pile on the play window's field, as the player
// does: pressed on the card, moved halfway and onto the pile, released there.
void DragTopCard(QuorvelSolitaireEngine& delegate, kovPile* from, kovPile* to);

class FirstStart : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The name dialog answered with the name, the help centre closed with Play (while it is
    // up, helpCentre runs), then the launch.
    void Start(const char* name, const std::function<void()>& helpCentre = {});

    TempFolder elsewhere;
    std::unique_ptr<QuorvelSolitaireEngine> delegate;

private:
    static void ForgetPreferences();

    std::optional<std::string> savedData;
};

} // namespace testsupport
