#include "library/ui/clText.h"

#include <climits>
#include <cstring>

#include <QByteArray>
#include <QStringDecoder>

#include "library/clString.h"

namespace ui {

std::optional<QString> FromUtf8(const char* text)
{
    if (text == nullptr)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = decoder(QByteArrayView(text, static_cast<qsizetype>(std::strlen(text))));
    if (decoder.hasError())
        return std::nullopt;
    return result;
}

bool CopyUtf8(const QString& text, char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return false;
    clString::Copy(buffer, size, text.toUtf8().constData());
    return true;
}

int IntValue(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
        ++i;
    }
    if (negative)
        return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace ui
