// The application's side of running one copy per user: a later start hands its files to the
// copy that runs and ends; the copy that runs opens them and comes to the front.
#pragma once

#include <cstddef>

namespace kovSingleInstance {

enum class Outcome { Run, HandedOver, Refused };

// Claims the program for this user before anything reads the preferences. HandedOver: another
// copy took the files of the command line; Refused: another copy does not answer (the player
// is told). In both the caller ends at once. Run: this copy is the one, and files handed over
// later open in it. Needs the application object.
Outcome Claim(int argc, char** argv);

// The program is up: its first page is current and the start-up dialogs are closed. Files
// handed over before wait for it (a page replaced while the program is still starting, or
// under its start-up help centre, would drop them); they open now, in the order they came, and
// later ones as they come.
void Ready();

// The program ends: saved games handed to it that it never opened (the player quit at the
// first-start name dialog, while they waited for a dialog, or between two of them) are named to
// the player in one message. Returns how many there were.
size_t TellUnopened();

// Gives the claim up (tests): the next Claim starts afresh, not ready.
void Release();

} // namespace kovSingleInstance
