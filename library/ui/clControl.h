// The control wrappers: clControl wraps any widget of a loaded window resource; clButton,
// clCheckBox, clEditBox and clComboBox add the typed control. A wrapper is bound to a control
// that already exists (found by its object name, or handed over by a dialog's controller) and
// does nothing while it is unbound, so a dialog may call any operation at any time. A wrapper
// never owns its control: the window owns its widgets, and a control deleted with its window
// leaves the wrapper unbound.
#pragma once

#include <QPointer>
#include <QWidget>

#include "library/clFrame.h"
#include "library/clRect.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QIcon;
class QLineEdit;
class QString;
class clImage;
class clWindow;

class clControl {
public:
    clControl() = default;
    // Throws "clControl::Initialize" for a null widget or a window without the tagged control.
    explicit clControl(QWidget* view);
    clControl(clWindow& window, int tag);
    virtual ~clControl();

    clControl(const clControl&) = delete;
    clControl& operator=(const clControl&) = delete;

    bool Initialize(QWidget* view);
    // The widget under the window whose dynamic property "tag" is the tag.
    bool Initialize(clWindow& window, int tag);
    bool Initialize(QWidget* window, int tag);

    QWidget* GetView() const { return view; }
    bool IsBound() const { return view != nullptr; }

    // Takes the control out of its window and deletes it; the wrapper is unbound afterwards.
    void Destroy();
    void Show();
    void Hide();
    void Redraw();
    void Enable();
    void Disable();
    void SetFocus();
    void SetPosition(int x, int y);
    void SetSize(int width, int height);
    void SetFrame(int x, int y, int width, int height);
    void SetFrame(const clFrame& frame);
    void SetFrame(const clRect& rect);
    // Coordinates are the parent widget's; outputs stay untouched while unbound.
    void GetPosition(int& x, int& y) const;
    void GetSize(int& width, int& height) const;
    void GetFrame(clFrame& frame) const;
    void GetFrame(clRect& rect) const;
    int GetWidth() const;
    int GetHeight() const;
    bool IsEnabled() const;
    bool IsShown() const; // not hidden within its window

protected:
    QPointer<QWidget> view;
};

// A push button (any QAbstractButton).
class clButton : public clControl {
public:
    clButton() = default;
    explicit clButton(QAbstractButton* button); // throws "clButton::Initialize"
    bool Initialize(QAbstractButton* button);
    // The window's control of that name (see clOutlets.h); false, logged, when it is missing.
    bool Initialize(QWidget* window, const char* name);
    QAbstractButton* GetButton() const;

    void SetTitle(const char* text);
    void SetTitle(const QString& text);
    void SetImage(clImage* image);
    void SetImage(const QIcon& icon);
    // Styles have no Qt counterpart beyond a flat button: 0 keeps the border, any other value
    // of a borderless style is kept for the caller only.
    void SetBezelStyle(int style) { bezelStyle = style; }
    int GetBezelStyle() const { return bezelStyle; }
    // A push button is drawn flat without a border, a tool button raised only under the pointer.
    void SetBordered(bool bordered);
    bool IsBordered() const; // false when unbound
    void ClearImage();

    // Makes a new button in the window's content area whose click sends the action; false for a
    // null title, action or window, or a button already bound.
    bool Create(const char* title, const clFrame& frame, clWindow& window, const char* action);

private:
    int bezelStyle = 0;
};

class clCheckBox : public clControl {
public:
    clCheckBox() = default;
    // A check box, or a radio button of a group of exclusive choices.
    explicit clCheckBox(QAbstractButton* box); // throws "clCheckBox::Initialize"
    bool Initialize(QAbstractButton* box);
    bool Initialize(QWidget* window, const char* name);

    void SetCheck(bool check);
    void Uncheck() { SetCheck(false); }
    // True only for the checked state: a partly checked box reads as unchecked.
    bool GetCheck() const;
    void SetTitle(const char* text);
    void SetTitle(const QString& text);
};

// An editable text field.
class clEditBox : public clControl {
public:
    clEditBox() = default;
    explicit clEditBox(QLineEdit* field); // throws "clEditBox::Initialize"
    bool Initialize(QLineEdit* field);
    bool Initialize(QWidget* window, const char* name);
    QLineEdit* GetField() const;

    void Clear();
    void SetText(const char* text); // nothing for a null text or one that is not UTF-8
    void SetText(const QString& text);
    void SetInt(int value);
    // The text as UTF-8, cut to the buffer and terminated; false for a null buffer, size 0 or
    // an unbound wrapper (the buffer is then untouched).
    bool GetText(char* buffer, int length) const;
    QString GetString() const; // null when unbound
    bool GetInt(int& value) const;
    // The longest text the dialog allows. The field's text is left as it is: the callers cut
    // what they read through GetText's buffer.
    void SetLimit(int newLimit) { limit = newLimit; }
    int GetLimit() const { return limit; }
    // Lets the field accept a signed whole number only.
    void SetNumeric();

private:
    int limit = 0;
};

// An editable combo box; items with the same title replace each other.
class clComboBox : public clControl {
public:
    clComboBox() = default;
    explicit clComboBox(QComboBox* box); // throws "clComboBox::Initialize"
    bool Initialize(QComboBox* box);

    // Adds the item at the end; index, when given, receives its position.
    bool AddItem(const char* text, int* index = nullptr);
    bool InsertItem(int index, const char* text);
    bool RemoveItem(const char* text);
    bool RemoveItem(int index);
    bool SelectItem(const char* text);
    bool SelectItem(int index);
    bool GetText(char* buffer, int length) const;
    bool GetItemText(int index, char* buffer, int length) const;
    int GetCount() const;

private:
    QComboBox* Box() const;
};

// The pointer's shape. Work that runs long on the main thread holds the wait cursor through
// platform::WaitCursorHold, which comes back to the shape set here when it ends.
class clCursor {
public:
    void SetWait();
    void SetArrow();
    void SetHand();
};
