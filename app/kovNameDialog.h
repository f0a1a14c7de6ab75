// The player-name dialog: asks for a player name when the options hold no player. The name
// field starts with the user's login name; Play is enabled only while the field holds a name
// that can be a player's, and a line under the field says why another name cannot.
#pragma once

#include <cstddef>

#include <QPointer>

#include "catalogue/kovOptions.h"
#include "library/ui/clControl.h"
#include "library/ui/clDialog.h"

class QLabel;
class QLineEdit;
class QString;
class kovNameDialog;

class KOVNameDialog : public KOVDialog {
public:
    void BindOutlets(QWidget* window) override;
    kovNameDialog* namedialog = nullptr; // the dialog, not owned
    QPointer<QLineEdit> player;
    QPointer<QLabel> reason;
    QPointer<QWidget> quit;
    QPointer<QWidget> play;
};

class kovNameDialog : public clDialog {
public:
    static constexpr size_t kNameSize = 64;

    // Runs the dialog modally; true when Play was pressed.
    bool Run();
    // The field's text as UTF-8, cut to the length at a character boundary; nothing for a
    // null buffer, a zero length or an empty field.
    void GetName(char* buffer, size_t length) const;
    QString GetNameString() const;

    void OnInitDialog() override;
    bool OnOK() override;
    void OnTextChanged(QObject* sender) override;

    // The user's login name (at most 63 bytes), "" when it cannot be found.
    static void GetLoginName(char* buffer, size_t size);
    // Why the text cannot be a player's name, as the dialog shows it under the field; "" for a
    // usable name and for an empty field (Play is off, and there is nothing to explain).
    static const char* Refusal(const char* text);

private:
    void UpdatePlayButton();

    KOVNameDialog* controller = nullptr; // belongs to the window
    clEditBox field;
    clButton playButton;
    char name[kNameSize] = {};
};

// The options' first-player question, answered by the name dialog.
class kovNameDialogPrompt : public kovPlayerNameDialog {
public:
    bool AskPlayerName(char* buffer, size_t size) override;
};
