// The dialog family. Every dialog is a pair: a library dialog object (clDialog, or clSheet,
// clUtility, clPropertySheet) that owns the logic and the control wrappers, and a window
// controller (KOVDialog or a subclass) that finds the outlets of the window resource and
// forwards every control action to one virtual operation of the dialog.
//
// Loading makes the window from its resource by name; the controller's BindOutlets and the
// dialog's OnInitDialog run inside the load, before the dialog holds its window or controller.
// A dialog is loaded, run and closed once: after Close it is inert (DoModal returns false, late
// actions of its window reach nothing). The dialog owns the window it loaded and deletes it with
// itself; the controller lives as long as the window.
//
// How a window's controls reach the actions: a control's dynamic property "action" names its
// action ("AcceptButton:", "CancelButton:", "UpdateControls:", "ButtonPressed:",
// "PopupValueChanged:", "SliderValueChanged:", "StepperValueChanged:", "TextFieldChanged:",
// "TableSelectionChanged:", or "" for none). Without it a button box's accept and reject roles
// are AcceptButton: and CancelButton:, a button sends ButtonPressed:, a combo box
// PopupValueChanged:, a slider SliderValueChanged:, a spin box StepperValueChanged:, a line edit
// TextFieldChanged:. Only the player's changes send actions. The close box and Escape are the
// CancelButton: path; a dialog whose OnCancel refuses stays open.
#pragma once

#include <cstdint>
#include <string>

#include <QObject>
#include <QPointer>

#include "platform/ModalResponder.h"
#include "library/ui/clWindow.h"

class QEvent;
class QEventLoop;
class clDialog;

class KOVDialog : public QObject {
public:
    KOVDialog();
    ~KOVDialog() override;

    clDialog* GetDialog() const { return dialog; }
    void SetDialog(clDialog* newDialog) { dialog = newDialog; }
    QWidget* GetRoot() const { return root; }

    // Finds the controller's outlets in the loaded window (see clOutlets.h); runs once, inside
    // the load, before OnInitDialog.
    virtual void BindOutlets(QWidget* window);

    // The actions; each does nothing while the back pointer is null, the sender forms also
    // for a null sender.
    void WindowDidLoad();
    void AcceptButton();
    void CancelButton();
    // The close box: the CancelButton: path; false when the dialog refused to end.
    bool WindowShouldClose();
    void UpdateControls();
    void ButtonPressed(QObject* sender);
    void PopupValueChanged(QObject* sender);
    void SliderValueChanged(QObject* sender);
    void StepperValueChanged(QObject* sender);
    void TextFieldChanged(QObject* sender);
    void TableSelectionChanged(QObject* sender);
    // Sends the action of that name ("ButtonPressed:"); false for a name that is no action.
    bool SendAction(const char* action, QObject* sender);

    // Connects the window's controls to the actions and watches its close box and Escape key.
    void ConnectActions(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectControl(QWidget* control);

    clDialog* dialog = nullptr; // not owned
    QPointer<QWidget> root;
};

class clDialog : public clWindow {
public:
    clDialog();
    // Throw "clDialog::Load" (the caller's controller) or "clDialog::Create" on failure.
    clDialog(KOVDialog* controller, const char* name);
    explicit clDialog(const char* name);
    ~clDialog() override;

    // Loads the window resource with the caller's controller, which the dialog takes over also
    // when the load fails; false for a null controller or name, a missing or unreadable
    // resource, or a dialog loaded before.
    bool Load(KOVDialog* controller, const char* name);
    // The same with a plain controller made here.
    bool Create(const char* name);

    // Ends the dialog and lets go of its controller; the window stays (hidden) until the dialog
    // is destroyed, so that its controls can still be read.
    virtual void Close();
    // Runs the dialog modally; true when it was accepted.
    virtual bool DoModal();
    virtual void OnInitDialog() {}
    virtual bool OnOK()
    {
        accepted = 1;
        return true;
    }
    virtual bool OnCancel()
    {
        accepted = 0;
        return true;
    }
    virtual void UpdateControls() {}
    virtual void OnButton(QObject* sender) { (void)sender; }
    virtual void OnPopup(QObject* sender) { (void)sender; }
    virtual void OnSlider(QObject* sender) { (void)sender; }
    virtual void OnStepper(QObject* sender) { (void)sender; }
    virtual void OnTextChanged(QObject* sender) { (void)sender; }
    virtual void OnTableSelection(QObject* sender) { (void)sender; }
    // Hides the window and stops its modal run with code 0 when accepted, 1 when not.
    virtual void EndModal();
    void Release() override;

    KOVDialog* GetController() const { return controller; }
    bool IsAccepted() const { return accepted != 0; }
    // The code the last modal run was stopped with; -1 before any.
    int GetStopCode() const { return stopCode; }
    bool IsRunning() const { return loop != nullptr; }
    const std::string& GetResourceName() const { return resourceName; }

protected:
    // The window the resource is loaded under (a sheet's parent); null for a window of its own.
    virtual QWidget* LoadParent() const { return nullptr; }
    // Runs the window modally, window-modal over the parent when one is given.
    void RunModal(QWidget* parent);
    // Stops the modal run with the accepted flag's code.
    void StopModal();
    // How a test answers the modal run: as a dialog (by default, recorded under the resource's
    // name) or, for a sheet that asks yes or no or shows a message, as that question or message
    // recorded with its text.
    void SetResponderKind(platform::ModalKind kind, std::string text)
    {
        responderKind = kind;
        responderText = std::move(text);
    }

    uint8_t accepted = 0;

private:
    friend class KOVDialog;
    KOVDialog* controller = nullptr; // belongs to the window; null before the load and after Close
    std::string resourceName;
    platform::ModalKind responderKind = platform::ModalKind::Dialog;
    std::string responderText;
    QEventLoop* loop = nullptr;
    int stopCode = -1;
};

// A dialog run as a sheet over its parent window (window-modal); with no parent it runs as an
// ordinary modal dialog.
class clSheet : public clDialog {
public:
    clSheet() = default;
    ~clSheet() override;

    bool Load(KOVDialog* controller, const char* name, QWidget* parent);
    bool Load(KOVDialog* controller, const char* name, clWindow& parent);
    bool Create(const char* name, QWidget* parent);
    bool Create(const char* name, clWindow& parent);

    bool DoModal() override;
    QWidget* GetSheetParent() const { return parent; }

protected:
    QWidget* LoadParent() const override { return parent; }

private:
    QPointer<QWidget> parent; // not owned
};

// A modeless utility panel: DoModal shows it and returns at once; EndModal only hides it.
// OnInitDialog runs again in DoModal, so it must be safe to repeat.
class clUtility : public clDialog {
public:
    clUtility() = default;
    bool DoModal() override;
    void EndModal() override;
};
