/*
 * Sets up, repairs and removes the server roles that own and use a firm's database, by sending
 * role, ownership and privilege statements over a connection the caller supplies. A new firm takes
 * createRoles, then createDatabase, then grantWork on a connection to the new database, and
 * markBuilt at the end; split does the same for an existing database in one transaction. The
 * program keeps no state of its own here: progress is a comment on the owner role, and logins are
 * found through membership of the working role. Names reach the SQL text through quoted or the
 * server's own quoting, because role and object names cannot be bound as parameters.
 */
#include "platform/db/postgresroles.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/postgresdialect.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"

#include <QList>
#include <QPair>
#include <QRandomGenerator>
#include <array>

namespace vexa::platform {

namespace {

// PostgreSQL silently shortens a longer name, and the role stored in pg_roles would then no longer
// equal the name compared here.
constexpr qsizetype MaximumName = 63;

// isHalfBuilt compares this text exactly with what the server stored, so a changed wording would
// no longer recognise roles marked earlier.
const QString HalfBuiltMark = QStringLiteral("vexa: firma kuruluyor");
const QString BuiltMark = QStringLiteral("vexa: firma sahibi");

/// `base` cut so that `base + suffix` fits the server's names.
QString roleName(const QString &base, const QString &suffix)
{
    // The base gives way, never the suffix: a base of 60 characters keeps 55 before the 8 of
    // "_calisan" and 57 before the 6 of "_sahip".
    return base.left(MaximumName - suffix.size()) + suffix;
}

/// A role or database name of ours (a plain name) as it stands in SQL.
QString quoted(const QString &name)
{
    // The quotes keep the name's case, which the server would otherwise fold to lower case.
    // Nothing is escaped here, so a name that is no plain identifier is refused.
    if (!SqlDialect::isIdentifier(name))
        throw DbError(DbError::Kind::Statement, QStringLiteral("Geçersiz rol adı: %1").arg(name));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString roleOwningDatabase(Database &db, const QString &database)
{
    return db.scalar(QStringLiteral("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = :D"),
                     {{QStringLiteral("D"), database}})
        .toString();
}

bool roleExists(Database &db, const QString &role)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = :R"), {{QStringLiteral("R"), role}}).toInt()
         > 0;
}

// A role has one comment, so a new mark replaces the old one; that is how markBuilt ends the
// half-built state.
void markOwner(Database &admin, const FirmRoles &roles, const QString &mark)
{
    // COMMENT takes no parameters; the mark is a text of ours.
    admin.exec(QStringLiteral("COMMENT ON ROLE %1 IS '%2'").arg(quoted(roles.owner), mark));
}

/// The server's quoted names of what `role` owns in the firm's schema,
/// with the word ALTER takes for each; members of an extension and
/// sequences that belong to a column go with their owner.
QList<QPair<QString, QString>> ownedObjects(Database &firm, const QString &role)
{
    // The whole list is read before split alters anything. Its names come already quoted by the
    // server and must not go through quoted again.
    QList<QPair<QString, QString>> objects;
    const SqlParams owner{{QStringLiteral("R"), role}};
    Query relations(firm, QStringLiteral(
                              "SELECT CASE c.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW' "
                              "WHEN 'S' THEN 'SEQUENCE' WHEN 'f' THEN 'FOREIGN TABLE' ELSE 'TABLE' END, quote_ident(c.relname) "
                              "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                              "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'f') "
                              "AND c.relowner = (SELECT oid FROM pg_roles WHERE rolname = :R) "
                              "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = CAST('pg_class' AS REGCLASS) "
                              "AND d.objid = c.oid AND d.deptype IN ('a', 'e')) ORDER BY c.relname"));
    relations.exec(owner);
    while (relations.next())
        objects.append({relations.value(0).toString(), relations.value(1).toString()});
    // The REGPROCEDURE text carries the argument types, for example charindex(text,text,integer),
    // which ALTER ROUTINE needs to tell overloads apart. Extension members are left out here too.
    Query routines(firm, QStringLiteral(
                             "SELECT CAST(CAST(p.oid AS REGPROCEDURE) AS TEXT) FROM pg_proc p "
                             "JOIN pg_namespace n ON n.oid = p.pronamespace "
                             "WHERE n.nspname = current_schema() AND p.proowner = (SELECT oid FROM pg_roles WHERE rolname = :R) "
                             "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = CAST('pg_proc' AS REGCLASS) "
                             "AND d.objid = p.oid AND d.deptype = 'e') ORDER BY 1"));
    routines.exec(owner);
    while (routines.next())
        objects.append({QStringLiteral("ROUTINE"), routines.value(0).toString()});
    // Gives no row when another role owns the schema, and split then leaves the schema's owner as
    // it is.
    Query schema(firm, QStringLiteral("SELECT quote_ident(nspname) FROM pg_namespace WHERE nspname = current_schema() "
                                      "AND nspowner = (SELECT oid FROM pg_roles WHERE rolname = :R)"));
    schema.exec(owner);
    if (schema.next())
        objects.append({QStringLiteral("SCHEMA"), schema.value(0).toString()});
    return objects;
}

} // namespace

FirmRoles FirmRoles::of(const QString &database)
{
    if (!SqlDialect::isIdentifier(database))
        throw DbError(DbError::Kind::Statement, QStringLiteral("Geçersiz veritabanı adı: %1").arg(database));
    // QString lowers case without regard to the locale, so "FIRMA" gives firma_sahip and
    // firma_calisan on a Turkish system too. The database name itself keeps its case.
    const QString base = database.toLower();
    return {database, roleName(base, QStringLiteral("_sahip")), roleName(base, QStringLiteral("_calisan"))};
}

void PostgresRoles::createRoles(Database &admin, const FirmRoles &roles)
{
    Transaction tx(admin);
    admin.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(quoted(roles.owner)));
    // Marking inside the transaction that creates the role means other sessions never see a new
    // owner without its mark.
    markOwner(admin, roles, HalfBuiltMark);
    admin.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(quoted(roles.worker)));
    // SET ROLE to the owner needs membership, which a superuser can do without.
    if (!admin.scalar(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")).toBool())
        admin.exec(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(quoted(roles.owner)));
    tx.commit();
}

void PostgresRoles::createDatabase(Database &admin, const FirmRoles &roles)
{
    // CREATE DATABASE cannot run inside a transaction block, so the roles must exist beforehand
    // and a failure here cannot undo them. The half-built mark covers that gap.
    admin.exec(PostgresDialect::createDatabaseSql(roles.database) + QLatin1String(" OWNER ") + quoted(roles.owner));
    const QString database = quoted(roles.database);
    // A new database lets PUBLIC connect and make temporary tables by default; without this step,
    // logins of other firms could enter.
    admin.exec(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(database));
    admin.exec(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(database, quoted(roles.worker)));
}

void PostgresRoles::markBuilt(Database &admin, const FirmRoles &roles)
{
    markOwner(admin, roles, BuiltMark);
}

// A missing role or one without a comment yields an empty text, which differs from the mark, so
// the answer is false.
bool PostgresRoles::isHalfBuilt(Database &admin, const FirmRoles &roles)
{
    return admin.scalar(QStringLiteral("SELECT shobj_description(oid, 'pg_authid') FROM pg_roles WHERE rolname = :R"),
                        {{QStringLiteral("R"), roles.owner}})
               .toString()
        == HalfBuiltMark;
}

void PostgresRoles::dropFirm(Database &admin, const FirmRoles &roles)
{
    // The database goes first because the server refuses to drop a role that still owns something
    // or holds rights. A database of this name with another owner is left alone. DROP DATABASE
    // also rules out a surrounding transaction, so a failure midway leaves the earlier drops done.
    if (roleOwningDatabase(admin, roles.database) == roles.owner)
        admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(quoted(roles.database)));
    for (const QString &login : logins(admin, roles))
        admin.exec(QLatin1String("DROP ROLE ") + quoted(login));
    admin.exec(QLatin1String("DROP ROLE IF EXISTS ") + quoted(roles.worker));
    admin.exec(QLatin1String("DROP ROLE IF EXISTS ") + quoted(roles.owner));
}

void PostgresRoles::grantWork(Database &firm, const FirmRoles &roles)
{
    const QString schema = firm.scalar(QStringLiteral("SELECT quote_ident(current_schema())")).toString();
    const QString owner = quoted(roles.owner);
    const QString worker = quoted(roles.worker);
    Transaction tx(firm);
    firm.exec(QStringLiteral("REVOKE CREATE ON SCHEMA %1 FROM PUBLIC").arg(schema));
    firm.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, worker));
    // What the working role may do with each kind of object, now and with
    // every one the owner makes later (the upgrade's new tables and views).
    // Functions every role may run, as the server has it by default.
    const QList<QPair<QString, QString>> rights{
        {QStringLiteral("TABLES"), QStringLiteral("SELECT, INSERT, UPDATE, DELETE")},
        {QStringLiteral("SEQUENCES"), QStringLiteral("USAGE, SELECT, UPDATE")},
    };
    // The first statement covers objects that exist now, views included under TABLES. The second
    // covers later ones, but only those created by the owner role itself, so an upgrade must act
    // as the owner or the working role gets no rights on its new tables.
    for (const auto &[kind, granted] : rights) {
        firm.exec(QStringLiteral("GRANT %1 ON ALL %2 IN SCHEMA %3 TO %4").arg(granted, kind, schema, worker));
        firm.exec(QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %2 GRANT %3 ON %4 TO %5")
                      .arg(owner, schema, granted, kind, worker));
    }
    tx.commit();
}

bool PostgresRoles::isSplit(Database &firm, const FirmRoles &roles)
{
    // Asks about the connected database, not roles.database, so the roles must be made from the
    // name of the database this connection is in.
    return firm.scalar(QStringLiteral("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database()"))
               .toString()
        == roles.owner;
}

void PostgresRoles::split(Database &firm, const FirmRoles &roles)
{
    // Read before anything changes hands, since afterwards the catalogue names the new owner and
    // the old login's objects could not be found.
    const QString previous = firm.scalar(QStringLiteral("SELECT pg_get_userbyid(datdba) FROM pg_database "
                                                        "WHERE datname = current_database()"))
                                 .toString();
    const QString database = quoted(roles.database);
    const QString owner = quoted(roles.owner);
    Transaction tx(firm);
    createRoles(firm, roles);
    for (const auto &[kind, name] : ownedObjects(firm, previous))
        firm.exec(QStringLiteral("ALTER %1 %2 OWNER TO %3").arg(kind, name, owner));
    firm.exec(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(database, owner));
    firm.exec(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(database));
    // The old login had its rights as the owner; any it was given besides go.
    if (roleExists(firm, previous) && previous != roles.owner)
        firm.exec(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM %2").arg(database, quoted(previous)));
    firm.exec(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(database, quoted(roles.worker)));
    grantWork(firm, roles);
    // createRoles has set the half-built mark in this same transaction; replacing it before the
    // commit keeps a working firm from looking like a broken creation.
    markBuilt(firm, roles);
    tx.commit();
}

void PostgresRoles::addLogin(Database &admin, const FirmRoles &roles, const QString &login, const QString &password)
{
    const QString name = quoted(login);
    // Both statements commit together, so a failed password step leaves no login role behind.
    Transaction tx(admin);
    admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION IN ROLE %2")
                   .arg(name, quoted(roles.worker)));
    admin.exec(QStringLiteral("ALTER ROLE %1 PASSWORD %2").arg(name, PostgresDialect::passwordLiteral(admin, login, password)));
    tx.commit();
}

void PostgresRoles::dropLogin(Database &admin, const FirmRoles &roles, const QString &login)
{
    // A name that is not among the working role's logins, or does not exist, is passed over
    // without an error.
    if (logins(admin, roles).contains(login))
        admin.exec(QLatin1String("DROP ROLE ") + quoted(login));
}

QStringList PostgresRoles::logins(Database &admin, const FirmRoles &roles)
{
    // Membership is read from the server at every call. When the working role does not exist the
    // list is empty, which lets dropFirm go on after a creation that made little.
    QStringList names;
    Query q(admin, QStringLiteral("SELECT r.rolname FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member "
                                  "JOIN pg_roles g ON g.oid = m.roleid WHERE g.rolname = :W AND r.rolcanlogin "
                                  "ORDER BY r.rolname"));
    q.exec({{QStringLiteral("W"), roles.worker}});
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QString PostgresRoles::databaseOwner(Database &admin, const FirmRoles &roles)
{
    return roleOwningDatabase(admin, roles.database);
}

QStringList PostgresRoles::missingRights(Database &admin, bool databases)
{
    Query q(admin, QStringLiteral("SELECT rolsuper, rolcreaterole, rolcreatedb FROM pg_roles WHERE rolname = current_user"));
    q.exec();
    // Without a row the values cannot be read, so found guards them and both rights count as
    // missing. A role with CREATEROLE but not CREATEDB gets {"CREATEDB"} when databases is true
    // and an empty list when it is false.
    const bool found = q.next();
    if (found && q.value(0).toBool())
        return {};
    QStringList missing;
    if (!found || !q.value(1).toBool())
        missing << QStringLiteral("CREATEROLE");
    if (databases && (!found || !q.value(2).toBool()))
        missing << QStringLiteral("CREATEDB");
    return missing;
}

QString PostgresRoles::newLoginName(const FirmRoles &roles)
{
    // Padding fixes the suffix at 9 characters: 0x1a2b becomes "_00001a2b", and a 63-character
    // role name is cut to 54. Nothing checks for a clash here; CREATE ROLE fails on a name already
    // taken.
    const QString suffix = QLatin1Char('_') + QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
    return roleName(roles.worker, suffix);
}

QString PostgresRoles::newPassword()
{
    // Eight 32-bit words from the system's generator make 32 bytes, or 256 bits. Base64 without
    // its padding turns them into 43 characters of letters, digits, '-' and '_'.
    std::array<quint32, 8> words;
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    const QByteArray bytes(reinterpret_cast<const char *>(words.data()), qsizetype(sizeof(words)));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace vexa::platform
