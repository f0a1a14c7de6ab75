// Every window resource the program ships loads, and every control the program binds by name is
// in its window with the class the code expects.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

#include "UiFixture.h"
#include "library/ui/clOutlets.h"
#include "platform/Folders.h"
#include "platform/qt/WindowResource.h"

namespace {

TEST(ResourceLintTest, EveryShippedWindowLoadsAndHoldsTheControlsTheCodeBinds)
{
    uitest::EnsureApplication();
    const std::string folder = platform::ResourceFolder() + "/ui";
    const QStringList files = QDir(QString::fromStdString(folder)).entryList({"*.ui"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << folder;

    std::set<std::string> shipped;
    for (const QString& file : files) {
        const std::string name = QFileInfo(file).completeBaseName().toStdString();
        shipped.insert(name);
        std::unique_ptr<QWidget> window(platform::qt::LoadWindowResource(name.c_str(), nullptr));
        ASSERT_NE(window, nullptr) << name << " does not load";
        EXPECT_EQ(window->objectName().toStdString(), name)
            << "the top-level object of " << name << ".ui is named otherwise";
        for (const clOutlet& outlet : clOutletTable()) {
            if (name != outlet.window)
                continue;
            QWidget* control = window->findChild<QWidget*>(outlet.name);
            EXPECT_NE(control, nullptr) << name << " has no control " << outlet.name;
            if (control != nullptr) {
                EXPECT_TRUE(control->inherits(outlet.type))
                    << name << "." << outlet.name << " is a " << control->metaObject()->className()
                    << ", not a " << outlet.type;
            }
        }
    }
    for (const clOutlet& outlet : clOutletTable())
        EXPECT_TRUE(shipped.count(outlet.window)) << outlet.window << ".ui is not shipped";
}

} // namespace
