#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>
#include <QVariantHash>

#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::ledger {

/// The records of one source letter of a posted voucher (MHFISM.KAYNAK):
/// the list's caption and list layout, and its query of the records whose
/// MHFISNO is the bound :MHFISNO, by date, their key as REFNO.
struct SourceList
{
    QString letter{};
    QString caption{};
    QString layout{};
    QString sql{};
};

/// The list of `letter` ("C", "B", "E", "R", "F", "S"); none for any other
/// (a voucher keyed in, "M", or of the cash desk, "K").
const SourceList *sourceList(const QString &letter);

/// The form that shows one source record, called by its opener name: the
/// condition it opens on, its page and its own arguments.
struct SourceRecordOpening
{
    QString opener{};
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QVariantHash extras{};
};

/// What opens record `refNo` of a `letter` list: an account movement of a
/// multi-line account voucher (`cFisNo` > 0) opens that voucher, any other
/// the movement; an invoice opens in the slip form of its type (an import
/// purchase in import mode), an invoice of another type nothing.
std::optional<SourceRecordOpening> sourceRecordOpening(platform::Database &db, const QString &letter, double refNo,
                                                       double cFisNo);

} // namespace vexa::ledger
