#pragma once

#include <QString>

class QObject;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class Dataset;
} // namespace vexa::platform

namespace vexa::stock {

/// What deleting a definition card checks and clears: the movement lines'
/// column that names its code, the refusal while one does, and the users'
/// grants of the code that go with it (none for a batch or a container).
struct CodeDeletion
{
    QString movementColumn;
    QString refusal;
    QString grantTable;
    QString grantColumn;
};

const CodeDeletion &depotDeletion();
const CodeDeletion &shelfDeletion();
/// A batch number blocks its deletion on a line of any stock card.
const CodeDeletion &batchDeletion();
const CodeDeletion &containerDeletion();

/// Whether a movement line names `code` in the deletion's column.
bool namedOnMovements(platform::Database &db, const CodeDeletion &deletion, const QString &code);
/// Refuses (its message, caption "Uyarı") while a movement line names `code`.
void refuseWhileNamed(core::Session &session, const CodeDeletion &deletion, const QString &code);
/// Deletes the users' grants of `code`; nothing for a deletion without grants.
void removeGrants(platform::Database &db, const CodeDeletion &deletion, const QString &code);

/// The new batch a default value opens: the batch number before the first
/// ";", the stock code after it; a value without ";" is the stock code alone.
struct BatchDefault
{
    QString LOTNO;
    QString STOKKOD;
};
BatchDefault batchDefault(const QString &value);

/// A new depot's values: a depot ("D") of materials, the next running
/// number of the counter "DEPOSIRA", no detail and the boards' colours.
void newDepotDefaults(core::Session &session, platform::Dataset &depot);

/// A container's save: a blank number, stock, account or date refuses
/// ("Eksik bilgi girdiniz"), and so does a date outside the active period;
/// a new container whose number its stock card has already is refused by
/// the code check (the number, two line breaks and " Kod mevcut").
void checkContainerSave(core::Session &session, const platform::Dataset &container, QObject *sender);
/// A container's deletion: a date outside the active period refuses, and
/// so does a movement line of the container.
void checkContainerDelete(core::Session &session, const platform::Dataset &container);

/// A new competitor card's key from the counter "STOKRREFNO" and its prices 0.
void newCompetitorCardDefaults(core::Session &session, platform::Dataset &card);
/// Refuses ("Farklı kayıt giriniz") a competitor card whose stock, account
/// and competitor's code another card (another REFNO) already has.
void checkCompetitorCardSave(core::Session &session, const platform::Dataset &card);

} // namespace vexa::stock
