/*
 * Turns the stored rows of a list design into grid columns and the text of a SELECT column list.
 * readListLayout fetches the rows, buildListLayout loads as much of the dictionary as they need,
 * and ListLayoutBuilder::build walks them, with column() checking each field before its text may
 * enter the statement. History lists use the design of their base table and have its qualified
 * names rewritten at the end. A refused field throws, so no partial layout comes back.
 */
#include "framework/lists/listlayout.h"

#include "core/text/textroutines.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/usererror.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace vexa::framework {

namespace {

const QString HistorySuffix = QStringLiteral("_LOG");


// Begins with a comma like every other entry that build() appends, as the first character of the
// finished list is cut off there. Its names and order must match historyColumns().
const QString HistoryLead = QStringLiteral(
    ",LOGREFNO,LOGUSER,LOGTARIH,(case when LOGTIP='I' then 'Yeni Kayıt' when LOGTIP='U' then 'Düzeltme' when "
    "LOGTIP='D' then 'Kayıt İptal' end) as LOGTIP");

/// The four history columns, in their order.
QList<ListColumn> historyColumns()
{
    const auto column = [](const char *field, const QString &caption, int width) {
        ListColumn c;
        c.field = QLatin1String(field);
        c.caption = caption;
        c.width = width;
        return c;
    };
    return {column("LOGREFNO", QStringLiteral("Log Ref.No"), 75),
            column("LOGUSER", QStringLiteral("İşlemi Yapan"), 100),
            column("LOGTARIH", QStringLiteral("İşlem Tarihi"), 120),
            column("LOGTIP", QStringLiteral("İşl.Tipi"), 50)};
}

/// Every `table` + "." that starts a name, replaced by `history` + ".";
/// a longer name ending in the table's name is left alone.
QString qualifyWithHistory(const QString &list, const QString &table, const QString &history)
{
    // With table "CARI" and history "CARI_LOG", "CARI.KOD" becomes "CARI_LOG.KOD". "XCARI.KOD" is
    // kept by the lookbehind, and "CARI_LOG.KOD" is not extended again because no dot follows
    // "CARI" there.
    static const QString pattern = QStringLiteral("(?<![A-Za-z0-9_])%1\\.");
    return QString(list).replace(QRegularExpression(pattern.arg(QRegularExpression::escape(table))),
                                 history + QLatin1Char('.'));
}

/// The code whose design is read: upper case, the "_LOG" of a history list
/// removed.
QString designCodeOf(const QString &code, ListGrid grid)
{
    // For the plain grid "l_cari_log" gives "L_CARI"; for the view it stays "L_CARI_LOG", since
    // only the plain grid knows history lists.
    QString design = code.toUpper();
    if (grid == ListGrid::Plain && design.endsWith(HistorySuffix))
        design.chop(HistorySuffix.size());
    return design;
}

} // namespace

// The initialisers build on each other in declaration order: m_baseTable is cut from m_designCode
// by dropping its first two characters, and m_tableColumns and m_expressions then use m_baseTable.
// Moving these members in the class would read them before they are set. A table missing from the
// dictionary leaves m_tableColumns empty, which column() takes as its sign to check only the form
// of a name.
ListLayoutBuilder::ListLayoutBuilder(const QString &code, ListGrid grid, HistoryColumns history,
                                     const ListDictionary &dictionary, const QStringList &supplied)
    : m_grid(grid)
    , m_history(history)
    , m_isHistory(grid == ListGrid::Plain && code.toUpper().endsWith(HistorySuffix))
    , m_designCode(designCodeOf(code, grid))
    , m_baseTable(m_designCode.mid(2))
    , m_tableColumns(dictionary.tables.value(m_baseTable))
    , m_computed(dictionary.computed)
    , m_expressions(dictionary, m_baseTable)
{
    for (const QString &column : supplied)
        m_supplied.insert(column.toUpper());
}

QString ListLayoutBuilder::computedColumn(const QString &saha, const QString &table) const
{
    const auto it = m_computed.constFind(saha);
    if (it == m_computed.constEnd() || (it->plainOnly && m_grid != ListGrid::Plain))
        return QString();
    // The copy is needed because replace() changes the string in place and the stored pattern
    // serves other rows too.
    QString pattern = it->pattern;
    return pattern.replace(QLatin1String("%1"), table).replace(QLatin1String("%2"), saha);
}

ListColumn ListLayoutBuilder::column(const ListDesignRow &row, const QString &table) const
{
    ListColumn c;
    c.caption = row.SADI;
    c.width = row.BOY;
    c.summed = !row.TOPLAM.trimmed().isEmpty();
    c.richText = row.TIP == QLatin1String("T");
    // GETDEC 2 gives ",0.00", while 0 or a negative number gives ",0". A NULL leaves the format
    // empty.
    if (c.summed && !row.GETDEC.isNull()) {
        const int decimals = row.GETDEC.toInt();
        c.sumFormat = QStringLiteral(",0");
        if (decimals > 0)
            c.sumFormat += QLatin1Char('.') + core::KarakterTekrar(QLatin1Char('0'), decimals);
    }

    // Computed names are tried first, so one of them wins over a table column of the same name.
    c.expression = computedColumn(row.SAHA, table);
    if (!c.expression.isEmpty()) {
        c.field = row.SAHA;
        return c;
    }
    // Builds the error without throwing it; the callers below throw, so each refusal names the
    // field and the design in the same form.
    const auto refuse = [&](const QString &why) {
        // A text past the checker's bounds is not shown whole.
        constexpr qsizetype Shown = 100;
        const QString saha = row.SAHA.size() > Shown ? row.SAHA.left(Shown) + QStringLiteral("…") : row.SAHA;
        return platform::UserError(QStringLiteral("Liste tasarımında geçersiz alan: %1 (%2). %3").arg(saha, m_designCode, why));
    };
    if (core::DesignSqlChecker::isExpression(row.SAHA)) {
        try {
            c.field = m_expressions.alias(row.SAHA);
        } catch (const platform::UserError &e) {
            // Wraps the checker's reason so that the user also learns which design and field it
            // concerns.
            throw refuse(e.text());
        }
    } else {
        // Names are compared in upper case, as m_supplied was filled, but the design's own
        // spelling goes into the statement.
        const bool known = m_tableColumns.isEmpty() ? platform::SqlDialect::isIdentifier(row.SAHA)
                                                    : m_tableColumns.contains(row.SAHA.toUpper())
                                                          || m_supplied.contains(row.SAHA.toUpper());
        if (!known)
            throw refuse(m_tableColumns.isEmpty()
                             ? QStringLiteral("Alan adı düz bir ad olmalı")
                             : QStringLiteral("%1 tablosunda böyle bir alan yok").arg(m_baseTable));
        c.field = row.SAHA;
    }
    c.expression = row.SAHA;
    return c;
}

ListLayout ListLayoutBuilder::build(const QList<ListDesignRow> &rows) const
{
    ListLayout layout;
    layout.table = m_isHistory ? m_baseTable + HistorySuffix : m_baseTable;
    QString list;
    // A design without rows gets no history columns either: adding them would leave a column list
    // that selects those four alone, where an empty one means "*".
    if (m_isHistory && m_history == HistoryColumns::Lead && !rows.isEmpty()) {
        layout.columns = historyColumns();
        list = HistoryLead;
    }
    for (const ListDesignRow &row : rows) {
        // A header adds no column. If there are several, the last one sets title and direction.
        if (row.isHeader()) {
            layout.title = row.SADI;
            layout.descending = row.LSIRA == 1;
            continue;
        }
        // Skipped before column() sees it, so a supplied name neither enters a history list nor
        // raises an error there.
        if (m_isHistory && m_supplied.contains(row.SAHA.toUpper()))
            continue;
        const ListColumn c = column(row, layout.table);
        list += QLatin1Char(',') + c.expression;
        layout.columns << c;
    }
    // Drops the leading comma, so ",KOD,ADI" becomes "KOD,ADI"; an empty list stays empty.
    list.remove(0, 1);
    // Computed columns already received the history table through column(); this step is for
    // expressions that the design wrote with the base table's name.
    layout.columnList = m_isHistory ? qualifyWithHistory(list, m_baseTable, layout.table) : list;
    return layout;
}

ListLayout buildListLayout(platform::Database &db, const QString &code, ListGrid grid, HistoryColumns history,
                           const QList<ListDesignRow> &rows, const QStringList &supplied)
{
    // The whole dictionary only when an expression may read beyond the list's table.
    const bool expressions = std::any_of(rows.cbegin(), rows.cend(), [](const ListDesignRow &row) {
        return core::DesignSqlChecker::isExpression(row.SAHA);
    });
    const ListDictionary dictionary =
        expressions ? ListDictionary::read(db) : ListDictionary::readTable(db, designCodeOf(code, grid).mid(2));
    return ListLayoutBuilder(code, grid, history, dictionary, supplied).build(rows);
}

ListLayout readListLayout(platform::Database &db, const QString &code, ListGrid grid, HistoryColumns history,
                          const QStringList &supplied)
{
    ListLayout layout =
        buildListLayout(db, code, grid, history, ListDesign::read(db, designCodeOf(code, grid)).rows, supplied);

    // Only the view falls back to YSAHA. The columns added here have no expression and columnList
    // stays empty, so the statement selects "*"; title and direction from a design with just a
    // header row are kept.
    if (grid == ListGrid::View && layout.columnList.isEmpty()) {
        layout.columns.clear();
        platform::Query q(db, QStringLiteral("SELECT SADI FROM YSAHA WHERE DOSYA = :DOSYA ORDER BY SIRA"));
        q.bind(QStringLiteral("DOSYA"), core::StrDegistir(code.toUpper(), QStringLiteral("L_"), QString())).exec();
        while (q.next()) {
            ListColumn c;
            c.caption = c.field = q.text(QStringLiteral("SADI"));
            layout.columns << c;
        }
    }
    return layout;
}

} // namespace vexa::framework
