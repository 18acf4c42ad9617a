/*
 * Keeps up to kMaxFiles absolute paths, newest first, mirrored in QSettings. The constructor loads
 * them, and add and remove change the list and then rewrite every slot.
 */
#include "ui/main/RecentFileList.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString entryKey(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

QString normalised(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

RecentFileList::RecentFileList()
{
    QSettings store(QStringLiteral("Editor"), QStringLiteral("Editor"));
    store.beginGroup(kSection);
    for (int i = 0; i < kMaxFiles; ++i) {
        const QString path = store.value(entryKey(i)).toString();
        // Empty slots and repeated paths are skipped, so with File3 missing, File4 onward still
        // load into consecutive places.
        if (!path.isEmpty() && !files_.contains(path))
            files_.append(path);
    }
}

void RecentFileList::add(const QString& path)
{
    // Making the path absolute lets a relative and an absolute spelling of one file match the same
    // entry.
    const QString file = normalised(path);
    files_.removeAll(file);
    files_.prepend(file);
    while (files_.size() > kMaxFiles)
        files_.removeLast();
    save();
}

void RecentFileList::remove(const QString& path)
{
    // Nothing is written when the path was not listed.
    if (files_.removeAll(normalised(path)) > 0)
        save();
}

void RecentFileList::save() const
{
    QSettings store(QStringLiteral("Editor"), QStringLiteral("Editor"));
    store.beginGroup(kSection);
    // Slots past the list's end are removed, so a shrunk list leaves no stale entries in the
    // store.
    for (int i = 0; i < kMaxFiles; ++i) {
        if (i < files_.size())
            store.setValue(entryKey(i), files_[i]);
        else
            store.remove(entryKey(i));
    }
}
