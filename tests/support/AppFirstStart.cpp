/*
 * Stages a launch of the program inside the test process and plays the player's part in it. SetUp
 * moves the data folder into a temporary one, removes the preferences and installs the modal
 * responder. Start queues the dialog answers before it launches, so that they are waiting when the
 * dialogs open. Environment, options, preferences and queues belong to the whole process, so
 * TearDown clears or restores what a case touched.
 */
#include "support/AppFirstStart.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include "app/kovNameDialog.h"
#include "app/kovPlayField.h"
#include "app/kovRunApplication.h"
#include "app/kovSplashScreen.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovPile.h"
#include "library/clFrame.h"
#include "platform/Folders.h"
#include "platform/MainQueue.h"
#include "platform/ModalResponder.h"
#include "platform/PreferenceStore.h"
#include "platform/qt/QtMainQueue.h"
#include "support/QtApplication.h"
#include "table/kovAnimation.h"
#include "table/kovGraphics.h"

namespace testsupport {

using platform::ModalResponder;

bool LaunchProgram(std::unique_ptr<QuorvelSolitaireEngine>& delegate)
{
    InstallApplicationPorts();
    if (!InitApplication(platform::ProgramPath().c_str()))
        return false;
    // Set after InitApplication, which loads the options, so that a loaded value cannot switch the
    // animation back on.
    gOptions.animation = false;
    gOptions.dealanimation = false;
    delegate = std::make_unique<QuorvelSolitaireEngine>();
    delegate->ApplicationDidFinishLaunching();
    return true;
}

void AnswerNameDialog(const char* name)
{
    // The handler runs later, when the caller's pointer may be gone, so it captures its own copy
    // of the text.
    const std::string typed = name;
    ModalResponder::PushDialog(true, [typed](void* object) {
        auto* dialog = dynamic_cast<kovNameDialog*>(static_cast<clDialog*>(object));
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->GetWindow()->findChild<QLineEdit*>("player");
        ASSERT_NE(field, nullptr);
        field->setText(QString::fromStdString(typed));
        // QLineEdit::setText does not emit textEdited, which Qt keeps for typing, so the signal is
        // sent by hand.
        Q_EMIT field->textEdited(field->text());
    });
}

void FirstStart::SetUp()
{
    EnsureApplication();
    // A first start: no player, no preferences, no data, whatever earlier cases left.
    if (const char* data = std::getenv("XDG_DATA_HOME"))
        savedData = data;
    setenv("XDG_DATA_HOME", (elsewhere / "data").c_str(), 1);
    ForgetPreferences();
    ModalResponder::Install();
    kovSplashScreen::GetTiming().minimum = 0.0;
    kovSplashScreen::GetTiming().spinFor = 0.0;
}

void FirstStart::TearDown()
{
    // The delegate is null when the launch failed or was not tried. Otherwise it quits while it
    // still exists, and the main queue is discarded after it is gone.
    if (delegate != nullptr)
        delegate->Perform("Quit:", delegate->window);
    delegate.reset();
    kovAnimation::Clear();
    platform::MainQueue::Discard();
    platform::QtMainQueue::Uninstall();
    ModalResponder::Uninstall();
    kovSplashScreen::ResetTiming();
    ForgetPreferences();
    // An empty optional means the variable was not set, which is restored as unset and not as an
    // empty value.
    if (savedData)
        setenv("XDG_DATA_HOME", savedData->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

void FirstStart::ForgetPreferences()
{
    platform::PreferenceStore& store = platform::PreferenceStore::Application();
    store.Reload();
    store.CopyValue(""); // resolves the path
    if (!store.GetPath().empty())
        std::remove(store.GetPath().c_str());
    // Reloaded once more after the file is gone, so that values read before the removal do not
    // linger.
    store.Reload();
}

void FirstStart::Start(const char* name, const std::function<void()>& helpCentre)
{
    AnswerNameDialog(name);
    ModalResponder::PushDialog(true, [helpCentre](void*) {
        if (helpCentre)
            helpCentre();
    });
    // A failed assertion returns from Start alone: the calling test goes on, with delegate still
    // null.
    ASSERT_TRUE(LaunchProgram(delegate));
}

void DragTopCard(QuorvelSolitaireEngine& delegate, kovPile* from, kovPile* to)
{
    auto* game = dynamic_cast<kovSolitaireGame*>(gCurrentGame);
    kovPlayField* field = delegate.screen != nullptr ? delegate.screen->GetField() : nullptr;
    // Without a running game, a field or both piles nothing is sent, and the caller sees an
    // unchanged table.
    if (game == nullptr || field == nullptr || from == nullptr || to == nullptr)
        return;
    int32_t x = 0, y = 0;
    game->GetGraphics()->GetCardPosition(from->TopCard(), x, y);
    clFrame target;
    game->GetGraphics()->GetPileRect(to, target);
    const QPoint start(x + 20, y + 20);
    const QPoint end(target.rect.left + 20, target.rect.top + 20);
    const auto mouse = [field](QEvent::Type type, const QPoint& at, Qt::MouseButtons held) {
        // Card and pile positions are in table coordinates, the event's in the widget's: with x
        // 300 and ScrollX 50 the press lands at 250.
        const QPointF local(at.x() - field->ScrollX(), at.y() - field->ScrollY());
        QMouseEvent event(type, local, field->mapToGlobal(local), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(field, &event);
    };
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
    mouse(QEvent::MouseMove, end, Qt::LeftButton);
    // Qt reports the buttons still held after the event, so a release of the left button carries
    // none.
    mouse(QEvent::MouseButtonRelease, end, Qt::NoButton);
}

} // namespace testsupport
