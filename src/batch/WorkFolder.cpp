#include "batch/WorkFolder.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace lf {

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

} // namespace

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
    // meets it half removed.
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
    return folder;
}

void removeStaleWorkFolders(const QString &parent, const QString &prefix) {
    // The locks are held until the folders are gone.
    const std::vector<LockedFolder> stale = lockUnheldFolders(
        parent, [&prefix](const QString &name) { return isWorkFolderName(name, prefix); });
    for (const LockedFolder &folder : stale)
        QDir(QDir(parent).filePath(folder.name)).removeRecursively();
}

} // namespace lf
