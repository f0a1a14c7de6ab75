// The file-panel port over the toolkit's file dialogs: where each panel opens, what the save
// panel is set up with, and the answers of the test responder.
#include <gtest/gtest.h>

#include <string>

#include <QDir>
#include <QFileDialog>
#include <QMainWindow>

#include "platform/FilePanels.h"
#include "platform/ModalResponder.h"
#include "platform/qt/QtFilePanels.h"
#include "support/TempFolder.h"
#include "ui/UiFixture.h"

namespace {

using platform::ModalKind;
using platform::ModalResponder;

// Runs the open, save and folder panels without a user. A test pushes an answer to ModalResponder,
// whose callback receives the dialog as it runs, and then calls the panel and checks the returned
// path and the dialog's settings. The responder is shared by the process, so the fixture installs
// and removes it around each test. The save and folder panels also write the folder they used back
// to the caller, which decides where the next run opens.
class QtFilePanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to exist, since a file dialog cannot open in one that does not.
        QDir().mkpath(QString::fromStdString(start / "saves"));
        ModalResponder::Install();
    }
    void TearDown() override { ModalResponder::Uninstall(); }

    // Must come before the window: a widget cannot be created without an application, and members
    // are initialised in order.
    QApplication* application = uitest::EnsureApplication();
    testsupport::TempFolder start;
    QMainWindow window;
    // Both functions use members declared above, which are therefore destroyed after the panels.
    platform::qt::QtFilePanels panels{[this]() -> QWidget* { return &window; },
                                      [this] { return start.Path(); }};
};

TEST_F(QtFilePanelsTest, TheOpenPanelStartsInTheStartFolderAndGivesTheChosenFile)
{
    std::string seen;
    ModalResponder::Push({ModalKind::FilePanel, true, "/x/a.quorvel", [&](void* object) {
                              auto* panel = static_cast<QFileDialog*>(object);
                              seen = panel->directory().absolutePath().toStdString();
                              EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFile);
                          }});
    std::string path = "keep";
    ASSERT_TRUE(panels.RunOpenPanel(path));
    EXPECT_EQ(path, "/x/a.quorvel");
    // Both sides go through QDir, so a different spelling of the same path does not fail the
    // comparison.
    EXPECT_EQ(seen, QDir(QString::fromStdString(start.Path())).absolutePath().toStdString());

    // The answer carries a path but refuses the panel: the result is false and the caller's path
    // keeps its old value.
    ModalResponder::Push({ModalKind::FilePanel, false, "/x/b.quorvel", {}});
    path = "keep";
    EXPECT_FALSE(panels.RunOpenPanel(path));
    EXPECT_EQ(path, "keep");
    ASSERT_EQ(ModalResponder::Runs().size(), 2u);
    EXPECT_EQ(ModalResponder::Runs()[0].text, "OpenPanel");
}

TEST_F(QtFilePanelsTest, TheSavePanelOpensInItsFolderWithTheNameAndTypeAndKeepsTheType)
{
    platform::SavePanel settings{"quorvel", "Klondike_3.quorvel", start / "saves"};
    std::string folder;
    ModalResponder::Push({ModalKind::FilePanel, true, "/x/mine", [&](void* object) {
                              auto* panel = static_cast<QFileDialog*>(object);
                              folder = panel->directory().absolutePath().toStdString();
                          }});
    std::string path;
    // The free function uses the installed panels, so this run also passes through the port.
    platform::FilePanels* previous = platform::SetFilePanels(&panels);
    const bool saved = platform::RunSavePanel(settings, path);
    // Restored before the assertion, which leaves the test at once on failure and would otherwise
    // leave a pointer to destroyed panels.
    platform::SetFilePanels(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(path, "/x/mine.quorvel") << "the file type is added to a name without it";
    EXPECT_EQ(settings.folder, "/x") << "the next run opens where this one saved";
    EXPECT_EQ(folder, QDir(QString::fromStdString(start / "saves")).absolutePath().toStdString());
    // The save dialog outlives its run and can still be examined afterwards.
    QFileDialog* panel = panels.GetSaveDialog();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->defaultSuffix(), "quorvel");
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);

    // Without a path in the answer, the panel's own selection: the suggested name.
    ModalResponder::Push({ModalKind::FilePanel, true, {}, {}});
    settings.folder.clear();
    ASSERT_TRUE(panels.RunSavePanel(settings, path));
    // The path names a file, but dirName gives the last element of any path, so this compares the
    // file name and leaves the folder open.
    EXPECT_EQ(QDir(QString::fromStdString(path)).dirName(), "Klondike_3.quorvel");
}

// The folder panel answers the folder chosen in it: choosing a folder does not only enter it.
TEST_F(QtFilePanelsTest, TheFolderPanelOpensInItsFolderAndGivesTheChosenFolder)
{
    const QString saves = QDir(QString::fromStdString(start / "saves")).absolutePath();
    QDir().mkpath(saves + "/Larkspire Statistics/Ann");
    std::string opened;
    std::string title;
    // The answer itself says false. The panel succeeds because the callback selects a folder and
    // accepts the dialog, so the path comes from the dialog's own selection.
    ModalResponder::Push({ModalKind::FilePanel, false, {}, [&](void* object) {
                              auto* panel = static_cast<QFileDialog*>(object);
                              opened = panel->directory().absolutePath().toStdString();
                              title = panel->windowTitle().toStdString();
                              panel->selectFile(saves + "/Larkspire Statistics");
                              // accept is protected in QFileDialog, so it is called by name
                              // through the meta-object, directly, before the callback returns.
                              QMetaObject::invokeMethod(panel, "accept", Qt::DirectConnection);
                          }});
    std::string path;
    std::string folder = saves.toStdString();
    platform::FilePanels* previous = platform::SetFilePanels(&panels);
    const bool chosen = platform::RunFolderPanel(path, folder, "Choose the Backup");
    platform::SetFilePanels(previous);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(opened, saves.toStdString());
    EXPECT_EQ(title, "Choose the Backup") << "the title says what to choose";
    EXPECT_EQ(path, (saves + "/Larkspire Statistics").toStdString());
    EXPECT_EQ(folder, path) << "the next run opens where this one chose";

    // Cancelled: false, the path untouched.
    ModalResponder::Push({ModalKind::FilePanel, false, {}, {}});
    path = "keep";
    EXPECT_FALSE(panels.RunFolderPanel(path, {}, {}));
    EXPECT_EQ(path, "keep");
}

} // namespace
