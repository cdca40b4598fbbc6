/*
 * Writes a document's lines to their table by difference and takes and gives back a row in the
 * lock table, all through a raw connection. The constructor copies the lines into memory,
 * normalized to each column's field type; `change` edits that copy, `write` compares it with the
 * stored rows and sends what differs, and `readBack` reads the table, not the copy. So an edit
 * shows in `readBack` after a `write`. `write` opens no transaction, while the lock's `take` opens
 * and commits its own.
 */
#include "bench/rawlines.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/tabledictionary.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace vexa::bench {

namespace {

/// Whether the stored `value` (as RawRows keeps it) is the line's `wanted`.
bool same(const RawRows &stored, int row, int column, const QVariant &wanted)
{
    // The stored cell's kind picks the comparison. Numbers are compared exactly as doubles, so a
    // stored 12.50 equals a wanted 12.5 and causes no update.
    switch (stored.kind(row, column)) {
    case RawRow::Kind::Null: return !wanted.isValid() || wanted.isNull();
    case RawRow::Kind::Number: return wanted.isValid() && !wanted.isNull() && wanted.toDouble() == stored.number(row, column);
    case RawRow::Kind::DateTime:
        // The stored date-time is kept as milliseconds in a double, so the wanted one is brought
        // to the same count before comparing.
        return wanted.isValid() && !wanted.isNull()
               && platform::civil(wanted.toDateTime()).toMSecsSinceEpoch() == qint64(stored.number(row, column));
    case RawRow::Kind::Text: return wanted.isValid() && stored.text(row, column) == wanted.toString();
    }
    return false;
}

QString keyText(const QVariant &value)
{
    // 17 significant digits tell any two different doubles apart, so equal texts mean equal keys;
    // 3 gives "3".
    return QString::number(value.toDouble(), 'g', 17);
}

} // namespace

RawLines::RawLines(RawConnection &raw, const QString &table, const QString &keyColumn, double key,
                   const platform::Dataset &lines, const QString &ownRows)
    : m_raw(raw)
    , m_table(table)
    , m_keyColumn(keyColumn)
    , m_key(key)
    , m_own(ownRows.isEmpty() ? u"(%1 = :%1)"_s.arg(keyColumn) : u"((%1 = :%1) AND (%2))"_s.arg(keyColumn, ownRows))
{
    platform::Database &db = const_cast<platform::Database &>(raw.database());
    const core::TableDictionary dictionary = core::TableDictionary::read(db, table);
    for (const core::TableDictionary::Column &column : dictionary.columns()) {
        m_columns << column.name;
        // A column whose type the dictionary doesn't map is treated as text.
        m_types.push_back(core::fieldType(column.tip).value_or(platform::FieldType::Text));
    }
    // The loop doesn't stop at a match, so of several other key columns the last would stand.
    // `m_lineKey` stays negative when there is none, or when its upper-cased name isn't among the
    // columns.
    for (const QString &column : dictionary.keyColumns())
        if (column.compare(keyColumn, Qt::CaseInsensitive) != 0)
            m_lineKey = int(m_columns.indexOf(column.toUpper()));
    if (m_lineKey < 0)
        qFatal("%s has no line key beside %s", qPrintable(table), qPrintable(keyColumn));
    // Dataset records count from 1 and `m_rows` from 0: record 1 becomes row 0.
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        QVariantList row;
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const platform::Field *field = lines.findField(m_columns.at(c));
            // A column the dataset lacks still gets a value, an invalid one, so every row has one
            // value per table column.
            QVariant value = field ? lines.valueAt(recNo, field->index()) : QVariant();
            platform::fieldvalue::normalize(value, m_types[std::size_t(c)]);
            row << value;
        }
        m_rows << row;
    }
    m_insert = core::UpdateSQLOlusturConn(table, db).insertSql;
}

void RawLines::change(int row, const QString &column, const QVariant &value)
{
    // Row and column are used as indexes directly: `row` must be below `size()` and `column`
    // spelled exactly as in `m_columns`.
    const qsizetype c = m_columns.indexOf(column);
    QVariant normalized = value;
    platform::fieldvalue::normalize(normalized, m_types[std::size_t(c)]);
    m_rows[row][c] = normalized;
}

void RawLines::write()
{
    const platform::SqlParams key{{m_keyColumn, m_key}};
    RawRows stored;
    QHash<QString, int> storedRow;
    m_raw.run(u"SELECT * FROM %1 WHERE %2"_s.arg(m_table, m_own), key,
              [&](const RawRow &row) { stored.add(row); });
    // The stored rows' columns are the table's, in its order.
    for (int r = 0; r < stored.size(); ++r)
        storedRow.insert(keyText(stored.number(r, m_lineKey)), r);
    const QString &lineKey = m_columns.at(m_lineKey);
    for (const QVariantList &line : std::as_const(m_rows)) {
        const auto found = storedRow.find(keyText(line.at(m_lineKey)));
        // All columns are offered; the statement takes by name those its placeholders ask for.
        if (found == storedRow.end()) {
            platform::SqlParams values;
            for (qsizetype c = 0; c < m_columns.size(); ++c)
                values.append({m_columns.at(c), line.at(c)});
            m_raw.run(m_insert, values);
            continue;
        }
        const int r = found.value();
        storedRow.erase(found);
        QStringList assignments;
        platform::SqlParams values;
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const QString &name = m_columns.at(c);
            // The two key columns find the row in the WHERE, so they are never assigned.
            if (c == m_lineKey || name.compare(m_keyColumn, Qt::CaseInsensitive) == 0 || same(stored, r, int(c), line.at(c)))
                continue;
            assignments << name + u" = :"_s + name;
            values.append({name, line.at(c)});
        }
        // An unchanged line sends nothing. The text depends on which columns differ, so each such
        // set has its own kept statement.
        if (!assignments.isEmpty())
            m_raw.run(u"UPDATE %1 SET %2 WHERE (%3 AND (%4 = :%4))"_s.arg(m_table, assignments.join(u", "_s), m_own, lineKey),
                      key + values + platform::SqlParams{{lineKey, line.at(m_lineKey)}});
    }
    for (auto it = storedRow.cbegin(); it != storedRow.cend(); ++it)
        m_raw.run(u"DELETE FROM %1 WHERE (%2 AND (%3 = :%3))"_s.arg(m_table, m_own, lineKey),
                  key + platform::SqlParams{{lineKey, stored.number(it.value(), m_lineKey)}});
}

RawRows RawLines::readBack(QStringList *items, const QString &itemColumn)
{
    RawRows rows;
    int item = -1;
    QSet<QString> seen;
    m_raw.run(u"SELECT * FROM %1 WHERE %2 ORDER BY SIRANO"_s.arg(m_table, m_own), {{m_keyColumn, m_key}},
              [&](const RawRow &row) {
                  rows.add(row);
                  if (!items)
                      return;
                  // The position is looked up at the first row and reused. Codes A, B, A give the
                  // items A, B.
                  if (item < 0)
                      item = row.indexOf(itemColumn);
                  const QString code = row.text(item);
                  if (!seen.contains(code)) {
                      seen.insert(code);
                      *items << code;
                  }
              });
    return rows;
}

// The order within both lists matters: `take` uses the first of `m_row` as the table and `release`
// the last of `m_owner` as the session.
RawRecordLock::RawRecordLock(RawConnection &raw, const QString &table, const QString &key, const QString &user,
                             const QVariant &day, const QString &session)
    : m_raw(raw)
    , m_row{{u"DOSYA"_s, table}, {u"XWHERE"_s, key}}
    , m_owner{{u"KNO"_s, user}, {u"TARIH"_s, day}, {u"OTURUM"_s, session}}
{
}

void RawRecordLock::take()
{
    RawTransaction tx(m_raw);
    // The whole table's lock is a row whose XWHERE is the table's own name, hence DOSYA's value
    // bound to TUMU.
    benchmark::DoNotOptimize(m_raw.scalar(u"SELECT KNO FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :TUMU"_s,
                                          {m_row.first(), {u"TUMU"_s, m_row.first().value}}));
    // A lock already held on the record keeps its owner; the insert then changes no row.
    m_raw.run(u"INSERT INTO YKILIT (DOSYA, XWHERE, KNO, TARIH, OTURUM) VALUES (:DOSYA, :XWHERE, :KNO, :TARIH, :OTURUM) "
              "ON CONFLICT (DOSYA, XWHERE) DO NOTHING"_s,
              m_row + m_owner);
    tx.commit();
}

void RawRecordLock::release()
{
    // The session in the condition keeps a lock held by another session in place.
    m_raw.run(u"DELETE FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE AND OTURUM = :OTURUM"_s,
              m_row + platform::SqlParams{m_owner.last()});
}

} // namespace vexa::bench
