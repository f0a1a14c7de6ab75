#include "app/kovSingleInstance.h"

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "platform/Alert.h"
#include "platform/Folders.h"
#include "platform/ModalDepth.h"
#include "platform/SingleInstance.h"

namespace kovSingleInstance {

namespace {

struct Claimed {
    std::unique_ptr<platform::SingleInstance> instance;
    std::unique_ptr<QSocketNotifier> notifier;
    std::vector<std::vector<std::string>> waiting; // hand-overs not opened yet
    bool ready = false;                            // the program is up (Ready)
    bool retryPosted = false;
};

Claimed& State()
{
    static Claimed state;
    return state;
}

// What the run function takes as files: every argument that is not an option.
std::vector<std::string> Files(int argc, char** argv)
{
    std::vector<std::string> files;
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        if (argv[i] != nullptr && argv[i][0] != '\0' && argv[i][0] != '-')
            files.emplace_back(argv[i]);
    }
    return files;
}

void ShowInFront(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
}

// The player started the program again: its window comes up, even from the task bar, and a
// dialog being answered (the start-up help centre) comes up over it.
void BringToFront()
{
    QWidget* front = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible() &&
            (front == nullptr || front->isMinimized()))
            front = widget;
    }
    if (front != nullptr)
        ShowInFront(front);
    if (QWidget* modal = QApplication::activeModalWidget())
        ShowInFront(modal);
}

void OpenWaiting()
{
    Claimed& state = State();
    // Until the program is up there is no page to open them in: Ready opens them.
    QuorvelSolitaireEngine* delegate = QuorvelSolitaireEngine::Get();
    if (!state.ready || delegate == nullptr || state.waiting.empty())
        return;
    // A dialog, panel or alert the player is answering belongs to the page that is up: the
    // files wait until it is closed, so that no page is replaced under it.
    if (platform::ModalDepth::Get() > 0) {
        if (!state.retryPosted) {
            state.retryPosted = true;
            QTimer::singleShot(250, [] {
                State().retryPosted = false;
                OpenWaiting();
            });
        }
        return;
    }
    std::vector<std::vector<std::string>> handed = std::move(state.waiting);
    state.waiting.clear();
    for (const std::vector<std::string>& files : handed)
        delegate->OpenFiles(files);
}

void TakeHandOvers()
{
    Claimed& state = State();
    if (!state.instance)
        return;
    // Each hand-over is answered as taken once it is in the queue that Ready and OpenWaiting
    // empty, whatever the program is doing meanwhile.
    const size_t taken = state.instance->Receive([&state](std::vector<std::string>& files) {
        state.waiting.push_back(std::move(files));
        return true;
    });
    if (taken == 0)
        return;
    BringToFront();
    OpenWaiting();
}

} // namespace

Outcome Claim(int argc, char** argv)
{
    Release();
    const std::string config = platform::ConfigFolder();
    auto instance =
        std::make_unique<platform::SingleInstance>(config.empty() ? config : config + "/Larkspire");
    switch (instance->Claim(Files(argc, argv))) {
        case platform::SingleInstance::Role::HandedOver: return Outcome::HandedOver;
        case platform::SingleInstance::Role::Unreachable:
            platform::RunAlert(platform::AlertStyle::Critical, "Larkspire is already running",
                               "Another copy of Larkspire runs for this user but does not answer. "
                               "Only one copy can run at a time, so that the two do not write over "
                               "each other's options and results; quit the other copy first.");
            return Outcome::Refused;
        case platform::SingleInstance::Role::First: break;
    }
    Claimed& state = State();
    state.instance = std::move(instance);
    if (state.instance->Descriptor() >= 0) {
        state.notifier =
            std::make_unique<QSocketNotifier>(state.instance->Descriptor(), QSocketNotifier::Read);
        QObject::connect(state.notifier.get(), &QSocketNotifier::activated,
                         [] { TakeHandOvers(); });
    }
    return Outcome::Run;
}

void Ready()
{
    State().ready = true;
    OpenWaiting();
}

size_t TellUnopened()
{
    Claimed& state = State();
    std::string names;
    size_t count = 0;
    // Those handed over and never taken in, then those taken in that the program never reached.
    std::vector<std::string> files;
    for (std::vector<std::string>& handed : state.waiting)
        files.insert(files.end(), handed.begin(), handed.end());
    state.waiting.clear();
    for (const std::string& file : gInterface.TakeUnopenedFiles())
        files.push_back(file);
    for (const std::string& file : files) {
        names += "\n" + file;
        ++count;
    }
    if (count == 0)
        return 0;
    platform::RunAlert(platform::AlertStyle::Warning,
                       count == 1 ? "A saved game was not opened" : "Saved games were not opened",
                       std::string("Larkspire ended before it could open ") +
                           (count == 1 ? "this file:" : "these files:") + names +
                           "\n\nOpen them again once Larkspire runs.");
    return count;
}

void Release()
{
    Claimed& state = State();
    state.notifier.reset();
    state.instance.reset();
    state.waiting.clear();
    state.ready = false;
}

} // namespace kovSingleInstance
