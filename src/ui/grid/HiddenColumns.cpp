/*
 * Stores a grid window's hidden column numbers as one blank-separated string under its section in
 * the per-user "Editor" settings, and parses them back.
 */
#include "ui/grid/HiddenColumns.h"

#include <QSettings>
#include <QStringList>

namespace {

QString key(const QString& section)
{
    return section + QStringLiteral("/HiddenColumnIds");
}

} // namespace

std::set<int> readHiddenColumns(const QString& section)
{
    std::set<int> columns;
    const QString text
        = QSettings(QStringLiteral("Editor"), QStringLiteral("Editor")).value(key(section)).toString();
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int column = word.toInt(&ok);
        // Words that are not integers or are negative are dropped, so "2 5 x -1 " reads as {2, 5}.
        if (ok && column >= 0)
            columns.insert(column);
    }
    return columns;
}

void writeHiddenColumns(const QString& section, const std::set<int>& columns)
{
    QString text;
    for (int column : columns)
        text += QString::number(column) + QLatin1Char(' ');
    QSettings(QStringLiteral("Editor"), QStringLiteral("Editor")).setValue(key(section), text);
}
