/*
 * Runs the modeless quick-launch panel and keeps the option "quick" in step with its check box.
 * Create loads the window and publishes the panel in gQuickLaunch; every button, OK and Cancel
 * then store the check box. OK and Cancel also hide the window and post the real closing to the
 * main queue.
 */
#include "app/kovQuickLaunch.h"

#include <string>

#include <QAbstractButton>
#include <QCheckBox>
#include <QWidget>

#include "app/kovInterface.h"
#include "catalogue/kovOptions.h"
#include "library/ui/clOutlets.h"
#include "platform/MainQueue.h"

kovQuickLaunch* gQuickLaunch = nullptr;

void KOVQuickLaunch::BindOutlets(QWidget* window)
{
    // The outlet names count from zero: "game0" to "game8", then "bonus0" to "bonus3".
    for (size_t i = 0; i < games.size(); ++i)
        games[i] = clFindOutlet<QAbstractButton>(window, ("game" + std::to_string(i)).c_str());
    for (size_t i = 0; i < bonus.size(); ++i)
        bonus[i] = clFindOutlet<QAbstractButton>(window, ("bonus" + std::to_string(i)).c_str());
    launch = clFindOutlet<QCheckBox>(window, "launch");
}

kovQuickLaunch::~kovQuickLaunch()
{
    // Cleared only when it points to this panel, so destroying one that was never published leaves
    // another's pointer alone.
    if (gQuickLaunch == this)
        gQuickLaunch = nullptr;
    clDialog::Close();
}

bool kovQuickLaunch::Create()
{
    controller = new KOVQuickLaunch;
    controller->quicklaunch = this;
    KOVQuickLaunch* loaded = controller;
    if (!Load(loaded, "QuickLaunch")) {
        controller = nullptr;
        return false;
    }
    DoModal();
    gQuickLaunch = this;
    return true;
}

void kovQuickLaunch::OnInitDialog()
{
    if (controller == nullptr)
        return;
    if (check.GetView() == nullptr && controller->launch != nullptr)
        check.Initialize(controller->launch.data());
    check.SetCheck(gOptions.quick);
    for (const QPointer<QAbstractButton>& button : controller->bonus) {
        if (button != nullptr)
            button->setEnabled(false);
    }
}

void kovQuickLaunch::StoreOption()
{
    if (check.GetView() != nullptr)
        gOptions.quick = check.GetCheck();
}

void kovQuickLaunch::End()
{
    // The panel is hidden at once and deleted in a later turn: deleting it here would delete
    // the button whose click is still being delivered.
    if (QWidget* window = GetWindow())
        window->hide();
    platform::MainQueue::Post([panel = this] {
        // The posted pointer is only compared, not followed: if the panel has gone by then, or End
        // ran twice, nothing is closed.
        if (gQuickLaunch == panel)
            gInterface.CloseQuickLaunch();
    });
}

bool kovQuickLaunch::OnOK()
{
    StoreOption();
    End();
    return false;
}

bool kovQuickLaunch::OnCancel()
{
    StoreOption();
    End();
    return false;
}

void kovQuickLaunch::OnButton(QObject* sender)
{
    clUtility::OnButton(sender);
    // The object still exists here even if the base handler ended the panel, since End only posts
    // the deletion.
    StoreOption();
}
