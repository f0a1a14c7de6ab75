#include "app/kovSplashScreen.h"

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <new>

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "library/ui/clOutlets.h"

namespace {
QPointer<QWidget> gSplash;
double gHeldSeconds = 0.0;

double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The run loop turns (events and timers) until the time has passed, sleeping while there is
// nothing to do rather than polling.
void SpinRunLoop(double seconds)
{
    if (seconds <= 0.0 || QCoreApplication::instance() == nullptr)
        return;
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000.0), Qt::PreciseTimer, &loop,
                       &QEventLoop::quit);
    loop.exec();
}

// The splash holds the main thread, as a blocking sleep, for the rest of its minimum time.
void BlockFor(double seconds) { usleep(static_cast<useconds_t>(seconds * 1000000.0)); }

kovSplashScreen::Timing MakeTiming()
{
    kovSplashScreen::Timing timing;
    timing.now = SteadySeconds;
    timing.wait = BlockFor;
    timing.spin = SpinRunLoop;
    return timing;
}

char* CopyText(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
}
} // namespace

namespace {
// The splash stays in front of every window; a message or dialog opened during start-up (a
// damaged games file, a card set that cannot be read) would open behind it and the program
// would look hung. Such a window makes the splash step aside for good.
class SplashStepsAside : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || gSplash.isNull() || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == gSplash || !widget->isWindow())
            return false;
        const Qt::WindowType type = widget->windowType();
        if (widget->isModal() || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool)
            CloseSplashScreen();
        return false;
    }
};

void WatchForWindowsOverSplash()
{
    static QPointer<QObject> watcher;
    if (!watcher.isNull() || QCoreApplication::instance() == nullptr)
        return;
    watcher = new SplashStepsAside;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}
} // namespace

void SetSplashScreen(QWidget* splash)
{
    gSplash = splash;
    if (splash != nullptr)
        WatchForWindowsOverSplash();
}

QWidget* GetSplashScreen() { return gSplash.data(); }

void CloseSplashScreen()
{
    if (!gSplash.isNull())
        gSplash->hide();
    gSplash = nullptr;
}

kovSplashScreen::Timing& kovSplashScreen::GetTiming()
{
    static Timing timing = MakeTiming();
    return timing;
}

void kovSplashScreen::ResetTiming() { GetTiming() = MakeTiming(); }

double kovSplashScreen::GetHeldSeconds() { return gHeldSeconds; }

kovSplashScreen::kovSplashScreen() : showTime(GetTiming().now()) {}

kovSplashScreen::~kovSplashScreen()
{
    // The registered window dies with this object: nothing may close it later.
    if (GetWindow() != nullptr && gSplash == GetWindow())
        gSplash = nullptr;
}

bool kovSplashScreen::Show(QWidget*)
{
    if (Create("SplashScreen")) {
        if (QWidget* window = GetWindow()) {
            window->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint |
                                   Qt::WindowStaysOnTopHint);
            SetSplashScreen(window);
        }
        DoModal();
        Center();
    }
    Timing& timing = GetTiming();
    showTime = timing.now();
    if (QWidget* window = GetWindow())
        window->raise();
    timing.spin(timing.spinFor);
    gHeldSeconds += timing.now() - showTime;
    return true;
}

void kovSplashScreen::Close()
{
    Timing& timing = GetTiming();
    const double now = timing.now();
    const double elapsed = now - showTime;
    if (elapsed < timing.minimum) {
        timing.wait(timing.minimum - elapsed);
        gHeldSeconds += timing.now() - now;
    }
    if (GetWindow() != nullptr && gSplash == GetWindow())
        gSplash = nullptr;
    clUtility::Close();
    if (QWidget* window = GetWindow())
        window->hide();
}

// --- busy window --------------------------------------------------------------------------------

void KOVBusyDialog::BindOutlets(QWidget* window)
{
    label = clFindOutlet<QLabel>(window, "label");
    progress = clFindOutlet<QProgressBar>(window, "progress");
}

kovBusyDialog::~kovBusyDialog()
{
    clDialog::Close();
    if (QWidget* window = GetWindow())
        window->hide();
    delete[] text;
    text = nullptr;
}

bool kovBusyDialog::Create(const char* newText)
{
    controller = new KOVBusyDialog;
    controller->busydialog = this;
    if (newText != nullptr)
        SetText(newText);
    KOVBusyDialog* loaded = controller;
    if (!Load(loaded, "BusyDialog")) {
        controller = nullptr;
        return false;
    }
    DoModal();
    // An indeterminate bar (range 0..0) moves by itself while the run loop turns.
    if (controller != nullptr && controller->progress != nullptr)
        controller->progress->setRange(0, 0);
    return true;
}

bool kovBusyDialog::Create(const QString& newText)
{
    if (newText.isNull())
        return Create(static_cast<const char*>(nullptr));
    return Create(newText.toUtf8().constData());
}

void kovBusyDialog::SetText(const char* newText)
{
    if (newText == nullptr)
        return;
    delete[] text;
    text = CopyText(newText);
    if (GetController() != nullptr && text != nullptr)
        label.SetText(text);
}

void kovBusyDialog::SetText(const QString& newText)
{
    if (!newText.isNull())
        SetText(newText.toUtf8().constData());
}

QLabel* kovBusyDialog::GetLabel() const { return qobject_cast<QLabel*>(label.GetView()); }

void kovBusyDialog::OnInitDialog()
{
    if (controller == nullptr || controller->label == nullptr)
        return;
    if (label.GetView() == nullptr)
        label.Initialize(controller->label.data());
    if (text != nullptr)
        label.SetText(text);
}

kovBusyWindow::~kovBusyWindow() { Close(); }

void kovBusyWindow::Show(const std::string& text)
{
    Close();
    dialog = new kovBusyDialog;
    if (!dialog->Create(text.c_str())) {
        delete dialog;
        dialog = nullptr;
    }
}

void kovBusyWindow::Close()
{
    delete dialog;
    dialog = nullptr;
}
