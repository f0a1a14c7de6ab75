#include "platform/qt/QtFilePanels.h"

#include <QFileDialog>
#include <QString>

namespace platform::qt {

namespace {
void OpenIn(QFileDialog* panel, const std::string& folder)
{
    if (panel != nullptr && !folder.empty())
        panel->setDirectory(QString::fromStdString(folder));
}
} // namespace

QtFilePanels::QtFilePanels(std::function<QWidget*()> parent,
                           std::function<std::string()> startFolder)
    : parent(std::move(parent)), startFolder(std::move(startFolder))
{}

QtFilePanels::~QtFilePanels() = default;

bool QtFilePanels::RunOpenPanel(std::string& path, FileTypes types)
{
    clFileChooseDialog dialog;
    if (!dialog.Create())
        return false;
    if (startFolder)
        OpenIn(dialog.GetPanel(), startFolder());
    if (types == FileTypes::Images)
        dialog.SetImageTypes();
    else if (types == FileTypes::Sounds)
        dialog.SetSoundTypes();
    else if (types == FileTypes::SavedGames)
        dialog.SetFileTypes({QString::fromLatin1(kSavedGameType)});
    const QString chosen = dialog.DoModal();
    if (chosen.isNull())
        return false;
    path = chosen.toStdString();
    return true;
}

bool QtFilePanels::RunFolderPanel(std::string& path, const std::string& folder,
                                  const std::string& title)
{
    // A choose panel that takes a folder: choosing the folder answers it, never only enters it.
    clFileChooseDialog dialog;
    if (!dialog.Create())
        return false;
    QFileDialog* panel = dialog.GetPanel();
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    if (!title.empty())
        panel->setWindowTitle(QString::fromStdString(title));
    OpenIn(panel, !folder.empty() ? folder : startFolder ? startFolder() : std::string());
    const QString chosen = dialog.DoModal();
    if (chosen.isNull())
        return false;
    path = chosen.toStdString();
    return true;
}

bool QtFilePanels::RunSavePanel(const SavePanel& panel, std::string& path)
{
    if (saveDialog.GetPanel() == nullptr) {
        if (!saveDialog.Create())
            return false;
        if (startFolder)
            OpenIn(saveDialog.GetPanel(), startFolder());
    }
    OpenIn(saveDialog.GetPanel(), panel.folder);
    saveDialog.SetParent(parent ? parent() : nullptr);
    // The panel serves every save of the run: a save of any type (the statistics backup's
    // folder) must not keep the type of the one before.
    if (!panel.fileType.empty())
        saveDialog.SetFileType(panel.fileType.c_str());
    else
        saveDialog.SetFileTypes({});
    // The program asks itself before it replaces a file, with its own question.
    if (QFileDialog* dialog = saveDialog.GetPanel())
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    saveDialog.SetFileName(panel.fileName.c_str());
    const QString chosen = saveDialog.DoModal();
    if (chosen.isNull())
        return false;
    path = chosen.toStdString();
    return true;
}

} // namespace platform::qt
