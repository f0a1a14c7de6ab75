#include "app/kovSplashScreen.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> gSplash;
} // namespace

void SetSplashScreen(QWidget* splash) { gSplash = splash; }

void CloseSplashScreen()
{
    if (!gSplash.isNull())
        gSplash->close();
    gSplash = nullptr;
}
