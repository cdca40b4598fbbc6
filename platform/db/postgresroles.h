#pragma once

#include <QString>
#include <QStringList>

namespace vexa::platform {

class Database;

/// The names of the roles of one PostgreSQL firm database, made from the
/// database's name in lower case: the owner `<database>_sahip` and the
/// working role `<database>_calisan`, each cut so that the name fits the
/// server's 63 characters.
struct FirmRoles
{
    QString database;
    QString owner;
    QString worker;

    /// The roles of the firm database `database` (a plain name).
    static FirmRoles of(const QString &database);
};

/// The roles that keep a PostgreSQL firm apart from the program's everyday
/// work and from the other firms of its server. The owner role may not log
/// in; it owns the database and every object in it, and only an
/// administrator's login acting as it (SET ROLE) creates or changes them:
/// firm creation and the upgrade. The working role may not log in either;
/// it may connect to its own database only, make temporary tables there,
/// and read and write the firm's tables and sequences and run its functions
/// (as every role may), but may create, drop or alter nothing; default privileges give it the
/// same rights on every object the owner makes later. Each installation
/// logs in with a login role of its own, a member of the working role with a
/// generated password, so that a workstation's login can be withdrawn alone.
///
/// Every routine runs on a connection of the server's administrator (a
/// superuser, or a role that may create roles and databases and is a member
/// of the roles it changes).
class PostgresRoles
{
public:
    /// Makes the owner and the working role in one transaction, the owner
    /// marked as the role of a firm still being built (isHalfBuilt). An
    /// administrator who is no superuser becomes a member of the owner, so
    /// that it may act as it.
    static void createRoles(Database &admin, const FirmRoles &roles);
    /// Creates the firm's database owned by the owner role and closed to
    /// every role but the working role.
    static void createDatabase(Database &admin, const FirmRoles &roles);
    /// Marks the firm as complete: a later creation under its name is
    /// refused instead of taking it for a half-built one.
    static void markBuilt(Database &admin, const FirmRoles &roles);
    /// Whether the roles are those of a creation that broke off.
    static bool isHalfBuilt(Database &admin, const FirmRoles &roles);
    /// Drops what a creation made: the database when the owner role owns it,
    /// the installations' logins, the working role and the owner.
    static void dropFirm(Database &admin, const FirmRoles &roles);

    /// On a connection to the firm: the working role's rights on what the
    /// firm holds and default privileges for what the owner makes later.
    /// Runs again harmlessly.
    static void grantWork(Database &firm, const FirmRoles &roles);
    /// On a connection to the firm: whether its owner is the owner role.
    static bool isSplit(Database &firm, const FirmRoles &roles);
    /// On an administrator's connection to a firm of an older program, owned
    /// by the login that works in it: in one transaction, the owner and the
    /// working role are made, the database and the relations, routines and
    /// schema the old login owned go to the owner, the database is closed to
    /// the old login and to every other role, and the working role gets its
    /// rights (grantWork).
    static void split(Database &firm, const FirmRoles &roles);

    /// A new login role of the working role, with `password` sent as the
    /// server's password hash, never as plain text.
    static void addLogin(Database &admin, const FirmRoles &roles, const QString &login, const QString &password);
    /// Drops `login` when it is a login of the working role; any other role
    /// is left alone.
    static void dropLogin(Database &admin, const FirmRoles &roles, const QString &login);
    /// The owner of the server's database of the firm's name; empty when the
    /// server has none.
    static QString databaseOwner(Database &admin, const FirmRoles &roles);
    /// The rights the administrator's login lacks to make a firm's roles
    /// ("CREATEROLE") and, with `databases`, its database ("CREATEDB"); none
    /// for a superuser.
    static QStringList missingRights(Database &admin, bool databases);

    /// The logins of the working role, in name order.
    static QStringList logins(Database &admin, const FirmRoles &roles);

    /// A name for a new login of the working role: the role's name and a
    /// random suffix.
    static QString newLoginName(const FirmRoles &roles);
    /// A new random password for a login.
    static QString newPassword();
};

} // namespace vexa::platform
