#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

namespace vexa::core {

/// What the record history (KayitLogla) does for a subsystem's table beyond
/// copying its rows and those of its dictionary children (YDOSYAL.RLTNDOSYA):
/// lines of another table that follow a header by a key column of their
/// own, and a note a row carries itself. A part of the application's
/// registry; the subsystem that owns the table the rule reads fills it.
///
///     registry.part<HistoryRules>().addFollowingLines({headerTable, lineTable, keyPrefix});   // in the owner's module class
class HistoryRules
{
public:
    /// The rows of `lines` whose columns `keyPrefix` + each key column of
    /// `header` carry a header row's key are logged under that row, when
    /// `lines` keeps a history itself (the stock lines of a waybill, by
    /// IFISNO).
    struct FollowingLines
    {
        QString header;
        QString lines;
        QString keyPrefix;
    };

    void addFollowingLines(FollowingLines rule) { m_following.append(std::move(rule)); }
    /// The rules whose header is `table` (compared ignoring case), in the
    /// order they were added.
    QList<FollowingLines> followingLinesOf(const QString &table) const
    {
        QList<FollowingLines> rules;
        for (const FollowingLines &rule : m_following)
            if (rule.header.compare(table, Qt::CaseInsensitive) == 0)
                rules << rule;
        return rules;
    }

    /// The rows of `table` store their own `column` as the history note, in
    /// place of the one asked for (a quotation's REVACIK).
    void addOwnNote(const QString &table, const QString &column) { m_ownNotes.insert(table.toUpper(), column.toUpper()); }
    /// The column of `table` (compared ignoring case); empty without one.
    QString ownNoteOf(const QString &table) const { return m_ownNotes.value(table.toUpper()); }

private:
    QList<FollowingLines> m_following;
    QHash<QString, QString> m_ownNotes;
};

} // namespace vexa::core
