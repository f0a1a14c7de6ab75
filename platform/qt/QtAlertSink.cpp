#include "platform/qt/QtAlertSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QThread>

namespace platform {

bool QtAlertSink::CanShow()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    return application && !QCoreApplication::closingDown() &&
           QThread::currentThread() == application->thread();
}

int QtAlertSink::Run(const Alert& alert)
{
    if (!CanShow())
        return DefaultAlertSink().Run(alert);
    QMessageBox box;
    box.setIcon(alert.style == AlertStyle::Critical        ? QMessageBox::Critical
                : alert.style == AlertStyle::Informational ? QMessageBox::Information
                                                           : QMessageBox::Warning);
    box.setText(QString::fromUtf8(alert.message.c_str()));
    box.setInformativeText(QString::fromUtf8(alert.informative.c_str()));
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return kAlertFirstButton;
}

void InstallQtAlertSink()
{
    // Never destroyed: a failure reported while the program ends still finds it.
    static QtAlertSink* sink = new QtAlertSink;
    SetAlertSink(sink);
}

} // namespace platform
