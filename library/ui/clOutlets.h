// The controls the program binds by name in its window resources: one table of (window
// resource, control name, widget class) that the binding code looks names up in and that the
// resource lint test checks every shipped .ui file against. A name that is missing from its
// window, or of another class, is reported in the log with the window and the control, and the
// wrapper that asked for it stays inert.
#pragma once

#include <cstddef>
#include <span>

class QWidget;

struct clOutlet {
    const char* window; // the window resource's name (its top-level object name)
    const char* name;   // the control's object name
    const char* type;   // the Qt class the control is or derives from
};

// Every outlet of every window resource the program ships.
std::span<const clOutlet> clOutletTable();

// The table's row for the window's control; null when the table has none.
const clOutlet* clFindOutletRow(const char* window, const char* name);

// The control of that name under root when it is there with the class the table gives (or, for
// a name the table does not list, with the class the caller asks for); otherwise null, and a
// log line names the window, the control and the class expected. The window's name is the
// root's object name.
QWidget* clFindOutlet(QWidget* root, const char* name, const char* type);

template <class T>
T* clFindOutlet(QWidget* root, const char* name)
{
    return static_cast<T*>(clFindOutlet(root, name, T::staticMetaObject.className()));
}
