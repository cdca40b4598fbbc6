/*
 * Replaces the firm's system tables with the system-definition file's rows while keeping what
 * belongs to the firm. Rows travel through RowCopy: fileCopy pairs a file table with a firm table
 * by the file's dictionary, read() takes the rows out, and replaceRows deletes and inserts inside
 * a transaction that its caller has opened. On the way the table dictionary gains derived rows for
 * history tables, parameters get the firm's values back, and lookup fields are only added. The
 * steps share the firm, file and log references and no other state.
 */
#include "schema/dictionarycopy.h"

#include "core/counters/keys.h"
#include "core/dictionary/tabledictionary.h"
#include "platform/db/keptblanks.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "schema/rowcopy.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"

#include <QHash>
#include <vector>

namespace vexa::schema {

namespace {

using Rows = QList<RowCopy::Row>;

/// The dictionary tables in the order of the copy.
const QStringList &dictionaryTables()
{
    // copyTableDictionary matches its copies to these names by position, so both must be walked in
    // the same order.
    static const QStringList tables{QStringLiteral("YIND"), QStringLiteral("YINDFIELD"), QStringLiteral("YDOSYAL"),
                                    QStringLiteral("YSAHA")};
    return tables;
}

// A pair of names, needed because source and target can differ: the firm's YETKIHM is filled from
// the file's YETKIH.
struct ShippedTable
{
    QString firmTable;
    QString fileTable;
};

/// The firm's tables that hold the file's rows as shipped, in the order of
/// the copy, each with the file's table it is filled from.
const QList<ShippedTable> &shippedTables()
{
    static const QList<ShippedTable> tables{
        {QStringLiteral("YRAPHARM"), QStringLiteral("YRAPHARM")},
        {QStringLiteral("YITML"), QStringLiteral("YITML")},
        {QStringLiteral("YSORGU"), QStringLiteral("YSORGU")},
        {QStringLiteral("YLISTEHESAP"), QStringLiteral("YLISTEHESAP")},
        {QStringLiteral("YMENUSYS"), QStringLiteral("YMENUSYS")},
        // The file's YETKIH is the action catalogue; a firm's YETKIH holds rights.
        {QStringLiteral("YETKIHM"), QStringLiteral("YETKIH")},
        {QStringLiteral("YVIEW"), QStringLiteral("YVIEW")},
    };
    return tables;
}

/// The copy of the file's table `fileTable` into the firm's `firmTable`, as
/// the file's dictionary describes the latter: the firm's own dictionary is
/// the one being replaced, and a new firm has none yet.
RowCopy fileCopy(SystemDefinition &file, platform::Database &firm, const QString &firmTable,
                 const QString &fileTable)
{
    return RowCopy(file.db(), fileTable, firm, core::TableDictionary::read(file.db(), firmTable));
}

RowCopy fileCopy(SystemDefinition &file, platform::Database &firm, const QString &table)
{
    return fileCopy(file, firm, table, table);
}

// The name goes into the statement as plain text; callers pass only table names fixed in this
// source.
qint64 rowCount(platform::Database &db, const QString &table)
{
    return db.scalar(QLatin1String("SELECT COUNT(*) FROM ") + table).toLongLong();
}

/// The firm's rows of `table` replaced by `rows`; a table that is empty in
/// the file keeps the firm's rows.
void replaceRows(platform::Database &firm, const QString &table, const RowCopy &copy, const Rows &rows)
{
    // Returning before the DELETE is what keeps the firm's rows when the file brings none.
    if (rows.isEmpty())
        return;
    // Both statements count on the caller's open transaction: if an insert fails after the DELETE,
    // the rollback brings the old rows back.
    firm.exec(QLatin1String("DELETE FROM ") + table);
    copy.insert(rows);
}

// One leading column of a history table, as its YSAHA row will describe it. addHistoryRows
// converts sacik from UTF-8, since it holds letters such as ı and İ that Latin-1 lacks, and the
// other texts from Latin-1.
struct HistoryColumn
{
    // Runs from 1 to 6 without gaps. The recorded table's own columns follow from 7, so another
    // entry here also needs a larger shift in addHistoryRows.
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
    // The loop appends to tables, so it walks a copy taken beforehand.
    const Rows originals = tables;
    for (const QVariantMap &row : originals) {
        if (row.value(QStringLiteral("LOGDOSYA")).toString() != QLatin1String("E"))
            continue;
        const QString dosya = row.value(QStringLiteral("DOSYA")).toString();
        const QString historyName = dosya + QLatin1String("_LOG");
        logged << dosya;
        QVariantMap history = row;
        history[QStringLiteral("DOSYA")] = historyName;
        // The other values carry over from the recorded table, but "H" keeps the history table
        // from being recorded in its turn.
        history[QStringLiteral("LOGDOSYA")] = QStringLiteral("H");
        history[QStringLiteral("RLTNDOSYA")] = QString();
        tables << history;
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
    // This copy already holds the leading rows added above. They stand under the suffixed name,
    // while logged holds the names without the added suffix.
    const Rows originalColumns = columns;
    for (const QVariantMap &row : originalColumns) {
        const QString dosya = row.value(QStringLiteral("DOSYA")).toString();
        if (!logged.contains(dosya))
            continue;
        QVariantMap history = row;
        history[QStringLiteral("DOSYA")] = QString(dosya + QLatin1String("_LOG"));
        // The leading columns come first: a column with SIRA 1 in the recorded table gets 7 in its
        // history table, one with 12 gets 18.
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

// Reads the file and derives the history rows before the transaction opens, so the firm's tables
// change only once the rows to write are in memory.
void DictionaryCopy::copyTableDictionary()
{
    std::vector<RowCopy> copies;
    QHash<QString, Rows> rows;
    for (const QString &name : dictionaryTables()) {
        copies.push_back(fileCopy(m_file, m_firm, name));
        rows.insert(name, copies.back().read());
    }
    // The loop above inserted both keys, so the second lookup adds no entry and the first
    // reference stays valid.
    Rows &tables = rows[QStringLiteral("YDOSYAL")];
    Rows &columns = rows[QStringLiteral("YSAHA")];
    // Derived rows need both lists. With YSAHA empty in the file, the leading history columns
    // alone would make its list non-empty, and replaceRows would then delete the firm's column
    // descriptions and leave only those few.
    if (!tables.isEmpty() && !columns.isEmpty())
        addHistoryRows(tables, columns);

    platform::Transaction tx(m_firm);
    for (size_t i = 0; i < copies.size(); ++i) {
        const QString &name = dictionaryTables().at(qsizetype(i));
        // Logged before the replacement, so this is the old number of rows; the YDOSYAL count
        // after the loop is the new one, history tables included.
        if (name == QLatin1String("YSAHA"))
            m_log.LogEkle(QStringLiteral("YSAHA (Kayıt Sayısı: %1)").arg(rowCount(m_firm, name)));
        replaceRows(m_firm, name, copies[i], rows.value(name));
    }
    m_log.LogEkle(QStringLiteral("YDOSYAL (Kayıt Sayısı: %1)").arg(rowCount(m_firm, QStringLiteral("YDOSYAL"))));
    tx.commit();
}

void DictionaryCopy::SistemTablolariKopyala()
{
    const auto replace = [this](const QString &table) { replaceTable(table, table); };
    replace(QStringLiteral("YRAPHARM"));
    replace(QStringLiteral("YMSG"));
    copyTableDictionary();
    replace(QStringLiteral("YITML"));
    replace(QStringLiteral("YSORGU"));
    replace(QStringLiteral("YLISTEHESAP"));
    copyParameters();
    replace(QStringLiteral("YMENUSYS"));
    replaceTable(QStringLiteral("YETKIHM"), QStringLiteral("YETKIH"));
    replace(QStringLiteral("YOKOD"));
    replace(QStringLiteral("YVIEW"));
    addMissingLookupFields();
}

// Unlike SistemTablolariKopyala, this leaves the table dictionary, PARL, YMSG, YOKOD and YDBLOOKUP
// alone.
void DictionaryCopy::copyShippedTables()
{
    for (const ShippedTable &table : shippedTables())
        replaceTable(table.firmTable, table.fileTable);
}

void DictionaryCopy::replaceTable(const QString &firmTable, const QString &fileTable)
{
    const RowCopy copy = fileCopy(m_file, m_firm, firmTable, fileTable);
    // A file whose dictionary lacks the table brings none of its rows.
    if (copy.columns().isEmpty())
        return;
    platform::Transaction tx(m_firm);
    // The count is taken before the replacement, and is logged even when the file has no rows and
    // the firm's stay.
    m_log.LogEkle(QStringLiteral("%1 (Kayıt Sayısı: %2)").arg(firmTable).arg(rowCount(m_firm, firmTable)));
    replaceRows(m_firm, firmTable, copy, copy.read());
    tx.commit();
}

// Saves the firm's values, replaces the rows, then writes the values back by PARKOD. If the firm
// has A = 5 and the file brings A = 1 and B = 2, the result is A = 5 and B = 2. A stored NULL also
// goes back over the file's value.
void DictionaryCopy::copyParameters()
{
    const QString table = QStringLiteral("PARL");
    const RowCopy parl = fileCopy(m_file, m_firm, table);
    const Rows rows = parl.read();
    if (rows.isEmpty())
        return;
    platform::Transaction tx(m_firm);
    m_log.LogEkle(QStringLiteral("PARL (Kayıt Sayısı: %1)").arg(rowCount(m_firm, table)));
    // A group row's PARDATA is no setting; a row without PARSIRA is a
    // setting all the same.
    QList<platform::SqlParams> values;
    // In SQL a NULL PARSIRA compared with "<>" is not true, so without the IS NULL test those
    // settings would lose the firm's values.
    platform::Query saved(m_firm, QStringLiteral("SELECT PARKOD, PARDATA FROM PARL WHERE PARSIRA IS NULL OR PARSIRA <> :GRUP"));
    saved.bind(QStringLiteral("GRUP"), QStringLiteral("00")).exec();
    while (saved.next()) {
        // A value goes back as it was stored, trailing blanks and all.
        const QVariant value = saved.value(1);
        values << platform::SqlParams{
            {QStringLiteral("PARKOD"), saved.value(0)},
            {QStringLiteral("PARDATA"), value.isNull() ? value : platform::KeptBlanks::of(value)}};
    }
    // The DELETE in here removes the firm's values, so they must have been read into the list by
    // now.
    replaceRows(m_firm, table, parl, rows);
    platform::Query restore(m_firm, QStringLiteral("UPDATE PARL SET PARDATA = :PARDATA WHERE PARKOD = :PARKOD"));
    // A PARKOD that the file no longer has matches no row, so its saved value simply drops out.
    for (const platform::SqlParams &value : std::as_const(values))
        restore.bind(value).exec();
    tx.commit();
}

void DictionaryCopy::addMissingLookupFields()
{
    const QString table = QStringLiteral("YDBLOOKUP");
    const RowCopy lookups = fileCopy(m_file, m_firm, table);
    if (lookups.columns().isEmpty())
        return;
    platform::Transaction tx(m_firm);
    platform::Query exists(m_firm, QStringLiteral("SELECT COUNT(*) FROM YDBLOOKUP "
                                                  "WHERE MENU_DEFINE = :MENU_DEFINE AND DOSYA = :DOSYA AND FFIELD = :FFIELD"));
    Rows missing;
    // The check sees the firm's rows as they were before this step, because the new ones are
    // collected and inserted after the loop.
    for (RowCopy::Row row : lookups.read()) {
        for (const char *column : {"MENU_DEFINE", "DOSYA", "FFIELD"})
            exists.bind(QLatin1String(column), row.value(QLatin1String(column)));
        exists.exec();
        if (exists.next() && exists.value(0).toInt() > 0)
            continue;
        // The file's REFNO is overwritten, as the firm may already use that number for another
        // row.
        row[QStringLiteral("REFNO")] = core::NoAlConn(m_firm, QStringLiteral("REFNO"), table, QStringLiteral("REFNO"));
        missing << row;
    }
    lookups.insert(missing);
    m_log.LogEkle(QStringLiteral("YDBLOOKUP (Eklenen Kayıt Sayısı: %1)").arg(missing.size()));
    tx.commit();
}

} // namespace vexa::schema
