/*
 * Checks, finds, creates, lists and opens configuration folders under PROJECTS, matching their
 * names with ASCII case ignored. A new name is checked first by the rules that need no folder,
 * then against a case-folded twin, either on disk or in a FolderNames listing made earlier.
 * createConfiguration runs the same checks before it makes the folder. openConfiguration stores
 * the folder's on-disk spelling in the context, and the project file paths are then built from it.
 */
#include "session/Configurations.h"

#include "common/TextUtil.h"
#include "lang/StringTable.h"
#include "lang/TextIds.h"
#include "platform/FileReading.h"
#include "session/AppContext.h"
#include "session/ProjectFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lf {

// "..." passes this check, because only "." and ".." are compared exactly. It is refused later by
// isNewConfigurationName for its leading dot.
bool isSingleFolderName(const QString &name) {
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

bool isNewConfigurationName(const QString &name) {
    // front() and back() are safe on this line, because isSingleFolderName has already refused the
    // empty name. For example, "TEST " is refused for its trailing blank and ".work" for its
    // leading dot.
    if (!isSingleFolderName(name) || name.startsWith(u'.') || name.endsWith(u'.') ||
        name.front().isSpace() || name.back().isSpace())
        return false;
    // Other_Control covers characters such as tab, newline and the other C0 and C1 codes.
    return std::none_of(name.cbegin(), name.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString findConfigurationFolder(const QString &projectsFolder, const QString &name) {
    if (!isSingleFolderName(name))
        return {};
    // The exact spelling first, so that it wins over other-case twins.
    if (QFileInfo(QDir(projectsFolder).filePath(name)).isDir())
        return name;
    // The listing includes hidden folders, so a dot-named folder is found too. When several
    // folders differ only in case, the first of them in this sorted listing is returned.
    const QStringList all = QDir(projectsFolder)
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                           QDir::Name | QDir::IgnoreCase);
    const int found = indexIgnoringAsciiCase(all, name);
    return found < 0 ? QString() : all.at(found);
}

// Several refusals share one message: NotCreatable and NameTooLong both map to "name not valid".
int messageIndex(CreateOutcome outcome) {
    switch (outcome) {
    case CreateOutcome::EmptyName:
        return txt::newConfiguration::kNameEmpty;
    case CreateOutcome::AlreadyExists:
        return txt::newConfiguration::kAlreadyExists;
    case CreateOutcome::NotCreatable:
    case CreateOutcome::NameTooLong:
        return txt::newConfiguration::kNameNotValid;
    case CreateOutcome::Created:
        break;
    }
    return -1;
}

QString createRefusal(CreateOutcome outcome, const QString &name, const StringTable &strings) {
    const QString message = strings[messageIndex(outcome)];
    if (outcome != CreateOutcome::NameTooLong)
        return message;
    // Only NameTooLong gets a reason appended, giving "<message>: <reason>".
    return message + QLatin1String(": ") + nameTooLongReason(name);
}

namespace {

// The checks of a new name that need no folder.
CreateOutcome checkNameAlone(const QString &name) {
    // The empty check comes first, so an empty name gets its own message rather than NotCreatable.
    if (name.isEmpty())
        return CreateOutcome::EmptyName;
    if (!isNewConfigurationName(name))
        return CreateOutcome::NotCreatable;
    // Told with its reason, and before Qt is handed a name it warns about.
    if (!nameTooLongReason(name).isEmpty())
        return CreateOutcome::NameTooLong;
    return CreateOutcome::Created;
}

} // namespace

CreateOutcome checkNewConfigurationName(const QString &projectsFolder, const QString &name) {
    if (const CreateOutcome alone = checkNameAlone(name); alone != CreateOutcome::Created)
        return alone;
    // The lookup ignores case, so "test" is refused as AlreadyExists when PROJECTS/TEST is there.
    if (!findConfigurationFolder(projectsFolder, name).isEmpty())
        return CreateOutcome::AlreadyExists;
    return CreateOutcome::Created;
}

FolderNames FolderNames::listed(const QString &projectsFolder) {
    // The entries findConfigurationFolder looks through.
    FolderNames names;
    const QStringList all =
        QDir(projectsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // Names are stored upper-cased in ASCII, so contains() needs one set lookup. No sorting is
    // done, since only membership is asked.
    for (const QString &entry : all)
        names.m_folded.insert(asciiUpper(entry));
    return names;
}

bool FolderNames::contains(const QString &name) const {
    // A name that is not a single folder name never counts as taken, the same as in
    // findConfigurationFolder.
    return isSingleFolderName(name) && m_folded.contains(asciiUpper(name));
}

CreateOutcome checkNewConfigurationName(const FolderNames &taken, const QString &name) {
    if (const CreateOutcome alone = checkNameAlone(name); alone != CreateOutcome::Created)
        return alone;
    // The listing reflects PROJECTS at the time listed() ran. Folders made since then are not
    // seen.
    if (taken.contains(name))
        return CreateOutcome::AlreadyExists;
    return CreateOutcome::Created;
}

CreateOutcome createConfiguration(const QString &projectsFolder, const QString &name) {
    // The checks run again here, so a name that would be refused is never created even when the
    // caller skipped checking it.
    if (const CreateOutcome checked = checkNewConfigurationName(projectsFolder, name);
        checked != CreateOutcome::Created)
        return checked;
    QDir projects(projectsFolder);
    // One level only: a missing PROJECTS folder is a failure, not created here.
    if (!projects.exists() || !projects.mkdir(name))
        return CreateOutcome::NotCreatable;
    // A bin folder that cannot be made is not fatal: the banks say so later.
    QDir(projects.filePath(name)).mkpath(kBinFolderName);
    // Created is returned even when the bin folder could not be made.
    return CreateOutcome::Created;
}

QStringList listConfigurations(const QString &projectsFolder) {
    // Without QDir::Hidden, dot-named folders (POSIX) and hidden folders
    // (Windows) stay out, as do files.
    return QDir(projectsFolder)
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// A linear search that returns the first match, so the order of entries decides between case
// twins.
int indexIgnoringAsciiCase(const QStringList &entries, const QString &name) {
    for (int i = 0; i < entries.size(); ++i) {
        if (equalsIgnoringAsciiCase(entries.at(i), name))
            return i;
    }
    return -1;
}

// The name is stored as given before any check. An invalid or empty name therefore stays
// remembered while the configuration is closed.
void openConfiguration(AppContext &context, const QString &name) {
    context.settings.configurationName = name;
    if (!isSingleFolderName(name)) {
        context.activeConfigurationFolder.clear();
    } else {
        const QString onDisk = findConfigurationFolder(context.projectsFolder, name);
        // When no folder matches, the typed name is kept, and the folder path points to where it
        // would be, so the configuration counts as open anyway. For example, "test" with
        // PROJECTS/TEST present stores "TEST" and the path .../PROJECTS/TEST.
        context.settings.configurationName = onDisk.isEmpty() ? name : onDisk;
        context.activeConfigurationFolder =
            QDir(context.projectsFolder).filePath(context.settings.configurationName);
    }
}

QString activeConfigurationName(const AppContext &context) {
    if (!context.isConfigurationOpen())
        return {};
    // This is the last path component of the folder, so it is the spelling chosen by
    // openConfiguration.
    return QFileInfo(context.activeConfigurationFolder).fileName();
}

} // namespace lf
