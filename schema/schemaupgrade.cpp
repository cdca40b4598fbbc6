/*
 * Brings a firm database's tables in line with the definitions held in a system-definition file.
 * SemaGuncelle drives the run: it checks the file's own dictionary tables, refuses to go on over a
 * leftover scratch table, collects the differing tables in m_tblnames, lets the chooser edit that
 * list and then rebuilds the entries, data table first and history table after it. A rebuild parks
 * the rows in the scratch table and copies them back by column name. That table has one fixed
 * name, so rebuilds must run one after another.
 */
#include "schema/schemaupgrade.h"

#include "core/dictionary/fielddictionary.h"
#include "core/messages/messageservice.h"
#include "platform/data/fieldvalue.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "schema/dictionarytable.h"
#include "schema/schemaversion.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"
#include "schema/upgradesteps.h"

#include <utility>

namespace vexa::schema {

namespace {

const QString ScratchTable = QStringLiteral("TEMPTABLE");

QString errorText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const platform::DbError *>(&e))
        return db->text();
    if (const auto *user = dynamic_cast<const platform::UserError *>(&e))
        return user->text();
    return QString::fromUtf8(e.what());
}

// The breaks are removed, not replaced by a space, so "a\r\nb" becomes "ab" and a server message
// stays on one log line.
QString withoutLineBreaks(QString text)
{
    return text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

// A semicolon goes before each name, which keeps column boundaries and order in the comparison:
// AB, C gives ";AB;C" while A, BC gives ";A;BC".
QString joinedColumns(const DictionaryTable::Key &key)
{
    QString joined;
    for (const DictionaryTable::KeyColumn &c : key.columns)
        joined += QLatin1Char(';') + c.alanAdi;
    return joined;
}

/// Whether the firm's table needs a rebuild for the file's definition: the
/// column count against the real columns and both dictionaries, the columns
/// by position, the keys by name and flags, and each key's column names.
/// Sort orders and captions are not compared.
bool differs(const DictionaryTable &file, const DictionaryTable &firm, int realColumns)
{
    // Equal counts must be settled first, since the loop below indexes both lists with one i. The
    // real count catches a table altered behind its dictionary: 12 columns in both dictionaries
    // but 13 on the server means a rebuild.
    if (file.columns.size() != realColumns || file.columns.size() != firm.columns.size())
        return true;
    for (qsizetype i = 0; i < file.columns.size(); ++i) {
        const DictionaryTable::Column &a = file.columns.at(i);
        const DictionaryTable::Column &b = firm.columns.at(i);
        if (a.sadi != b.sadi || a.tip != b.tip || a.boy != b.boy || a.notNull != b.notNull)
            return true;
    }
    if (file.keys.size() != firm.keys.size())
        return true;
    for (qsizetype i = 0; i < file.keys.size(); ++i) {
        const DictionaryTable::Key &a = file.keys.at(i);
        const DictionaryTable::Key &b = firm.keys.at(i);
        if (a.ikod != b.ikod || a.pk != b.pk || a.fk != b.fk || a.iunique != b.iunique)
            return true;
        if (a.columns.size() != b.columns.size() || joinedColumns(a) != joinedColumns(b))
            return true;
    }
    return false;
}

} // namespace

SchemaUpgrade::SchemaUpgrade(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log)
    : m_firm(firm)
    , m_file(definition)
    , m_log(log)
{
}

const QStringList &SchemaUpgrade::testedTables()
{
    static const QStringList tables{QStringLiteral("YDOSYAL"), QStringLiteral("YSAHA"),    QStringLiteral("YIND"),
                                    QStringLiteral("YINDFIELD"), QStringLiteral("YITML"),  QStringLiteral("PARL"),
                                    QStringLiteral("YMENUSYS"), QStringLiteral("YRAPHARM"), QStringLiteral("YOKOD"),
                                    QStringLiteral("YVIEW")};
    return tables;
}

bool SchemaUpgrade::SemaGuncelle()
{
    m_log.setProgress(0, 0);
    m_tblnames.clear();
    try {
        QString messages;
        bool failed = false;
        for (const QString &table : testedTables())
            SistemTabloKontrol(table, messages, failed);
        if (failed) {
            core::UyariGoster(messages);
            return false;
        }

        // With every rebuild in its own transaction, a TEMPTABLE can only be
        // the leftover of an older run that broke off; its rows may be all
        // that is left of a table.
        if (TabloVarmi(ScratchTable)) {
            m_log.LogEkle(QStringLiteral("Önceki sürüm yenileme işleminde bir hata oluşmuş, işleme devam edemezsiniz."),
                          LogDisplay::LabelAndWarning);
            return false;
        }

        m_log.LogEkle(QStringLiteral("Sürüm farklılıkları inceleniyor..."), LogDisplay::Label);
        // The names are gathered first, and the block closes this query before TabloFarkKontrol
        // reads the same database.
        QList<std::pair<QString, QString>> fileTables;
        {
            platform::Query q(m_file.db(), QStringLiteral("SELECT DOSYA, LOGDOSYA FROM YDOSYAL ORDER BY DOSYA"));
            q.exec();
            while (q.next())
                fileTables.append({q.text(QStringLiteral("DOSYA")), q.text(QStringLiteral("LOGDOSYA"))});
        }
        for (const auto &[dosya, logDosya] : std::as_const(fileTables))
            TabloFarkKontrol(dosya, logDosya);

        // The chooser's lines count only where they name a table of the
        // file; blank and unknown lines drop out here.
        if (m_chooser) {
            QStringList chosen = m_tblnames;
            m_chooser(chosen);
            m_tblnames.clear();
            // The result takes the chooser's order but the file's spelling: if the file lists
            // "YDOSYAL", a line " ydosyal " matches after trimming and goes in as "YDOSYAL".
            for (const QString &line : std::as_const(chosen))
                for (const auto &entry : std::as_const(fileTables))
                    if (entry.first.compare(line.trimmed(), Qt::CaseInsensitive) == 0)
                        m_tblnames << entry.first;
        }

        m_log.LogEkle(QStringLiteral("Sürüm değişikliği başlıyor..."), LogDisplay::Label);
        int done = 0;
        const int total = int(m_tblnames.size());
        m_log.setProgress(done, total);
        // Each rebuild commits on its own, so a stop at the third table leaves the first two in
        // their new form. The history table follows its data table within the same progress step.
        for (const QString &name : std::as_const(m_tblnames)) {
            if (!TabloOlustur(name, name, TableRole::Data))
                return false;
            if (!rebuildHistory(name))
                return false;
            m_log.setProgress(++done, total);
        }
        return true;
    } catch (const std::exception &e) {
        const QString text = errorText(e);
        m_log.LogEkle(QStringLiteral("Bir hata oluştu. Lütfen satıcınızla görüşün. ( %1 )").arg(text), LogDisplay::Label);
        core::UyariGoster(upgradeFailureMessage(text));
        return false;
    }
}

bool SchemaUpgrade::rebuildHistory(const QString &table)
{
    // A failure here ends the phase without a message of its own: the log
    // already holds the lines of the rebuild.
    try {
        const QVariant logDosya = m_file.SistemDegerAl(QStringLiteral("YDOSYAL"), QStringLiteral("LOGDOSYA"),
                                                       QStringLiteral("DOSYA = :DOSYA"), {{QStringLiteral("DOSYA"), table}});
        if (logDosya.toString() != QLatin1String("E"))
            return true;
        return TabloOlustur(table, table, TableRole::History);
    } catch (const std::exception &) {
        return false;
    }
}

void SchemaUpgrade::SistemTabloKontrol(const QString &table, QString &messages, bool &failed)
{
    // A negative count stands for a table that is not there. Zero rows pass this test, and the one
    // below as well, because an empty table has no row of another build.
    if (m_file.SistemKayitSay(table) < 0) {
        const QString text = table + QStringLiteral(" dosyası bulunamadı");
        messages += text + QLatin1String("\r\n");
        m_log.LogEkle(text);
        failed = true;
        return;
    }
    // Every row, not only the first, must come from this build; a table
    // without the two columns raises and ends the phase.
    const QVariant others = m_file.db().scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VERSNO IS NULL OR URUNKODU IS NULL "
                       "OR VERSNO <> :VERSNO OR URUNKODU <> :URUNKODU")
            .arg(platform::SqlDialect::checkedIdentifier(table)),
        {{QStringLiteral("VERSNO"), QString::fromLatin1(SchemaVersion)},
         {QStringLiteral("URUNKODU"), QString::fromLatin1(ProductCode)}});
    // NULL compared with <> gives no match in SQL, hence the separate IS NULL terms in the count.
    // The flag is only ever raised here, so the caller can carry one through several tables.
    if (others.toInt() > 0) {
        const QString text = table + QStringLiteral(" dosyası farklı üretimden");
        messages += text + QLatin1String("\r\n");
        m_log.LogEkle(text);
        failed = true;
    }
}

void SchemaUpgrade::TabloFarkKontrol(const QString &table, const QString &logDosya)
{
    // The existence tests come before the dictionary reads, and each returns once it has listed
    // the table, so one call adds it at most once.
    if (!TabloVarmi(table)) {
        m_tblnames << table;
        return;
    }
    // A table whose history is wanted but has no _LOG companion is listed under its own name,
    // because the rebuild of the data table is what leads on to rebuildHistory.
    if (TabloVarmi(QStringLiteral("YDOSYAL")) && logDosya == QLatin1String("E")
        && !TabloVarmi(table + QLatin1String("_LOG"))) {
        m_tblnames << table;
        return;
    }
    // A firm without a dictionary of its own cannot tell what it has.
    for (const char *dictionary : {"YSAHA", "YIND", "YINDFIELD"})
        if (!TabloVarmi(QLatin1String(dictionary))) {
            m_tblnames << table;
            return;
        }
    const DictionaryTable file = DictionaryTable::read(m_file.db(), table);
    const DictionaryTable firm = DictionaryTable::read(m_firm, table);
    const int realColumns = int(m_firm.dialect().columns(m_firm, table).size());
    if (differs(file, firm, realColumns))
        m_tblnames << table;
}

bool SchemaUpgrade::TabloOlustur(const QString &dictionaryTable, const QString &table, TableRole role)
{
    const QString target = role == TableRole::History ? table + QLatin1String("_LOG") : table;
    const QString targetSql = platform::SqlDialect::checkedIdentifier(target);
    // Reading the definition and building the DDL come before the transaction, so an error in
    // either leaves the firm's tables untouched. The definition is looked up by dictionaryTable
    // while target names the table written, which is how a history table is built from its data
    // table's definition.
    const DictionaryTable definition = DictionaryTable::read(m_file.db(), dictionaryTable);
    const QStringList statements = TableDdl::statements(definition, target, role, m_firm.dialect());
    // The type is the first character of tip; an empty or unknown one is treated as Blob. The list
    // tells VeriGeriYukle which columns need conversion to text.
    QStringList textColumns;
    for (const DictionaryTable::Column &c : definition.columns)
        if (platform::fieldvalue::isText(core::fieldType(c.tip.isEmpty() ? QChar() : c.tip.at(0)).value_or(platform::FieldType::Blob)))
            textColumns << c.sadi;

    // Leaving without the commit undoes everything from here on, whether by the early return below
    // or by an exception.
    platform::Transaction tx(m_firm);
    const bool saving = TabloVarmi(target);
    if (saving) {
        // CREATE TABLE ... AS SELECT keeps the old columns and types and runs
        // on both servers.
        if (!m_firm.tryExec(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(ScratchTable, targetSql))) {
            m_log.LogEkle(target + QStringLiteral(" -> TEMPTABLE (Hata oluştu)"));
            return false;
        }
        // The old table can go only after its rows are in the scratch table, and it must go before
        // the DDL, which creates a table of the same name.
        m_firm.exec(m_firm.dialect().dropTableSql(targetSql));
        const QVariant saved = m_firm.scalar(QLatin1String("SELECT COUNT(*) FROM ") + ScratchTable);
        m_log.LogEkle(QStringLiteral("%1 -> TEMPTABLE (Kayıt Sayısı: %2)").arg(target).arg(saved.toLongLong()));
    }
    for (const QString &statement : statements)
        m_firm.exec(statement);
    m_log.LogEkle(QStringLiteral("\"%1\" dosyası oluşturuldu").arg(target), LogDisplay::Label);
    if (saving) {
        VeriGeriYukle(ScratchTable, target, textColumns);
        // The scratch table must go before the commit: the next rebuild creates it under the same
        // name, and a later run refuses to start while it exists.
        m_firm.exec(QLatin1String("DROP TABLE ") + ScratchTable);
    }
    tx.commit();
    return true;
}

bool SchemaUpgrade::VeriGeriYukle(const QString &source, const QString &target, const QStringList &textColumns)
{
    m_log.showLabel(source + QLatin1String(" -> ") + target);
    const QString sourceSql = platform::SqlDialect::checkedIdentifier(source);
    const QString targetSql = platform::SqlDialect::checkedIdentifier(target);
    const QStringList targetColumns = m_firm.dialect().columns(m_firm, target);
    // The two lists stay parallel, one entry each per shared column. With A, B, C in the source
    // and B, C, D in the target they hold B and C; A is not carried over, and D gets its default
    // or NULL.
    QStringList common;
    QStringList selected;
    for (const QString &column : m_firm.dialect().columns(m_firm, source))
        if (targetColumns.contains(column, Qt::CaseInsensitive)) {
            const QString name = platform::SqlDialect::checkedIdentifier(column);
            common << name;
            selected << (textColumns.contains(column, Qt::CaseInsensitive) ? m_firm.dialect().copiedIntoTextSql(name)
                                                                            : name);
        }

    int copied = 0;
    if (!common.isEmpty()) {
        try {
            copied = m_firm.execCount(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                                          .arg(targetSql, common.join(QLatin1Char(',')), selected.join(QLatin1Char(',')),
                                               sourceSql));
        } catch (const platform::DbError &e) {
            // The three-argument arg fills the places in one pass, so a %1 inside the server's
            // text is left alone. Rethrowing keeps TabloOlustur from reaching its commit.
            m_log.LogEkle(QStringLiteral("%1 -> %2 /// %3").arg(source, target, withoutLineBreaks(e.text())));
            throw;
        }
    }
    m_log.LogEkle(QStringLiteral("%1 -> %2 (Kayıt Sayısı: %3)").arg(source, target).arg(copied));
    return true;
}

bool SchemaUpgrade::TabloVarmi(const QString &table)
{
    // Asks about the firm's database, not the definition file; inside a rebuild it uses the
    // connection that holds the open transaction.
    return m_firm.dialect().tableExists(m_firm, table);
}

} // namespace vexa::schema
