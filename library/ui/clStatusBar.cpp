#include "library/ui/clStatusBar.h"

#include <QLabel>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "library/ui/clText.h"
#include "library/ui/clTickerView.h"
#include "library/ui/clWindow.h"

clStatusBar::clStatusBar() = default;

clStatusBar::clStatusBar(clWindow& newWindow)
{
    if (!Initialize(newWindow))
        throw "clStatusBar::Initialize";
}

clStatusBar::clStatusBar(QWidget* newWindow)
{
    if (!Initialize(newWindow))
        throw "clStatusBar::Initialize";
}

clStatusBar::~clStatusBar()
{
    Destroy();
    if (mainField.GetView() != nullptr && mainField.GetView()->property("madeByStatusBar").toBool())
        mainField.Destroy();
}

bool clStatusBar::Initialize(clWindow& newWindow) { return Initialize(newWindow.GetWindow()); }

bool clStatusBar::Initialize(QWidget* newWindow)
{
    if (newWindow == nullptr)
        return false;
    window = newWindow;
    return true;
}

bool clStatusBar::SetView(QWidget* newBar, QLabel* text)
{
    if (newBar == nullptr)
        return false;
    bar = newBar;
    if (text == nullptr) {
        // Made inside the bar: a main field outside every view would show nothing.
        text = new QLabel(newBar);
        text->setProperty("madeByStatusBar", true);
        text->setGeometry(newBar->rect());
    }
    if (!mainField.Initialize(text))
        return false;
    shown = !bar->isHidden();
    LayoutFields();
    return true;
}

clStaticText* clStatusBar::MakeField(const QString& templateText)
{
    auto* field = new clStaticText;
    if (!field->Create(bar, clFrame(0, 0, bar->width(), bar->height()), templateText)) {
        delete field;
        return nullptr;
    }
    field->SizeToFit();
    field->SetText(QString(""));
    return field;
}

// The trailing field holds the game clock, whose text changes ten times a second.
clStaticText* clStatusBar::MakeTrailingField(const QString& templateText)
{
    auto* view = new clTickerView(bar);
    view->setText(templateText);
    auto* field = new clStaticText;
    if (!field->Initialize(view)) {
        delete field;
        delete view;
        return nullptr;
    }
    field->SetFrame(clFrame(0, 0, bar->width(), bar->height()));
    view->setHidden(false);
    field->SizeToFit();
    field->SetText(QString(""));
    return field;
}

void clStatusBar::AddField(const char* templateText)
{
    if (auto text = ui::FromUtf8(templateText))
        AddField(*text);
}

void clStatusBar::AddField(const QString& templateText)
{
    if (templateText.isNull() || bar == nullptr || fieldCount >= kMaxFields)
        return;
    clStaticText* field = MakeField(templateText);
    if (field == nullptr)
        return;
    fields[fieldCount++] = field;
    LayoutFields();
}

void clStatusBar::SetTrailingField(const char* templateText)
{
    if (auto text = ui::FromUtf8(templateText))
        SetTrailingField(*text);
}

void clStatusBar::SetTrailingField(const QString& templateText)
{
    if (templateText.isNull() || bar == nullptr)
        return;
    if (trailing != nullptr) {
        trailing->Destroy();
        delete trailing;
    }
    trailing = MakeTrailingField(templateText);
    LayoutFields();
}

void clStatusBar::LayoutFields()
{
    if (bar == nullptr)
        return;
    // The bar's own coordinates: the fields are the bar's children.
    int left = 0;
    int right = bar->width();
    const int height = bar->height();
    for (uint32_t i = 0; i < fieldCount; ++i) {
        if (fields[i] == nullptr)
            continue;
        const int width = fields[i]->GetWidth();
        fields[i]->SetFrame(left, 0, width, height);
        left += width + kGap;
    }
    if (trailing != nullptr) {
        const int width = trailing->GetWidth();
        trailing->SetFrame(right - width, 0, width, height);
        right -= width + kGap;
    }
    const int own = mainField.GetHeight();
    if (own > 0 && own < height)
        mainField.SetFrame(left, (height - own) / 2, right - left, own);
    else
        mainField.SetFrame(left, 0, right - left, height);
}

void clStatusBar::Layout(double y, double width)
{
    if (window == nullptr || bar == nullptr)
        return;
    QWidget* content = bar->parentWidget() != nullptr ? bar->parentWidget() : window.data();
    const int barWidth = (width > 0 ? static_cast<int>(width) : content->width()) - 1;
    const int barHeight = bar->height();
    bar->setGeometry(1, content->height() - barHeight - static_cast<int>(y), barWidth, barHeight);
    LayoutFields();
}

void clStatusBar::SetText(const char* text)
{
    if (auto converted = ui::FromUtf8(text))
        SetText(*converted);
}

// The texts are written after every step of play; one that is already shown is not written
// again, so that its field is not redrawn.
void clStatusBar::SetText(const QString& text)
{
    if (!text.isNull() && mainField.GetText() != text)
        mainField.SetText(text);
}

void clStatusBar::SetFieldText(uint32_t index, const char* text)
{
    if (auto converted = ui::FromUtf8(text))
        SetFieldText(index, *converted);
}

void clStatusBar::SetFieldText(uint32_t index, const QString& text)
{
    if (text.isNull() || index >= fieldCount || fields[index] == nullptr)
        return;
    if (fields[index]->GetText() != text)
        fields[index]->SetText(text);
}

void clStatusBar::SetTrailingText(const char* text)
{
    if (auto converted = ui::FromUtf8(text))
        SetTrailingText(*converted);
}

void clStatusBar::SetTrailingText(const QString& text)
{
    if (!text.isNull() && trailing != nullptr && trailing->GetText() != text)
        trailing->SetText(text);
}

void clStatusBar::Show()
{
    if (bar == nullptr)
        return;
    bar->setHidden(false);
    mainField.Show();
    for (uint32_t i = 0; i < fieldCount; ++i) {
        if (fields[i] != nullptr)
            fields[i]->Show();
    }
    if (trailing != nullptr)
        trailing->Show();
    shown = true;
}

void clStatusBar::Hide()
{
    if (bar == nullptr)
        return;
    bar->setHidden(true);
    mainField.Hide();
    for (uint32_t i = 0; i < fieldCount; ++i) {
        if (fields[i] != nullptr)
            fields[i]->Hide();
    }
    if (trailing != nullptr)
        trailing->Hide();
    shown = false;
}

void clStatusBar::Destroy()
{
    if (trailing != nullptr) {
        trailing->Destroy();
        delete trailing;
        trailing = nullptr;
    }
    for (uint32_t i = fieldCount; i-- > 0;) {
        if (fields[i] != nullptr) {
            fields[i]->Destroy();
            delete fields[i];
            fields[i] = nullptr;
        }
    }
    fieldCount = 0;
    LayoutFields();
    mainField.SetText(QString(""));
}

int clStatusBar::GetHeight() const { return bar != nullptr ? bar->height() : 0; }
int clStatusBar::GetWidth() const { return bar != nullptr ? bar->width() : 0; }

QLabel* clStatusBar::GetField(uint32_t index) const
{
    return index < fieldCount && fields[index] != nullptr ? fields[index]->GetLabel() : nullptr;
}

clTickerView* clStatusBar::GetTrailingField() const
{
    return trailing != nullptr ? qobject_cast<clTickerView*>(trailing->GetView()) : nullptr;
}

QLabel* clStatusBar::GetMainField() const { return mainField.GetLabel(); }
