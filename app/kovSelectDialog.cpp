#include "app/kovSelectDialog.h"

#include <cerrno>
#include <cstdlib>

#include <QAbstractButton>
#include <QByteArray>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include "app/kovDealField.h"
#include "library/clRandom.h"
#include "library/ui/clWindow.h"
#include "platform/qt/ModalService.h"
#include "platform/qt/WindowResource.h"
#include "library/ui/clOutlets.h"

kovSelectDialog::kovSelectDialog() = default;

kovSelectDialog::~kovSelectDialog() { delete dialog; }

bool kovSelectDialog::Run(clWindow* owner)
{
    if (owner == nullptr || !owner->IsAttached())
        return false;
    dialog = qobject_cast<QDialog*>(
        platform::qt::LoadWindowResource("SelectDialog", owner->GetWindow()));
    if (dialog == nullptr)
        return false;
    OnInitDialog();
    return platform::qt::RunModalDialog(*dialog, "SelectDialog");
}

namespace {
// The stepper is a pair of arrows beside the deal field, which shows the number: squeezed
// beside it, the spin box's own number field would show a sliver of a digit.
void ShowArrowsOnly(QSpinBox& arrows)
{
    QStyleOptionSpinBox option;
    option.initFrom(&arrows);
    option.rect = QRect(0, 0, 100, arrows.sizeHint().height());
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    option.buttonSymbols = arrows.buttonSymbols();
    option.frame = arrows.hasFrame();
    const QRect up =
        arrows.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &arrows);
    const int frame = arrows.hasFrame() ? arrows.style()->pixelMetric(QStyle::PM_SpinBoxFrameWidth,
                                                                      &option, &arrows)
                                        : 0;
    if (up.isValid())
        arrows.setFixedWidth(option.rect.width() - up.left() + frame);
    if (auto* digits = arrows.findChild<QLineEdit*>())
        digits->hide();
}
} // namespace

void kovSelectDialog::OnInitDialog()
{
    dealField.Initialize(dialog, "deal");
    stepper.Initialize(dialog, "stepper");
    playButton.Initialize(dialog, "play");
    dealField.SetNumeric();
    if (auto* random = clFindOutlet<QPushButton>(dialog, "random"))
        QObject::connect(random, &QPushButton::clicked, dialog, [this] { OnRandom(); });
    if (auto* cancel = clFindOutlet<QPushButton>(dialog, "cancel"))
        QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    if (QAbstractButton* play = playButton.GetButton()) {
        QObject::connect(play, &QAbstractButton::clicked, dialog, [this] {
            if (OnOK())
                dialog->accept();
        });
    }
    if (auto* arrows = qobject_cast<QSpinBox*>(stepper.GetView())) {
        ShowArrowsOnly(*arrows);
        QObject::connect(arrows, &QSpinBox::valueChanged, dialog, [this, arrows] {
            if (arrows->hasFocus())
                OnStepper();
        });
    }
    if (QLineEdit* field = dealField.GetField())
        QObject::connect(field, &QLineEdit::textEdited, dialog, [this] { OnTextChanged(); });
    ShowDeal();
}

void kovSelectDialog::ShowDeal()
{
    dealField.SetInt(deal);
    stepper.SetPos(deal);
    UpdatePlayButton();
}

void kovSelectDialog::UpdatePlayButton() { ::UpdatePlayButton(playButton, dealField); }

bool kovSelectDialog::OnOK()
{
    int value = 0;
    if (!dealField.GetInt(value))
        return false;
    deal = value;
    return deal >= 1;
}

void kovSelectDialog::OnRandom()
{
    // The shared generator was last seeded with the deal on the table: without a fresh seed
    // from the clock the proposal would follow from that deal every time.
    gRandom.SetSeed(0);
    const int32_t n = gRandom.GetRandom(0, 0);
    deal = (n - 1) % 30 + 1;
    ShowDeal();
}

void kovSelectDialog::OnStepper()
{
    if (!stepper.IsBound())
        return;
    deal = stepper.GetIntPos();
    ShowDeal();
}

void kovSelectDialog::OnTextChanged()
{
    int value = 0;
    if (!dealField.GetInt(value) || value == 0) {
        dealField.Clear();
        UpdatePlayButton();
        return;
    }
    deal = value;
    const QByteArray text = dealField.GetString().toUtf8();
    errno = 0;
    const long n = std::strtol(text.constData(), nullptr, 10);
    if (n >= 1 && n <= 30) {
        stepper.SetPos(deal);
    } else {
        deal = n < 1 ? 1 : 30;
        stepper.SetPos(deal);
        if (deal != value)
            ShowDeal();
    }
    UpdatePlayButton();
}
