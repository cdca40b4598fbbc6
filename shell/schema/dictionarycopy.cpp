/*
 * Copies the dictionary and parameter rows of the system-definition file into the firm's database.
 * Both methods first narrow each table to the columns the two databases share, then read the
 * file's rows into memory, and only then open a transaction on the firm and write. The dictionary
 * tables are replaced, with rows for the history tables worked out in memory beforehand;
 * parameters are only added. Row maps are keyed by column name, and the same names serve as
 * placeholders, which ties reading, deriving and inserting together.
 */
#include "shell/schema/dictionarycopy.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "shell/schema/systemdefinition.h"
#include "shell/schema/upgradelog.h"

#include <QHash>
#include <QVariantMap>

namespace vexa::shell {

using platform::Query;

namespace {

using Rows = QList<QVariantMap>;

// One column list serves the SELECT, the INSERT and the binding, so the three cannot drift apart.
struct CopiedTable
{
    QString name;
    QStringList columns;
};

/// The dictionary tables in the order of the copy.
const QStringList &dictionaryTables()
{
    static const QStringList tables{QStringLiteral("YIND"), QStringLiteral("YINDFIELD"), QStringLiteral("YDOSYAL"),
                                    QStringLiteral("YSAHA")};
    return tables;
}

QString columnList(const QStringList &columns)
{
    QStringList names;
    for (const QString &c : columns)
        names << platform::SqlDialect::identifier(c);
    return names.join(QLatin1Char(','));
}

/// `table` with the columns that both the file and the firm have, in the
/// firm's order (the file's VERSNO and URUNKODU stay behind).
CopiedTable sharedColumns(platform::Database &file, platform::Database &firm, const QString &table)
{
    const QStringList fileColumns = file.dialect().columns(file, table);
    CopiedTable copied{table, {}};
    for (const QString &c : firm.dialect().columns(firm, table))
        if (fileColumns.contains(c))
            copied.columns << c;
    return copied;
}

// Each placeholder is the column name after a colon, so callers bind by column: DOSYA and SIRA
// give VALUES (:DOSYA,:SIRA).
Query insertStatement(platform::Database &db, const CopiedTable &table)
{
    QStringList placeholders;
    for (const QString &c : table.columns)
        placeholders << QLatin1Char(':') + c;
    return Query(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table.name, columnList(table.columns), placeholders.join(QLatin1Char(','))));
}

// Holds the full table in memory, so that derived rows can be appended before anything is written.
Rows readRows(platform::Database &db, const CopiedTable &table)
{
    Rows rows;
    Query q(db, QStringLiteral("SELECT %1 FROM %2").arg(columnList(table.columns), table.name));
    q.exec();
    while (q.next()) {
        QVariantMap row;
        for (const QString &c : table.columns)
            row.insert(c, q.value(c));
        rows << row;
    }
    return rows;
}

struct HistoryColumn
{
    // Position within the history table, 1 to 6; addHistoryRows shifts the recorded table's own
    // columns behind these.
    int sira;
    const char *sadi;
    const char *sacik;
    const char *tip;
    int boy;
    const char *notNull;
};

// How the dictionary describes the six leading columns of a history table.
const HistoryColumn historyColumns[] = {
    {1, "LOGREFNO", "Log Ref.No", "F", 8, "E"},        {2, "LOGREFNOUST", "Log Üst.Ref.No", "F", 8, "E"},
    {3, "LOGUSER", "Kullanıcı Adı", "V", 10, "E"},     {4, "LOGTARIH", "İşlem Tarihi", "D", 8, "E"},
    {5, "LOGTIP", "İşlem Kodu", "V", 1, "E"},          {6, "LOGACIK", "İşlem Açıklaması", "T", 16, "H"},
};

/// The YDOSYAL and YSAHA rows of the history tables, derived from the rows
/// of the tables they record.
void addHistoryRows(Rows &tables, Rows &columns)
{
    QStringList logged;
    // A copy to walk over, because the loop appends to the list it reads from.
    const Rows originals = tables;
    for (const QVariantMap &row : originals) {
        if (row.value(QStringLiteral("LOGDOSYA")).toString() != QLatin1String("E"))
            continue;
        const QString dosya = row.value(QStringLiteral("DOSYA")).toString();
        const QString historyName = dosya + QLatin1String("_LOG");
        logged << dosya;
        QVariantMap history = row;
        history[QStringLiteral("DOSYA")] = historyName;
        // Marks the history table as not logged itself, so it asks for no history of its own.
        history[QStringLiteral("LOGDOSYA")] = QStringLiteral("H");
        history[QStringLiteral("RLTNDOSYA")] = QString();
        tables << history;
        // Keys that are not among the shared columns are never bound, since the insert goes by its
        // column list.
        for (const HistoryColumn &c : historyColumns)
            columns << QVariantMap{{QStringLiteral("DOSYA"), historyName},
                                   {QStringLiteral("SIRA"), QVariant(c.sira)},
                                   {QStringLiteral("DSART"), QVariant(QString())},
                                   {QStringLiteral("PDOSYA"), QVariant(QString())},
                                   {QStringLiteral("PSAHA"), QVariant(QString())},
                                   {QStringLiteral("AUTOINC"), QVariant(QStringLiteral("H"))},
                                   {QStringLiteral("NOTNULL"), QVariant(QString::fromLatin1(c.notNull))},
                                   {QStringLiteral("RAPOR"), QVariant(QStringLiteral("E"))},
                                   {QStringLiteral("FORM"), QVariant(QStringLiteral("E"))},
                                   {QStringLiteral("LISTE"), QVariant(QStringLiteral("E"))},
                                   {QStringLiteral("SADI"), QVariant(QString::fromLatin1(c.sadi))},
                                   {QStringLiteral("SACIK"), QVariant(QString::fromUtf8(c.sacik))},
                                   {QStringLiteral("TIP"), QVariant(QString::fromLatin1(c.tip))},
                                   {QStringLiteral("BOY"), QVariant(c.boy)}};
    }
    // This snapshot already holds the six rows added above for each logged table, but their DOSYA
    // is the history name, which is not in `logged` unless a table of that very name is recorded
    // too.
    const Rows originalColumns = columns;
    for (const QVariantMap &row : originalColumns) {
        const QString dosya = row.value(QStringLiteral("DOSYA")).toString();
        if (!logged.contains(dosya))
            continue;
        QVariantMap history = row;
        history[QStringLiteral("DOSYA")] = QString(dosya + QLatin1String("_LOG"));
        // Makes room for the six leading columns: SIRA 1 becomes 7, SIRA 12 becomes 18. The number
        // must stay equal to the count of historyColumns.
        history[QStringLiteral("SIRA")] = row.value(QStringLiteral("SIRA")).toInt() + 6;
        columns << history;
    }
}

} // namespace

DictionaryCopy::DictionaryCopy(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log)
    : m_firm(firm)
    , m_file(definition)
    , m_log(log)
{
}

void DictionaryCopy::copyTableDictionary()
{
    QList<CopiedTable> tables;
    QHash<QString, Rows> rows;
    for (const QString &name : dictionaryTables()) {
        tables << sharedColumns(m_file.db(), m_firm, name);
        rows.insert(name, readRows(m_file.db(), tables.last()));
    }
    // History rows are derived only when the file has rows in both tables. If one is empty it must
    // stay so, because an empty list is what later keeps the firm's rows.
    if (!rows.value(QStringLiteral("YDOSYAL")).isEmpty() && !rows.value(QStringLiteral("YSAHA")).isEmpty())
        addHistoryRows(rows[QStringLiteral("YDOSYAL")], rows[QStringLiteral("YSAHA")]);

    platform::Transaction tx(m_firm);
    for (const CopiedTable &table : std::as_const(tables)) {
        const Rows &fileRows = rows.value(table.name);
        // Logged before the delete, so this is the count the firm had until now.
        if (table.name == QLatin1String("YSAHA"))
            m_log.LogEkle(QStringLiteral("YSAHA (Kayıt Sayısı: %1)")
                              .arg(m_firm.scalar(QStringLiteral("SELECT COUNT(*) FROM YSAHA")).toLongLong()));
        if (fileRows.isEmpty())
            continue;
        m_firm.exec(QLatin1String("DELETE FROM ") + table.name);
        Query insert = insertStatement(m_firm, table);
        for (const QVariantMap &row : fileRows) {
            for (const QString &c : table.columns)
                insert.bind(c, row.value(c));
            insert.exec();
        }
    }
    // Counted after the inserts and inside the transaction, so derived history rows are included.
    m_log.LogEkle(QStringLiteral("YDOSYAL (Kayıt Sayısı: %1)")
                      .arg(m_firm.scalar(QStringLiteral("SELECT COUNT(*) FROM YDOSYAL")).toLongLong()));
    tx.commit();
}

void DictionaryCopy::copyMissingParameters()
{
    // PARKOD has to be among the shared columns, since the lookup below takes the key from the row
    // map.
    const CopiedTable parl = sharedColumns(m_file.db(), m_firm, QStringLiteral("PARL"));
    const Rows fileRows = readRows(m_file.db(), parl);

    platform::Transaction tx(m_firm);
    Query exists(m_firm, QStringLiteral("SELECT COUNT(*) FROM PARL WHERE PARKOD = :PARKOD"));
    Query insert = insertStatement(m_firm, parl);
    int added = 0;
    for (const QVariantMap &row : fileRows) {
        exists.bind(QStringLiteral("PARKOD"), row.value(QStringLiteral("PARKOD"))).exec();
        // Rows inserted earlier in this loop are counted too, so a key repeated in the file is
        // added once: with A in the firm and A, B, B in the file, one row is added.
        if (exists.next() && exists.value(0).toInt() > 0)
            continue;
        for (const QString &c : parl.columns)
            insert.bind(c, row.value(c));
        insert.exec();
        ++added;
    }
    m_log.LogEkle(QStringLiteral("PARL (Eklenen Kayıt Sayısı: %1)").arg(added));
    tx.commit();
}

} // namespace vexa::shell
