/*
 * Binds small wrapper objects to Qt widgets and turns calls on them into Qt calls. A successful
 * Initialize, by widget, by "tag" property or by name, stores the widget in view; until then, and
 * after Destroy, calls such as Show, GetWidth or GetCheck have no effect or answer zero or false.
 * The typed wrappers cast view whenever they use it, so a widget of an unsuitable class is ignored
 * in the same way. Buttons made by Create send their action to gAppDelegate, while clCursor needs
 * no widget and sets the cursor of the whole application.
 */
#include "library/ui/clControl.h"

#include <string>

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVariant>

#include "library/clImage.h"
#include "library/ui/clActionTarget.h"
#include "library/ui/clOutlets.h"
#include "library/ui/clText.h"
#include "library/ui/clWindow.h"
#include "platform/qt/QtPlatformImage.h"

clActionTarget* gAppDelegate = nullptr;

// --- clControl -----------------------------------------------------------------------------

clControl::clControl(QWidget* newView)
{
    // The thrown value is a string literal naming the failed step, so it is caught as const char*.
    if (!Initialize(newView))
        throw "clControl::Initialize";
}

clControl::clControl(clWindow& window, int tag)
{
    if (!Initialize(window, tag))
        throw "clControl::Initialize";
}

clControl::~clControl() = default;

bool clControl::Initialize(QWidget* newView)
{
    // A refused null leaves an earlier binding in place. Binding again only replaces the pointer;
    // the former widget is not deleted.
    if (newView == nullptr)
        return false;
    view = newView;
    return true;
}

bool clControl::Initialize(clWindow& window, int tag)
{
    return Initialize(window.GetContentView(), tag);
}

bool clControl::Initialize(QWidget* window, int tag)
{
    if (window == nullptr)
        return false;
    // findChildren goes through all levels below the window, and the first widget with a matching
    // tag is taken, so tags should be unique within a window.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const QVariant value = child->property("tag");
        // A widget without the property gives an invalid QVariant, whose toInt is 0; without the
        // isValid test it would match tag 0.
        if (value.isValid() && value.toInt() == tag)
            return Initialize(child);
    }
    return false;
}

void clControl::Destroy()
{
    if (view == nullptr)
        return;
    QWidget* widget = view;
    // Cleared before the widget goes, so a call made through this wrapper while it is being hidden
    // or deleted finds nothing bound.
    view = nullptr;
    widget->hide();
    // The deletion is immediate and takes the child widgets along, so Destroy must not be called
    // from a signal or event handler of the widget itself.
    delete widget;
}

void clControl::Show()
{
    if (view != nullptr)
        view->setHidden(false);
}

void clControl::Hide()
{
    if (view != nullptr)
        view->setHidden(true);
}

void clControl::Redraw()
{
    // repaint draws at once, where update would wait for the event loop.
    if (view != nullptr)
        view->repaint();
}

void clControl::Enable()
{
    if (view != nullptr)
        view->setEnabled(true);
}

void clControl::Disable()
{
    if (view != nullptr)
        view->setEnabled(false);
}

void clControl::SetFocus()
{
    if (view != nullptr)
        view->setFocus(Qt::OtherFocusReason);
}

void clControl::SetPosition(int x, int y)
{
    if (view != nullptr)
        SetFrame(clFrame(x, y, view->width(), view->height()));
}

void clControl::SetSize(int width, int height)
{
    if (view != nullptr)
        SetFrame(clFrame(view->x(), view->y(), width, height));
}

void clControl::SetFrame(int x, int y, int width, int height)
{
    SetFrame(clFrame(x, y, width, height));
}

void clControl::SetFrame(const clFrame& frame)
{
    if (view != nullptr)
        view->setGeometry(frame.origin.h, frame.origin.v, frame.size.width, frame.size.height);
}

void clControl::SetFrame(const clRect& rect) { SetFrame(clFrame(rect)); }

void clControl::GetPosition(int& x, int& y) const
{
    // Without a widget the arguments keep their values, here and in the other getters that fill
    // references, so a caller should set them beforehand.
    if (view == nullptr)
        return;
    x = view->x();
    y = view->y();
}

void clControl::GetSize(int& width, int& height) const
{
    if (view == nullptr)
        return;
    width = view->width();
    height = view->height();
}

void clControl::GetFrame(clFrame& frame) const
{
    if (view != nullptr)
        frame.Set(view->x(), view->y(), view->width(), view->height());
}

void clControl::GetFrame(clRect& rect) const
{
    if (view == nullptr)
        return;
    clFrame frame;
    GetFrame(frame);
    rect = frame.rect;
}

int clControl::GetWidth() const { return view != nullptr ? view->width() : 0; }
int clControl::GetHeight() const { return view != nullptr ? view->height() : 0; }
bool clControl::IsEnabled() const { return view != nullptr && view->isEnabled(); }

bool clControl::IsShown() const
{
    // A child counts as shown when neither it nor a parent below the window is hidden, even while
    // the window itself is not on the screen yet. A top-level widget has no such reference and
    // must really be visible.
    return view != nullptr &&
           (view->window() == view.data() ? view->isVisible() : view->isVisibleTo(view->window()));
}

namespace {
// Binds a typed wrapper to the window's control of that name; see clOutlets.h.
template <class T>
bool BindByName(clControl& control, QWidget* window, const char* name)
{
    // T is the Qt class the wrapper works with; a widget of another class becomes null in the
    // cast, and the binding stays as it was.
    auto* widget = qobject_cast<T*>(clFindOutlet(window, name, T::staticMetaObject.className()));
    return widget != nullptr && control.Initialize(widget);
}
} // namespace

// --- clButton ------------------------------------------------------------------------------

clButton::clButton(QAbstractButton* button)
{
    if (!Initialize(button))
        throw "clButton::Initialize";
}

bool clButton::Initialize(QAbstractButton* button) { return clControl::Initialize(button); }

bool clButton::Initialize(QWidget* window, const char* name)
{
    return BindByName<QAbstractButton>(*this, window, name);
}

QAbstractButton* clButton::GetButton() const { return qobject_cast<QAbstractButton*>(view); }

void clButton::SetTitle(const char* text)
{
    // Text that cannot be converted leaves the old title in place.
    if (auto converted = ui::FromUtf8(text))
        SetTitle(*converted);
}

void clButton::SetTitle(const QString& text)
{
    if (QAbstractButton* button = GetButton())
        button->setText(text);
}

void clButton::SetImage(clImage* image)
{
    if (image == nullptr)
        return;
    const QImage* picture = platform::qt::ToQImage(image->GetCGImage());
    // Without a usable picture the button keeps its present icon; ClearImage is the way to remove
    // one.
    if (picture == nullptr || picture->isNull())
        return;
    if (QAbstractButton* button = GetButton()) {
        button->setIcon(QIcon(QPixmap::fromImage(*picture)));
        // Without this the icon would be drawn at the style's default size and a larger picture
        // scaled down. The QIcon overload leaves the size alone.
        button->setIconSize(picture->size());
    }
}

void clButton::SetImage(const QIcon& icon)
{
    if (QAbstractButton* button = GetButton())
        button->setIcon(icon);
}

void clButton::SetBordered(bool bordered)
{
    // The two button classes express the border differently: a push button is flat, a tool button
    // raises itself only under the mouse. Other buttons are left unchanged, and IsBordered answers
    // false for them.
    if (auto* button = qobject_cast<QPushButton*>(view))
        button->setFlat(!bordered);
    else if (auto* tool = qobject_cast<QToolButton*>(view)) {
        tool->setAutoRaise(!bordered);
        // A style sheet of the window may draw the border from the property: it is read again.
        tool->style()->unpolish(tool);
        tool->style()->polish(tool);
    }
}

bool clButton::IsBordered() const
{
    if (auto* button = qobject_cast<QPushButton*>(view))
        return !button->isFlat();
    if (auto* tool = qobject_cast<QToolButton*>(view))
        return !tool->autoRaise();
    return false;
}

void clButton::ClearImage()
{
    if (QAbstractButton* button = GetButton())
        button->setIcon(QIcon());
}

bool clButton::Create(const char* title, const clFrame& frame, clWindow& window, const char* action)
{
    QWidget* content = window.GetContentView();
    auto text = ui::FromUtf8(title);
    // All conditions are tested before anything is made, so a failure leaves no widget behind. A
    // wrapper that is already bound is refused, as it would lose its first widget.
    if (!text || action == nullptr || content == nullptr || view != nullptr)
        return false;
    // The content view becomes the parent and owns the button, which may therefore outlive this
    // wrapper.
    auto* button = new QPushButton(*text, content);
    Initialize(button);
    SetFrame(frame);
    // The action name is copied because the caller's string may be gone by the time of a click.
    // The wrapper itself is not captured, and gAppDelegate is read at each click, so a delegate
    // set after the button was made still receives the action.
    QObject::connect(button, &QPushButton::clicked, button, [button, name = std::string(action)] {
        if (gAppDelegate != nullptr)
            gAppDelegate->Perform(name.c_str(), button);
    });
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    button->show();
    return true;
}

// --- clCheckBox ----------------------------------------------------------------------------

clCheckBox::clCheckBox(QAbstractButton* box)
{
    if (!Initialize(box))
        throw "clCheckBox::Initialize";
}

bool clCheckBox::Initialize(QAbstractButton* box)
{
    // Only buttons that hold a state: a check box or a radio button.
    if (qobject_cast<QCheckBox*>(box) == nullptr && qobject_cast<QRadioButton*>(box) == nullptr)
        return false;
    return clControl::Initialize(box);
}

bool clCheckBox::Initialize(QWidget* window, const char* name)
{
    return BindByName<QAbstractButton>(*this, window, name);
}

void clCheckBox::SetCheck(bool check)
{
    // Passing false does not clear the checked radio button of an exclusive group; Qt keeps it
    // checked until another one of the group is chosen.
    if (auto* box = qobject_cast<QCheckBox*>(view))
        box->setCheckState(check ? Qt::Checked : Qt::Unchecked);
    else if (auto* radio = qobject_cast<QRadioButton*>(view))
        radio->setChecked(check);
}

bool clCheckBox::GetCheck() const
{
    // The partly checked state of a three-state box counts as not checked.
    if (auto* box = qobject_cast<QCheckBox*>(view))
        return box->checkState() == Qt::Checked;
    auto* radio = qobject_cast<QRadioButton*>(view);
    return radio != nullptr && radio->isChecked();
}

void clCheckBox::SetTitle(const char* text)
{
    if (auto converted = ui::FromUtf8(text))
        SetTitle(*converted);
}

void clCheckBox::SetTitle(const QString& text)
{
    if (auto* box = qobject_cast<QAbstractButton*>(view))
        box->setText(text);
}

// --- clEditBox -----------------------------------------------------------------------------

clEditBox::clEditBox(QLineEdit* field)
{
    if (!Initialize(field))
        throw "clEditBox::Initialize";
}

bool clEditBox::Initialize(QLineEdit* field) { return clControl::Initialize(field); }

bool clEditBox::Initialize(QWidget* window, const char* name)
{
    return BindByName<QLineEdit>(*this, window, name);
}

QLineEdit* clEditBox::GetField() const { return qobject_cast<QLineEdit*>(view); }

void clEditBox::Clear() { SetText(QString()); }

void clEditBox::SetText(const char* text)
{
    if (auto converted = ui::FromUtf8(text))
        SetText(*converted);
}

void clEditBox::SetText(const QString& text)
{
    if (QLineEdit* field = GetField())
        field->setText(text);
}

void clEditBox::SetInt(int value) { SetText(QString::number(value)); }

bool clEditBox::GetText(char* buffer, int length) const
{
    QLineEdit* field = GetField();
    // length is the buffer size and must be positive: the cast below would turn -1 into a huge
    // size.
    if (field == nullptr || buffer == nullptr || length <= 0)
        return false;
    return ui::CopyUtf8(field->text(), buffer, static_cast<std::size_t>(length));
}

QString clEditBox::GetString() const
{
    QLineEdit* field = GetField();
    return field != nullptr ? field->text() : QString();
}

bool clEditBox::GetInt(int& value) const
{
    QLineEdit* field = GetField();
    if (field == nullptr)
        return false;
    // True only means that a field is bound; it does not tell whether the text was a number.
    value = ui::IntValue(field->text());
    return true;
}

void clEditBox::SetNumeric()
{
    // Allows an optional sign and digits: "-12" can be typed, "1.5" cannot, and an empty field or
    // a lone sign passes. The number of digits is not limited, and text set by SetText is not
    // checked. The field is the validator's parent and deletes it.
    if (QLineEdit* field = GetField())
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[+-]?[0-9]*"), field));
}

// --- clComboBox ----------------------------------------------------------------------------

clComboBox::clComboBox(QComboBox* box)
{
    if (!Initialize(box))
        throw "clComboBox::Initialize";
}

bool clComboBox::Initialize(QComboBox* box) { return clControl::Initialize(box); }

QComboBox* clComboBox::Box() const { return qobject_cast<QComboBox*>(view); }

bool clComboBox::AddItem(const char* text, int* index)
{
    QComboBox* box = Box();
    auto title = ui::FromUtf8(text);
    if (box == nullptr || !title)
        return false;
    // An entry with the same text is removed first, so adding it again moves it to the end of the
    // list instead of doubling it.
    RemoveItem(text);
    box->addItem(*title);
    if (index != nullptr)
        *index = box->findText(*title, Qt::MatchExactly);
    return true;
}

bool clComboBox::InsertItem(int index, const char* text)
{
    QComboBox* box = Box();
    auto title = ui::FromUtf8(text);
    // An index equal to the count is allowed and appends.
    if (box == nullptr || !title || index < 0 || index > box->count())
        return false;
    RemoveItem(text);
    // The removal may have shortened the list: with three items, index 3 and a text already
    // present, two remain and 3 is cut to 2. Otherwise index is the place in the finished list:
    // "A" inserted at 1 into A, B, C gives B, A, C.
    box->insertItem(std::min(index, box->count()), *title);
    return true;
}

bool clComboBox::RemoveItem(const char* text)
{
    QComboBox* box = Box();
    auto title = ui::FromUtf8(text);
    if (box == nullptr || !title)
        return false;
    const int index = box->findText(*title, Qt::MatchExactly);
    // findText gives -1 for an unknown text, which is reported as false.
    return index >= 0 && RemoveItem(index);
}

bool clComboBox::RemoveItem(int index)
{
    QComboBox* box = Box();
    if (box == nullptr || index < 0 || index >= box->count())
        return false;
    // If this was the current item, Qt chooses a new current index.
    box->removeItem(index);
    return true;
}

bool clComboBox::SelectItem(const char* text)
{
    QComboBox* box = Box();
    auto title = ui::FromUtf8(text);
    if (box == nullptr || !title)
        return false;
    // For an unknown text this passes -1, which the index overload refuses, so the selection stays
    // as it was.
    return SelectItem(box->findText(*title, Qt::MatchExactly));
}

bool clComboBox::SelectItem(int index)
{
    QComboBox* box = Box();
    if (box == nullptr || index < 0 || index >= box->count())
        return false;
    box->setCurrentIndex(index);
    return true;
}

bool clComboBox::GetText(char* buffer, int length) const
{
    QComboBox* box = Box();
    if (box == nullptr || length <= 0)
        return false;
    // In an editable box this is the text in the edit field, which need not be one of the items;
    // GetItemText reads the list itself.
    return ui::CopyUtf8(box->currentText(), buffer, static_cast<std::size_t>(length));
}

bool clComboBox::GetItemText(int index, char* buffer, int length) const
{
    QComboBox* box = Box();
    if (box == nullptr || index < 0 || index >= box->count() || length <= 0)
        return false;
    return ui::CopyUtf8(box->itemText(index), buffer, static_cast<std::size_t>(length));
}

int clComboBox::GetCount() const
{
    QComboBox* box = Box();
    return box != nullptr ? box->count() : 0;
}

// --- clCursor ------------------------------------------------------------------------------

namespace {
void SetCursorShape(Qt::CursorShape shape)
{
    // Qt stacks override cursors. Replacing the top one keeps the stack one deep however often the
    // shape changes, so a single restoreOverrideCursor is enough to undo it.
    if (QGuiApplication::overrideCursor() != nullptr)
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(shape));
}
} // namespace

void clCursor::SetWait() { SetCursorShape(Qt::WaitCursor); }
// This sets an arrow as the override and does not remove it, so cursors set on single widgets stay
// covered.
void clCursor::SetArrow() { SetCursorShape(Qt::ArrowCursor); }
void clCursor::SetHand() { SetCursorShape(Qt::PointingHandCursor); }
