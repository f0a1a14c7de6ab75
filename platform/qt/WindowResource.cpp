#include "platform/qt/WindowResource.h"

#include <string>

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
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
    // Our windows use the standard widgets only. A loader loads every Designer plugin it finds
    // when it is made, and with them Qt Quick and QML (megabytes resident, and time at start):
    // one loader, made once while the plugin folders are out of its sight, serves every window.
    static QUiLoader* const loader = [] {
        const QStringList libraryPaths = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        auto* made = new QUiLoader;
        QCoreApplication::setLibraryPaths(libraryPaths);
        return made;
    }();
    return loader->load(&file, parent);
}

} // namespace platform::qt
