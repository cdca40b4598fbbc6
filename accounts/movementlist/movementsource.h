#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>
#include <QVariantHash>
#include <optional>

class QObject;

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// What a listed movement names of its source document.
struct MovementSourceRow
{
    QString KA;
    double CREFNO = 0;
    double CFISNO = 0;
    double BREFNO = 0;
    double KREFNO = 0;
    double FISNO = 0;
    /// The bank voucher whose line the bank movement BREFNO is; 0: none.
    double BFISNO = 0;
};

/// The kind of the stock slip or invoice behind a movement (STKFIS).
struct InvoiceKind
{
    QString FISTURU;
    QString FISTURU2;
};

/// The opener a movement's source document opens through and the
/// arguments it takes; an empty opener opens nothing.
struct MovementSourceTarget
{
    QString opener;
    bool lyeni = false;
    bool lsorgu = false;
    platform::SqlCondition csorgu;
    QString cActivePage;
    /// The opener's own arguments by name ("cObjKod", "cno" …).
    QVariantHash extras;

    bool opensNothing() const { return opener.isEmpty(); }
};

/// Where a double-click on a listed movement leads, by its source KA: a
/// cheque ("E") or note ("S") slip on CREFNO, the account voucher on
/// CFISNO or the single movement on CREFNO ("C"), the bank voucher on
/// BFISNO or the bank movement on BREFNO ("B"), the credit-card slip on KREFNO ("K"), and for an invoice
/// ("F", FISNO above 0) the slip form in the mode of its kind, given as
/// `invoice` (none: the slip no longer exists). Anything else opens
/// nothing.
MovementSourceTarget movementSourceTarget(const MovementSourceRow &row, const std::optional<InvoiceKind> &invoice);

/// The kind of the slip FISNO, none when there is no such slip.
std::optional<InvoiceKind> invoiceKind(core::Session &session, double FISNO);

/// The bank voucher whose line bank movement `brefno` is; 0 for none.
double bankVoucherOf(core::Session &session, double brefno);

/// Opens the movement's source document through its opener by name, with
/// `sender` as the asking window; an opener not registered yet says so.
void openMovementSource(core::Session &session, const MovementSourceRow &row, QObject *sender);

} // namespace vexa::accounts
