/*
 * Puts a yes/no question to the player in a modal sheet and returns the answer as a bool. The Ask
 * overloads convert their text and parent until one of the two that build a sheet on the stack is
 * reached; that one copies the question in and calls Run. Run creates the controller, loads the
 * window around it, fits the sheet to the text and blocks in DoModal. OnInitDialog moves the
 * question, titles and default button into the controls, so all of them must be set before Run.
 */
#include "app/kovPromptDialog.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <QAbstractButton>
#include <QByteArray>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "app/kovMessageBox.h"
#include "library/ui/clOutlets.h"

void KOVPromptDialog::BindOutlets(QWidget* window)
{
    text = clFindOutlet<QLabel>(window, "text");
    yes = clFindOutlet<QWidget>(window, "yes");
    no = clFindOutlet<QWidget>(window, "no");
}

kovPromptDialog::~kovPromptDialog()
{
    delete[] question;
    question = nullptr;
}

// Keeps a private copy, terminator included: "Quit?" takes 6 bytes. After a null text or a failed
// allocation no question is left, and the false stops Ask before a window is loaded.
bool kovPromptDialog::SetQuestion(const char* text)
{
    delete[] question;
    question = nullptr;
    if (text == nullptr)
        return false;
    const size_t size = std::strlen(text) + 1;
    question = new (std::nothrow) char[size];
    if (question != nullptr)
        std::memcpy(question, text, size);
    return question != nullptr;
}

QLabel* kovPromptDialog::GetTextLabel() const { return qobject_cast<QLabel*>(label.GetView()); }

void kovPromptDialog::OnInitDialog()
{
    if (controller == nullptr || controller->text == nullptr)
        return;
    label.Initialize(controller->text.data());
    if (question != nullptr)
        label.SetText(question);
    // A longer title widens its button to the left, and the button left of it moves along.
    auto* yes = qobject_cast<QAbstractButton*>(controller->yes.data());
    auto* no = qobject_cast<QAbstractButton*>(controller->no.data());
    // The right edge stays put while the button grows. A button at x 200, 80 wide, whose title
    // needs 110 gives grow 30: it moves to x 170 with width 110, and its left neighbour moves 30
    // left. A title that already fits gives grow 0.
    const auto retitle = [](QAbstractButton* button, const char* title, QWidget* left) {
        if (button == nullptr || title == nullptr)
            return;
        button->setText(QString::fromUtf8(title));
        const int grow = std::max(0, button->sizeHint().width() - button->width());
        button->setGeometry(button->x() - grow, button->y(), button->width() + grow,
                            button->height());
        if (left != nullptr)
            left->move(left->x() - grow, left->y());
    };
    // This order matters for the reader of the geometry: the first call may push the second button
    // left, and the second call then widens it from its new place.
    retitle(yes, yesTitle, no);
    retitle(no, noTitle, nullptr);
    if (byDefault == Default::No) {
        auto* first = qobject_cast<QPushButton*>(yes);
        auto* second = qobject_cast<QPushButton*>(no);
        // Both must be push buttons, otherwise the window keeps its own default. Auto-default is
        // switched off as well, because an auto-default button would take Return again on gaining
        // focus.
        if (first != nullptr && second != nullptr) {
            first->setDefault(false);
            first->setAutoDefault(false);
            second->setDefault(true);
            second->setFocus();
        }
    }
}

void kovPromptDialog::Fit() { FitSheetToText(*this, GetTextLabel()); }

bool kovPromptDialog::Run(QWidget* parent)
{
    controller = new KOVPromptDialog;
    controller->promptdialog = this;
    if (!Load(controller, "PromptDialog", parent)) {
        controller = nullptr;
        return false;
    }
    Fit();
    SetResponderKind(platform::ModalKind::Question, question != nullptr ? question : "");
    const bool yes = DoModal();
    // The window owns the controller, so the pointer is dropped once the run is over.
    controller = nullptr;
    return yes;
}

bool kovPromptDialog::Ask(const char* text, QWidget* parent)
{
    if (text == nullptr || parent == nullptr)
        return false;
    kovPromptDialog sheet;
    if (!sheet.SetQuestion(text))
        return false;
    return sheet.Run(parent);
}

bool kovPromptDialog::Ask(const char* text, QWidget* parent, const char* yesTitle,
                          const char* noTitle, Default byDefault)
{
    if (text == nullptr || parent == nullptr)
        return false;
    kovPromptDialog sheet;
    if (!sheet.SetQuestion(text))
        return false;
    // The titles are kept as pointers, not copied; the caller's strings need to last only until
    // Run returns. A null title leaves the button as the window has it.
    sheet.yesTitle = yesTitle;
    sheet.noTitle = noTitle;
    sheet.byDefault = byDefault;
    return sheet.Run(parent);
}

bool kovPromptDialog::Ask(const QString& text, QWidget* parent)
{
    // Only a null string is refused here; an empty one is still asked.
    if (text.isNull())
        return false;
    return Ask(text.toUtf8().constData(), parent);
}

bool kovPromptDialog::Ask(const char* text, clWindow* parent)
{
    return Ask(text, parent != nullptr ? parent->GetWindow() : nullptr);
}

bool kovPromptDialog::Ask(const QString& text, clWindow* parent)
{
    return Ask(text, parent != nullptr ? parent->GetWindow() : nullptr);
}

bool kovPromptDialog::Ask(const char* text, KOVDialog* parent)
{
    return Ask(text, parent != nullptr ? parent->GetRoot() : nullptr);
}

bool kovPromptDialog::Ask(const QString& text, KOVDialog* parent)
{
    return Ask(text, parent != nullptr ? parent->GetRoot() : nullptr);
}
