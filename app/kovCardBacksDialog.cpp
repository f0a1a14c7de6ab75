#include "app/kovCardBacksDialog.h"

#include <algorithm>
#include <cstring>

#include <QAbstractButton>
#include <QComboBox>
#include <QSize>
#include <QSlider>

#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "library/clImage.h"
#include "library/clString.h"
#include "library/ui/clOutlets.h"
#include "table/kovCardBacks.h"
#include "catalogue/kovCardSetInfo.h"
#include "table/kovDisplay.h"

void KOVCardBacks::BindOutlets(QWidget* window)
{
    select = clFindOutlet<QAbstractButton>(window, "select");
    cancel = clFindOutlet<QAbstractButton>(window, "cancel");
    cards = clFindOutlet<QComboBox>(window, "cards");
    slider = clFindOutlet<QSlider>(window, "slider");
    static const char* const names[kButtonCount] = {"back0", "back1", "back2", "back3", "back4"};
    for (std::size_t k = 0; k < kButtonCount; ++k)
        back[k] = clFindOutlet<QAbstractButton>(window, names[k]);
}

kovCardBacksDialog::kovCardBacksDialog() : backs(std::make_unique<kovCardBacks>()) {}

// The controller goes with the window, which the dialog deletes.
kovCardBacksDialog::~kovCardBacksDialog() { backsController = nullptr; }

bool kovCardBacksDialog::Run()
{
    kovCardBacksDialog dialog;
    dialog.backsController = new KOVCardBacks;
    dialog.backsController->cardbacks = &dialog;
    if (!dialog.Load(dialog.backsController, "CardBacks")) {
        dialog.backsController = nullptr; // the failed load deleted it
        return false;
    }
    return dialog.DoModal();
}

void kovCardBacksDialog::OnInitDialog()
{
    KOVCardBacks* outlets = backsController;
    if (outlets == nullptr)
        return;
    sets.Initialize(outlets->cards.data());
    slider.Initialize(outlets->slider.data());
    for (uint32_t k = 0; k < kButtonCount; ++k)
        backButtons[k].Initialize(outlets->back[k].data());
    gOptions.FillCardBacksPopup(sets);
    // Without a chosen back set the dialog stays empty: OK is refused, Cancel changes nothing.
    const kovCardSetInfo* chosen = gOptions.GetCardBacks();
    const char* name = chosen != nullptr ? chosen->GetDescription() : nullptr;
    clString::Copy(setAtOpen, sizeof setAtOpen, name != nullptr ? name : "");
    // A chosen set that the list leaves out (it has no backs) leaves the list without a choice,
    // rather than showing the first set's name over no backs at all.
    char listed[64] = {};
    if (sets.GetSelText(listed, sizeof listed) && std::strcmp(listed, setAtOpen) != 0 &&
        sets.GetPopup() != nullptr)
        sets.GetPopup()->setCurrentIndex(-1);
    // The player's stored back, not the table's: before the first game of a run the table has
    // not taken it yet, and OK or Cancel would otherwise store the table's back 0 over it.
    cardbackAtOpen = gOptions.cardback;
    selected = StoredBack();
    backAtOpen = selected;
    reloaded = false;
    // The buttons a set may leave without a back show nothing until a set fills them.
    for (clButton& button : backButtons) {
        button.ClearImage();
        button.SetBordered(false);
        button.Disable();
    }
    LoadBacks(true);
}

uint32_t kovCardBacksDialog::StoredBack()
{
    return gOptions.cardback < 0 || gOptions.cardback > int64_t(UINT32_MAX)
               ? 0u
               : uint32_t(gOptions.cardback);
}

void kovCardBacksDialog::LoadBacks(bool atOpen)
{
    const kovCardSetInfo* entry = gOptions.GetCardBacks();
    if (entry == nullptr || entry->GetPath() == nullptr)
        return;
    // The buttons are made for backs of one size; a set of another size shows its first set.
    uint32_t index = 0;
    for (uint32_t i = 0; i < entry->GetBackCount(); ++i) {
        uint32_t width = 0;
        uint32_t height = 0;
        if (entry->GetBackSize(i, width, height) && width == kPreviewWidth &&
            height == kPreviewHeight) {
            index = i;
            break;
        }
    }
    if (!backs->Load(entry->GetPath(), static_cast<int>(index)))
        return;
    count = static_cast<uint32_t>(std::min<int64_t>(backs->GetCount(), kMaxBacks));
    if (selected >= count)
        selected = atOpen && count > 0 ? count - 1 : 0;
    for (uint32_t i = 0; i < count; ++i) {
        clImage* picture = backs->GetBack(i);
        if (picture == nullptr || picture->GetCGImage() == nullptr)
            return;
    }
    if (count > kButtonCount) {
        const uint32_t last = count - kButtonCount;
        slider.Enable();
        slider.SetRange(0u, last);
        // The chosen back stands on the middle button where it can.
        slider.SetPos(std::min(std::max(selected, 2u) - 2, last));
    } else {
        slider.Disable();
        slider.SetRange(0u, 0u);
        slider.SetPos(0u);
    }
    ShowButtons();
}

void kovCardBacksDialog::ShowButtons()
{
    const int32_t position = slider.GetIntPos();
    first = position >= 0 && uint32_t(position) < kMaxBacks ? uint32_t(position) : 0;
    for (uint32_t k = 0; k < kButtonCount; ++k) {
        clButton& button = backButtons[k];
        const uint32_t shown = first + k;
        if (shown >= count) {
            // Nothing to choose here: a stale picture would select a back the set lacks.
            button.ClearImage();
            button.SetBordered(false);
            button.Disable();
            continue;
        }
        if (clImage* picture = backs->GetBack(shown)) {
            button.SetImage(picture);
            // Backs of another size are drawn to fit the button rather than growing it.
            if (QAbstractButton* view = button.GetButton())
                view->setIconSize(QSize(int(kPreviewWidth), int(kPreviewHeight)));
        }
        button.SetBezelStyle(13);
        button.SetBordered(shown == selected);
        button.Enable();
    }
}

void kovCardBacksDialog::OnButton(QObject* sender)
{
    clDialog::OnButton(sender);
    for (uint32_t k = 0; k < kButtonCount; ++k) {
        if (sender != nullptr && sender == backButtons[k].GetView()) {
            selected = first + k;
            break;
        }
    }
    ShowButtons();
}

void kovCardBacksDialog::OnPopup(QObject* sender)
{
    clDialog::OnPopup(sender);
    const kovCardSetInfo* chosen = gOptions.GetCardBacks();
    char current[64] = {};
    clString::Copy(
        current, sizeof current,
        chosen != nullptr && chosen->GetDescription() != nullptr ? chosen->GetDescription() : "");
    char title[64] = {};
    if (!sets.GetSelText(title, sizeof title) || std::strcmp(title, current) == 0)
        return;
    gOptions.SelectCardBacks(title);
    // The table shows the new backs at once.
    gDisplay.Reload();
    reloaded = true;
    selected = StoredBack();
    LoadBacks(false);
}

void kovCardBacksDialog::OnSlider(QObject* sender)
{
    clDialog::OnSlider(sender);
    ShowButtons();
}

bool kovCardBacksDialog::OnOK()
{
    char title[64] = {};
    if (!sets.GetSelText(title, sizeof title) || title[0] == 0)
        return false;
    gOptions.SelectCardBacks(title);
    gDisplay.SelectBack(selected);
    gDisplay.Reload();
    if (gCurrentGame != nullptr)
        gCurrentGame->Refresh();
    return clDialog::OnOK();
}

bool kovCardBacksDialog::OnCancel()
{
    gOptions.SelectCardBacks(setAtOpen);
    // A change of set in the list reloaded the table's backs: they go back with the options,
    // so that the table and the options agree again.
    if (reloaded) {
        gDisplay.Reload();
        gDisplay.SelectBack(backAtOpen);
        if (gCurrentGame != nullptr)
            gCurrentGame->Refresh();
        reloaded = false;
    }
    // The reload clamps the stored back to the backs of the set tried; Cancel stores nothing.
    gOptions.cardback = cardbackAtOpen;
    return clDialog::OnCancel();
}
