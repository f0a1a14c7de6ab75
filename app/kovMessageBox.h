// The message sheet: a text and an OK button over a window. The sheet grows to fit its text.
#pragma once

#include <QPointer>

#include "library/ui/clDialog.h"
#include "library/ui/clStaticText.h"

class QLabel;
class QString;
class kovMessageBox;

class KOVMessageBox : public KOVDialog {
public:
    void BindOutlets(QWidget* window) override;
    kovMessageBox* messagebox = nullptr; // the dialog, not owned
    QPointer<QLabel> text;
    QPointer<QWidget> done;
};

// The text label of a sheet keeps its width and takes the height its wrapped text needs; the
// window grows (or shrinks) by the label's change, and the controls below the label move with
// it. Shared by the message and question sheets.
void FitSheetToText(clWindow& sheet, QLabel* label);

class kovMessageBox : public clSheet {
public:
    kovMessageBox() = default;
    ~kovMessageBox() override;

    // Copies the text to show; false when there is none or it cannot be copied.
    bool SetMessage(const char* text);
    const char* GetMessage() const { return message; }
    void OnInitDialog() override;
    void Fit();
    QLabel* GetTextLabel() const;

private:
    bool Run(QWidget* parent);
    friend void MessageBox(const char* text, QWidget* parent);

    KOVMessageBox* controller = nullptr; // belongs to the window
    clStaticText label;
    char* message = nullptr;
};

// Shows the text in a sheet over the parent window and returns when it is dismissed; nothing
// without a text or a parent. An empty text still shows the sheet.
void MessageBox(const char* text, QWidget* parent);
void MessageBox(const QString& text, QWidget* parent);
void MessageBox(const char* text, clWindow* parent);
void MessageBox(const QString& text, clWindow* parent);
void MessageBox(const char* text, KOVDialog* parent);
void MessageBox(const QString& text, KOVDialog* parent);
