#include "library/ui/clToolBar.h"

#include <string>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QSizePolicy>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>
#include <QWindow>

#include "library/ui/clActionTarget.h"
#include "library/ui/clMenu.h"
#include "library/ui/clText.h"
#include "library/ui/clWindow.h"
#include "platform/PreferenceStore.h"

namespace {
constexpr const char* kIdentifierProperty = "toolbarItemIdentifier";
constexpr const char* kPaletteLabelProperty = "toolbarPaletteLabel";
constexpr const char* kImagePathProperty = "toolbarItemImagePath";
constexpr int kSpaceWidth = 16;

bool IsSystemItem(const QString& identifier)
{
    return identifier == QLatin1String(NSToolbarSpaceItemIdentifier) ||
           identifier == QLatin1String(NSToolbarFlexibleSpaceItemIdentifier) ||
           identifier == QLatin1String(NSToolbarCustomizeToolbarItemIdentifier) ||
           identifier == QLatin1String(NSToolbarSeparatorItemIdentifier);
}

// A bar's picture as the bar draws it. A larger one is scaled down to the bars' icon size (at
// the sharpest screen's pixel ratio) once: the icon then holds only what is drawn, not the whole
// file's picture with a scaled copy for every size and state it was drawn in.
QIcon BarIcon(QImage picture)
{
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    const int side = qRound(QApplication::style()->pixelMetric(QStyle::PM_ToolBarIconSize) * ratio);
    if (side > 0 && (picture.width() > side || picture.height() > side)) {
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(ratio);
    }
    return QIcon(QPixmap::fromImage(std::move(picture)));
}

QString SystemLabel(const QString& identifier)
{
    if (identifier == QLatin1String(NSToolbarSpaceItemIdentifier))
        return QStringLiteral("Space");
    if (identifier == QLatin1String(NSToolbarFlexibleSpaceItemIdentifier))
        return QStringLiteral("Flexible Space");
    if (identifier == QLatin1String(NSToolbarCustomizeToolbarItemIdentifier))
        return QStringLiteral("Customize");
    return QStringLiteral("Separator");
}

// A space item: a widget the toolbar lays out like a button.
QAction* MakeSpace(QWidget* parent, bool flexible)
{
    auto* item = new QWidgetAction(parent);
    auto* space = new QWidget;
    if (flexible)
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        space->setFixedWidth(kSpaceWidth);
    item->setDefaultWidget(space);
    return item;
}

KOVToolBar* ToolbarOf(QWidget* window)
{
    if (window == nullptr)
        return nullptr;
    for (QToolBar* bar : window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        if (auto* toolbar = dynamic_cast<KOVToolBar*>(bar))
            return toolbar;
    }
    return nullptr;
}
} // namespace

// --- KOVToolBar --------------------------------------------------------------------------------

KOVToolBar::KOVToolBar(const QString& identifier) : identifier(identifier)
{
    setObjectName(identifier);
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

KOVToolBar::~KOVToolBar() { owner = nullptr; }

QStringList KOVToolBar::AllowedItemIdentifiers() const
{
    QStringList list;
    if (owner != nullptr)
        owner->GetAllowedItems(list);
    return list;
}

QStringList KOVToolBar::DefaultItemIdentifiers() const
{
    QStringList list;
    if (owner != nullptr)
        owner->GetDefaultItems(list);
    return list;
}

QStringList KOVToolBar::SelectableItemIdentifiers() const
{
    QStringList list;
    if (owner != nullptr)
        owner->GetSelectableItems(list);
    return list;
}

QAction* KOVToolBar::ItemForIdentifier(const QString& item, bool)
{
    if (owner == nullptr)
        return nullptr;
    QAction* made = nullptr;
    if (item == QLatin1String(NSToolbarSpaceItemIdentifier)) {
        made = MakeSpace(this, false);
    } else if (item == QLatin1String(NSToolbarFlexibleSpaceItemIdentifier)) {
        made = MakeSpace(this, true);
    } else if (item == QLatin1String(NSToolbarSeparatorItemIdentifier)) {
        made = new QAction(this);
        made->setSeparator(true);
    } else if (item == QLatin1String(NSToolbarCustomizeToolbarItemIdentifier)) {
        made = new QAction(SystemLabel(item), this);
        made->setToolTip(QStringLiteral("Customize the toolbar"));
        // A button like the others, not a bare word between the spaces.
        made->setIcon(BarIcon(style()
                                  ->standardIcon(QStyle::SP_FileDialogDetailedView)
                                  .pixmap(QSize(256, 256))
                                  .toImage()));
        connect(made, &QAction::triggered, this, [this, made] { RunCustomizationPalette(made); });
    } else {
        made = owner->ItemForIdentifier(item);
        if (made == nullptr)
            return nullptr;
    }
    made->setProperty(kIdentifierProperty, item);
    return made;
}

QString KOVToolBar::ConfigurationKey() const
{
    return QStringLiteral("Toolbar Configuration ") + identifier;
}

QStringList KOVToolBar::Allowed(const QStringList& identifiers) const
{
    const QStringList allowed = AllowedItemIdentifiers();
    QStringList kept;
    for (const QString& item : identifiers) {
        if (allowed.contains(item))
            kept << item;
    }
    return kept;
}

void KOVToolBar::Load()
{
    if (loaded || owner == nullptr)
        return;
    loaded = true;
    items = DefaultItemIdentifiers();
    bool show = shown;
    // A damaged or foreign entry is passed over: the bar then shows its default set.
    const auto saved =
        platform::PreferenceStore::Application().CopyValue(ConfigurationKey().toStdString());
    if (saved && saved->is_object()) {
        const auto list = saved->find("items");
        if (list != saved->end() && list->is_array()) {
            QStringList restored;
            bool valid = true;
            for (const auto& entry : *list) {
                if (!entry.is_string()) {
                    valid = false;
                    break;
                }
                restored << QString::fromStdString(entry.get<std::string>());
            }
            if (valid)
                items = Allowed(restored);
        }
        const auto visible = saved->find("visible");
        if (visible != saved->end() && visible->is_boolean())
            show = visible->get<bool>();
    }
    Rebuild();
    shown = show;
    if (parentWidget() != nullptr)
        setVisible(shown);
}

QStringList KOVToolBar::GetItemIdentifiers()
{
    Load();
    return items;
}

void KOVToolBar::SetItemIdentifiers(const QStringList& identifiers)
{
    Load();
    if (owner == nullptr)
        return;
    items = Allowed(identifiers);
    Rebuild();
    Save();
}

void KOVToolBar::InsertItemWithIdentifier(const QString& item, int index)
{
    Load();
    if (index < 0 || index > items.size())
        return;
    QStringList changed = items;
    changed.insert(index, item);
    SetItemIdentifiers(changed);
}

void KOVToolBar::RemoveItemAt(int index)
{
    Load();
    if (index < 0 || index >= items.size())
        return;
    QStringList changed = items;
    changed.removeAt(index);
    SetItemIdentifiers(changed);
}

void KOVToolBar::UseDefaultItems() { SetItemIdentifiers(DefaultItemIdentifiers()); }

void KOVToolBar::Rebuild()
{
    // Later: the customise item may be the one whose choice led here.
    for (QAction* item : actions()) {
        removeAction(item);
        if (item->parent() == this)
            item->deleteLater();
    }
    for (const QString& item : items) {
        QAction* made = ItemForIdentifier(item, true);
        if (made == nullptr)
            continue;
        made->setParent(this);
        addAction(made);
        // An item that opened a dialog never saw the pointer leave it: once the dialog has
        // closed, its button is drawn up again rather than kept pressed.
        connect(made, &QAction::triggered, this, [this, made] {
            if (auto* button = qobject_cast<QToolButton*>(widgetForAction(made)))
                button->setDown(false);
            FollowPointer();
        });
    }
}

void KOVToolBar::Save() const
{
    nlohmann::json list = nlohmann::json::array();
    for (const QString& item : items)
        list.push_back(item.toStdString());
    const nlohmann::json value = {{"items", list}, {"visible", shown}};
    platform::PreferenceStore& store = platform::PreferenceStore::Application();
    store.SetValue(ConfigurationKey().toStdString(), &value);
    store.Synchronize();
}

void KOVToolBar::SetShown(bool show)
{
    Load();
    shown = show;
    // A bar outside any window stays off the screen until a window takes it.
    if (parentWidget() != nullptr)
        setVisible(show);
    if (owner != nullptr)
        Save();
}

void KOVToolBar::RunCustomizationPalette(QAction* from, const QPoint* at)
{
    Load();
    if (owner == nullptr)
        return;
    QMenu palette;
    palette.setObjectName(QStringLiteral("ToolbarPalette"));
    for (const QString& item : AllowedItemIdentifiers()) {
        if (IsSystemItem(item)) {
            // The system's items may stand several times: choosing one adds it at the end.
            QAction* add = palette.addAction(SystemLabel(item));
            connect(add, &QAction::triggered, this, [this, item] {
                InsertItemWithIdentifier(item, static_cast<int>(items.size()));
            });
            continue;
        }
        // The palette shows each item as the toolbar would make it.
        QAction* sample = ItemForIdentifier(item, false);
        if (sample == nullptr)
            continue;
        QString label = clToolBar::GetItemPaletteLabel(sample);
        if (label.isEmpty())
            label = sample->text();
        if (label.isEmpty())
            label = item;
        delete sample;
        QAction* toggle = palette.addAction(label);
        toggle->setCheckable(true);
        toggle->setChecked(items.contains(item));
        toggle->setProperty(kIdentifierProperty, item);
        connect(toggle, &QAction::triggered, this, [this, item](bool checked) {
            QStringList changed = items;
            if (checked)
                changed << item;
            else
                changed.removeAll(item);
            SetItemIdentifiers(changed);
        });
    }
    palette.addSeparator();
    QAction* defaults = palette.addAction(QStringLiteral("Use Default Set"));
    connect(defaults, &QAction::triggered, this, [this] { UseDefaultItems(); });
    QPoint place = mapToGlobal(QPoint(0, height()));
    if (at != nullptr) {
        place = *at;
    } else if (QWidget* button = from != nullptr ? widgetForAction(from) : nullptr) {
        place = button->mapToGlobal(QPoint(0, button->height()));
    }
    clMenu::PopUpAt(&palette, place);
}

void KOVToolBar::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    const QPoint at = event->globalPos();
    RunCustomizationPalette(nullptr, &at);
}

void KOVToolBar::showEvent(QShowEvent* event)
{
    Load();
    QToolBar::showEvent(event);
    // Installing again only moves the filter to the front.
    if (QWindow* handle = window()->windowHandle())
        handle->installEventFilter(this);
}

bool KOVToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window()->windowHandle()) {
        switch (event->type()) {
            case QEvent::MouseMove:
            case QEvent::Enter: {
                const QPoint at =
                    static_cast<QSinglePointEvent*>(event)->globalPosition().toPoint();
                LetGoOfPointer(&at);
                break;
            }
            case QEvent::Leave: LetGoOfPointer(nullptr); break;
            default: break;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

void KOVToolBar::LetGoOfPointer(const QPoint* at)
{
    for (QToolButton* button : findChildren<QToolButton*>()) {
        if (!button->testAttribute(Qt::WA_UnderMouse))
            continue;
        if (at != nullptr && button->rect().contains(button->mapFromGlobal(*at)))
            continue;
        button->setAttribute(Qt::WA_UnderMouse, false);
        button->update();
    }
}

bool KOVToolBar::event(QEvent* event)
{
    const bool handled = QToolBar::event(event);
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        FollowPointer();
    return handled;
}

void KOVToolBar::FollowPointer()
{
    const bool active = isActiveWindow();
    for (QToolButton* button : findChildren<QToolButton*>()) {
        const bool under = active && button->isVisible() &&
                           button->rect().contains(button->mapFromGlobal(QCursor::pos()));
        if (button->testAttribute(Qt::WA_UnderMouse) == under)
            continue;
        button->setAttribute(Qt::WA_UnderMouse, under);
        button->update();
    }
}

// --- clToolBar ---------------------------------------------------------------------------------

clToolBar::clToolBar() = default;

clToolBar::clToolBar(const QString& identifier, QWidget* window)
{
    // Made in a constructor, the bar asks for its items only once the object is complete.
    if (!Make(&identifier, window, false))
        throw "clToolBar::Create";
}

clToolBar::clToolBar(const char* identifier, QWidget* window)
{
    const auto text = ui::FromUtf8(identifier);
    if (!Make(text ? &*text : nullptr, window, false))
        throw "clToolBar::Create";
}

clToolBar::clToolBar(const QString& identifier, clWindow& window)
    : clToolBar(identifier, window.GetWindow())
{}

clToolBar::clToolBar(const char* identifier, clWindow& window)
    : clToolBar(identifier, window.GetWindow())
{}

clToolBar::~clToolBar() { Destroy(); }

void clToolBar::Destroy()
{
    if (toolbar != nullptr) {
        toolbar->SetOwner(nullptr);
        if (auto* mainWindow = qobject_cast<QMainWindow*>(window.data()))
            mainWindow->removeToolBar(toolbar);
        delete toolbar.data();
    }
    toolbar = nullptr;
    window = nullptr;
}

bool clToolBar::Create(const QString& identifier, QWidget* newWindow)
{
    return Make(&identifier, newWindow, true);
}

bool clToolBar::Create(const char* identifier, QWidget* newWindow)
{
    const auto text = ui::FromUtf8(identifier);
    return Make(text ? &*text : nullptr, newWindow, true);
}

bool clToolBar::Create(const QString& identifier, clWindow& newWindow)
{
    return Create(identifier, newWindow.GetWindow());
}

bool clToolBar::Create(const char* identifier, clWindow& newWindow)
{
    return Create(identifier, newWindow.GetWindow());
}

bool clToolBar::Make(const QString* identifier, QWidget* newWindow, bool load)
{
    if (identifier == nullptr || identifier->isNull())
        return false;
    Destroy();
    toolbar = new KOVToolBar(*identifier);
    toolbar->SetOwner(this);
    window = newWindow;
    Install();
    if (load)
        toolbar->Load();
    return true;
}

void clToolBar::Install()
{
    if (toolbar == nullptr || window == nullptr)
        return;
    if (auto* mainWindow = qobject_cast<QMainWindow*>(window.data())) {
        // One toolbar per window: a bar another object put there goes.
        if (KOVToolBar* old = ToolbarOf(mainWindow); old != nullptr && old != toolbar)
            mainWindow->removeToolBar(old);
        mainWindow->addToolBar(Qt::TopToolBarArea, toolbar);
    } else {
        toolbar->setParent(window);
    }
    toolbar->setVisible(toolbar->IsShown());
}

void clToolBar::GetAllowedItems(QStringList& identifiers)
{
    identifiers << QString::fromLatin1(NSToolbarSpaceItemIdentifier)
                << QString::fromLatin1(NSToolbarFlexibleSpaceItemIdentifier);
}

void clToolBar::GetDefaultItems(QStringList& identifiers)
{
    identifiers << QString::fromLatin1(NSToolbarFlexibleSpaceItemIdentifier);
}

void clToolBar::GetSelectableItems(QStringList&) {}

QAction* clToolBar::ItemForIdentifier(const QString& identifier)
{
    auto* item = new QAction;
    item->setProperty(kIdentifierProperty, identifier);
    return item;
}

void clToolBar::Show()
{
    if (toolbar != nullptr)
        toolbar->SetShown(true);
}

void clToolBar::Hide()
{
    if (toolbar != nullptr)
        toolbar->SetShown(false);
}

bool clToolBar::IsVisible() const
{
    if (toolbar == nullptr)
        return false;
    toolbar->Load();
    return toolbar->IsShown();
}

void clToolBar::SetWindow(QWidget* newWindow)
{
    if (toolbar == nullptr || newWindow == nullptr)
        return;
    auto* previous = qobject_cast<QMainWindow*>(window.data());
    if (previous != nullptr && previous != newWindow)
        previous->removeToolBar(toolbar);
    window = newWindow;
    Install();
    toolbar->Load();
}

void clToolBar::SetWindow(clWindow& newWindow) { SetWindow(newWindow.GetWindow()); }

void clToolBar::ShowWindowToolbar(QWidget* window)
{
    if (KOVToolBar* toolbar = ToolbarOf(window))
        toolbar->SetShown(true);
}

void clToolBar::ShowWindowToolbar(clWindow& window) { ShowWindowToolbar(window.GetWindow()); }

void clToolBar::HideWindowToolbar(QWidget* window)
{
    if (KOVToolBar* toolbar = ToolbarOf(window))
        toolbar->SetShown(false);
}

void clToolBar::HideWindowToolbar(clWindow& window) { HideWindowToolbar(window.GetWindow()); }

bool clToolBar::IsWindowToolbarVisible(QWidget* window)
{
    KOVToolBar* toolbar = ToolbarOf(window);
    if (toolbar == nullptr)
        return false;
    toolbar->Load();
    return toolbar->IsShown();
}

bool clToolBar::IsWindowToolbarVisible(clWindow& window)
{
    return IsWindowToolbarVisible(window.GetWindow());
}

QAction* clToolBar::FindItem(const QString& identifier) const
{
    if (toolbar == nullptr || identifier.isNull())
        return nullptr;
    toolbar->Load();
    for (QAction* item : toolbar->actions()) {
        if (GetItemIdentifier(item) == identifier)
            return item;
    }
    return nullptr;
}

QAction* clToolBar::FindItem(const char* identifier) const
{
    const auto text = ui::FromUtf8(identifier);
    return text ? FindItem(*text) : nullptr;
}

QAction* clToolBar::CreateItem(const QString& identifier, const char* action)
{
    if (identifier.isNull() || action == nullptr)
        return nullptr;
    auto* item = new QAction;
    item->setProperty(kIdentifierProperty, identifier);
    QObject::connect(item, &QAction::triggered, item, [item, name = std::string(action)] {
        if (gAppDelegate != nullptr)
            gAppDelegate->Perform(name.c_str(), item);
    });
    return item;
}

QAction* clToolBar::CreateItem(const char* identifier, const char* action)
{
    const auto text = ui::FromUtf8(identifier);
    return text ? CreateItem(*text, action) : nullptr;
}

void clToolBar::SetItemImage(QAction* item, const QString& path)
{
    if (item == nullptr || path.isEmpty())
        return;
    // A new icon redraws the item's button and lays its bar out again, even when it is the
    // picture shown: the file shown is not read again.
    if (item->property(kImagePathProperty).toString() == path)
        return;
    // QIcon of a missing file is not null: read the picture first. As an image: QPixmap would
    // also keep the file's whole picture in the process-wide pixmap cache.
    QImage picture;
    if (!picture.load(path))
        return;
    item->setIcon(BarIcon(std::move(picture)));
    item->setProperty(kImagePathProperty, path);
}

void clToolBar::SetItemImage(QAction* item, const char* path)
{
    if (const auto text = ui::FromUtf8(path))
        SetItemImage(item, *text);
}

void clToolBar::SetItemLabel(QAction* item, const QString& label)
{
    if (item != nullptr && !label.isNull())
        item->setText(label);
}

void clToolBar::SetItemLabel(QAction* item, const char* label)
{
    if (const auto text = ui::FromUtf8(label))
        SetItemLabel(item, *text);
}

void clToolBar::SetItemPaletteLabel(QAction* item, const QString& label, const QString& toolTip)
{
    if (item == nullptr || label.isNull() || toolTip.isNull())
        return;
    item->setProperty(kPaletteLabelProperty, label);
    item->setToolTip(toolTip);
}

void clToolBar::SetItemPaletteLabel(QAction* item, const char* label, const char* toolTip)
{
    const auto labelText = ui::FromUtf8(label);
    const auto tipText = ui::FromUtf8(toolTip);
    if (labelText && tipText)
        SetItemPaletteLabel(item, *labelText, *tipText);
}

QString clToolBar::GetItemIdentifier(const QAction* item)
{
    return item != nullptr ? item->property(kIdentifierProperty).toString() : QString();
}

QString clToolBar::GetItemPaletteLabel(const QAction* item)
{
    return item != nullptr ? item->property(kPaletteLabelProperty).toString() : QString();
}

void clToolBar::EnableItem(QAction* item, bool enable)
{
    // The command state is shown after every step of play; an item already in that state is
    // left alone, so that its button is not redrawn.
    if (item != nullptr && item->isEnabled() != enable)
        item->setEnabled(enable);
}

void clToolBar::EnableItemById(const QString& identifier, bool enable)
{
    EnableItem(FindItem(identifier), enable);
}

void clToolBar::EnableItemById(const char* identifier, bool enable)
{
    EnableItem(FindItem(identifier), enable);
}
