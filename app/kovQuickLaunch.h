// The quick-launch panel: nine game buttons, four bonus buttons (always disabled) and the
// "launch at start-up" check box bound to the option "quick". A modeless panel; gQuickLaunch
// points to it while it is open, and kovInterface::CloseQuickLaunch closes and deletes it.
#pragma once

#include <array>

#include <QPointer>

#include "library/ui/clControl.h"
#include "library/ui/clDialog.h"

class QAbstractButton;
class QCheckBox;
class kovQuickLaunch;

class KOVQuickLaunch : public KOVDialog {
public:
    void BindOutlets(QWidget* window) override;
    kovQuickLaunch* quicklaunch = nullptr; // the panel, not owned
    std::array<QPointer<QAbstractButton>, 9> games;
    std::array<QPointer<QAbstractButton>, 4> bonus;
    QPointer<QCheckBox> launch;
};

class kovQuickLaunch : public clUtility {
public:
    kovQuickLaunch() = default;
    ~kovQuickLaunch() override;

    // Loads "QuickLaunch" and shows the panel, which becomes gQuickLaunch; false when the
    // window cannot be loaded.
    bool Create();

    void OnInitDialog() override;
    // Both store the check box in the option "quick" and end the panel through
    // kovInterface::CloseQuickLaunch; false, since the panel is gone by then.
    bool OnOK() override;
    bool OnCancel() override;
    // Any button, the check box among them: the option "quick" follows the check box.
    void OnButton(QObject* sender) override;

    KOVQuickLaunch* GetPanelController() const { return controller; }

private:
    void StoreOption();
    void End();

    KOVQuickLaunch* controller = nullptr; // belongs to the window
    clCheckBox check;
};

// The open quick-launch panel, or null.
extern kovQuickLaunch* gQuickLaunch;
