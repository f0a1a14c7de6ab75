// Window resources: Qt Designer files "Resources/ui/<Name>.ui", loaded by name. The widgets a
// dialog uses (its outlets) are found by their object names.
#pragma once

class QWidget;

namespace platform::qt {

// The window resource made into widgets under the parent; null when the file is missing or
// cannot be read.
QWidget* LoadWindowResource(const char* name, QWidget* parent);

// Looks for window resources in the folder (holding the .ui files themselves) instead of the
// program's "Resources/ui"; null goes back to the program's folder. For tests' own windows.
void SetWindowResourceFolder(const char* folder);

} // namespace platform::qt
