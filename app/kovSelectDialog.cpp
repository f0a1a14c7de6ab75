#include "app/kovSelectDialog.h"

#include <cerrno>
#include <cstdlib>

#include <QByteArray>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>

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

void kovSelectDialog::OnInitDialog()
{
    dealField = clFindOutlet<QLineEdit>(dialog, "deal");
    stepper = clFindOutlet<QSpinBox>(dialog, "stepper");
    playButton = clFindOutlet<QPushButton>(dialog, "play");
    if (auto* random = clFindOutlet<QPushButton>(dialog, "random"))
        QObject::connect(random, &QPushButton::clicked, dialog, [this] { OnRandom(); });
    if (auto* cancel = clFindOutlet<QPushButton>(dialog, "cancel"))
        QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    if (playButton != nullptr) {
        QObject::connect(playButton, &QPushButton::clicked, dialog, [this] {
            if (OnOK())
                dialog->accept();
        });
    }
    if (stepper != nullptr) {
        QObject::connect(stepper, &QSpinBox::valueChanged, dialog, [this] {
            if (stepper->hasFocus())
                OnStepper();
        });
    }
    if (dealField != nullptr) {
        QObject::connect(dealField, &QLineEdit::textEdited, dialog, [this] { OnTextChanged(); });
    }
    ShowDeal();
}

void kovSelectDialog::ShowDeal()
{
    if (dealField != nullptr)
        dealField->setText(QString::number(deal));
    if (stepper != nullptr) {
        const QSignalBlocker block(stepper);
        stepper->setValue(deal);
    }
    UpdatePlayButton();
}

void kovSelectDialog::UpdatePlayButton() { ::UpdatePlayButton(playButton, dealField); }

bool kovSelectDialog::OnOK()
{
    int32_t value = 0;
    if (!ReadDealField(dealField, value))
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
    if (stepper == nullptr)
        return;
    deal = stepper->value();
    ShowDeal();
}

void kovSelectDialog::OnTextChanged()
{
    int32_t value = 0;
    if (!ReadDealField(dealField, value) || value == 0) {
        if (dealField != nullptr)
            dealField->clear();
        UpdatePlayButton();
        return;
    }
    deal = value;
    const QByteArray text = dealField->text().toUtf8();
    errno = 0;
    const long n = std::strtol(text.constData(), nullptr, 10);
    if (n >= 1 && n <= 30) {
        if (stepper != nullptr) {
            const QSignalBlocker block(stepper);
            stepper->setValue(deal);
        }
    } else {
        deal = n < 1 ? 1 : 30;
        if (stepper != nullptr) {
            const QSignalBlocker block(stepper);
            stepper->setValue(deal);
        }
        if (deal != value)
            ShowDeal();
    }
    UpdatePlayButton();
}
