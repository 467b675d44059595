/*
 * Maps the settings texts of the parameter file to the one-byte codes stored in the access bank,
 * and turns hex texts into bytes. A band text is found by its position in rfBandTexts(), and the
 * code at the same index of kRfBandCodes is returned. rfBandTextOfCode walks the same pairing in
 * reverse.
 */
#include "image/BankCodes.h"

#include "common/TextUtil.h"
#include "lorawan/PortSettings.h"
#include "params/RegionalRules.h"

#include <array>

namespace lf {

namespace {

// The device's code of each RF band, by band index (the order of
// rfBandTexts()); the texts themselves live with the regional rules.
constexpr std::array<std::uint8_t, 7> kRfBandCodes = {0, 1, 5, 6, 7, 8, 9};

QString trimmedUpper(const QString &text) {
    return asciiUpper(trimControl(text));
}

// Gives the value of one hexadecimal digit in either letter case, or -1 for any other character;
// hexTextToBytes turns a pair holding a -1 into a zero byte.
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
    const QStringList &bands = rfBandTexts();
    // Both lists are read by the same index, so they must be the same length.
    Q_ASSERT(bands.size() == qsizetype(kRfBandCodes.size()));
    const QString key = trimControl(text);
    for (qsizetype i = 0; i < bands.size(); ++i) {
        if (equalsIgnoringAsciiCase(key, bands.at(i)))
            return kRfBandCodes[std::size_t(i)];
    }
    return 0;
}

std::optional<QString> rfBandTextOfCode(std::uint8_t code) {
    const QStringList &bands = rfBandTexts();
    Q_ASSERT(bands.size() == qsizetype(kRfBandCodes.size()));
    for (std::size_t i = 0; i < kRfBandCodes.size(); ++i) {
        if (kRfBandCodes[i] == code)
            return bands.at(qsizetype(i));
    }
    return std::nullopt;
}

std::uint8_t networkTypeCode(const QString &text) {
    return trimmedUpper(text) == QLatin1String("PUBLIC") ? 1 : 0;
}

std::uint8_t activationMethodCode(const QString &text) {
    return trimmedUpper(text) == QLatin1String("OVER-THE-AIR ACTIVATION [OTAA]") ? 1 : 0;
}

// Only the text before the first dash is parsed, so an item "5-x" gives 5.
std::uint8_t dataRateCode(const QString &text) {
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0)
        return 0;
    return std::uint8_t(decimalOr(trimControl(text.left(dash)), 0));
}

// Unlike the other codes, this text is compared without trimming or case folding.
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
    // For size 2 and text "ABC", padded is "0ABC" and the bytes are 0x0A, 0xBC; the length check
    // above keeps the pad count from going negative.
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
