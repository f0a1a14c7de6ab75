#include "app/kovVictoryDialog.h"

#include <cstdlib>

#include <QByteArray>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QTabWidget>

#include "app/kovDealField.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/game/kovGame.h"
#include "library/clRandom.h"
#include "library/ui/clOutlets.h"
#include "table/kovGraphics.h"

kovFinishedDialog::kovFinishedDialog() = default;
kovFinishedDialog::~kovFinishedDialog() = default;

kovVictoryDialog::kovVictoryDialog() = default;
kovVictoryDialog::~kovVictoryDialog() { graphics = nullptr; }

void kovVictoryDialog::Show() { Run(gOptions.climbmode ? "ClimbDialog" : "VictoryDialog"); }

void kovVictoryDialog::OnInitDialog()
{
    BindReport();
    auto connectButton = [this](const char* outlet, void (kovFinishedDialog::*handler)()) {
        if (auto* button = clFindOutlet<QPushButton>(dialog, outlet))
            QObject::connect(button, &QPushButton::clicked, dialog,
                             [this, handler] { (this->*handler)(); });
    };
    connectButton("newgame", &kovFinishedDialog::OnNewGame);
    connectButton("next", &kovFinishedDialog::OnNextGame);
    connectButton("previous", &kovFinishedDialog::OnPreviousGame);
    connectButton("exit", &kovFinishedDialog::OnExit);
    // The close box is the exit path too.
    QObject::connect(dialog, &QDialog::rejected, dialog, [this] {
        if (!closingReport) {
            results.Detach();
            exitRequested = 1;
        }
    });
    if (!gOptions.climbmode) {
        deal.Initialize(dialog, "deal");
        arrows.Initialize(dialog, "arrows");
        play.Initialize(dialog, "play");
        deal.SetNumeric();
        connectButton("play", &kovFinishedDialog::OnPlay);
        if (auto* box = qobject_cast<QSpinBox*>(arrows.GetView())) {
            QObject::connect(box, &QSpinBox::valueChanged, dialog, [this] {
                if (!settingControls)
                    OnStepper();
            });
        }
        if (QLineEdit* field = deal.GetField())
            QObject::connect(field, &QLineEdit::textEdited, dialog,
                             [this, field] { OnTextChanged(field); });
    }
    // The second tab shows the results of the mode the game was played in.
    if (tabs != nullptr)
        tabs->setCurrentIndex(1);
    kovFinishedDialog::OnInitDialog();
}

void kovFinishedDialog::OnInitDialog()
{
    kovReportDialog::OnInitDialog();
    if (gOptions.climbmode)
        return;
    dealNumber = static_cast<uint32_t>(gOptions.deal);
    ShowDeal(static_cast<int32_t>(dealNumber));
    UpdatePlayButton();
}

void kovVictoryDialog::OnTabChange(int index)
{
    if (tabs == nullptr || tabs->count() < 2 || index < 0)
        return;
    if (index == 0)
        displayMode = kAllResults;
    else
        displayMode = gOptions.climbmode ? kClimbResults : kNormalResults;
    ShowDisplayMode();
}

void kovFinishedDialog::EndReport()
{
    closingReport = true;
    CloseReport();
}

void kovFinishedDialog::ShowDeal(int32_t value)
{
    settingControls = true;
    deal.SetInt(value);
    arrows.SetPos(value);
    settingControls = false;
}

void kovFinishedDialog::UpdatePlayButton()
{
    if (!gOptions.climbmode)
        ::UpdatePlayButton(play, deal);
}

void kovFinishedDialog::OnStepper()
{
    if (!arrows.IsBound())
        return;
    int32_t value = arrows.GetIntPos();
    if (value == 0)
        value = 30;
    else if (value > 30)
        value = 1;
    dealNumber = static_cast<uint32_t>(value);
    ShowDeal(value);
    UpdatePlayButton();
}

void kovFinishedDialog::OnTextChanged(QObject* sender)
{
    if (sender != nullptr && sender == deal.GetView())
        OnDealChanged();
    kovReportDialog::OnTextChanged(sender);
}

void kovFinishedDialog::OnDealChanged()
{
    int value = 0;
    if (!deal.GetInt(value) || value == 0) {
        deal.Clear();
        UpdatePlayButton();
        return;
    }
    dealNumber = static_cast<uint32_t>(value);
    const QByteArray text = deal.GetString().toUtf8();
    long kept = std::strtol(text.constData(), nullptr, 10);
    if (kept > 30)
        kept = 30;
    else if (kept < 1)
        kept = 1;
    dealNumber = static_cast<uint32_t>(kept);
    settingControls = true;
    arrows.SetPos(static_cast<int32_t>(kept));
    settingControls = false;
    if (kept != value)
        ShowDeal(static_cast<int32_t>(kept));
    UpdatePlayButton();
}

void kovFinishedDialog::OnPlay()
{
    if (gCurrentGame == nullptr)
        return;
    int value = 0;
    if (!deal.GetInt(value))
        return;
    if (value == 0)
        value = 2147483647;
    else if (value < 0)
        value = 0;
    dealNumber = static_cast<uint32_t>(value);
    gOptions.SetDeal(value);
    EndReport();
    // The first steps past the stored number, the second back onto it.
    gCurrentGame->NextGame();
    gCurrentGame->PreviousGame();
}

void kovFinishedDialog::OnNewGame()
{
    if (gCurrentGame == nullptr)
        return;
    EndReport();
    gCurrentGame->NewGame();
}

void kovFinishedDialog::OnNextGame()
{
    if (gCurrentGame == nullptr)
        return;
    if (gOptions.climbmode && gOptions.deal >= 30)
        return;
    EndReport();
    gCurrentGame->NextGame();
}

void kovFinishedDialog::OnPreviousGame()
{
    if (gCurrentGame == nullptr)
        return;
    EndReport();
    gCurrentGame->PreviousGame();
}

void kovFinishedDialog::OnExit()
{
    results.Detach();
    exitRequested = 1;
    closingReport = true;
    dialog->done(QDialog::Accepted);
}

void kovVictoryDialog::ShowRandomCard()
{
    if (graphics == nullptr)
        return;
    kovCard card;
    if (Random() % 12 == 0)
        card.faceDown = 1;
    else
        card.id = Random() % 54;
    graphics->ShowCardAtRandom(&card);
}
