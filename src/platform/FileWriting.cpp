/*
 * Names the temporaries of the saves as "<target>.lftmp.XXXXXX" with six random ASCII letters or
 * digits: temporaryNameFor builds one, isOwnTemporaryName recognises one, and targetOfTemporary
 * chops the fixed suffix back off.
 */
#include "platform/FileWriting.h"

#include <QRandomGenerator>

#include <cctype>

// What every system's saves share: the naming of their temporaries.

namespace lf {

namespace {

constexpr char kTemporaryMark[] = ".lftmp.";
constexpr int kRandomLength = 6;

} // namespace

bool isOwnTemporaryName(const QString &fileName) {
    // Index where the mark would start; it must be at least 1 so the target part is not empty,
    // e.g. "a.txt.lftmp.Ab3x9Z" has 18 characters, giving 18 - 6 - 7 = 5.
    const qsizetype mark = fileName.size() - kRandomLength - qsizetype(sizeof kTemporaryMark - 1);
    if (mark < 1 || !QStringView(fileName).sliced(mark).startsWith(QLatin1String(kTemporaryMark)))
        return false;
    for (const QChar c : QStringView(fileName).last(kRandomLength)) {
        // The range check comes first so std::isalnum only ever sees ASCII values.
        if (c.unicode() > 127 || !std::isalnum(int(c.unicode())))
            return false;
    }
    return true;
}

QString fileSetRecordName() {
    return QStringLiteral(".lfjournal");
}

QString targetOfTemporary(const QString &temporary) {
    // Chops the suffix length without checking it, so the result is only meaningful for names
    // isOwnTemporaryName accepts.
    return temporary.chopped(kRandomLength + qsizetype(sizeof kTemporaryMark - 1));
}

QString temporaryNameFor(const QString &target) {
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = target + QLatin1String(kTemporaryMark);
    for (int i = 0; i < kRandomLength; ++i)
        name += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
    return name;
}

} // namespace lf
