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

bool QtFilePanels::RunOpenPanel(std::string& path)
{
    clFileChooseDialog dialog;
    if (!dialog.Create())
        return false;
    if (startFolder)
        OpenIn(dialog.GetPanel(), startFolder());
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
    if (!panel.fileType.empty())
        saveDialog.SetFileType(panel.fileType.c_str());
    saveDialog.SetFileName(panel.fileName.c_str());
    const QString chosen = saveDialog.DoModal();
    if (chosen.isNull())
        return false;
    path = chosen.toStdString();
    return true;
}

} // namespace platform::qt
