// clStatusBar: the status area at the bottom of a window: a bar view from the window resource,
// a main text field (the message area), up to 16 numbered fields packed from the left edge and
// one trailing field at the right edge. A field's width is fixed by the template text it is
// made with; its text changes afterwards without changing its size.
#pragma once

#include <cstdint>

class QLabel;
class QWidget;
class clWindow;

class clStatusBar {
public:
    static constexpr uint32_t kMaxFields = 16;
    static constexpr int kGap = 8;

    clStatusBar();
    // Throws "clStatusBar::Initialize" when the wrapper holds no window.
    explicit clStatusBar(clWindow& window);
    ~clStatusBar();

    clStatusBar(const clStatusBar&) = delete;
    clStatusBar& operator=(const clStatusBar&) = delete;

    bool Initialize(clWindow& window);
    // Binds the bar view and its main text field (made when none is given); false without a
    // bar view.
    bool SetView(QWidget* bar, QLabel* text);
    void Layout(double y, double width);

    void AddField(const char* templateText);
    void SetTrailingField(const char* templateText);
    void SetText(const char* text);
    void SetFieldText(uint32_t index, const char* text);
    void SetTrailingText(const char* text);
    void Show();
    void Hide();
    void Destroy();

    int GetHeight() const;
    int GetWidth() const;
    bool IsShown() const { return shown; }
    uint32_t GetFieldCount() const { return fieldCount; }
    // The texts as shown, for the interface's callers and tests; null when absent.
    QLabel* GetField(uint32_t index) const;
    QLabel* GetTrailingField() const { return trailing; }
    QLabel* GetMainField() const { return mainField; }

private:
    QLabel* MakeField(const char* templateText);
    void LayoutFields();

    QWidget* window = nullptr; // not owned
    QWidget* bar = nullptr;    // not owned (the window resource's view)
    bool shown = false;
    QLabel* mainField = nullptr; // the resource's field, or one made and owned here
    bool ownsMainField = false;
    uint32_t fieldCount = 0;
    QLabel* fields[kMaxFields] = {};
    QLabel* trailing = nullptr;
};
