// The deal box and play button shared by the deal selector and the end-of-game dialog.
#pragma once

class clButton;
class clEditBox;

// "Play #n" and enabled while the box reads as a number other than 0, else "Play" and disabled.
void UpdatePlayButton(clButton& play, const clEditBox& field);
