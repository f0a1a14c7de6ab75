#include "app/kovNameDialog.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include <QByteArray>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include "catalogue/kovOptions.h"
#include "library/clString.h"
#include "library/ui/clOutlets.h"

void KOVNameDialog::BindOutlets(QWidget* window)
{
    player = clFindOutlet<QLineEdit>(window, "player");
    reason = clFindOutlet<QLabel>(window, "reason");
    quit = clFindOutlet<QWidget>(window, "quit");
    play = clFindOutlet<QWidget>(window, "play");
}

void kovNameDialog::GetLoginName(char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    buffer[0] = '\0';
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> scratch(16384);
    if (getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 &&
        found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0') {
        clString::Copy(buffer, size, found->pw_name);
        return;
    }
    if (const char* user = std::getenv("USER"))
        clString::Copy(buffer, size, user);
}

bool kovNameDialog::Run()
{
    controller = new KOVNameDialog;
    controller->namedialog = this;
    if (!Load(controller, "NameDialog")) {
        controller = nullptr;
        return false;
    }
    SetTitle("Larkspire");
    const bool play = DoModal();
    controller = nullptr;
    return play;
}

void kovNameDialog::OnInitDialog()
{
    if (controller == nullptr)
        return;
    if (controller->player != nullptr)
        field.Initialize(controller->player.data());
    if (auto* button = qobject_cast<QAbstractButton*>(controller->play.data()))
        playButton.Initialize(button);
    GetLoginName(name, sizeof name);
    field.SetText(name);
    UpdatePlayButton();
}

const char* kovNameDialog::Refusal(const char* text)
{
    if (text == nullptr || text[0] == '\0' || kovOptions::IsUsablePlayerName(text))
        return "";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 0x20 || *p == 0x7F || (*p == 0xC2 && p[1] >= 0x80 && p[1] <= 0x9F))
            return "A player's name cannot hold control characters, such as tabs.";
    }
    return "A player's name needs at least one character other than a space.";
}

void kovNameDialog::UpdatePlayButton()
{
    char text[kNameSize] = {};
    field.GetText(text, sizeof text);
    if (kovOptions::IsUsablePlayerName(text))
        playButton.Enable();
    else
        playButton.Disable();
    // Play off without a word would leave the player guessing what is wrong with the name.
    if (controller != nullptr && controller->reason != nullptr)
        controller->reason->setText(QString::fromUtf8(Refusal(text)));
}

void kovNameDialog::OnTextChanged(QObject* sender)
{
    clDialog::OnTextChanged(sender);
    UpdatePlayButton();
}

bool kovNameDialog::OnOK()
{
    char text[kNameSize] = {};
    field.GetText(text, sizeof text);
    // A name the player folders and key paths cannot hold keeps the dialog open.
    if (!kovOptions::IsUsablePlayerName(text))
        return false;
    clString::Copy(name, sizeof name, text);
    return clDialog::OnOK();
}

void kovNameDialog::GetName(char* buffer, size_t length) const
{
    if (buffer == nullptr || length == 0)
        return;
    char text[kNameSize] = {};
    field.GetText(text, sizeof text);
    if (text[0] == '\0')
        return;
    clString::Copy(buffer, length, text);
}

QString kovNameDialog::GetNameString() const { return field.GetString(); }

bool kovNameDialogPrompt::AskPlayerName(char* buffer, size_t size)
{
    kovNameDialog dialog;
    if (!dialog.Run())
        return false;
    dialog.GetName(buffer, size);
    return buffer != nullptr && size > 0 && buffer[0] != '\0';
}
