#include "library/ui/clStaticText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "library/ui/clOutlets.h"
#include "library/ui/clText.h"
#include "library/ui/clTickerView.h"
#include "library/ui/clWindow.h"

namespace ui {

QString TextOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->toPlainText();
    if (auto* ticker = qobject_cast<const clTickerView*>(widget))
        return ticker->text();
    return QString();
}

bool SetTextOf(QWidget* widget, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        rich->setPlainText(text);
    else if (auto* ticker = qobject_cast<clTickerView*>(widget))
        ticker->setText(text);
    else
        return false;
    return true;
}

} // namespace ui

namespace {
bool HasText(QWidget* widget)
{
    return qobject_cast<QLabel*>(widget) != nullptr ||
           qobject_cast<QLineEdit*>(widget) != nullptr ||
           qobject_cast<QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<QTextEdit*>(widget) != nullptr ||
           qobject_cast<clTickerView*>(widget) != nullptr;
}
} // namespace

// --- clStaticText --------------------------------------------------------------------------

clStaticText::clStaticText(QWidget* label)
{
    if (!Initialize(label))
        throw "clStaticText::Initialize";
}

bool clStaticText::Initialize(QWidget* label)
{
    if (qobject_cast<QLabel*>(label) == nullptr && qobject_cast<QLineEdit*>(label) == nullptr &&
        qobject_cast<clTickerView*>(label) == nullptr)
        return false;
    return clControl::Initialize(label);
}

bool clStaticText::Initialize(QWidget* window, const char* name)
{
    return Initialize(clFindOutlet(window, name, "QWidget"));
}

QLabel* clStaticText::GetLabel() const { return qobject_cast<QLabel*>(view); }

void clStaticText::SetText(const char* text)
{
    if (auto converted = ui::FromUtf8(text))
        SetText(*converted);
}

void clStaticText::SetText(const QString& text) { ui::SetTextOf(view, text); }

QString clStaticText::GetText() const { return ui::TextOf(view); }

void clStaticText::SizeToFit()
{
    if (view != nullptr)
        view->resize(view->sizeHint().width(), view->height());
}

bool clStaticText::Create(QWidget* parent, const clFrame& frame, const char* text)
{
    auto converted = ui::FromUtf8(text);
    if (!converted)
        return false;
    return Create(parent, frame, *converted);
}

bool clStaticText::Create(QWidget* parent, const clFrame& frame, const QString& text)
{
    if (parent == nullptr || text.isNull() || view != nullptr)
        return false;
    auto* label = new QLabel(text, parent);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    Initialize(label);
    SetFrame(frame);
    label->setHidden(false);
    return true;
}

bool clStaticText::Create(clWindow& window, const clFrame& frame, const char* text)
{
    return Create(window.GetContentView(), frame, text);
}

// --- clTextBox -----------------------------------------------------------------------------

clTextBox::clTextBox(QWidget* box)
{
    if (!Initialize(box))
        throw "clTextBox::Initialize";
}

bool clTextBox::Initialize(QWidget* box) { return HasText(box) && clControl::Initialize(box); }

bool clTextBox::Initialize(QWidget* window, const char* name)
{
    return Initialize(clFindOutlet(window, name, "QWidget"));
}

void clTextBox::Clear() { ui::SetTextOf(view, QString()); }

void clTextBox::SetText(const QString& text) { ui::SetTextOf(view, text); }

void clTextBox::SetText(const char* text)
{
    if (text == nullptr)
        return;
    auto converted = ui::FromUtf8(text);
    SetText(converted ? *converted : QString());
}

void clTextBox::AppendText(const QString& text)
{
    if (view == nullptr || text.isNull())
        return;
    ui::SetTextOf(view, ui::TextOf(view) + text);
}

void clTextBox::AppendText(const char* text)
{
    if (auto converted = ui::FromUtf8(text))
        AppendText(*converted);
}

QString clTextBox::GetText() const { return ui::TextOf(view); }

bool clTextBox::GetText(char* buffer, int size) const
{
    if (view == nullptr || size <= 0)
        return false;
    return ui::CopyUtf8(ui::TextOf(view), buffer, static_cast<std::size_t>(size));
}
