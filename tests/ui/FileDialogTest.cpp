// The file dialogs: panels made on demand in the data folder and configured for their kind,
// runs answered through the test responder (and once for real, over a window), the chosen
// path copied whole characters at a time, and the save panel's single file type.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFileDialog>
#include <QMainWindow>
#include <QTimer>

#include "UiFixture.h"
#include "library/clDataFile.h"
#include "library/ui/clFileNavigation.h"
#include "library/ui/clWindow.h"
#include "platform/ModalDepth.h"
#include "platform/ModalResponder.h"
#include "support/TempFolder.h"

namespace {

using platform::ModalKind;
using platform::ModalResponder;
using testsupport::TempFolder;

void Answer(const std::string& path)
{
    ModalResponder::Push({ModalKind::FilePanel, true, path, {}});
}
void Cancel() { ModalResponder::Push({ModalKind::FilePanel, false, {}, {}}); }

QString DataFolder()
{
    char path[1024];
    return clDataFile::GetPath(path, sizeof path, "") ? QString::fromUtf8(path) : QString();
}

// The patterns of a panel's first name filter ("Files (*.a *.b)").
QStringList Patterns(QFileDialog* panel)
{
    const QString filter = panel->nameFilters().value(0);
    const qsizetype open = filter.indexOf(u'(');
    if (open < 0)
        return {};
    return filter.mid(open + 1, filter.indexOf(u')') - open - 1).split(u' ');
}

// Whether the panel lets every file through.
bool TakesAnyFile(QFileDialog* panel) { return QDir::match(Patterns(panel), "x.anything"); }

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(clDataFile::CreateFolder(nullptr));
        ModalResponder::Install();
    }
    void TearDown() override { ModalResponder::Uninstall(); }

    QApplication* application = uitest::EnsureApplication();
};

TEST_F(FileDialogTest, PanelsStartInTheDataFolderConfiguredForTheirKind)
{
    struct Case {
        const char* name;
        std::function<clFileNavigation*()> make;
        QFileDialog::AcceptMode mode;
        QFileDialog::FileMode files;
        bool makesFolders;
    };
    const std::vector<Case> cases = {
        {"navigation", [] { return new clFileNavigation; }, QFileDialog::AcceptSave,
         QFileDialog::AnyFile, true},
        {"save", [] { return new clFileSaveDialog; }, QFileDialog::AcceptSave, QFileDialog::AnyFile,
         true},
        {"choose", [] { return new clFileChooseDialog; }, QFileDialog::AcceptOpen,
         QFileDialog::ExistingFile, false},
        {"open", [] { return new clFileOpenDialog; }, QFileDialog::AcceptOpen,
         QFileDialog::ExistingFiles, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<clFileNavigation> dialog(c.make());
        ASSERT_EQ(dialog->GetPanel(), nullptr) << c.name;
        // The first run makes the panel itself.
        Cancel();
        EXPECT_TRUE(dialog->DoModal().isNull()) << c.name;
        QFileDialog* panel = dialog->GetPanel();
        ASSERT_NE(panel, nullptr) << c.name;
        EXPECT_EQ(panel->directory().absolutePath(), QDir(DataFolder()).absolutePath()) << c.name;
        EXPECT_EQ(panel->acceptMode(), c.mode) << c.name;
        EXPECT_EQ(panel->fileMode(), c.files) << c.name;
        EXPECT_EQ(!panel->testOption(QFileDialog::ReadOnly), c.makesFolders) << c.name;
        EXPECT_TRUE(panel->testOption(QFileDialog::DontUseNativeDialog)) << c.name;
        EXPECT_TRUE(TakesAnyFile(panel)) << c.name;
        // A panel made earlier is reused.
        Cancel();
        dialog->DoModal();
        EXPECT_EQ(dialog->GetPanel(), panel) << c.name;
    }
    ASSERT_EQ(ModalResponder::Runs().size(), 8u);
    EXPECT_EQ(ModalResponder::Runs()[0].text, "SavePanel");
    EXPECT_EQ(ModalResponder::Runs()[4].text, "OpenPanel");
}

TEST_F(FileDialogTest, GetPathRunsThePanelAndCopiesThePathWholeCharactersAtATime)
{
    clFileChooseDialog dialog;
    char buffer[16] = "keep";
    EXPECT_FALSE(dialog.GetPath(nullptr, 1024));
    EXPECT_FALSE(dialog.GetPath(buffer, 0));
    EXPECT_EQ(dialog.GetPanel(), nullptr) << "no panel for a buffer that takes nothing";
    EXPECT_TRUE(ModalResponder::Runs().empty());

    struct Case {
        std::function<void()> answer;
        bool result;
        const char* text;
    };
    const Case cases[] = {
        {[] { Cancel(); }, false, "keep"},
        {[] {}, false, "keep"}, // unanswered: cancelled
        {[] { Answer("/tmp/a.quorvel"); }, true, "/tmp/a.quorvel"},
        {[] { Answer("/tmp/abcdefghijklmnop"); }, true, "/tmp/abcdefghij"},
        {[] { Answer("/tmp/abcdefghi\xc3\xa9"); }, true, "/tmp/abcdefghi"},
    };
    int depth = -1;
    for (const Case& c : cases) {
        std::strcpy(buffer, "keep");
        c.answer();
        EXPECT_EQ(dialog.GetPath(buffer, sizeof buffer), c.result) << c.text;
        EXPECT_STREQ(buffer, c.text);
    }
    ModalResponder::Push({ModalKind::FilePanel, true, "/tmp/b",
                          [&](void*) { depth = platform::ModalDepth::Get(); }});
    EXPECT_EQ(dialog.DoModal(), "/tmp/b");
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(platform::ModalDepth::Get(), 0);
}

TEST_F(FileDialogTest, FileTypesMatchInAnyLetterCase)
{
    clFileNavigation dialog;
    dialog.SetImageTypes(); // no panel yet: nothing
    ASSERT_TRUE(dialog.Create());
    struct Case {
        std::function<void()> set;
        std::vector<const char*> matching;
        std::vector<const char*> others;
    };
    const std::vector<Case> cases = {
        {[&] { dialog.SetImageTypes(); },
         {"a.png", "a.PNG", "b.Jpg", "c.jpeg", "d.bmp"},
         {"a.gif", "png", "a.png.txt"}},
        {[&] { dialog.SetSoundTypes(); },
         {"a.wav", "a.MP3", "a.aac", "a.ac3", "a.adts", "a.aif", "a.aifc", "a.AIFF", "a.au",
          "a.caf", "a.m4a", "a.mp4", "a.sd2", "a.snd"},
         {"a.ogg", "a.flac", "a.png"}},
        {[&] { dialog.SetFileTypes({"quorvel"}); }, {"x_3.quorvel", "X.QUORVEL"}, {"x.txt"}},
    };
    for (const Case& c : cases) {
        c.set();
        const QStringList patterns = Patterns(dialog.GetPanel());
        for (const char* name : c.matching)
            EXPECT_TRUE(QDir::match(patterns, name)) << name;
        for (const char* name : c.others)
            EXPECT_FALSE(QDir::match(patterns, name)) << name;
    }
    EXPECT_EQ(clFileNavigation::SoundTypes().size(), 14u);
    dialog.SetFileTypes({});
    EXPECT_TRUE(TakesAnyFile(dialog.GetPanel()));
}

TEST_F(FileDialogTest, ASaveGetsItsFileTypeWhenThePlayerChoseAnother)
{
    struct Case {
        const char* type; // null: none set
        const char* chosen;
        const char* saved;
    };
    const Case cases[] = {
        {"quorvel", "/x/foo.quorvel", "/x/foo.quorvel"},
        {"quorvel", "/x/foo.QUORVEL", "/x/foo.QUORVEL"},
        {"quorvel", "/x/foo.txt", "/x/foo.txt.quorvel"},
        {"quorvel", "/x/foo", "/x/foo.quorvel"},
        {nullptr, "/x/foo.txt", "/x/foo.txt"},
    };
    for (const Case& c : cases) {
        clFileSaveDialog dialog;
        ASSERT_TRUE(dialog.Create());
        dialog.SetFileType(c.type);
        Answer(c.chosen);
        EXPECT_EQ(dialog.DoModal().toStdString(), c.saved) << c.chosen;
    }
    // An open panel takes the file as chosen.
    clFileChooseDialog choose;
    ASSERT_TRUE(choose.Create());
    choose.SetFileTypes({"png"});
    Answer("/x/foo.txt");
    EXPECT_EQ(choose.DoModal(), "/x/foo.txt");
}

TEST_F(FileDialogTest, ASaveDialogMadeAnewForgetsItsSettingsButKeepsItsWindow)
{
    auto window = std::make_unique<QMainWindow>();
    clWindow wrapper(window.get());
    clFileSaveDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetParent(wrapper);
    dialog.SetTitle("Save Game");
    dialog.SetPrompt("Keep");
    dialog.SetMessage("Where to?");
    dialog.SetFileType("quorvel");
    dialog.SetFileName("Klondike_3.quorvel");
    QFileDialog* first = dialog.GetPanel();
    EXPECT_EQ(first->windowTitle(), "Save Game");
    EXPECT_EQ(first->labelText(QFileDialog::Accept), "Keep");
    EXPECT_EQ(first->defaultSuffix(), "quorvel");
    EXPECT_FALSE(TakesAnyFile(first));
    // What the name field offers: the panel takes its selection when no path is given.
    ModalResponder::Push({ModalKind::FilePanel, true, {}, {}});
    EXPECT_EQ(QDir(dialog.DoModal()).dirName(), "Klondike_3.quorvel");

    ASSERT_TRUE(dialog.Create());
    QFileDialog* second = dialog.GetPanel();
    EXPECT_NE(second->windowTitle(), "Save Game");
    EXPECT_TRUE(second->defaultSuffix().isEmpty());
    EXPECT_TRUE(TakesAnyFile(second));
    EXPECT_EQ(dialog.GetParent(), window.get());
    Answer("/x/foo.txt");
    EXPECT_EQ(dialog.DoModal(), "/x/foo.txt") << "the type went with the old panel";

    window.reset();
    EXPECT_EQ(dialog.GetParent(), nullptr) << "a deleted window is forgotten";
    dialog.SetTitle(static_cast<const char*>(nullptr));
    dialog.SetFileName("bad\xff");
    EXPECT_NE(dialog.GetPanel()->windowTitle(), "Save Game");
}

TEST_F(FileDialogTest, AnOpenDialogKeepsEveryChosenFileOfItsLastRun)
{
    TempFolder folder;
    folder.Write("a.png", "a");
    folder.Write("b.png", "b");
    clFileOpenDialog dialog;
    EXPECT_EQ(dialog.GetCount(), 0);
    EXPECT_TRUE(dialog.GetPath(0).isNull());
    ASSERT_TRUE(dialog.Create());
    dialog.GetPanel()->setDirectory(QString::fromStdString(folder.Path()));
    // The player picks two files in the panel and presses Open.
    ModalResponder::Push({ModalKind::FilePanel, true, {}, [](void* object) {
                              auto* panel = static_cast<QFileDialog*>(object);
                              panel->selectFile("\"a.png\" \"b.png\"");
                              static_cast<QDialog*>(panel)->accept();
                          }});
    char buffer[1024] = "keep";
    ASSERT_TRUE(dialog.GetPath(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), folder / "a.png");
    ASSERT_EQ(dialog.GetCount(), 2);
    EXPECT_EQ(dialog.GetPath(1).toStdString(), folder / "b.png");
    struct Case {
        int index;
        int size;
        bool result;
        std::string text;
    };
    const Case cases[] = {
        {0, 1024, true, folder / "a.png"}, {1, 6, true, folder.Path().substr(0, 5)},
        {2, 1024, false, "keep"},          {3, 1024, false, "keep"},
        {-1, 1024, false, "keep"},         {0, 0, false, "keep"},
    };
    for (const Case& c : cases) {
        std::strcpy(buffer, "keep");
        EXPECT_EQ(dialog.GetPath(c.index, buffer, c.size), c.result) << c.index;
        EXPECT_EQ(std::string(buffer), c.text) << c.index;
    }
    // Cancelled: nothing chosen any more.
    Cancel();
    EXPECT_TRUE(dialog.DoModal().isNull());
    EXPECT_EQ(dialog.GetCount(), 0);
}

// Without the responder the panel really runs: over its window, window-modally, and only for
// the run.
TEST_F(FileDialogTest, ASavePanelRunsOverItsWindowForTheRunOnly)
{
    ModalResponder::Uninstall();
    QMainWindow window;
    clFileSaveDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetParent(&window);
    dialog.SetFileType("quorvel");
    dialog.SetFileName("game");
    for (const bool accept : {false, true}) {
        QWidget* parentDuringRun = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        int depth = -1;
        QTimer::singleShot(0, [&] {
            QFileDialog* panel = dialog.GetPanel();
            parentDuringRun = panel->parentWidget();
            modality = panel->windowModality();
            depth = platform::ModalDepth::Get();
            if (accept) {
                static_cast<QDialog*>(panel)->accept();
            } else {
                panel->reject();
            }
        });
        const QString path = dialog.DoModal();
        EXPECT_EQ(parentDuringRun, &window) << accept;
        EXPECT_EQ(modality, Qt::WindowModal) << accept;
        EXPECT_EQ(depth, 1) << accept;
        EXPECT_EQ(dialog.GetPanel()->parentWidget(), nullptr) << accept;
        EXPECT_EQ(path.isNull(), !accept);
        if (accept) {
            EXPECT_EQ(QDir(path).dirName(), "game.quorvel");
        }
    }
}

} // namespace
