#include "image/BankCodes.h"

#include "common/TextUtil.h"
#include "lorawan/PortSettings.h"

namespace lf {

namespace {

QString trimmedUpper(const QString &text) {
    return asciiUpper(trimControl(text));
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

std::uint8_t rfBandCode(const QString &text) {
    static const struct {
        const char *name;
        std::uint8_t code;
    } bands[] = {{"AS923", 0}, {"AU915", 1}, {"EU868", 5},       {"KR920", 6},
                 {"IN865", 7}, {"US915", 8}, {"US915-HYBRID", 9}};
    const QString key = trimmedUpper(text);
    for (const auto &band : bands) {
        if (key == QLatin1String(band.name))
            return band.code;
    }
    return 0;
}

std::uint8_t networkTypeCode(const QString &text) {
    return trimmedUpper(text) == QLatin1String("PUBLIC") ? 1 : 0;
}

std::uint8_t activationMethodCode(const QString &text) {
    return trimmedUpper(text) == QLatin1String("OVER-THE-AIR ACTIVATION [OTAA]") ? 1 : 0;
}

std::uint8_t dataRateCode(const QString &text) {
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0)
        return 0;
    return std::uint8_t(decimalOr(trimControl(text.left(dash)), 0));
}

std::uint8_t transmissionTypeCode(const QString &text) {
    return text == QLatin1String("Confirmed") ? 1 : 0;
}

std::uint8_t portModeCode(const QString &text) {
    return isVariablePortText(text) ? 1 : 0;
}

std::optional<QByteArray> hexTextToBytes(const QString &text, int size) {
    const int digits = 2 * size;
    if (text.size() > digits)
        return std::nullopt;
    const QString padded = QString(digits - text.size(), u'0') + text;
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        const int high = hexDigit(padded.at(2 * i));
        const int low = hexDigit(padded.at(2 * i + 1));
        bytes[i] = char(high < 0 || low < 0 ? 0 : high * 16 + low);
    }
    return bytes;
}

} // namespace lf
