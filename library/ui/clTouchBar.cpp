#include "library/ui/clTouchBar.h"

#include <QImage>
#include <QObject>

#include "library/ui/clActionTarget.h"
#include "library/ui/clText.h"

namespace {
bool gSupported = false;
bool gAutomaticCustomize = false;

// The file, when it gives an image.
QString ImageFile(const QString& path)
{
    return !path.isEmpty() && !QImage(path).isNull() ? path : QString();
}
} // namespace

void clTouchBarItem::Press()
{
    if (enabled && gAppDelegate != nullptr)
        gAppDelegate->Perform(action.c_str(), nullptr);
}

clTouchBarItem* clTouchBarModel::ItemForIdentifier(const QString& identifier) const
{
    const auto found = items.find(identifier);
    return found != items.end() ? found->second.get() : nullptr;
}

clTouchBar::clTouchBar() = default;

clTouchBar::~clTouchBar() { Release(); }

void clTouchBar::SetSupported(bool supported) { gSupported = supported; }
bool clTouchBar::IsSupported() { return gSupported; }
bool clTouchBar::IsAutomaticCustomizeEnabled() { return gAutomaticCustomize; }

bool clTouchBar::Create(const QString& identifier, bool automaticCustomize)
{
    Release();
    if (!gSupported)
        return true;
    touchBar = std::make_unique<clTouchBarModel>();
    if (!identifier.isNull())
        touchBar->customizationIdentifier = identifier;
    gAutomaticCustomize = automaticCustomize;
    GetDefaultItems(touchBar->defaultItems);
    touchBar->principalItem = GetPrincipalItem();
    touchBar->escapeItem = GetEscapeItem();
    GetAllowedItems(touchBar->allowedItems);
    GetRequiredItems(touchBar->requiredItems);
    return true;
}

bool clTouchBar::Create(const char* identifier, bool automaticCustomize)
{
    const auto text = ui::FromUtf8(identifier);
    return text && Create(*text, automaticCustomize);
}

void clTouchBar::Release() { touchBar.reset(); }

void clTouchBar::SetDelegate(QObject* delegate)
{
    if (touchBar != nullptr && delegate != nullptr)
        touchBar->delegate = delegate;
}

bool clTouchBar::IsVisible() const { return touchBar != nullptr && touchBar->visible; }

clTouchBarItem* clTouchBar::GetItem(const QString& identifier) const
{
    if (touchBar == nullptr || identifier.isNull())
        return nullptr;
    return touchBar->ItemForIdentifier(identifier);
}

clTouchBarItem* clTouchBar::MakeButton(const QString& identifier, const QString& imagePath,
                                       const QString& label, const char* action, bool enabled)
{
    if (touchBar == nullptr || identifier.isNull() || imagePath.isNull() || label.isNull() ||
        action == nullptr)
        return nullptr;
    auto item = std::make_unique<clTouchBarItem>();
    item->identifier = identifier;
    item->customizationLabel = label;
    item->imagePath = ImageFile(imagePath);
    item->action = action;
    item->enabled = enabled;
    clTouchBarItem* made = item.get();
    touchBar->items[identifier] = std::move(item);
    return made;
}

clTouchBarItem* clTouchBar::AddButton(const QString& identifier, const char* imagePath,
                                      const char* label, const char* action, bool enabled)
{
    const auto path = ui::FromUtf8(imagePath);
    const auto text = ui::FromUtf8(label);
    if (!path || !text)
        return nullptr;
    return MakeButton(identifier, *path, *text, action, enabled);
}

void clTouchBar::SetItemImage(const QString& identifier, const QString& imagePath)
{
    clTouchBarItem* item = GetItem(identifier);
    if (item == nullptr || imagePath.isNull())
        return;
    item->imagePath = ImageFile(imagePath);
}

void clTouchBar::SetItemImage(const QString& identifier, const char* imagePath)
{
    if (const auto path = ui::FromUtf8(imagePath))
        SetItemImage(identifier, *path);
}

void clTouchBar::EnableItem(const QString& identifier, bool enable)
{
    if (clTouchBarItem* item = GetItem(identifier))
        item->enabled = enable;
}

void clTouchBar::MakeItems()
{
    if (touchBar == nullptr)
        return;
    for (const QString& identifier : touchBar->defaultItems) {
        if (touchBar->ItemForIdentifier(identifier) == nullptr)
            MakeItem(identifier);
    }
}

void clTouchBar::GetDefaultItems(QStringList&) {}
void clTouchBar::GetAllowedItems(QStringList&) {}
void clTouchBar::GetRequiredItems(QStringList&) {}
QString clTouchBar::GetPrincipalItem() { return QString(); }
QString clTouchBar::GetEscapeItem() { return QString(); }
clTouchBarItem* clTouchBar::MakeItem(const QString&) { return nullptr; }
