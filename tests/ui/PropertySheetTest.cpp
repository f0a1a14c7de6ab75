// Property sheets: pages set up on first showing, the veto on leaving a page, Apply on OK.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "UiFixture.h"
#include "library/ui/clPropertySheet.h"

namespace {

struct Page : clPropertyPage {
    int inits = 0;
    int checks = 0;
    int applies = 0;
    bool modifiedAnswer = true;
    bool applyAnswer = true;
    void OnInitPage(clPropertySheet& sheet) override
    {
        clPropertyPage::OnInitPage(sheet);
        ++inits;
    }
    bool CheckModified() override
    {
        ++checks;
        return modifiedAnswer;
    }
    bool Apply() override
    {
        ++applies;
        return applyAnswer;
    }
};

class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        ASSERT_TRUE(sheet.Load(new KOVPropertySheet, "TestSheet", &parent));
        QWidget* window = sheet.GetWindow();
        tabWidget = window->findChild<QTabWidget*>("tabs");
        apply = window->findChild<QPushButton*>("apply");
        ASSERT_TRUE(sheet.SetApplyButton(apply));
        const char* names[] = {"general", "display", "sound"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(pages[i].Initialize(window->findChild<QWidget*>(names[i])));
            sheet.AddPage(static_cast<uint32_t>(i), &pages[i]);
        }
        ASSERT_TRUE(sheet.SetTabView(tabWidget));
    }
    void Click(const char* name) { sheet.GetWindow()->findChild<QPushButton*>(name)->click(); }
    // The application comes before the members' widgets.
    QApplication* application = uitest::EnsureApplication();
    uitest::TestForms forms;
    QMainWindow parent;
    clPropertySheet sheet;
    Page pages[3];
    QTabWidget* tabWidget = nullptr;
    QPushButton* apply = nullptr;
};

TEST_F(PropertySheetTest, LoadNeedsAControllerANameAndAParent)
{
    clPropertySheet other;
    EXPECT_FALSE(other.Load(nullptr, "TestSheet", &parent));
    EXPECT_FALSE(other.Load(new KOVPropertySheet, nullptr, &parent));
    EXPECT_FALSE(other.Load(new KOVPropertySheet, "TestSheet", static_cast<QWidget*>(nullptr)));
    EXPECT_FALSE(other.SetTabView(nullptr));
    EXPECT_FALSE(other.SetApplyButton(nullptr));
}

TEST_F(PropertySheetTest, PagesAreSetUpOnceOnTheirFirstShowing)
{
    // Binding the tab widget shows the selected first page.
    EXPECT_EQ(pages[0].inits, 1);
    EXPECT_EQ(sheet.GetCurrentPage(), 0u);
    sheet.SelectPage(0u);
    EXPECT_EQ(pages[0].inits, 1);
    sheet.SelectPage(2u);
    EXPECT_EQ(pages[2].inits, 1);
    EXPECT_EQ(pages[0].checks, 1); // leaving page 0 asks it
    sheet.SelectPage(0u);
    EXPECT_EQ(pages[0].inits, 1);
    EXPECT_EQ(pages[1].inits, 0);
    sheet.SelectPage(3u); // past the pages: nothing
    EXPECT_EQ(tabWidget->currentIndex(), 0);
}

TEST_F(PropertySheetTest, AModifiedPageVetoesTheProgramsChangeButNotThePlayers)
{
    pages[0].modifiedAnswer = false;
    sheet.SelectPage(1u);
    EXPECT_EQ(tabWidget->currentIndex(), 0);
    EXPECT_EQ(pages[1].inits, 0);
    EXPECT_EQ(sheet.GetCurrentPage(), 0u);

    tabWidget->setCurrentIndex(1); // as the player's click
    EXPECT_EQ(pages[1].inits, 1);
    EXPECT_EQ(sheet.GetCurrentPage(), 1u);
    EXPECT_EQ(pages[0].checks, 1);
}

TEST_F(PropertySheetTest, ApplyButtonBelongsToPagesOnceShown)
{
    apply->setEnabled(false);
    pages[1].EnableApply(true); // never shown: nothing
    EXPECT_FALSE(apply->isEnabled());
    pages[0].EnableApply(true);
    EXPECT_TRUE(apply->isEnabled());
}

TEST_F(PropertySheetTest, PageSlotsPastSixteenOrWithoutAPageAreIgnored)
{
    Page extra;
    sheet.AddPage(16u, &extra);
    sheet.AddPage(3u, nullptr);
    sheet.AddPage("noSuchTab", &extra);
    EXPECT_EQ(sheet.GetPageCount(), 3u);
    sheet.AddPage("sound", &extra);
    sheet.SelectPage("sound");
    EXPECT_EQ(extra.inits, 1);
    EXPECT_EQ(pages[2].inits, 0);
}

TEST_F(PropertySheetTest, OkAppliesEveryShownPageAndStaysOpenWhenOneFails)
{
    sheet.SelectPage(2u);
    pages[0].applyAnswer = false;
    QTimer::singleShot(0, [&] {
        Click("ok");
        EXPECT_EQ(pages[0].applies, 1);
        EXPECT_EQ(pages[2].applies, 1); // still applied after page 0 failed
        EXPECT_EQ(pages[1].applies, 0); // never shown
        EXPECT_EQ(pages[1].checks, 0);
        EXPECT_TRUE(sheet.IsVisible());
        Click("cancel");
    });
    EXPECT_FALSE(sheet.DoModal());
    EXPECT_EQ(pages[2].applies, 1); // cancel applies nothing
}

TEST_F(PropertySheetTest, OkWithEveryPageAppliedAccepts)
{
    QTimer::singleShot(0, [&] { Click("ok"); });
    EXPECT_TRUE(sheet.DoModal());
    EXPECT_EQ(pages[0].applies, 1);
}

TEST_F(PropertySheetTest, ResetSetsTheShownPageUpAgainAtOnceAndTheOthersLater)
{
    sheet.SelectPage(1u);
    sheet.SelectPage(0u);
    sheet.Reset();
    EXPECT_EQ(pages[0].inits, 2);
    EXPECT_EQ(pages[1].inits, 1);
    sheet.SelectPage(1u);
    EXPECT_EQ(pages[1].inits, 2);
}

TEST_F(PropertySheetTest, APageAddedWithALabelIsFoundWhenThePlayerPicksItsTab)
{
    Page added;
    sheet.AddPageWithLabel("Players", &added);
    ASSERT_EQ(tabWidget->count(), 4);
    EXPECT_EQ(added.GetTabItem(), tabWidget->widget(3));
    tabWidget->setCurrentIndex(3);
    EXPECT_EQ(added.inits, 1);
}

} // namespace
