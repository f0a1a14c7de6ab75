// clStatusBar: the status area at the bottom of a window: a bar view from the window resource,
// a main text field (the message area), up to 16 numbered fields packed from the left edge and
// one trailing field at the right edge, 8 points apart. A field's width is fixed by the template
// text it is made with; its text changes afterwards without changing its size. The fields are
// placed inside the bar by hand (no Qt layout), in the bar's own coordinates.
#pragma once

#include <cstdint>

#include <QPointer>

#include "library/ui/clStaticText.h"

class QLabel;
class QWidget;
class clTickerView;
class clWindow;

class clStatusBar {
public:
    static constexpr uint32_t kMaxFields = 16;
    static constexpr int kGap = 8;

    clStatusBar();
    // Throws "clStatusBar::Initialize" when the wrapper holds no window.
    explicit clStatusBar(clWindow& window);
    explicit clStatusBar(QWidget* window);
    ~clStatusBar();

    clStatusBar(const clStatusBar&) = delete;
    clStatusBar& operator=(const clStatusBar&) = delete;

    bool Initialize(clWindow& window);
    bool Initialize(QWidget* window);
    // Binds the bar view and its main text field (made inside the bar when none is given);
    // false without a bar view.
    bool SetView(QWidget* bar, QLabel* text);
    // Puts the bar at the bottom of its parent (y above the bottom edge), 1 point in from the
    // left and as wide as the parent less that point (or width less 1 when width is above 0),
    // keeping its height; then lays the fields out.
    void Layout(double y, double width);

    void AddField(const char* templateText);
    void AddField(const QString& templateText);
    void SetTrailingField(const char* templateText);
    void SetTrailingField(const QString& templateText);
    // The texts: a text the field already shows is not written again (nor redrawn).
    void SetText(const char* text);
    void SetText(const QString& text);
    void SetFieldText(uint32_t index, const char* text);
    void SetFieldText(uint32_t index, const QString& text);
    void SetTrailingText(const char* text);
    void SetTrailingText(const QString& text);
    void Show();
    void Hide();
    // Removes the numbered and trailing fields and empties the main text.
    void Destroy();

    int GetHeight() const;
    int GetWidth() const;
    bool IsShown() const { return shown; }
    uint32_t GetFieldCount() const { return fieldCount; }
    QWidget* GetBar() const { return bar; }
    // The texts as shown, for the interface's callers and tests; null when absent.
    QLabel* GetField(uint32_t index) const;
    clTickerView* GetTrailingField() const;
    QLabel* GetMainField() const;

private:
    clStaticText* MakeField(const QString& templateText);
    clStaticText* MakeTrailingField(const QString& templateText);
    void LayoutFields();

    QPointer<QWidget> window; // not owned
    QPointer<QWidget> bar;    // not owned (the window resource's view)
    bool shown = false;
    clStaticText mainField; // the resource's field, or one made inside the bar
    uint32_t fieldCount = 0;
    clStaticText* fields[kMaxFields] = {};
    clStaticText* trailing = nullptr;
};
