#include "platform/qt/WindowResource.h"

#include <string>

#include <QFile>
#include <QString>
#include <QUiLoader>
#include <QWidget>

#include "platform/Folders.h"

namespace platform::qt {

QWidget* LoadWindowResource(const char* name, QWidget* parent)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    const std::string folder = platform::ResourceFolder();
    if (folder.empty())
        return nullptr;
    QFile file(QString::fromStdString(folder + "/ui/" + name + ".ui"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QUiLoader loader;
    return loader.load(&file, parent);
}

} // namespace platform::qt
