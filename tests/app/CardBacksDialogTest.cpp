// The card backs dialog over a folder of small card sets whose backs have one colour each: what
// the buttons and the slider show for a chosen back, how the buttons, the slider and the set list
// change the choice, what OK applies to the options and the table and what Cancel puts back,
// and that the Preferences menu and the preferences dialog's button both open it.
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QSlider>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovCardBacksDialog.h"
#include "app/kovInterface.h"
#include "app/kovPreferencesDialog.h"
#include "app/kovPreferencesHost.h"
#include "catalogue/kovOptions.h"
#include "platform/ModalResponder.h"
#include "support/AppHarness.h"
#include "support/TempFolder.h"
#include "table/CardSetFixtures.h"
#include "catalogue/kovCardSetInfo.h"
#include "table/kovDisplay.h"

namespace {

using platform::ModalResponder;

constexpr std::uint32_t kBackColours = 0x405060; // the fixtures' base colour of backs

// A card set with faces, symbols and the given back sets (size and number of backs each).
struct BackSet {
    int width, height, count;
};
void WriteSet(const std::string& file, const char* description, std::vector<BackSet> backs)
{
    cardset::PackageWriter p;
    p.Add("DESC", std::string(description) + '\0');
    p.Add("LEVL", cardset::Number(1000));
    p.Add("TYPE", cardset::Number(0));
    p.Add("CARD", cardfixtures::FaceSet(30, 40));
    for (const BackSet& b : backs)
        p.Add("BACK", cardfixtures::PictureSet(b.width, b.height, b.count, kBackColours));
    p.Add("SYMB", cardfixtures::PictureSet(30, 40, 16, 0x607080));
    ASSERT_TRUE(p.Save(file));
}

kovCardBacksDialog* AsDialog(void* object)
{
    return static_cast<kovCardBacksDialog*>(static_cast<clDialog*>(object));
}

// The back a button shows, by its colour; -1 for a button without a picture.
int ShownBack(const clButton& button)
{
    const QIcon icon = button.GetButton()->icon();
    if (icon.isNull())
        return -1;
    const QImage picture = icon.pixmap(90, 120).toImage();
    const QRgb pixel = picture.pixel(picture.width() / 2, picture.height() / 2);
    for (int i = 0; i < 64; ++i) {
        if ((cardfixtures::Colour(i, kBackColours) & 0xFFFFFF) == (pixel & 0xFFFFFF))
            return i;
    }
    return -2;
}

std::vector<int> Shown(const kovCardBacksDialog& dialog)
{
    std::vector<int> shown;
    for (const clButton& button : dialog.backButtons)
        shown.push_back(ShownBack(button));
    return shown;
}

// The number of the button that has a border; -1 for none, -2 for more than one.
int BorderedButton(const kovCardBacksDialog& dialog)
{
    int found = -1;
    for (int k = 0; k < 5; ++k) {
        if (dialog.backButtons[size_t(k)].IsBordered())
            found = found == -1 ? k : -2;
    }
    return found;
}

void MoveSlider(kovCardBacksDialog& dialog, int position)
{
    // As the player drags it: the slider's own change, which sends its action.
    dialog.slider.GetSlider()->setValue(position);
}

void ChooseSet(kovCardBacksDialog& dialog, const char* description)
{
    QComboBox* list = dialog.sets.GetPopup();
    const int index = list->findText(QString::fromUtf8(description));
    ASSERT_GE(index, 0) << description;
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}

std::string ChosenBacks()
{
    const kovCardSetInfo* info = gOptions.GetCardBacks();
    return info != nullptr && info->GetDescription() != nullptr ? info->GetDescription() : "";
}

class CardBacksDialog : public testsupport::AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        saved = {gOptions.cardset, gOptions.backs,   gOptions.symbols,
                 gOptions.minsize, gOptions.maxsize, gOptions.cardback};
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        // Twelve keeps its 90 x 120 backs in its second back set.
        WriteSet("twelve.cards", "Twelve", {{30, 40, 3}, {90, 120, 12}});
        WriteSet("three.cards", "Three", {{90, 120, 3}});
        WriteSet("eight.cards", "Eight", {{90, 120, 8}});
        WriteSet("thirty.cards", "Thirty", {{90, 120, 30}});
        WriteSet("plain.cards", "Plain", {});
        WriteSet("small.cards", "Small", {{30, 40, 6}});
        gOptions.SetCardSetName("twelve.cards");
        gOptions.SetCardBacksName("twelve.cards");
        gOptions.SetCardSymbolsName("twelve.cards");
        gOptions.ScanCardSets();
        gOptions.minsize = gOptions.maxsize = 5;
        ASSERT_TRUE(gDisplay.Initialize());
        ASSERT_EQ(gDisplay.GetBackCount(), 12u);
    }
    void TearDown() override
    {
        gOptions.SetCardSetName(saved.cardset.c_str());
        gOptions.SetCardBacksName(saved.backs.c_str());
        gOptions.SetCardSymbolsName(saved.symbols.c_str());
        gOptions.minsize = saved.minsize;
        gOptions.maxsize = saved.maxsize;
        gOptions.cardback = saved.cardback;
        AppHarness::TearDown();
    }

    // Chooses the back set and the table's back as if an earlier run had.
    static void Start(const char* set, uint32_t back)
    {
        gOptions.SelectCardBacks(set);
        gDisplay.Reload();
        gDisplay.SelectBack(back);
        ASSERT_EQ(gDisplay.GetCurrentBack(), back);
    }

    // Runs the card backs command; act drives the open dialog before the answer.
    static void Choose(bool accept, std::function<void(kovCardBacksDialog&)> act)
    {
        ModalResponder::PushDialog(accept, [act](void* object) { act(*AsDialog(object)); });
        const size_t runs = ModalResponder::Runs().size();
        gInterface.ChooseCardBack();
        ASSERT_EQ(ModalResponder::Runs().size(), runs + 1);
        EXPECT_EQ(ModalResponder::Runs().back().text, "CardBacks");
        EXPECT_TRUE(ModalResponder::Runs().back().answered);
    }

    struct {
        std::string cardset, backs, symbols;
        int64_t minsize, maxsize, cardback;
    } saved;
    testsupport::WorkingDirectoryGuard guard;
    testsupport::TempFolder folder;
};

TEST_F(CardBacksDialog, OpensOnTheChosenBackWithTheSliderOverTheBacks)
{
    const struct {
        const char* set;
        uint32_t back; // the table's back at open
        uint32_t selected;
        bool sliding;
        int last, position;
        std::vector<int> shown;
        int bordered;
    } cases[] = {
        {"Twelve", 7, 7, true, 7, 5, {5, 6, 7, 8, 9}, 2},
        {"Twelve", 0, 0, true, 7, 0, {0, 1, 2, 3, 4}, 0},
        {"Twelve", 1, 1, true, 7, 0, {0, 1, 2, 3, 4}, 1},
        {"Twelve", 11, 11, true, 7, 7, {7, 8, 9, 10, 11}, 4},
        // Five backs or fewer need no slider; buttons without a back show nothing.
        {"Three", 2, 2, false, 0, 0, {0, 1, 2, -1, -1}, 2},
    };
    for (const auto& c : cases) {
        Start(c.set, c.back);
        Choose(false, [&c](kovCardBacksDialog& dialog) {
            QSlider* slider = dialog.slider.GetSlider();
            EXPECT_EQ(dialog.selected, c.selected);
            EXPECT_EQ(slider->isEnabled(), c.sliding);
            EXPECT_EQ(slider->minimum(), 0);
            EXPECT_EQ(slider->maximum(), c.last);
            EXPECT_EQ(slider->value(), c.position);
            EXPECT_EQ(Shown(dialog), c.shown);
            EXPECT_EQ(BorderedButton(dialog), c.bordered);
            for (size_t k = 0; k < c.shown.size(); ++k)
                EXPECT_EQ(dialog.backButtons[k].IsEnabled(), c.shown[k] >= 0) << k;
        });
    }
}

TEST_F(CardBacksDialog, ListsTheSetsWithBacksAndPrefersTheirPreviewSizedBacks)
{
    Start("Twelve", 0);
    Choose(false, [](kovCardBacksDialog& dialog) {
        std::vector<std::string> listed;
        for (int i = 0; i < dialog.sets.GetCount(); ++i)
            listed.push_back(dialog.sets.GetString(i).toStdString());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed,
                  (std::vector<std::string>{"Eight", "Small", "Thirty", "Three", "Twelve"}));
        EXPECT_EQ(dialog.sets.GetSelString().toStdString(), "Twelve");
        // The first back set of the file holds three backs of 30 x 40; the second twelve of
        // 90 x 120, which the buttons show.
        EXPECT_EQ(dialog.count, 12u);
    });
}

TEST_F(CardBacksDialog, BacksOfAnotherSizeAreShownWithinTheButtons)
{
    Start("Small", 1);
    Choose(false, [](kovCardBacksDialog& dialog) {
        EXPECT_EQ(dialog.count, 6u);
        EXPECT_EQ(Shown(dialog), (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(BorderedButton(dialog), 1);
        for (const clButton& button : dialog.backButtons)
            EXPECT_EQ(button.GetButton()->iconSize(), QSize(90, 120));
    });
}

TEST_F(CardBacksDialog, ASetWithoutBacksShowsNoBackAndOkWaitsForAListedSet)
{
    // The options name a set the list does not offer: it has no backs.
    Start("Twelve", 3);
    gOptions.SelectCardBacks("Plain");
    ASSERT_EQ(ChosenBacks(), "Plain");
    Choose(true, [](kovCardBacksDialog& dialog) {
        EXPECT_EQ(Shown(dialog), (std::vector<int>{-1, -1, -1, -1, -1}));
        EXPECT_EQ(dialog.sets.GetSelString().toStdString(), "");
        EXPECT_FALSE(dialog.OnOK()) << "no set chosen: the dialog stays";
        ChooseSet(dialog, "Eight");
        EXPECT_EQ(Shown(dialog), (std::vector<int>{1, 2, 3, 4, 5}));
        dialog.backButtons[1].GetButton()->click();
    });
    EXPECT_EQ(ChosenBacks(), "Eight");
    EXPECT_EQ(gDisplay.GetCurrentBack(), 2u);
}

TEST_F(CardBacksDialog, AnIndexBeyondTheBacksIsTheLastAtOpenAndTheFirstAfterAChangeOfSet)
{
    // The table shows back 20 of Thirty, the options name Eight (not loaded yet).
    Start("Thirty", 20);
    gOptions.SelectCardBacks("Eight");
    Choose(false, [](kovCardBacksDialog& dialog) {
        EXPECT_EQ(dialog.selected, 7u);
        EXPECT_EQ(dialog.slider.GetSlider()->value(), 3);
        EXPECT_EQ(BorderedButton(dialog), 4);
    });
    Start("Thirty", 20);
    Choose(false, [](kovCardBacksDialog& dialog) {
        EXPECT_EQ(dialog.selected, 20u);
        ChooseSet(dialog, "Eight");
        EXPECT_EQ(dialog.selected, 0u);
        EXPECT_EQ(Shown(dialog), (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(BorderedButton(dialog), 0);
    });
}

TEST_F(CardBacksDialog, SliderAndButtonsChooseTheBackThatOkApplies)
{
    Start("Twelve", 0);
    Choose(true, [](kovCardBacksDialog& dialog) {
        MoveSlider(dialog, 3);
        EXPECT_EQ(Shown(dialog), (std::vector<int>{3, 4, 5, 6, 7}));
        EXPECT_EQ(BorderedButton(dialog), -1) << "back 0 is off the buttons";
        dialog.backButtons[1].GetButton()->click();
        EXPECT_EQ(dialog.selected, 4u);
        EXPECT_EQ(BorderedButton(dialog), 1);
    });
    EXPECT_EQ(gDisplay.GetCurrentBack(), 4u);
    EXPECT_EQ(gOptions.cardback, 4);
    EXPECT_EQ(ChosenBacks(), "Twelve");
}

TEST_F(CardBacksDialog, AChangeOfSetReachesTheTableAtOnceAndOkKeepsIt)
{
    Start("Twelve", 9);
    Choose(true, [](kovCardBacksDialog& dialog) {
        ChooseSet(dialog, "Three");
        EXPECT_EQ(ChosenBacks(), "Three");
        EXPECT_EQ(gDisplay.GetBackCount(), 3u) << "the table's backs are reloaded at once";
        EXPECT_FALSE(dialog.slider.GetSlider()->isEnabled());
        EXPECT_EQ(Shown(dialog), (std::vector<int>{0, 1, 2, -1, -1}));
        dialog.backButtons[2].GetButton()->click();
        EXPECT_EQ(BorderedButton(dialog), 2);
    });
    EXPECT_EQ(ChosenBacks(), "Three");
    EXPECT_EQ(gDisplay.GetBackCount(), 3u);
    EXPECT_EQ(gDisplay.GetCurrentBack(), 2u);
    EXPECT_EQ(gOptions.cardback, 2);
}

TEST_F(CardBacksDialog, CancelLeavesTheOptionsAndTheTableAsTheyWere)
{
    Start("Twelve", 9);
    Choose(false, [](kovCardBacksDialog& dialog) {
        ChooseSet(dialog, "Three");
        dialog.backButtons[1].GetButton()->click();
        ChooseSet(dialog, "Eight");
        dialog.backButtons[3].GetButton()->click();
    });
    EXPECT_EQ(ChosenBacks(), "Twelve");
    EXPECT_EQ(gDisplay.GetBackCount(), 12u);
    EXPECT_EQ(gDisplay.GetCurrentBack(), 9u);
    EXPECT_EQ(gOptions.cardback, 9);
}

TEST_F(CardBacksDialog, BeforeAnyGameItOpensOnTheStoredBackAndCancelStoresNothing)
{
    // The start screen: the table has not taken the player's back yet (it shows back 0), the
    // options hold the stored back 7.
    const auto startScreen = [] {
        Start("Twelve", 0);
        gOptions.cardback = 7;
    };
    startScreen();
    Choose(true, [](kovCardBacksDialog& dialog) {
        EXPECT_EQ(dialog.selected, 7u);
        EXPECT_EQ(BorderedButton(dialog), 2);
    });
    EXPECT_EQ(gOptions.cardback, 7) << "OK without a change keeps the stored back";
    EXPECT_EQ(gDisplay.GetCurrentBack(), 7u);

    // Sets tried and given up: whatever they did to the table, the stored back stays.
    for (const char* tried : {"Eight", "Three"}) {
        SCOPED_TRACE(tried);
        startScreen();
        Choose(false, [tried](kovCardBacksDialog& dialog) {
            ChooseSet(dialog, tried);
            dialog.backButtons[0].GetButton()->click();
        });
        EXPECT_EQ(ChosenBacks(), "Twelve");
        EXPECT_EQ(gOptions.cardback, 7);
    }
}

TEST_F(CardBacksDialog, OpensFromThePreferencesMenuAndFromThePreferencesDialog)
{
    QuorvelSolitaireEngine engine;
    engine.CreateWindows();
    Start("Twelve", 0);
    auto pickBack = [](int back) {
        return [back](void* object) {
            kovCardBacksDialog& dialog = *AsDialog(object);
            MoveSlider(dialog, back);
            dialog.backButtons[0].GetButton()->click();
        };
    };

    ModalResponder::ClearRuns();
    ModalResponder::PushDialog(true, pickBack(5));
    QAction* item = engine.FindAction(engine.window, "CardBack:");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "Card Back...");
    item->trigger();
    ASSERT_EQ(ModalResponder::Runs().size(), 1u);
    EXPECT_EQ(ModalResponder::Runs()[0].text, "CardBacks");
    EXPECT_EQ(gDisplay.GetCurrentBack(), 5u);

    // The Graphics page's button, inside the preferences dialog, through the program's own
    // preferences host.
    kovApplicationPreferencesHost host;
    struct Restore {
        kovPreferencesHost* previous;
        ~Restore() { SetPreferencesHost(previous); }
    } restore{SetPreferencesHost(&host)};
    ModalResponder::ClearRuns();
    ModalResponder::PushDialog(false, [](void* object) {
        auto* preferences = static_cast<kovPreferencesDialog*>(static_cast<clDialog*>(object));
        auto* back = preferences->GetWindow()->findChild<QAbstractButton*>("back");
        ASSERT_NE(back, nullptr);
        back->click();
    });
    ModalResponder::PushDialog(true, pickBack(6));
    gInterface.ShowOptions();
    ASSERT_EQ(ModalResponder::Runs().size(), 2u);
    EXPECT_EQ(ModalResponder::Runs()[1].text, "CardBacks");
    EXPECT_EQ(gDisplay.GetCurrentBack(), 6u);
}

} // namespace
