#include "shell/admin/koddegistir.h"

#include "core/dictionary/tabledictionary.h"
#include "core/history/eventlog.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/text/textroutines.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "shell/admin/coderules.h"
#include "shell/admin/userrules.h"
#include "shell/shellmessages.h"

#include <optional>

namespace vexa::shell {

using platform::SqlCondition;

namespace {

const QString Uyari = QStringLiteral("Uyarı");
const QString City = QStringLiteral("SEHIR");
const QString County = QStringLiteral("ILCE");

/// A column that holds codes of the master, as a relation row names it.
struct Relation
{
    QString table;
    QString column;
};

bool refused(const QString &message)
{
    core::UyariGoster(message);
    return false;
}

bool agreed(const QString &question, const QString &caption)
{
    return core::MesajGoster(question, caption, core::MesajTipi::EvetHayir) == core::mesajSonucu::Evet;
}

/// The lines of the price-update tool keep the stock code they were made
/// for, so that the tool's history reads as it was.
bool keepsOldCode(const Relation &relation)
{
    return relation.table.compare(QLatin1String("FGUNCELLEH"), Qt::CaseInsensitive) == 0
        && relation.column.compare(QLatin1String("STOKKOD"), Qt::CaseInsensitive) == 0;
}

/// One rename's statements over the names the dictionary gives.
class Renamer
{
public:
    Renamer(platform::Database &db, const CodeRename &rename)
        : m_db(db)
        , m_rename(rename)
        , m_master(core::TableDictionary::read(m_db, rename.target.table))
        , m_masterKnown(m_master.column(rename.target.keyColumn) != nullptr)
    {
    }

    /// The relation rows of the master's key under its extra condition, in
    /// the dictionary's order.
    QList<Relation> relations() const
    {
        // A NULL DSART and an empty one both mean no condition.
        platform::Query rows(m_db, QStringLiteral("SELECT DOSYA, SADI FROM YSAHA WHERE PDOSYA = :PDOSYA AND PSAHA = :PSAHA "
                                                  "AND COALESCE(DSART, '') = COALESCE(:DSART, '') ORDER BY DOSYA, SIRA"));
        rows.exec({{QStringLiteral("PDOSYA"), m_rename.target.table.trimmed().toUpper()},
                   {QStringLiteral("PSAHA"), m_rename.target.keyColumn.trimmed().toUpper()},
                   {QStringLiteral("DSART"), m_rename.target.dictionaryCondition()}});
        QList<Relation> found;
        while (rows.next()) {
            Relation r{rows.text(QStringLiteral("DOSYA")).trimmed(), rows.text(QStringLiteral("SADI")).trimmed()};
            SqlCondition::checkIdentifier(r.table);
            SqlCondition::checkIdentifier(r.column);
            if (!keepsOldCode(r))
                found << r;
        }
        return found;
    }

    /// Whether the master table holds a row of `code`; a master the
    /// dictionary does not know yet holds none.
    bool masterHolds(const QString &code) const
    {
        if (!m_masterKnown)
            return false;
        const SqlCondition where = masterRows(code);
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + m_master.sqlTable() + where.where();
        return m_db.scalar(sql, where.params()).toInt() > 0;
    }

    /// Deletes the master row of the new code and what belongs to it alone:
    /// a stock code's units, an account's control answers and project rows.
    void dropNewMaster() const
    {
        const SqlCondition where = masterRows(m_rename.newCode);
        m_db.exec(QStringLiteral("DELETE FROM ") + m_master.sqlTable() + where.where(), where.params());
        QStringList own;
        if (m_master.table() == QLatin1String("STOK"))
            own = {QStringLiteral("STOKBIRIM")};
        else if (m_master.table() == QLatin1String("KART"))
            own = {QStringLiteral("KARTSORU"), QStringLiteral("PAZPRJH")};
        for (const QString &table : own) {
            const core::TableDictionary rows = core::TableDictionary::read(m_db, table);
            if (!rows.isKnown())
                continue;
            const SqlCondition mine = SqlCondition::equals(rows.sqlColumn(m_rename.target.keyColumn), m_rename.newCode);
            m_db.exec(QStringLiteral("DELETE FROM ") + rows.sqlTable() + mine.where(), mine.params());
        }
    }

    /// One statement for the column: its old codes become the new one,
    /// within the city (and county) of a district or county. A table that
    /// lacks those columns cannot tell the districts of one name apart and
    /// keeps its codes.
    void repoint(const Relation &relation) const
    {
        SqlCondition where = SqlCondition::equals(relation.column, m_rename.oldCode);
        if (m_rename.scope != RenameScope::Everywhere) {
            const std::optional<SqlCondition> scope = scopeIn(core::TableDictionary::read(m_db, relation.table));
            if (!scope)
                return;
            where = where && *scope;
        }
        update(relation.table, relation.column, where);
    }

    /// The master row and, for a table with history, its history rows.
    void renameMaster() const
    {
        if (!m_masterKnown)
            return;
        const QString key = m_master.sqlColumn(m_rename.target.keyColumn);
        const SqlCondition where = masterRows(m_rename.oldCode);
        update(m_master.sqlTable(), key, where);
        const QString history = m_db.scalar(QStringLiteral("SELECT LOGDOSYA FROM YDOSYAL WHERE DOSYA = :DOSYA"),
                                            {{QStringLiteral("DOSYA"), m_master.table()}})
                                    .toString()
                                    .trimmed();
        if (history == QLatin1String("E"))
            update(m_master.sqlTable() + QStringLiteral("_LOG"), key, where);
    }

private:
    std::optional<SqlCondition> scopeIn(const core::TableDictionary &table) const
    {
        if (m_rename.scope == RenameScope::Everywhere)
            return SqlCondition();
        if (!table.column(City) || (m_rename.scope == RenameScope::District && !table.column(County)))
            return std::nullopt;
        SqlCondition scope = SqlCondition::equals(table.sqlColumn(City), m_rename.city);
        if (m_rename.scope == RenameScope::District)
            scope = scope && SqlCondition::equals(table.sqlColumn(County), m_rename.county);
        return scope;
    }

    SqlCondition masterRows(const QString &code) const
    {
        return SqlCondition::equals(m_master.sqlColumn(m_rename.target.keyColumn), code)
            && m_rename.target.extraCondition() && scopeIn(m_master).value_or(SqlCondition());
    }

    void update(const QString &table, const QString &column, const SqlCondition &where) const
    {
        platform::SqlParams params = where.params();
        params.append({QStringLiteral("YENIKOD"), m_rename.newCode});
        m_db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = :YENIKOD")
                      + where.where(),
                  params);
    }

    platform::Database &m_db;
    const CodeRename &m_rename;
    core::TableDictionary m_master;
    bool m_masterKnown;
};

/// Two accounts merge only when no address code and not both notes would
/// collide under the one code.
bool accountsMergeable(platform::Database &db, const QString &oldCode, const QString &newCode)
{
    const platform::SqlParams codes{{QStringLiteral("ESKI"), oldCode}, {QStringLiteral("YENI"), newCode}};
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM KARTADRES A WHERE A.KODU = :ESKI AND EXISTS "
                                 "(SELECT 1 FROM KARTADRES B WHERE B.KODU = :YENI AND B.ADRESKOD = A.ADRESKOD)"),
                  codes)
            .toInt()
        > 0)
        return refused(QStringLiteral("Aynı adres kodlu kartları var, düzeltiniz") + newCode);
    const QString notes = QStringLiteral("SELECT COUNT(*) FROM NOTYAZ WHERE YAZIKODU = :KOD");
    const auto hasNotes = [&](const QString &code) { return db.scalar(notes, {{QStringLiteral("KOD"), code}}).toInt() > 0; };
    if (hasNotes(oldCode) && hasNotes(newCode))
        return refused(messages::BothCardsHaveNotes);
    return true;
}

} // namespace

bool KodDegistir(core::Session &session, const CodeRename &request, RenameConfirmation confirmation)
{
    CodeRename r = request;
    r.oldCode = r.oldCode.trimmed();
    r.newCode = r.newCode.trimmed();
    r.city = r.city.trimmed();
    r.county = r.county.trimmed();
    const QString table = r.target.table.trimmed().toUpper();

    if (r.oldCode.isEmpty())
        return refused(messages::OldCodeMissing);
    if (r.newCode.isEmpty())
        return refused(messages::NewCodeMissing);
    if (r.scope == RenameScope::District && r.county.isEmpty())
        return refused(messages::CountyCodeMissing);
    if (core::TurkceBuyukHarf(r.oldCode) == core::TurkceBuyukHarf(r.newCode))
        return refused(messages::SameCode);
    if (table == QLatin1String("KULLAN")) {
        if (r.oldCode == core::AdministratorUser || r.newCode == core::AdministratorUser)
            return refused(messages::NoNinetyNine);
        if (const std::optional<QString> refusal = userCodeRefusal(r.newCode))
            return refused(*refusal);
    }
    if (const std::optional<QString> refusal = session.registry().part<CodeRules>().refusal(table, r.newCode))
        return refused(*refusal);
    if (confirmation == RenameConfirmation::Ask
        && !agreed(messages::Proceed, QStringLiteral("Dikkat")))
        return false;

    try {
        const Renamer renamer(session.DBConn, r);
        const QList<Relation> relations = renamer.relations();
        if (relations.isEmpty())
            return refused(messages::NothingRenamed);
        const bool oldExists = renamer.masterHolds(r.oldCode);
        if (!oldExists && !agreed(messages::OldCodeNotFound, Uyari))
            return false;
        if (table == QLatin1String("KART") && !accountsMergeable(session.DBConn, r.oldCode, r.newCode))
            return false;
        // Asked before the transaction opens: on SQLite an open write
        // transaction would hold every other workstation while the question
        // waits.
        const bool newExists = renamer.masterHolds(r.newCode);
        if (newExists && !agreed(QStringLiteral("Belirttiğiniz yeni kod mevcut. Devam edilsin mi?"), Uyari))
            return false;

        platform::Transaction transaction(session.DBConn);
        if (newExists && oldExists)
            renamer.dropNewMaster();
        for (const Relation &relation : relations)
            renamer.repoint(relation);
        renamer.renameMaster();
        if (table == QLatin1String("KART") || table == QLatin1String("PERS"))
            core::LogBilgiYaz(session, table, QStringLiteral("K"), r.oldCode, r.newCode, QString());
        transaction.commit();
    } catch (const platform::DbError &e) {
        core::UyariGoster(messages::RenameFailed + e.text());
        return false;
    }
    if (confirmation == RenameConfirmation::Ask)
        core::UyariGoster(messages::Done);
    return true;
}

} // namespace vexa::shell
