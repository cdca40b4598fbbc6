#pragma once

// A document's lines written and read back on the raw driver, for the bare
// variants of the document saves and entry pages.

#include "bench/rawstatements.h"
#include "platform/data/fieldtype.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace vexa::platform {
class Dataset;
}

namespace vexa::bench {

/// The header's columns a document's save writes again beside its text: the
/// totals the totals engine sets.
inline const QStringList HeaderTotalColumns{
    QStringLiteral("TOPTUTAR"),  QStringLiteral("SATISKTUT"),   QStringLiteral("ISKYUZDE"),    QStringLiteral("ISKTUTAR"),
    QStringLiteral("ARATUTAR"),  QStringLiteral("FKDV"),        QStringLiteral("KKDV"),        QStringLiteral("KDVTOP"),
    QStringLiteral("KDVTOP_1"),  QStringLiteral("KDVTOP_2"),    QStringLiteral("GENTOP"),      QStringLiteral("GENTOPC"),
    QStringLiteral("TEVKDVPAY"), QStringLiteral("TEVKDVPAYDA"), QStringLiteral("TEVKDVTUTAR"), QStringLiteral("TAHKDVTUTAR"),
    QStringLiteral("TOPTUTAR1"), QStringLiteral("ISKTUTAR1"),   QStringLiteral("ARATUTAR1"),   QStringLiteral("KDV1"),
    QStringLiteral("GENTOP1"),   QStringLiteral("TOPTUTAR2"),   QStringLiteral("ISKTUTAR2"),   QStringLiteral("ARATUTAR2"),
    QStringLiteral("KDV2"),      QStringLiteral("GENTOP2"),     QStringLiteral("TOPTUTAR3"),   QStringLiteral("ISKTUTAR3"),
    QStringLiteral("ARATUTAR3"), QStringLiteral("KDV3"),        QStringLiteral("GENTOP3"),     QStringLiteral("TOPTUTAR4"),
    QStringLiteral("ISKTUTAR4"), QStringLiteral("ARATUTAR4"),   QStringLiteral("KDV4"),        QStringLiteral("GENTOP4")};

/// The lines of one document in `table` under `keyColumn` = `key`, taken
/// from `lines` into plain lists. `write` writes them as the lines writer
/// does, by difference: it reads the document's own rows (those that meet
/// `ownRows` too, when given) whole, finds each line's row by its line key
/// (the table's primary key column beside `keyColumn`), updates the columns
/// that differ, deletes the rows whose lines are gone and inserts the new
/// lines through the table's generated INSERT. `readBack` reads the own
/// rows in SIRANO order into plain lists, as the entry page reads them.
class RawLines
{
public:
    RawLines(RawConnection &raw, const QString &table, const QString &keyColumn, double key,
             const platform::Dataset &lines, const QString &ownRows = {});

    /// Line `row` (from 0) changed in `column`, as an edit of the document's
    /// line changes it before its save.
    void change(int row, const QString &column, const QVariant &value);
    int size() const { return int(m_rows.size()); }

    /// Inside the caller's transaction.
    void write();

    /// The own rows read back; the items of `itemColumn`, each once in the
    /// lines' order, go to `items` when given.
    RawRows readBack(QStringList *items = nullptr, const QString &itemColumn = QStringLiteral("STOKKOD"));

private:
    RawConnection &m_raw;
    QString m_table;
    QString m_keyColumn;
    double m_key;
    QString m_own; ///< the condition of the document's own rows
    QStringList m_columns;
    std::vector<platform::FieldType> m_types;
    int m_lineKey = -1;
    QList<QVariantList> m_rows;
    QString m_insert;
};

/// The record lock of `table`'s record `key` for `user` on workstation
/// session `session`, as the record editor takes it (in a transaction of
/// its own, the whole table's lock looked at first) and gives it back.
class RawRecordLock
{
public:
    RawRecordLock(RawConnection &raw, const QString &table, const QString &key, const QString &user, const QVariant &day,
                  const QString &session);
    void take();
    void release();

private:
    RawConnection &m_raw;
    platform::SqlParams m_row;
    platform::SqlParams m_owner;
};

} // namespace vexa::bench
