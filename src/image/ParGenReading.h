#pragma once

// How the bank compiler reads a value of ParGen.xml, for the parameter bank
// and the LoRaWAN settings block alike. Internal to the compiler.

#include "common/TextUtil.h"
#include "common/XmlDocument.h"
#include "params/ParameterFileNames.h"

#include <QString>

#include <optional>

namespace lf::pargenread {

// The text of the root's child element of that name; a missing (or
// unreadable) element gives the fallback.
inline QString textOr(const xml::ChildIndex &values, pargen::Name name,
                      const QString &fallback = QString()) {
    return values.text(name).value_or(fallback);
}

inline int numberOr(const xml::ChildIndex &values, pargen::Name name, int fallback) {
    const std::optional<QString> text = values.text(name);
    return text ? decimalOr(*text, fallback) : fallback;
}

// Flags compare exactly, without trimming.
inline bool isExactly(const xml::ChildIndex &values, pargen::Name name, const char *wanted) {
    const std::optional<QString> text = values.text(name);
    return text && *text == QLatin1String(wanted);
}

} // namespace lf::pargenread
