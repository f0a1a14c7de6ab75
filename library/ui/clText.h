// Text between the toolkit's UTF-8 callers and Qt's strings.
#pragma once

#include <cstddef>
#include <optional>

#include <QString>

namespace ui {

// The UTF-8 text as a Qt string; nothing for a null text or one that is not valid UTF-8.
std::optional<QString> FromUtf8(const char* text);

// Copies the text as UTF-8 into the buffer, cut to fit without splitting a character and always
// terminated; false for a null buffer or a size of 0.
bool CopyUtf8(const QString& text, char* buffer, std::size_t size);

// The integer a text field reads: leading blanks skipped, an optional sign, the digits up to the
// first other character, saturated to the 32-bit range; 0 without digits.
int IntValue(const QString& text);

} // namespace ui
