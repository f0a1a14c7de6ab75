#include "library/ui/clStatusBar.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include "library/ui/clWindow.h"

clStatusBar::clStatusBar() = default;

clStatusBar::clStatusBar(clWindow& newWindow)
{
    if (!Initialize(newWindow))
        throw "clStatusBar::Initialize";
}

clStatusBar::~clStatusBar()
{
    Destroy();
    if (ownsMainField)
        delete mainField;
}

bool clStatusBar::Initialize(clWindow& newWindow)
{
    window = newWindow.GetWindow();
    return window != nullptr;
}

bool clStatusBar::SetView(QWidget* newBar, QLabel* text)
{
    if (newBar == nullptr)
        return false;
    bar = newBar;
    if (text == nullptr) {
        text = new QLabel();
        text->setGeometry(bar->geometry());
        ownsMainField = true;
    }
    mainField = text;
    shown = !bar->isHidden();
    return true;
}

QLabel* clStatusBar::MakeField(const char* templateText)
{
    auto* field = new QLabel(QString::fromUtf8(templateText), bar);
    field->adjustSize();
    field->setFixedWidth(field->width());
    field->setText(QString());
    field->show();
    return field;
}

void clStatusBar::AddField(const char* templateText)
{
    if (templateText == nullptr || bar == nullptr || fieldCount >= kMaxFields)
        return;
    fields[fieldCount] = MakeField(templateText);
    ++fieldCount;
    LayoutFields();
}

void clStatusBar::SetTrailingField(const char* templateText)
{
    if (templateText == nullptr || bar == nullptr)
        return;
    delete trailing;
    trailing = MakeField(templateText);
    LayoutFields();
}

void clStatusBar::LayoutFields()
{
    if (bar == nullptr)
        return;
    const QRect frame = bar->rect();
    int left = frame.left();
    int right = frame.left() + frame.width();
    const int height = frame.height();
    for (uint32_t i = 0; i < fieldCount; ++i) {
        if (fields[i] == nullptr)
            continue;
        const int width = fields[i]->width();
        fields[i]->setGeometry(left, frame.top(), width, height);
        left += width + kGap;
    }
    if (trailing != nullptr) {
        const int width = trailing->width();
        trailing->setGeometry(right - width, frame.top(), width, height);
        right -= width + kGap;
    }
    if (mainField != nullptr) {
        const int own = mainField->height();
        if (own < height)
            mainField->setGeometry(left, frame.top() + (height - own) / 2, right - left, own);
        else
            mainField->setGeometry(left, frame.top(), right - left, height);
    }
}

void clStatusBar::Layout(double y, double width)
{
    if (window == nullptr || bar == nullptr)
        return;
    int barWidth = window->width();
    if (width > 0)
        barWidth = static_cast<int>(width) - 1;
    bar->setGeometry(1, static_cast<int>(y), barWidth, bar->height());
    LayoutFields();
}

void clStatusBar::SetText(const char* text)
{
    if (text != nullptr && mainField != nullptr)
        mainField->setText(QString::fromUtf8(text));
}

void clStatusBar::SetFieldText(uint32_t index, const char* text)
{
    if (text == nullptr || index >= fieldCount || fields[index] == nullptr)
        return;
    fields[index]->setText(QString::fromUtf8(text));
}

void clStatusBar::SetTrailingText(const char* text)
{
    if (text != nullptr && trailing != nullptr)
        trailing->setText(QString::fromUtf8(text));
}

void clStatusBar::Show()
{
    if (bar == nullptr)
        return;
    bar->setHidden(false);
    shown = true;
}

void clStatusBar::Hide()
{
    if (bar == nullptr)
        return;
    bar->setHidden(true);
    shown = false;
}

void clStatusBar::Destroy()
{
    delete trailing;
    trailing = nullptr;
    for (uint32_t i = fieldCount; i-- > 0;) {
        delete fields[i];
        fields[i] = nullptr;
    }
    fieldCount = 0;
    LayoutFields();
    if (mainField != nullptr)
        mainField->setText(QString());
}

int clStatusBar::GetHeight() const { return bar != nullptr ? bar->height() : 0; }
int clStatusBar::GetWidth() const { return bar != nullptr ? bar->width() : 0; }

QLabel* clStatusBar::GetField(uint32_t index) const
{
    return index < fieldCount ? fields[index] : nullptr;
}
