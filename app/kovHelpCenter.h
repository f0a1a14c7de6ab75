// The help centre: a modal window that opens the help pages at a topic, pages of the web site,
// or a support mail. It opens when the program starts and from the Help menu; its Play button
// closes it.
#pragma once

#include <array>
#include <cstddef>

#include <QPointer>

#include "library/ui/clControl.h"
#include "library/ui/clDialog.h"

class QAbstractButton;
class kovHelpCenter;

// What one button of the help centre opens.
struct kovHelpCenterButton {
    enum Target { WebPage, HelpContents, HelpTopic, SupportMail };
    const char* outlet; // the button's name in the window resource
    Target target;
    const char* name;   // the web page or the help topic
    const char* suffix; // of the web page's name; null for none
};

// The window controller of "HelpCenter".
class KOVHelpCenter : public KOVDialog {
public:
    static constexpr std::size_t kButtonCount = 12;
    // The buttons, in the order of the controller's outlets.
    static const std::array<kovHelpCenterButton, kButtonCount>& Buttons();

    void BindOutlets(QWidget* window) override;

    kovHelpCenter* helpcenter = nullptr; // not retained
    // The buttons' outlets, as Buttons() lists them; null when the window lacks one.
    std::array<QPointer<QAbstractButton>, kButtonCount> buttons;
};

class kovHelpCenter : public clDialog {
public:
    kovHelpCenter();
    ~kovHelpCenter() override;

    // Loads "HelpCenter" and runs it until the player presses Play or closes it; false when
    // the window resource cannot be loaded or the window was closed without Play.
    bool Show();

    void OnInitDialog() override;
    void OnButton(QObject* sender) override;

    KOVHelpCenter* controller = nullptr; // belongs to the window
    clButton play;
    clCheckBox check;
};
