#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <initializer_list>
#include <utility>

namespace vexa::testing {

/// Tables of a design dictionary, each as its name and its columns' names
/// separated by blanks: {{"KART", "KODU FIRMA"}, …}.
inline QHash<QString, QSet<QString>> designTables(std::initializer_list<std::pair<const char *, const char *>> tables)
{
    QHash<QString, QSet<QString>> result;
    for (const auto &[table, columns] : tables) {
        QSet<QString> &names = result[QString::fromLatin1(table)];
        for (const QString &name : QString::fromLatin1(columns).split(QLatin1Char(' ')))
            names.insert(name);
    }
    return result;
}

} // namespace vexa::testing
