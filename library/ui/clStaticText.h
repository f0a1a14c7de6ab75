// Texts of a window: clStaticText is a label (a QLabel, a read-only line edit, or a clTickerView
// for a text that changes many times a second), which can also be made at run time (the status
// bar's fields); clTextBox is a text the program writes and
// appends to, such as a report (a QPlainTextEdit, QTextEdit, QLineEdit or QLabel).
#pragma once

#include "library/ui/clControl.h"

class QLabel;

class clStaticText : public clControl {
public:
    clStaticText() = default;
    explicit clStaticText(QWidget* label); // throws "clStaticText::Initialize"
    // Any widget with a text: a QLabel, a QLineEdit or a clTickerView.
    bool Initialize(QWidget* label);
    bool Initialize(QWidget* window, const char* name);
    QLabel* GetLabel() const;

    void SetText(const char* text); // nothing for a null text or one that is not UTF-8
    void SetText(const QString& text);
    QString GetText() const;
    // The width then fits the text.
    void SizeToFit();
    // Makes a new label at the frame inside the parent (a window's content view for a window),
    // shown and not editable; false for a null parent or text, or a wrapper already bound.
    bool Create(QWidget* parent, const clFrame& frame, const char* text);
    bool Create(QWidget* parent, const clFrame& frame, const QString& text);
    bool Create(clWindow& window, const clFrame& frame, const char* text);
};

class clTextBox : public clControl {
public:
    clTextBox() = default;
    explicit clTextBox(QWidget* box); // throws "clTextBox::Initialize"
    bool Initialize(QWidget* box);
    bool Initialize(QWidget* window, const char* name);

    void Clear();
    // A null Qt string clears the box; a null UTF-8 text changes nothing, one that is not
    // UTF-8 clears the box.
    void SetText(const QString& text);
    void SetText(const char* text);
    // The text goes right after the current text, with nothing between.
    void AppendText(const QString& text);
    void AppendText(const char* text);
    QString GetText() const;
    bool GetText(char* buffer, int size) const;
};

namespace ui {
// The text of any of the text widgets the wrappers accept; null for another widget.
QString TextOf(const QWidget* widget);
// Sets the text of such a widget; false for another widget.
bool SetTextOf(QWidget* widget, const QString& text);
} // namespace ui
