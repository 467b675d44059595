#pragma once

#include <QString>

namespace lf {

// Qt's own texts (the standard buttons of the message boxes, the context menus
// of edit fields and tables) in the language of locale ("de"): Qt's "qtbase"
// translation from Qt's translations folder (Debian's qt6-translations-l10n).
// English, Qt's own language, for an English or empty locale and where no
// translation is installed. Replaces the translation installed before;
// returns whether one is installed now.
bool followLocaleInQt(const QString &locale);

} // namespace lf
