#include "library/ui/clDialog.h"

#include <cstring>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QAbstractItemView>
#include <QVariant>
#include <QWidget>

#include "platform/Log.h"
#include "platform/qt/ModalService.h"
#include "platform/qt/WindowResource.h"

// --- KOVDialog -----------------------------------------------------------------------------

KOVDialog::KOVDialog() = default;
KOVDialog::~KOVDialog() = default;

void KOVDialog::BindOutlets(QWidget* window) { (void)window; }

void KOVDialog::WindowDidLoad()
{
    if (dialog != nullptr)
        dialog->OnInitDialog();
}

void KOVDialog::AcceptButton()
{
    clDialog* target = dialog;
    if (target == nullptr || !target->OnOK())
        return;
    target->accepted = 1;
    target->Close();
}

void KOVDialog::CancelButton() { WindowShouldClose(); }

bool KOVDialog::WindowShouldClose()
{
    clDialog* target = dialog;
    if (target == nullptr)
        return true;
    if (!target->OnCancel())
        return false;
    target->accepted = 0;
    target->Close();
    return true;
}

void KOVDialog::UpdateControls()
{
    if (dialog != nullptr)
        dialog->UpdateControls();
}

void KOVDialog::ButtonPressed(QObject* sender)
{
    if (dialog != nullptr && sender != nullptr)
        dialog->OnButton(sender);
}

void KOVDialog::PopupValueChanged(QObject* sender)
{
    if (dialog != nullptr && sender != nullptr)
        dialog->OnPopup(sender);
}

void KOVDialog::SliderValueChanged(QObject* sender)
{
    if (dialog != nullptr && sender != nullptr)
        dialog->OnSlider(sender);
}

void KOVDialog::StepperValueChanged(QObject* sender)
{
    if (dialog != nullptr && sender != nullptr)
        dialog->OnStepper(sender);
}

void KOVDialog::TextFieldChanged(QObject* sender)
{
    if (dialog != nullptr && sender != nullptr)
        dialog->OnTextChanged(sender);
}

void KOVDialog::TableSelectionChanged(QObject* sender)
{
    if (dialog != nullptr && sender != nullptr)
        dialog->OnTableSelection(sender);
}

bool KOVDialog::SendAction(const char* action, QObject* sender)
{
    if (action == nullptr)
        return false;
    const auto is = [action](const char* name) { return std::strcmp(action, name) == 0; };
    if (is("AcceptButton:"))
        AcceptButton();
    else if (is("CancelButton:"))
        CancelButton();
    else if (is("UpdateControls:"))
        UpdateControls();
    else if (is("ButtonPressed:"))
        ButtonPressed(sender);
    else if (is("PopupValueChanged:"))
        PopupValueChanged(sender);
    else if (is("SliderValueChanged:"))
        SliderValueChanged(sender);
    else if (is("StepperValueChanged:"))
        StepperValueChanged(sender);
    else if (is("TextFieldChanged:"))
        TextFieldChanged(sender);
    else if (is("TableSelectionChanged:"))
        TableSelectionChanged(sender);
    else
        return false;
    return true;
}

namespace {
// The action a control sends when its resource names none.
const char* DefaultAction(QWidget* control)
{
    if (qobject_cast<QAbstractButton*>(control) != nullptr)
        return "ButtonPressed:";
    if (qobject_cast<QComboBox*>(control) != nullptr)
        return "PopupValueChanged:";
    if (qobject_cast<QSlider*>(control) != nullptr)
        return "SliderValueChanged:";
    if (qobject_cast<QAbstractSpinBox*>(control) != nullptr)
        return "StepperValueChanged:";
    if (qobject_cast<QLineEdit*>(control) != nullptr)
        return "TextFieldChanged:";
    return nullptr;
}

// Controls whose inner widgets (a spin box's line edit, a tab bar's scroll buttons) are theirs,
// not the window's.
bool IsComposite(QWidget* widget)
{
    return qobject_cast<QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<QComboBox*>(widget) != nullptr ||
           qobject_cast<QTabBar*>(widget) != nullptr ||
           qobject_cast<QDialogButtonBox*>(widget) != nullptr ||
           qobject_cast<QAbstractItemView*>(widget) != nullptr;
}
} // namespace

void KOVDialog::ConnectActions(QWidget* window)
{
    if (window == nullptr)
        return;
    root = window;
    window->installEventFilter(this);
    // Walk the window's own controls, not the insides of composite ones.
    QList<QWidget*> pending = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    while (!pending.isEmpty()) {
        QWidget* widget = pending.takeFirst();
        ConnectControl(widget);
        if (!IsComposite(widget))
            pending += widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }
}

void KOVDialog::ConnectControl(QWidget* control)
{
    if (auto* box = qobject_cast<QDialogButtonBox*>(control)) {
        connect(box, &QDialogButtonBox::accepted, this, [this] { AcceptButton(); });
        connect(box, &QDialogButtonBox::rejected, this, [this] { CancelButton(); });
        return;
    }
    const QVariant named = control->property("action");
    const QByteArray action = named.isValid() ? named.toString().toUtf8() : QByteArray();
    const char* name = named.isValid() ? action.constData() : DefaultAction(control);
    if (name == nullptr || name[0] == '\0')
        return;
    auto send = [this, control, chosen = std::string(name)] {
        SendAction(chosen.c_str(), control);
    };
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::clicked, this, send);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        connect(combo, &QComboBox::activated, this, send);
    else if (auto* slider = qobject_cast<QSlider*>(control))
        connect(slider, &QSlider::valueChanged, this, send);
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        connect(spin, &QSpinBox::valueChanged, this, send);
    else if (auto* spin = qobject_cast<QDoubleSpinBox*>(control))
        connect(spin, &QDoubleSpinBox::valueChanged, this, send);
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        connect(line, &QLineEdit::textEdited, this, send);
}

bool KOVDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != root.data() || dialog == nullptr)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Close) {
        // The close box asks the dialog; a refusal keeps the window, and with it the run, open.
        if (!WindowShouldClose())
            event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        CancelButton();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// --- clDialog ------------------------------------------------------------------------------

clDialog::clDialog() = default;

clDialog::clDialog(KOVDialog* newController, const char* name)
{
    if (!Load(newController, name))
        throw "clDialog::Load";
}

clDialog::clDialog(const char* name)
{
    if (!Create(name))
        throw "clDialog::Create";
}

clDialog::~clDialog() { clDialog::Release(); }

bool clDialog::Load(KOVDialog* newController, const char* name)
{
    if (newController == nullptr)
        return false;
    if (name == nullptr || controller != nullptr || GetWindow() != nullptr) {
        delete newController;
        return false;
    }
    QWidget* window = platform::qt::LoadWindowResource(name, LoadParent());
    if (window == nullptr) {
        platform::Log("window resource \"%s\" is missing or cannot be read", name);
        delete newController;
        return false;
    }
    if (window->objectName().isEmpty())
        window->setObjectName(QString::fromUtf8(name));
    // The controller belongs to the window from here on.
    newController->setParent(window);
    newController->SetDialog(this);
    newController->BindOutlets(window);
    newController->ConnectActions(window);
    newController->WindowDidLoad();
    if (newController->GetDialog() != this) {
        delete window; // the dialog was closed while it was loading
        return false;
    }
    Attach(window);
    controller = newController;
    resourceName = name;
    return true;
}

bool clDialog::Create(const char* name)
{
    if (name == nullptr)
        return false;
    return Load(new KOVDialog, name);
}

void clDialog::Close()
{
    EndModal();
    if (controller == nullptr)
        return;
    controller->SetDialog(nullptr);
    controller = nullptr;
}

void clDialog::Release()
{
    if (controller != nullptr) {
        controller->SetDialog(nullptr);
        controller = nullptr;
    }
    if (loop != nullptr)
        loop->exit(1);
    delete GetWindow();
    clWindow::Release();
}

bool clDialog::DoModal()
{
    if (controller == nullptr)
        return false;
    accepted = 0;
    if (GetWindow() == nullptr)
        return false;
    RunModal(nullptr);
    return accepted != 0;
}

void clDialog::RunModal(QWidget* parent)
{
    QWidget* window = GetWindow();
    QEventLoop runLoop;
    const bool asDialog = responderKind == platform::ModalKind::Dialog;
    platform::qt::RunModalSession(
        responderKind, asDialog ? resourceName.c_str() : responderText.c_str(), this,
        [&] {
            // Over the dialog of a run still open over the parent, when there is one.
            QWidget* over = platform::qt::ModalParent(parent);
            if (over != nullptr && window->parentWidget() != over)
                window->setParent(over, window->windowFlags() | Qt::Dialog);
            window->setWindowModality(over != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
            loop = &runLoop;
            Activate();
            platform::qt::TakeKeyboard(*window);
            if (controller != nullptr)
                runLoop.exec();
            loop = nullptr;
        },
        [this](bool accept) {
            if (controller == nullptr)
                return;
            if (accept)
                controller->AcceptButton();
            else
                controller->CancelButton();
            // A dialog that refuses the test's answer still ends: the run must not hang.
            if (controller != nullptr)
                Close();
        });
    loop = nullptr;
}

void clDialog::StopModal()
{
    stopCode = accepted ^ 1;
    if (loop != nullptr)
        loop->exit(stopCode);
}

void clDialog::EndModal()
{
    if (controller == nullptr)
        return;
    clWindow::Close();
    StopModal();
}

// --- clSheet -------------------------------------------------------------------------------

clSheet::~clSheet() { parent = nullptr; }

bool clSheet::Load(KOVDialog* newController, const char* name, QWidget* newParent)
{
    parent = newParent != nullptr ? newParent->window() : nullptr;
    const bool loaded = clDialog::Load(newController, name);
    if (!loaded)
        parent = nullptr;
    return loaded;
}

bool clSheet::Load(KOVDialog* newController, const char* name, clWindow& newParent)
{
    return Load(newController, name, newParent.GetWindow());
}

bool clSheet::Create(const char* name, QWidget* newParent)
{
    if (name == nullptr)
        return false;
    return Load(new KOVDialog, name, newParent);
}

bool clSheet::Create(const char* name, clWindow& newParent)
{
    return Create(name, newParent.GetWindow());
}

bool clSheet::DoModal()
{
    if (GetController() == nullptr)
        return false;
    accepted = 0;
    if (GetWindow() == nullptr)
        return false;
    RunModal(parent);
    return accepted != 0;
}

// --- clUtility -----------------------------------------------------------------------------

bool clUtility::DoModal()
{
    if (GetController() == nullptr)
        return false;
    OnInitDialog();
    if (QWidget* window = GetWindow())
        window->setWindowModality(Qt::NonModal);
    Activate();
    return true;
}

void clUtility::EndModal()
{
    if (GetController() != nullptr)
        clWindow::Close();
}
