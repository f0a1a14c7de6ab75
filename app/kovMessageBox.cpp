#include "app/kovMessageBox.h"

#include <cstring>
#include <new>

#include <QByteArray>
#include <QLabel>
#include <QString>

#include "library/ui/clOutlets.h"

namespace {
// A copy of the text, or null when it cannot be made.
char* CopyText(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
}

QWidget* WindowOf(clWindow* window) { return window != nullptr ? window->GetWindow() : nullptr; }

QWidget* WindowOf(KOVDialog* controller)
{
    return controller != nullptr ? controller->GetRoot() : nullptr;
}
} // namespace

void KOVMessageBox::BindOutlets(QWidget* window)
{
    text = clFindOutlet<QLabel>(window, "text");
    done = clFindOutlet<QWidget>(window, "done");
}

void FitSheetToText(clWindow& sheet, QLabel* label)
{
    if (label == nullptr || sheet.GetWindow() == nullptr)
        return;
    const int width = label->width();
    const int height = label->height();
    const int fitted = label->wordWrap() ? label->heightForWidth(width) : -1;
    if (fitted > 0)
        label->resize(width, fitted);
    else
        label->resize(label->sizeHint());
    const int dw = label->width() - width;
    const int dh = label->height() - height;
    int windowWidth = 0;
    int windowHeight = 0;
    sheet.GetSize(windowWidth, windowHeight);
    sheet.SetSize(windowWidth + dw, windowHeight + dh);
    // Controls below the text move down with the window's bottom edge.
    if (dh != 0) {
        for (QWidget* child :
             sheet.GetWindow()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child != label && child->y() >= label->y() + height)
                child->move(child->x(), child->y() + dh);
        }
    }
}

kovMessageBox::~kovMessageBox()
{
    delete[] message;
    message = nullptr;
}

bool kovMessageBox::SetMessage(const char* text)
{
    delete[] message;
    message = text != nullptr ? CopyText(text) : nullptr;
    return message != nullptr;
}

QLabel* kovMessageBox::GetTextLabel() const { return qobject_cast<QLabel*>(label.GetView()); }

void kovMessageBox::OnInitDialog()
{
    if (controller == nullptr || controller->text == nullptr)
        return;
    label.Initialize(controller->text.data());
    if (message != nullptr)
        label.SetText(message);
}

void kovMessageBox::Fit() { FitSheetToText(*this, GetTextLabel()); }

bool kovMessageBox::Run(QWidget* parent)
{
    controller = new KOVMessageBox;
    controller->messagebox = this;
    if (!Load(controller, "MessageBox", parent)) {
        controller = nullptr;
        return false;
    }
    Fit();
    SetResponderKind(platform::ModalKind::Message, message != nullptr ? message : "");
    DoModal();
    controller = nullptr;
    return true;
}

void MessageBox(const char* text, QWidget* parent)
{
    if (text == nullptr || parent == nullptr)
        return;
    kovMessageBox sheet;
    if (!sheet.SetMessage(text))
        return;
    sheet.Run(parent);
}

void MessageBox(const QString& text, QWidget* parent)
{
    if (text.isNull())
        return;
    MessageBox(text.toUtf8().constData(), parent);
}

void MessageBox(const char* text, clWindow* parent) { MessageBox(text, WindowOf(parent)); }
void MessageBox(const QString& text, clWindow* parent) { MessageBox(text, WindowOf(parent)); }
void MessageBox(const char* text, KOVDialog* parent) { MessageBox(text, WindowOf(parent)); }
void MessageBox(const QString& text, KOVDialog* parent) { MessageBox(text, WindowOf(parent)); }
