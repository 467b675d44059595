/*
 * Checks and generates the hexadecimal identifiers and keys of a ParameterSet. kHexFields links
 * each field to its ParameterSet member, its digit count, its caption and the activation method
 * that uses it. hexKeyShortfalls walks that table and skips the fields the chosen method does not
 * use, and hexKeyShortfallText turns each finding into a message. normalisedHexPaste cleans pasted
 * text the same way for the fields and for checkedDevEui. randomHexKey builds new keys from the
 * system random source.
 */
#include "params/HexKeys.h"

#include "common/TextUtil.h"
#include "common/ToolMessages.h"
#include "lang/StringTable.h"
#include "lang/TextIds.h"

#include <QRandomGenerator>

#include <algorithm>

namespace lf {

namespace {

// Which activation method uses a field; usedNow matches this against
// ParameterSet::activationMethod.
enum class UsedWith { Both, Abp, Otaa };

struct HexField {
    // Pointer to the ParameterSet member that holds the field's text. It is read with .*, so one
    // loop covers all of the table's fields.
    QString ParameterSet::*text;
    // Required number of hex digits, for example 8 for the device address and 32 for each key.
    int length;
    int captionText;
    UsedWith usedWith;
};

// In the window's order. Activation method index 0 is ABP, 1 is OTAA.
constexpr HexField kHexFields[] = {
    {&ParameterSet::joinEui, 16, txt::parameterWindow::kJoinEui, UsedWith::Both},
    {&ParameterSet::deviceAddress, 8, txt::parameterWindow::kDeviceAddress, UsedWith::Abp},
    {&ParameterSet::networkSessionKey, 32, txt::parameterWindow::kNetworkSessionKey, UsedWith::Abp},
    {&ParameterSet::applicationSessionKey, 32, txt::parameterWindow::kApplicationSessionKey,
     UsedWith::Abp},
    {&ParameterSet::applicationKey, 32, txt::parameterWindow::kApplicationKey, UsedWith::Otaa},
};

bool usedNow(UsedWith usedWith, int activationMethod) {
    switch (usedWith) {
    case UsedWith::Both:
        return true;
    case UsedWith::Abp:
        return activationMethod == 0;
    case UsedWith::Otaa:
        return activationMethod == 1;
    }
    // Reached only for a value outside the enum; such a field is treated as used.
    return true;
}

} // namespace

QList<HexKeyShortfall> hexKeyShortfalls(const ParameterSet &parameters) {
    QList<HexKeyShortfall> shortfalls;
    for (const HexField &field : kHexFields) {
        if (!usedNow(field.usedWith, parameters.activationMethod))
            continue;
        const QString &text = parameters.*field.text;
        // Both values are counted over the whole text. Example: "12G4" in the 8-digit device
        // address gives notHex true and digits 3. The text is also too short, but only one
        // shortfall is recorded for it.
        const bool notHex = !std::all_of(text.begin(), text.end(), isHexDigit);
        const int digits = int(std::count_if(text.begin(), text.end(), isHexDigit));
        // A text longer than its field is refused by the checks before saving.
        if (notHex || text.size() < field.length)
            shortfalls.append({field.captionText, digits, field.length, notHex});
    }
    return shortfalls;
}

QString hexKeyShortfallText(const HexKeyShortfall &shortfall, const StringTable &strings) {
    const QString caption = strings[shortfall.captionText];
    if (shortfall.notHex)
        return toolMessage(ToolMessage::KeyNotHex, {caption});
    return toolMessage(ToolMessage::KeyShort,
                       {caption, argument(shortfall.digits), argument(shortfall.length)});
}

std::optional<QString> normalisedHexPaste(const QString &pasted) {
    QString text;
    text.reserve(pasted.size());
    for (const QChar c : pasted) {
        if (!c.isSpace() && c != u':' && c != u'-')
            text += c;
    }
    // The prefix is looked for after the separators are removed, so "0x 12" and "0x12" both lose
    // it. Only one leading prefix is dropped.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text.remove(0, 2);
    // An empty or all-blank paste passes all_of and comes back as an empty string, not as nullopt.
    if (!std::all_of(text.begin(), text.end(), isHexDigit))
        return std::nullopt;
    return text.toUpper();
}

QString randomHexKey(int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString key;
    key.reserve(digits);
    QRandomGenerator *source = QRandomGenerator::system();
    for (int i = 0; i < digits; ++i)
        key += QLatin1Char(kDigits[source->bounded(16)]);
    return key;
}

} // namespace lf
