// The player-name dialog takes only names that can be a player's: names that hold control
// characters or nothing but spaces keep Play off and the dialog open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "app/kovNameDialog.h"
#include "library/ui/clWindow.h"
#include "platform/ModalResponder.h"
#include "support/AppHarness.h"

namespace {

using platform::ModalResponder;
using NameDialogValidation = testsupport::AppHarness;

void Type(QLineEdit* field, const char* text)
{
    field->setText(QString::fromUtf8(text));
    Q_EMIT field->textEdited(field->text());
}

TEST_F(NameDialogValidation, NamesThatCannotBeAPlayersKeepTheDialogOpen)
{
    const char* const control = "A player's name cannot hold control characters, such as tabs.";
    const char* const spaces = "A player's name needs at least one character other than a space.";
    const struct {
        const char* typed;
        bool accepted;
        const char* reason; // shown under the field while Play is off
    } cases[] = {
        {"Ann", true, ""},
        {" Ann Lee ", true, ""},
        {"a/b", true, ""},
        {"   ", false, spaces},
        {"a\tb", false, control},
        {"\x1B[2J", false, control},
        {"a\x7F", false, control},
        {"a\xC2\x9B"
         "b",
         false, control},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        bool playEnabled = !c.accepted;
        bool stayedOpen = c.accepted;
        ModalResponder::PushDialog(true, [&](void* object) {
            auto* dialog = dynamic_cast<kovNameDialog*>(static_cast<clDialog*>(object));
            ASSERT_NE(dialog, nullptr);
            auto* field = dialog->GetWindow()->findChild<QLineEdit*>("player");
            auto* play = dialog->GetWindow()->findChild<QAbstractButton*>("play");
            ASSERT_TRUE(field != nullptr && play != nullptr);
            Type(field, c.typed);
            playEnabled = play->isEnabled();
            auto* reason = dialog->GetWindow()->findChild<QLabel*>("reason");
            ASSERT_NE(reason, nullptr);
            EXPECT_EQ(reason->text().toStdString(), c.reason);
            EXPECT_TRUE(reason->isVisibleTo(dialog->GetWindow()));
            dialog->GetController()->AcceptButton();
            stayedOpen = dialog->GetController() != nullptr;
            // A name that is refused leaves the dialog to the player: one that is taken ends it.
            if (stayedOpen)
                Type(field, "Ann");
        });
        kovNameDialog dialog;
        ASSERT_TRUE(dialog.Run());
        EXPECT_EQ(playEnabled, c.accepted);
        EXPECT_EQ(stayedOpen, !c.accepted);
        char name[64] = {};
        dialog.GetName(name, sizeof name);
        EXPECT_STREQ(name, c.accepted ? c.typed : "Ann");
    }
}

} // namespace
