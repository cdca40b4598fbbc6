/*
 * Gives the treasury three hooks through which it has account movements written without calling
 * AccountMovements itself. Each hook turns an optional treasury row into a list of one movement or
 * none and passes it to replace() with the source it belongs to. An empty list therefore takes
 * away what that source had.
 */
#include "accounts/movements/bankaccountrows.h"

#include "accounts/movements/accountmovements.h"
#include "core/registry/registry.h"
#include "treasury/bank/bankservices.h"

using namespace Qt::StringLiterals;

namespace vexa::accounts {

namespace {

QList<AccountMovement> movementsOf(const std::optional<treasury::TreasuryAccountRow> &row, double crefno = 0)
{
    if (!row)
        return {};
    AccountMovement m;
    m.CREFNO = crefno;
    m.HTARIH = row->TARIH;
    // A row without a valid due date falls due on its own date.
    m.CVADE = row->CVADE.isValid() ? row->CVADE : row->TARIH;
    m.KODU = row->KODU;
    m.BA = row->BA;
    m.TUTAR = row->TUTAR;
    m.DOVKOD = row->DOVKOD;
    m.TUTARTL = row->TUTARTL;
    m.ICINSI = row->ICINSI;
    m.CEVRAK = row->CEVRAK;
    m.CACIKLAMA = row->CACIKLAMA;
    m.OZELKOD = row->OZELKOD;
    m.MASKOD = row->MASKOD;
    m.PRJNO = row->PRJNO;
    return {m};
}

} // namespace

void registerTreasuryAccountRows(core::Registry &registry)
{
    treasury::BankMovementServices &services = registry.part<treasury::BankMovementServices>();
    services.accountRow = [](core::Session &session, double brefno, const std::optional<treasury::TreasuryAccountRow> &row) {
        AccountMovements(session).replace(MovementSource::linked(u"B"_s, u"BREFNO"_s, brefno), movementsOf(row));
    };
    services.linkedAccountRow = [](core::Session &session, const QString &ka, const QString &linkColumn, double key,
                                   const std::optional<treasury::TreasuryAccountRow> &row) {
        AccountMovements(session).replace(MovementSource::linked(ka, linkColumn, key), movementsOf(row));
    };
    services.keyedAccountRow = [](core::Session &session, const QString &ka, double crefno,
                                  const std::optional<treasury::TreasuryAccountRow> &row) {
        // With crefno 512 the source holds {512} and the movement carries the same key, so that
        // row is updated; with 0 the source holds nothing and the movement asks for a new key.
        const QList<double> keys = AccountMovements(session).replace(
            MovementSource::keyed(ka, crefno > 0 ? QList<double>{crefno} : QList<double>{}), movementsOf(row, crefno));
        // The caller has to keep this key, since a keyed source has no link column to find the row
        // by; 0 means no row is left.
        return keys.isEmpty() ? 0.0 : keys.first();
    };
}

} // namespace vexa::accounts
