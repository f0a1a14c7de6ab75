/*
 * Shows alerts as modal Qt message boxes and falls back to the default sink where widgets can't be
 * used. Run checks CanShow first, then builds the box over the window MessageOwner picks, widens
 * it and blocks in ExecModal until it is closed. MessageOwner and FitMessageBox also serve the
 * boxes of the modal service.
 */
#include "platform/qt/QtAlertSink.h"

#include <QApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QSpacerItem>
#include <QString>
#include <QThread>

#include "platform/qt/ModalService.h"

namespace platform {

bool QtAlertSink::CanShow()
{
    // The cast fails for an application object without widgets, and widgets may be used only on
    // the application's own thread.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    return application && !QCoreApplication::closingDown() &&
           QThread::currentThread() == application->thread();
}

QWidget* MessageOwner()
{
    // Never the splash: it steps aside as soon as a message shows.
    auto usable = [](QWidget* window) {
        return window != nullptr && window->windowType() != Qt::SplashScreen;
    };
    if (QWidget* modal = QApplication::activeModalWidget(); usable(modal))
        return modal;
    if (QWidget* active = QApplication::activeWindow(); usable(active))
        return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QMainWindow*>(window) != nullptr)
            return window;
    }
    return nullptr;
}

void FitMessageBox(QMessageBox& box)
{
    constexpr int kTextWidth = 460;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // An invisible row across all columns, 460 wide and 0 high, holds the grid at least that
        // wide. A box without a grid layout is left as it is.
        grid->addItem(new QSpacerItem(kTextWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

int QtAlertSink::Run(const Alert& alert)
{
    if (!CanShow())
        return DefaultAlertSink().Run(alert);
    QMessageBox box(MessageOwner());
    box.setWindowTitle(QStringLiteral("Larkspire"));
    box.setIcon(alert.style == AlertStyle::Critical        ? QMessageBox::Critical
                : alert.style == AlertStyle::Informational ? QMessageBox::Information
                                                           : QMessageBox::Warning);
    box.setText(QString::fromUtf8(alert.message.c_str()));
    box.setInformativeText(QString::fromUtf8(alert.informative.c_str()));
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // The box blocks every window of the application, and ModalParent then stacks later boxes over
    // it.
    box.setWindowModality(Qt::ApplicationModal);
    FitMessageBox(box);
    qt::ExecModal(box);
    // OK is the only button, so closing the box in another way gives the same answer.
    return kAlertFirstButton;
}

void InstallQtAlertSink()
{
    // Never destroyed: a failure reported while the program ends still finds it.
    static QtAlertSink* sink = new QtAlertSink;
    SetAlertSink(sink);
}

} // namespace platform
