#include "app/kovDealField.h"

#include <QString>

#include "library/ui/clControl.h"

void UpdatePlayButton(clButton& play, const clEditBox& field)
{
    int value = 0;
    if (field.GetInt(value) && value != 0) {
        play.SetTitle(QStringLiteral("Play #%1").arg(value));
        play.Enable();
    } else {
        play.SetTitle("Play");
        play.Disable();
    }
}
