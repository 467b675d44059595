/*
 * Keeps at most one translation of Qt's own texts installed, held in a function-local static so
 * that it outlives every call.
 */
#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace lf {

namespace {
// The one translation of Qt's texts installed in the application.
std::unique_ptr<QTranslator> &installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
} // namespace

bool followLocaleInQt(const QString &locale) {
    std::unique_ptr<QTranslator> &translator = installed();
    if (translator) {
        // Removed before reset, so the application never holds a pointer to a deleted translator.
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    if (locale.isEmpty() || QLocale(locale).language() == QLocale::English)
        return false;
    auto loaded = std::make_unique<QTranslator>();
    // Looks for qtbase_ files matching the locale's languages in Qt's translations folder; on
    // failure the old translation stays removed.
    if (!loaded->load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(loaded.get());
    translator = std::move(loaded);
    return true;
}

} // namespace lf
