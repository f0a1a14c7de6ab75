#include "platform/qt/QtFilePanels.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include "platform/ModalDepth.h"
#include "platform/ModalResponder.h"

namespace platform::qt {

namespace {
// Runs the panel modally, or answers it from the test responder; the chosen path, as UTF-8.
bool RunPanel(QFileDialog& dialog, const char* name, std::string& path)
{
    ModalRunScope scope;
    if (ModalResponder::IsInstalled()) {
        ModalAnswer answer;
        const bool answered = ModalResponder::Take(ModalKind::FilePanel, answer);
        ModalResponder::Record(ModalKind::FilePanel, name, answered);
        if (!answered || !answer.accept || answer.path.empty())
            return false;
        path = answer.path;
        return true;
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return false;
    path = files.front().toStdString();
    return true;
}
} // namespace

QtFilePanels::QtFilePanels(std::function<QWidget*()> parent,
                           std::function<std::string()> startFolder)
    : parent(std::move(parent)), startFolder(std::move(startFolder))
{}

QtFilePanels::~QtFilePanels() = default;

bool QtFilePanels::RunOpenPanel(std::string& path)
{
    QFileDialog dialog(parent ? parent() : nullptr);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (startFolder)
        dialog.setDirectory(QString::fromStdString(startFolder()));
    return RunPanel(dialog, "OpenPanel", path);
}

bool QtFilePanels::RunSavePanel(const SavePanel& panel, std::string& path)
{
    if (saveDialog == nullptr) {
        saveDialog = std::make_unique<QFileDialog>();
        saveDialog->setOption(QFileDialog::DontUseNativeDialog);
        saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        saveDialog->setFileMode(QFileDialog::AnyFile);
        if (!panel.folder.empty())
            saveDialog->setDirectory(QString::fromStdString(panel.folder));
        else if (startFolder)
            saveDialog->setDirectory(QString::fromStdString(startFolder()));
    }
    // The panel outlives any window it could be parented to, so it stays a top-level window,
    // modal to the whole application.
    saveDialog->setWindowModality(Qt::ApplicationModal);
    if (!panel.fileType.empty()) {
        saveDialog->setNameFilter(QString::fromStdString("*." + panel.fileType));
        saveDialog->setDefaultSuffix(QString::fromStdString(panel.fileType));
    }
    saveDialog->selectFile(QString::fromStdString(panel.fileName));
    return RunPanel(*saveDialog, "SavePanel", path);
}

} // namespace platform::qt
