// The deal-number field and play button shared by the deal selector and the victory dialog.
#pragma once

#include <cstdint>

class QLineEdit;
class QPushButton;

// The field's text as an integer; false without a field or when it does not read as one.
bool ReadDealField(const QLineEdit* field, int32_t& value);
// "Play #n" and enabled while the field holds a number other than 0, else "Play" and disabled.
void UpdatePlayButton(QPushButton* play, const QLineEdit* field);
