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
#include "engine/model/kovGame.h"
#include "library/clRandom.h"
#include "library/ui/clOutlets.h"
#include "table/kovGraphics.h"

kovVictoryDialog::kovVictoryDialog() = default;
kovVictoryDialog::~kovVictoryDialog() { graphics = nullptr; }

void kovVictoryDialog::Show() { Run(gOptions.climbmode ? "ClimbDialog" : "VictoryDialog"); }

void kovVictoryDialog::OnInitDialog()
{
    BindReport();
    auto connectButton = [this](const char* outlet, void (kovVictoryDialog::*handler)()) {
        if (auto* button = clFindOutlet<QPushButton>(dialog, outlet))
            QObject::connect(button, &QPushButton::clicked, dialog,
                             [this, handler] { (this->*handler)(); });
    };
    connectButton("newgame", &kovVictoryDialog::OnNewGame);
    connectButton("next", &kovVictoryDialog::OnNextGame);
    connectButton("previous", &kovVictoryDialog::OnPreviousGame);
    connectButton("exit", &kovVictoryDialog::OnExit);
    // The close box is the exit path too.
    QObject::connect(dialog, &QDialog::rejected, dialog, [this] {
        if (!closingReport) {
            results.Detach();
            exitRequested = 1;
        }
    });
    if (!gOptions.climbmode) {
        deal = clFindOutlet<QLineEdit>(dialog, "deal");
        arrows = clFindOutlet<QSpinBox>(dialog, "arrows");
        play = clFindOutlet<QPushButton>(dialog, "play");
        connectButton("play", &kovVictoryDialog::OnPlay);
        if (arrows != nullptr) {
            QObject::connect(arrows, &QSpinBox::valueChanged, dialog, [this] {
                if (!settingControls)
                    OnStepper();
            });
        }
        if (deal != nullptr)
            QObject::connect(deal, &QLineEdit::textEdited, dialog, [this] { OnTextChanged(deal); });
    }
    // The second tab shows the results of the mode the game was played in.
    if (tabs != nullptr)
        tabs->setCurrentIndex(1);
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

void kovVictoryDialog::EndReport()
{
    closingReport = true;
    CloseReport();
}

void kovVictoryDialog::ShowDeal(int32_t value)
{
    settingControls = true;
    if (deal != nullptr)
        deal->setText(QString::number(value));
    if (arrows != nullptr)
        arrows->setValue(value);
    settingControls = false;
}

void kovVictoryDialog::UpdatePlayButton()
{
    if (!gOptions.climbmode)
        ::UpdatePlayButton(play, deal);
}

void kovVictoryDialog::OnStepper()
{
    if (arrows == nullptr)
        return;
    int32_t value = arrows->value();
    if (value == 0)
        value = 30;
    else if (value > 30)
        value = 1;
    dealNumber = static_cast<uint32_t>(value);
    ShowDeal(value);
    UpdatePlayButton();
}

void kovVictoryDialog::OnTextChanged(QObject* sender)
{
    if (sender == deal && deal != nullptr)
        OnDealChanged();
    kovReportDialog::OnTextChanged(sender);
}

void kovVictoryDialog::OnDealChanged()
{
    int32_t value = 0;
    if (!ReadDealField(deal, value) || value == 0) {
        if (deal != nullptr)
            deal->clear();
        UpdatePlayButton();
        return;
    }
    dealNumber = static_cast<uint32_t>(value);
    const QByteArray text = deal->text().toUtf8();
    long kept = std::strtol(text.constData(), nullptr, 10);
    if (kept > 30)
        kept = 30;
    else if (kept < 1)
        kept = 1;
    dealNumber = static_cast<uint32_t>(kept);
    settingControls = true;
    if (arrows != nullptr)
        arrows->setValue(static_cast<int>(kept));
    settingControls = false;
    if (kept != value)
        ShowDeal(static_cast<int32_t>(kept));
    UpdatePlayButton();
}

void kovVictoryDialog::OnPlay()
{
    if (gCurrentGame == nullptr)
        return;
    int32_t value = 0;
    if (!ReadDealField(deal, value))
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

void kovVictoryDialog::OnNewGame()
{
    if (gCurrentGame == nullptr)
        return;
    EndReport();
    gCurrentGame->NewGame();
}

void kovVictoryDialog::OnNextGame()
{
    if (gCurrentGame == nullptr)
        return;
    if (gOptions.climbmode && gOptions.deal >= 30)
        return;
    EndReport();
    gCurrentGame->NextGame();
}

void kovVictoryDialog::OnPreviousGame()
{
    if (gCurrentGame == nullptr)
        return;
    EndReport();
    gCurrentGame->PreviousGame();
}

void kovVictoryDialog::OnExit()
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
