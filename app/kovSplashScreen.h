// The splash window shown while the application starts, the busy window shown during a long
// step, and the quick-launch panel's close hook.
#pragma once

#include <functional>
#include <string>

#include <QPointer>

#include "catalogue/kovBusyWindow.h"
#include "library/ui/clDialog.h"
#include "library/ui/clStaticText.h"

class QLabel;
class QProgressBar;
class QString;
class QWidget;

// Registers the splash window that is up (null: none). While one is up, any dialog or modal
// window that is shown closes it, so that nothing opens hidden behind it.
void SetSplashScreen(QWidget* splash);
// Closes the splash window at once if it is up; nothing otherwise.
void CloseSplashScreen();
// The splash window that is up, or null.
QWidget* GetSplashScreen();

class kovSplashScreen : public clUtility {
public:
    // The run loop turns this long after the splash is shown, so that it is drawn before the
    // start-up work begins; the splash stays up at least this long after it was shown.
    static constexpr double kSpinSeconds = 1.0;
    static constexpr double kMinimumSeconds = 2.5;

    kovSplashScreen();
    ~kovSplashScreen() override;

    // Loads "SplashScreen", shows it in front of every window and turns the run loop for the
    // spin time. The parent is not used. True.
    bool Show(QWidget* parent = nullptr);
    // Waits until the splash has been up the minimum time, then closes it.
    void Close() override;
    double GetShowTime() const { return showTime; }

    // The clock (seconds), the wait and the two durations; tests make them instant.
    struct Timing {
        std::function<double()> now;
        std::function<void(double seconds)> wait;
        std::function<void(double seconds)> spin;
        double minimum = kMinimumSeconds;
        double spinFor = kSpinSeconds;
    };
    static Timing& GetTiming();
    static void ResetTiming();
    // How long splash screens have held the program so far (their spins and their waits to the
    // minimum time), by the timing's clock: the start-up's own work is the rest.
    static double GetHeldSeconds();

private:
    double showTime = 0.0;
};

class kovBusyDialog;

class KOVBusyDialog : public KOVDialog {
public:
    void BindOutlets(QWidget* window) override;
    kovBusyDialog* busydialog = nullptr; // the dialog, not owned
    QPointer<QLabel> label;
    QPointer<QProgressBar> progress;
};

// A label and a moving progress bar, up for as long as the object lives.
class kovBusyDialog : public clUtility {
public:
    kovBusyDialog() = default;
    ~kovBusyDialog() override;

    // Loads "BusyDialog" with the text and shows it; false when the window cannot be loaded.
    bool Create(const char* text);
    bool Create(const QString& text);
    // Stores the text and shows it at once once the window is loaded; nothing for null.
    void SetText(const char* text);
    void SetText(const QString& text);
    const char* GetText() const { return text; }
    QLabel* GetLabel() const;
    void OnInitDialog() override;

private:
    KOVBusyDialog* controller = nullptr; // belongs to the window
    clStaticText label;
    char* text = nullptr;
};

// The busy window the statistics ask for while they convert a player's old files.
class kovBusyWindow : public kovBusyWindowPort {
public:
    ~kovBusyWindow() override;
    void Show(const std::string& text) override;
    void Close() override;

private:
    kovBusyDialog* dialog = nullptr;
};
