#include "app/kovDealField.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>

bool ReadDealField(const QLineEdit* field, int32_t& value)
{
    if (field == nullptr)
        return false;
    bool ok = false;
    const int read = field->text().trimmed().toInt(&ok);
    if (!ok)
        return false;
    value = read;
    return true;
}

void UpdatePlayButton(QPushButton* play, const QLineEdit* field)
{
    if (play == nullptr)
        return;
    int32_t value = 0;
    if (ReadDealField(field, value) && value != 0) {
        play->setText(QStringLiteral("Play #%1").arg(value));
        play->setEnabled(true);
    } else {
        play->setText(QStringLiteral("Play"));
        play->setEnabled(false);
    }
}
