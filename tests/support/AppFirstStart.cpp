#include "support/AppFirstStart.h"

#include <cstdio>
#include <cstdlib>

#include <QLineEdit>

#include "app/kovNameDialog.h"
#include "app/kovRunApplication.h"
#include "app/kovSplashScreen.h"
#include "catalogue/kovOptions.h"
#include "platform/Folders.h"
#include "platform/MainQueue.h"
#include "platform/ModalResponder.h"
#include "platform/PreferenceStore.h"
#include "platform/qt/QtMainQueue.h"
#include "support/QtApplication.h"
#include "table/kovAnimation.h"

namespace testsupport {

using platform::ModalResponder;

bool LaunchProgram(std::unique_ptr<QuorvelSolitaireEngine>& delegate)
{
    InstallApplicationPorts();
    if (!InitApplication(platform::ProgramPath().c_str()))
        return false;
    gOptions.animation = false;
    gOptions.dealanimation = false;
    delegate = std::make_unique<QuorvelSolitaireEngine>();
    delegate->ApplicationDidFinishLaunching();
    return true;
}

void AnswerNameDialog(const char* name)
{
    const std::string typed = name;
    ModalResponder::PushDialog(true, [typed](void* object) {
        auto* dialog = dynamic_cast<kovNameDialog*>(static_cast<clDialog*>(object));
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->GetWindow()->findChild<QLineEdit*>("player");
        ASSERT_NE(field, nullptr);
        field->setText(QString::fromStdString(typed));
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
    if (delegate != nullptr)
        delegate->Perform("Quit:", delegate->window);
    delegate.reset();
    kovAnimation::Clear();
    platform::MainQueue::Discard();
    platform::QtMainQueue::Uninstall();
    ModalResponder::Uninstall();
    kovSplashScreen::ResetTiming();
    ForgetPreferences();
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
    store.Reload();
}

void FirstStart::Start(const char* name, const std::function<void()>& helpCentre)
{
    AnswerNameDialog(name);
    ModalResponder::PushDialog(true, [helpCentre](void*) {
        if (helpCentre)
            helpCentre();
    });
    ASSERT_TRUE(LaunchProgram(delegate));
}

} // namespace testsupport
