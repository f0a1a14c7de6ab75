// The yes/no question sheet over a window; the sheet grows to fit its question.
#pragma once

#include <QPointer>

#include "library/ui/clDialog.h"
#include "library/ui/clStaticText.h"

class QLabel;
class QString;
class kovPromptDialog;

class KOVPromptDialog : public KOVDialog {
public:
    void BindOutlets(QWidget* window) override;
    kovPromptDialog* promptdialog = nullptr; // the dialog, not owned
    QPointer<QLabel> text;
    QPointer<QWidget> yes;
    QPointer<QWidget> no;
};

class kovPromptDialog : public clSheet {
public:
    kovPromptDialog() = default;
    ~kovPromptDialog() override;

    // Asks the question over the parent window; true for Yes, false for No, without a text or
    // a parent, or when the window cannot be loaded.
    static bool Ask(const char* text, QWidget* parent);
    static bool Ask(const QString& text, QWidget* parent);
    static bool Ask(const char* text, clWindow* parent);
    static bool Ask(const QString& text, clWindow* parent);
    static bool Ask(const char* text, KOVDialog* parent);
    static bool Ask(const QString& text, KOVDialog* parent);
    // Which button Return presses.
    enum class Default { Yes, No };
    // The same with the two buttons titled for what they do ("Close Without Saving",
    // "Cancel"): true for the first. A question whose first answer loses something makes the
    // second the default.
    static bool Ask(const char* text, QWidget* parent, const char* yesTitle, const char* noTitle,
                    Default byDefault = Default::Yes);

    bool SetQuestion(const char* text);
    const char* GetQuestion() const { return question; }
    void OnInitDialog() override;
    void Fit();
    QLabel* GetTextLabel() const;

private:
    bool Run(QWidget* parent);

    KOVPromptDialog* controller = nullptr; // belongs to the window
    clStaticText label;
    char* question = nullptr;
    const char* yesTitle = nullptr; // null: the window's own
    const char* noTitle = nullptr;
    Default byDefault = Default::Yes;
};
