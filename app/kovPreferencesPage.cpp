/*
 * Runs the steps the preferences pages have in common. Showing a page binds its controls once and
 * then loads them from the options; only after both does Applies let the page store anything. The
 * pages also share one colour panel, which reports to the dialog's controller rather than to a
 * page, and a way to list the current player's games.
 */
#include "app/kovPreferencesPage.h"

#include <cstring>

#include <QColor>
#include <QColorDialog>
#include <QWidget>

#include "app/kovPreferencesDialog.h"
#include "app/kovPreferencesHost.h"
#include "catalogue/kovOptions.h"
#include "library/clPreferences.h"
#include "library/clString.h"

extern kovOptions gOptions;

kovPreferencesHost& kovPreferencePage::Host() { return GetPreferencesHost(); }

void kovPreferencePage::OnInitPage(clPropertySheet& sheet)
{
    clPropertyPage::OnInitPage(sheet);
    gOptions.page = index;
    // A page without a dialog stays unbound, so it applies nothing even after Load. Without a
    // controller the page is bound to a null window and is not bound again later.
    if (!bound && dialog != nullptr) {
        Bind(dialog->GetPreferencesController() != nullptr
                 ? dialog->GetPreferencesController()->GetWindowRoot()
                 : nullptr);
        bound = true;
    }
    // Load runs at each call, also when the controls are already bound, because a change of player
    // leaves the old player's options in them.
    Load();
    loaded = true;
}

void kovPreferencePage::CopyText(char* buffer, size_t size, const char* text)
{
    clString::Copy(buffer, size, text);
}

std::vector<std::string> kovPreferencePage::GameKeyNames()
{
    // The names are gathered before the caller sees any, so it can create and write game keys
    // without disturbing the enumeration. If the player's key does not open, the list is empty.
    std::vector<std::string> names;
    clPreferences key;
    if (!gOptions.OpenCurrentPlayerKey(key))
        return names;
    char buffer[kovOptions::kPathSize];
    for (uint32_t i = 0; key.EnumKeys(i, buffer, sizeof buffer); ++i)
        names.push_back(kovOptions::DecodeKeyName(buffer));
    return names;
}

void kovPreferencePage::OpenColourPanel(KOVPreferencesDialog* controller, uint32_t colour)
{
    if (controller == nullptr || controller->GetWindowRoot() == nullptr)
        return;
    auto* panel =
        controller->GetWindowRoot()->findChild<QColorDialog*>(QStringLiteral("colourPanel"));
    // The panel is a child of the dialog's window and is found again by its object name, so the
    // connections below are made once; a second set would report each colour twice.
    if (panel == nullptr) {
        panel = new QColorDialog(controller->GetWindowRoot());
        panel->setObjectName(QStringLiteral("colourPanel"));
        panel->setOption(QColorDialog::DontUseNativeDialog);
        // Each colour the player tries is shown at once; OK (or Return) keeps the last one,
        // Cancel (or Escape) gives back the colour the panel opened with.
        QObject::connect(panel, &QColorDialog::currentColorChanged, controller,
                         [controller](const QColor& c) {
                             controller->ChangeColor(c.red(), c.green(), c.blue());
                         });
        QObject::connect(panel, &QColorDialog::colorSelected, controller,
                         [controller](const QColor& c) {
                             controller->ChangeColor(c.red(), c.green(), c.blue());
                         });
        QObject::connect(panel, &QDialog::rejected, controller, [controller, panel] {
            const QColor c = panel->property("openedWith").value<QColor>();
            if (c.isValid())
                controller->ChangeColor(c.red(), c.green(), c.blue());
        });
    }
    // For example, 0x00336699 opens the panel at red 51, green 102, blue 153. The property is
    // renewed at each opening, so Cancel gives back this opening's colour, not that of the first.
    const QColor opened((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    panel->setProperty("openedWith", opened);
    {
        // Setting the colour emits currentColorChanged; unblocked, merely opening the panel would
        // reach the controller as a colour the player picked.
        const QSignalBlocker block(panel);
        panel->setCurrentColor(opened);
    }
    // Never smaller than its controls need: its own buttons must stay in sight.
    panel->resize(panel->sizeHint().expandedTo(panel->minimumSizeHint()).expandedTo(panel->size()));
    panel->show();
    panel->raise();
    panel->activateWindow();
}
