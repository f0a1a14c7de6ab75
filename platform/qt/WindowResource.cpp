#include "platform/qt/WindowResource.h"

#include <string>

#include <QFile>
#include <QString>
#include <QUiLoader>
#include <QWidget>

#include "platform/Folders.h"

namespace platform::qt {

namespace {
std::string& FolderOverride()
{
    static std::string folder;
    return folder;
}
} // namespace

void SetWindowResourceFolder(const char* folder)
{
    FolderOverride() = folder != nullptr ? folder : "";
}

QWidget* LoadWindowResource(const char* name, QWidget* parent)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    std::string folder = FolderOverride();
    if (folder.empty()) {
        folder = platform::ResourceFolder();
        if (folder.empty())
            return nullptr;
        folder += "/ui";
    }
    QFile file(QString::fromStdString(folder + "/" + name + ".ui"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QUiLoader loader;
    return loader.load(&file, parent);
}

} // namespace platform::qt
