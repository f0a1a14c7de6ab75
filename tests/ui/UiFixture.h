// What the toolkit's tests share: the application object (offscreen) and the folder of the
// tests' own window resources.
#pragma once

#include <algorithm>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/qt/WindowResource.h"
#include "support/QtApplication.h"

namespace uitest {

using testsupport::EnsureApplication;

// The tests' window resources sit in forms/ beside this file.
inline std::string FormsFolder() { return std::string(LARKSPIRE_TESTS_DIR) + "/ui/forms"; }

// Loads window resources from the tests' forms for the life of a scope.
class TestForms {
public:
    TestForms() { platform::qt::SetWindowResourceFolder(FormsFolder().c_str()); }
    ~TestForms() { platform::qt::SetWindowResourceFolder(nullptr); }
    TestForms(const TestForms&) = delete;
    TestForms& operator=(const TestForms&) = delete;
};

// Synthetic input, delivered as the window system would deliver it.
inline void Click(QWidget* widget)
{
    // Near the left edge: a check box answers clicks on its box and title only.
    const QPointF at(std::min(widget->width() / 2.0, 8.0), widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

inline void KeyClick(QWidget* widget, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

inline void KeyClicks(QWidget* widget, const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        const QChar character = QChar::fromLatin1(*c);
        const int key = character.isLetter() ? character.toUpper().unicode() : character.unicode();
        KeyClick(widget, key, QString(character));
    }
}

} // namespace uitest
