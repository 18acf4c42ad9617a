#pragma once

#include <QStringList>

// The recently opened records, newest first, kept in the per-user store
// "Editor" under "Recent File List" ("File1" to "File10").
class RecentFileList {
public:
    static constexpr int kMaxFiles = 10;

    // Loads the list from the store.
    RecentFileList();

    const QStringList& files() const { return files_; }
    // Puts the file first (moving it up when listed) and drops the oldest
    // beyond the limit. Paths are kept absolute.
    void add(const QString& path);
    void remove(const QString& path);

private:
    void save() const;

    QStringList files_;
};
