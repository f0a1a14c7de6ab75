// The splash window shown while the application starts.
#pragma once

class QWidget;

// Registers the splash window that is up (null: none).
void SetSplashScreen(QWidget* splash);
// Closes the splash window if it is up.
void CloseSplashScreen();
