#include "batch/WorkFolder.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "session/ProjectFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace lf {

const QString kWorkFolderMarker = QStringLiteral(".linkforger-work");
const QString kWorkFolderContent = QStringLiteral("content");

namespace {

constexpr int kWorkFolderDigits = 12;

bool isWorkFolderName(const QString &name, const QString &prefix) {
    if (name.size() != prefix.size() + kWorkFolderDigits || !name.startsWith(prefix))
        return false;
    return std::all_of(name.cbegin() + prefix.size(), name.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
    });
}

QString workFolderName(const QString &prefix) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString name = prefix;
    for (int i = 0; i < kWorkFolderDigits; ++i)
        name += QLatin1Char(kDigits[QRandomGenerator::global()->bounded(16)]);
    return name;
}

// Whether a folder of the right name is one the tool made: its marker is a
// file of its own, and no project file lies directly in it (a configuration
// named like a work folder, or a user's copy of one, is never removed).
bool isOwnWorkFolder(const QString &folder) {
    const QDir dir(folder);
    const QFileInfo marker(dir.filePath(kWorkFolderMarker));
    if (!marker.isFile() || marker.isSymLink())
        return false;
    for (const QString &projectFile : {kParameterFileName, kRuleFileName}) {
        const QFileInfo file(dir.filePath(projectFile));
        if (file.exists() || file.isSymLink())
            return false;
    }
    return true;
}

} // namespace

QString WorkFolder::content() const {
    return m_path.isEmpty() ? QString() : QDir(m_path).filePath(kWorkFolderContent);
}

WorkFolder::WorkFolder(WorkFolder &&other) noexcept
    : m_path(std::exchange(other.m_path, QString())), m_lock(std::move(other.m_lock)) {}

WorkFolder &WorkFolder::operator=(WorkFolder &&other) noexcept {
    if (this != &other) {
        discard();
        m_path = std::exchange(other.m_path, QString());
        m_lock = std::move(other.m_lock);
    }
    return *this;
}

WorkFolder::~WorkFolder() {
    discard();
}

void WorkFolder::discard() {
    // Removed before the lock goes, so that no clean-up of another process
    // meets it half removed. Its content may have been renamed into place.
    if (!m_path.isEmpty() && QFileInfo::exists(m_path))
        QDir(m_path).removeRecursively();
    m_path.clear();
    m_lock.release();
}

Result<WorkFolder> makeWorkFolder(const QString &parent, const QString &prefix) {
    Result<LockedFolder> made =
        makeLockedFolder(parent, [&prefix] { return workFolderName(prefix); });
    if (!made)
        return Result<WorkFolder>::failure(
            toolMessage(ToolMessage::WorkFolderNotMade, {displayPath(parent), made.error()}));
    WorkFolder folder;
    folder.m_path = QDir(parent).filePath(made->name);
    folder.m_lock = std::move(made->lock);
    // The marker first: a process killed after this leaves a folder that the
    // next clean-up knows for its own.
    QFile marker(QDir(folder.m_path).filePath(kWorkFolderMarker));
    const bool marked = marker.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    marker.close();
    if (!marked || !QDir(folder.m_path).mkdir(kWorkFolderContent)) {
        const QString reason = marked ? toolMessage(ToolMessage::WorkFolderContentNotMade,
                                                    {displayPath(folder.content())})
                                      : marker.errorString();
        return Result<WorkFolder>::failure(
            toolMessage(ToolMessage::WorkFolderNotMade, {displayPath(parent), reason}));
    }
    return folder;
}

void removeStaleWorkFolders(const QString &parent, const QString &prefix) {
    // The locks are held until the folders are gone.
    const std::vector<LockedFolder> stale = lockUnheldFolders(
        parent, [&prefix](const QString &name) { return isWorkFolderName(name, prefix); });
    for (const LockedFolder &folder : stale) {
        const QString path = QDir(parent).filePath(folder.name);
        if (isOwnWorkFolder(path))
            QDir(path).removeRecursively();
    }
}

} // namespace lf
