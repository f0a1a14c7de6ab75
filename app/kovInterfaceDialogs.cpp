// The interface's dialogs, messages and yes/no questions, help and web pages.
#include "app/kovInterface.h"

#include <cerrno>
#include <string>
#include <string_view>

#include <QWidget>

#include "app/kovCardBacksDialog.h"
#include "app/kovHelpCenter.h"
#include "app/kovHighScoresDialog.h"
#include "app/kovMessageBox.h"
#include "app/kovPreferencesDialog.h"
#include "app/kovPromptDialog.h"
#include "app/kovQuickLaunch.h"
#include "app/kovSelectDialog.h"
#include "app/kovStatisticsDialog.h"
#include "app/kovVictoryDialog.h"
#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "library/clError.h"
#include "library/clString.h"
#include "library/ui/clDialog.h"
#include "library/ui/clWindow.h"
#include "platform/WebBrowser.h"
#include "platform/qt/HelpViewer.h"
#include "platform/qt/ModalService.h"

// --- messages and questions ------------------------------------------------------------------------

void kovInterface::ShowMessage(const char* text, const char*)
{
    if (text == nullptr)
        return;
    // Over the play window while it is up, else over the window in front (the main window at
    // start-up), so that a message is never lost for want of a parent.
    QWidget* parent = gScreenWindow.GetWindow();
    if (parent == nullptr || !parent->isVisible())
        parent = gMainWindow.IsVisible() ? gMainWindow.GetWindow() : parent;
    if (parent == nullptr)
        parent = gMainWindow.GetWindow();
    if (parent == nullptr) {
        platform::qt::ShowMessage(text, nullptr);
        return;
    }
    MessageBox(text, parent);
}

bool kovInterface::Ask(const char* text, clWindow* window)
{
    if (text == nullptr || window == nullptr || !window->IsAttached())
        return false;
    return kovPromptDialog::Ask(text, window->GetWindow());
}

bool kovInterface::AskWindow(const char* text, QWidget* window)
{
    if (text == nullptr || window == nullptr)
        return false;
    return kovPromptDialog::Ask(text, window);
}

bool kovInterface::AskController(const char* text, KOVDialog* controller)
{
    if (text == nullptr || controller == nullptr || controller->GetRoot() == nullptr)
        return false;
    return kovPromptDialog::Ask(text, controller->GetRoot());
}

// --- help ------------------------------------------------------------------------------------------

void kovInterface::ShowHelp() { ShowHelpAnchor("contents"); }

void kovInterface::ShowHelpAnchor(const char* anchor)
{
    if (anchor != nullptr)
        platform::qt::HelpViewer::ShowAnchor(anchor, FrontWindow());
}

bool kovInterface::Ask(const char* text) { return Ask(text, &gScreenWindow); }

// --- the dialogs of a running game ---------------------------------------------------------------------

bool kovInterface::RunVictoryDialog(const kovGameReport& report)
{
    kovVictoryDialog dialog;
    dialog.SetGame(report.name, report.base);
    dialog.SetMode(report.mode);
    dialog.SetStatistics(report.statistics);
    dialog.SetGraphics(report.graphics);
    dialog.Show();
    return dialog.IsClosedWithOK();
}

bool kovInterface::RunDealSelector(int32_t& deal)
{
    kovSelectDialog dialog;
    dialog.deal = deal;
    if (!dialog.Run(&gScreenWindow))
        return false;
    deal = dialog.deal;
    return true;
}

void kovInterface::ShowStatisticsDialog(const kovGameReport& report)
{
    kovStatisticsDialog dialog;
    dialog.SetGame(report.name, report.base);
    dialog.SetMode(report.mode);
    dialog.SetStatistics(report.statistics);
    dialog.SetMoves(report.moves);
    dialog.Show();
}

void kovInterface::ShowHighScores()
{
    kovHighScoresDialog dialog;
    dialog.Show();
}

// --- options, card backs, help center and quick launch -----------------------------------------------

void kovInterface::ChooseCardBack()
{
    if (!kovCardBacksDialog::Run())
        return;
    UpdateStatusBar();
    if (gCurrentGame != nullptr)
        gCurrentGame->Refresh();
}
void kovInterface::ShowOptions()
{
    kovPreferencesDialog dialog;
    dialog.Show(gOptions.gameListActive ? gMainWindow : gScreenWindow);
}
void kovInterface::ShowHelpCenter()
{
    kovHelpCenter helpCenter;
    helpCenter.Show();
}

void kovInterface::CloseQuickLaunch()
{
    if (gQuickLaunch == nullptr)
        return;
    kovQuickLaunch* panel = gQuickLaunch;
    gQuickLaunch = nullptr;
    panel->Close();
    delete panel;
}

// --- web pages ---------------------------------------------------------------------------------------

namespace {
// Without a browser a web button would do nothing visible: the player is told, with the
// address to open by hand. A mail address is written to from a mail program, not shown.
void ReportNoBrowser(const std::string& address)
{
    constexpr std::string_view kMail = "mailto:";
    const bool mail = address.compare(0, kMail.size(), kMail) == 0;
    const std::string text = mail ? "No mail program could be started to write to\n" +
                                        address.substr(kMail.size()) +
                                        "\n\nWrite to this address from your mail program."
                                  : "No web browser could be started to show the page\n" + address +
                                        "\n\nOpen this address in a web browser to see it.";
    SetSystemErrorCode(EIO);
    SetSystemError(text.c_str(), mail ? "E-mail" : "Web Page");
    SystemError();
}
} // namespace

void kovInterface::OpenWebPage(const char* name, const char* suffix)
{
    // The site, the page's form and the browser seam live in one place.
    if (name == nullptr)
        return;
    const bool opened = platform::OpenWebPage(name, suffix);
    SetSystemErrorCode(opened ? 0 : EIO);
    if (!opened && name[0] != '\0')
        ReportNoBrowser(platform::WebPageAddress(name, suffix));
}

bool kovInterface::ScoresAvailable(const char* address)
{
    if (kovOptions::IsScoreServerSet(address))
        return true;
    MessageBox("Online scores are not available here.", FrontWindow());
    return false;
}

void kovInterface::OpenScorePage(const char* address)
{
    if (address == nullptr || !ScoresAvailable(address))
        return;
    char text[512];
    clString::Format(text, sizeof text, "%s?%s", address, platform::kWebPageQuery);
    OpenURL(text);
}

void kovInterface::OpenURL(const char* text)
{
    if (text == nullptr)
        return;
    const bool opened = platform::OpenURL(text);
    SetSystemErrorCode(opened ? 0 : EIO);
    if (!opened && text[0] != '\0')
        ReportNoBrowser(text);
}
