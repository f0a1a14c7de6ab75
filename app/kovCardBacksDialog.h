// The card backs dialog: the player chooses the card set that supplies the card backs and the
// back the cards show. A pop-up list offers the installed sets that have backs, five picture
// buttons show five backs of the chosen set side by side, and a slider scrolls through the backs
// when there are more than five.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <QPointer>

#include "library/ui/clControl.h"
#include "library/ui/clDialog.h"
#include "library/ui/clPopupList.h"
#include "library/ui/clSlider.h"

class QAbstractButton;
class QComboBox;
class QSlider;
class kovCardBacks;
class kovCardBacksDialog;

// The window controller of "CardBacks".
class KOVCardBacks : public KOVDialog {
public:
    static constexpr std::size_t kButtonCount = 5;

    void BindOutlets(QWidget* window) override;

    kovCardBacksDialog* cardbacks = nullptr; // not retained
    QPointer<QAbstractButton> select;
    QPointer<QAbstractButton> cancel;
    QPointer<QComboBox> cards;
    QPointer<QSlider> slider;
    std::array<QPointer<QAbstractButton>, kButtonCount> back;
};

class kovCardBacksDialog : public clDialog {
public:
    static constexpr uint32_t kButtonCount = KOVCardBacks::kButtonCount;
    // The most backs one set offers.
    static constexpr uint32_t kMaxBacks = 256;
    // The size of the backs the buttons show; a set of that size is preferred.
    static constexpr uint32_t kPreviewWidth = 90;
    static constexpr uint32_t kPreviewHeight = 120;

    kovCardBacksDialog();
    ~kovCardBacksDialog() override;

    // Loads "CardBacks" and runs it; true when the player accepted. False when the window
    // resource cannot be loaded (nothing changes then) or the player cancelled.
    static bool Run();

    void OnInitDialog() override;
    bool OnOK() override;
    bool OnCancel() override;
    void OnButton(QObject* sender) override;
    void OnPopup(QObject* sender) override;
    void OnSlider(QObject* sender) override;

    KOVCardBacks* backsController = nullptr; // belongs to the window
    clPopupList sets;
    clSlider slider;
    std::array<clButton, kButtonCount> backButtons;
    std::unique_ptr<kovCardBacks> backs;
    char setAtOpen[64] = {};
    uint32_t selected = 0;
    uint32_t count = 0;
    uint32_t first = kMaxBacks;

private:
    // Loads the backs of the options' chosen back set; a selected index beyond them becomes the
    // last back at open and the first after a change of set.
    void LoadBacks(bool atOpen);
    void ShowButtons();
    // The player's back as the options keep it.
    static uint32_t StoredBack();

    // What Cancel puts back: the table's back at open, and whether the table's card images were
    // reloaded with another set since.
    uint32_t backAtOpen = 0;
    int64_t cardbackAtOpen = 0;
    bool reloaded = false;
};
