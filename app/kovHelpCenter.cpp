#include "app/kovHelpCenter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPalette>
#include <QWidget>

#include "app/kovInterface.h"
#include "library/ui/clOutlets.h"
#include "platform/WebBrowser.h"

const std::array<kovHelpCenterButton, KOVHelpCenter::kButtonCount>& KOVHelpCenter::Buttons()
{
    using B = kovHelpCenterButton;
    static const std::array<B, kButtonCount> buttons = {{
        {"logo", B::WebPage, "logo", nullptr},
        {"website", B::WebPage, "index", nullptr},
        {"cardsets", B::WebPage, "cardsets", nullptr},
        {"email", B::WebPage, "contact", nullptr},
        {"contact", B::WebPage, "contact", nullptr},
        {"download", B::WebPage, "latest", "320M"},
        {"newsletter", B::WebPage, "newsletter", nullptr},
        {"help", B::HelpContents, nullptr, nullptr},
        {"rules", B::HelpTopic, "games", nullptr},
        {"features", B::HelpTopic, "introduction", nullptr},
        {"mail", B::HelpTopic, "mail", nullptr},
        {"support", B::SupportMail, nullptr, nullptr},
    }};
    return buttons;
}

void KOVHelpCenter::BindOutlets(QWidget* window)
{
    for (std::size_t i = 0; i < kButtonCount; ++i)
        buttons[i] = clFindOutlet<QAbstractButton>(window, Buttons()[i].outlet);
}

kovHelpCenter::kovHelpCenter() = default;

// The controller goes with the window, which the dialog deletes.
kovHelpCenter::~kovHelpCenter() { controller = nullptr; }

bool kovHelpCenter::Show()
{
    controller = new KOVHelpCenter;
    controller->helpcenter = this;
    if (!Load(controller, "HelpCenter")) {
        controller = nullptr; // the failed load deleted it
        return false;
    }
    return DoModal();
}

void kovHelpCenter::OnInitDialog()
{
    QWidget* window = controller != nullptr ? controller->GetRoot() : nullptr;
    play.Initialize(window, "play");
    check.Initialize(window, "check");
    // The box is always on and cannot be changed; its title stays black rather than greyed.
    if (auto* box = qobject_cast<QCheckBox*>(check.GetView())) {
        QPalette palette = box->palette();
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(QPalette::Disabled, role, Qt::black);
        box->setPalette(palette);
    }
    check.SetCheck(true);
    check.Disable();
}

void kovHelpCenter::OnButton(QObject* sender)
{
    if (controller == nullptr || sender == nullptr)
        return;
    for (std::size_t i = 0; i < KOVHelpCenter::kButtonCount; ++i) {
        if (controller->buttons[i].data() != sender)
            continue;
        const kovHelpCenterButton& button = KOVHelpCenter::Buttons()[i];
        switch (button.target) {
            // Through the interface, as the toolbar's Web Site: without a browser the player
            // is given the address.
            case kovHelpCenterButton::WebPage:
                gInterface.OpenWebPage(button.name, button.suffix);
                break;
            case kovHelpCenterButton::HelpContents: gInterface.ShowHelp(); break;
            case kovHelpCenterButton::HelpTopic: gInterface.ShowHelpAnchor(button.name); break;
            case kovHelpCenterButton::SupportMail:
                gInterface.OpenURL(platform::kSupportMailAddress);
                break;
        }
        return;
    }
}
