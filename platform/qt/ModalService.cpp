#include "platform/qt/ModalService.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWindow>

#include "platform/ModalDepth.h"
#include "platform/ModalResponder.h"
#include "platform/qt/QtAlertSink.h"

namespace platform::qt {

namespace {
// Answers a run from the responder: the answer's action may end the dialog itself (a test
// pressing its OK button); otherwise the answer's accept flag ends it.
bool Respond(QDialog& dialog, ModalKind kind, const char* text)
{
    ModalAnswer answer;
    const bool answered = ModalResponder::Take(kind, answer);
    ModalResponder::Record(kind, text != nullptr ? text : "", answered);
    if (!answered)
        return false;
    bool ended = false;
    int result = QDialog::Rejected;
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&](int code) {
        ended = true;
        result = code;
    });
    if (answer.act)
        answer.act(&dialog);
    if (ended)
        return result == QDialog::Accepted;
    return answer.accept;
}

// The widgets' own idea of the active window can stay on the window behind a modal run after
// the desktop gave the run's window the keyboard; shortcuts follow that idea (Return of the game
// list would start its game behind the dialog). Whenever the keyboard goes to the window of the
// open modal run, the widgets are told once the change has settled.
void FollowKeyboardIntoModalRuns()
{
    static bool following = false;
    if (following || qApp == nullptr)
        return;
    following = true;
    QObject::connect(
        qApp, &QGuiApplication::focusWindowChanged, qApp,
        [](QWindow* focus) {
            QWidget* modal = QApplication::activeModalWidget();
            if (focus != nullptr && modal != nullptr && modal->windowHandle() == focus &&
                QApplication::activeWindow() != modal)
                modal->activateWindow();
        },
        Qt::QueuedConnection);
}
} // namespace

int ExecModal(QDialog& dialog)
{
    FollowKeyboardIntoModalRuns();
    QTimer::singleShot(0, &dialog, [&dialog] { TakeKeyboard(dialog); });
    return dialog.exec();
}

QWidget* ModalParent(QWidget* wanted)
{
    if (wanted == nullptr)
        return nullptr;
    QWidget* window = wanted->window();
    QWidget* top = QApplication::activeModalWidget();
    if (top == nullptr || top == window || !top->isVisible())
        return window;
    if (top->windowModality() == Qt::ApplicationModal)
        return top;
    for (QWidget* under = top->parentWidget(); under != nullptr; under = under->parentWidget()) {
        if (under->window() == window)
            return top;
    }
    return window;
}

void TakeKeyboard(QWidget& window)
{
    FollowKeyboardIntoModalRuns();
    if (!window.isVisible())
        return;
    window.raise();
    window.activateWindow();
    // Given the keyboard already as it showed: the widgets follow once the show has settled.
    QWindow* handle = window.windowHandle();
    if (handle != nullptr && handle == QGuiApplication::focusWindow() &&
        QApplication::activeWindow() != &window) {
        QPointer<QWidget> shown(&window);
        QTimer::singleShot(0, &window, [shown] {
            if (shown != nullptr && QApplication::activeWindow() != shown)
                shown->activateWindow();
        });
    }
}

bool RunModalDialog(QDialog& dialog, const char* name)
{
    ModalRunScope scope;
    if (ModalResponder::IsInstalled())
        return Respond(dialog, ModalKind::Dialog, name);
    if (dialog.parentWidget() != nullptr)
        dialog.setWindowModality(Qt::WindowModal);
    return ExecModal(dialog) == QDialog::Accepted;
}

void RunModalSession(const char* name, void* object, const std::function<void()>& run,
                     const std::function<void(bool accept)>& conclude)
{
    RunModalSession(ModalKind::Dialog, name, object, run, conclude);
}

void RunModalSession(ModalKind kind, const char* text, void* object,
                     const std::function<void()>& run,
                     const std::function<void(bool accept)>& conclude)
{
    ModalRunScope scope;
    if (!ModalResponder::IsInstalled()) {
        if (run)
            run();
        return;
    }
    ModalAnswer answer;
    const bool answered = ModalResponder::Take(kind, answer);
    ModalResponder::Record(kind, text != nullptr ? text : "", answered);
    if (answered && answer.act)
        answer.act(object);
    if (conclude)
        conclude(answered && answer.accept);
}

bool AskQuestion(const char* text, QWidget* parent)
{
    if (text == nullptr)
        return false;
    ModalRunScope scope;
    parent = ModalParent(parent);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Larkspire"), QString::fromUtf8(text),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Every question asked here gives up something of the player's on Yes: Return and Escape
    // both keep it.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    FitMessageBox(box);
    if (ModalResponder::IsInstalled())
        return Respond(box, ModalKind::Question, text);
    if (parent != nullptr)
        box.setWindowModality(Qt::WindowModal);
    return ExecModal(box) == QMessageBox::Yes;
}

void ShowMessage(const char* text, QWidget* parent)
{
    if (text == nullptr)
        return;
    ModalRunScope scope;
    parent = ModalParent(parent);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Larkspire"), QString::fromUtf8(text),
                    QMessageBox::Ok, parent != nullptr ? parent : MessageOwner());
    FitMessageBox(box);
    if (ModalResponder::IsInstalled()) {
        Respond(box, ModalKind::Message, text);
        return;
    }
    if (parent != nullptr)
        box.setWindowModality(Qt::WindowModal);
    ExecModal(box);
}

} // namespace platform::qt
