#pragma once

#include "platform/db/sqlcondition.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexa::platform {
class Database;
class Dataset;
}

namespace vexa::core {
class Session;
}

namespace vexa::stock {

// The serial numbers of movement lines (STOKHAR_SNO) and of count lines
// (SAYIM_SNO), docs/serial-numbers.md. A document keeps the serials of all
// its lines in one memory dataset with the columns of the table
// (STHARREFNO, SERINO, ACIKLAMA, UREFNO, SIRANO); these routines load it,
// write it back and delete the stored rows, on the session's connection and
// so in the transaction the caller has open. Every value is bound.

/// Which line a serial belongs to.
enum class SerialKey {
    /// The line whose REFNO is the serial's STHARREFNO: every document but
    /// the work order.
    Refno,
    /// The record whose UREFNO is the serial's UREFNO: the production work
    /// order, whose movement's key the save is given.
    Urefno,
};

/// Whether a routine works on every line of the line dataset (which it
/// leaves on its first line) or on the current one.
enum class SerialLines { Current, All };

/// The memory dataset's fields: those of STOKHAR_SNO from the firm's
/// dictionary (SAYIM_SNO has the same).
void defineSerialFields(core::Session &session, platform::Dataset &memory);

/// SeriNoYukle: empties `memory` (opening it when closed) and fills it with
/// the stored serials of the lines, each line's in the order they were
/// entered.
void SeriNoYukle(core::Session &session, SerialKey key, platform::Dataset &memory, platform::Dataset &lines,
                 SerialLines which);
/// Whether every line with serials has as many as its quantity (MIKTAR).
/// A line without serials passes.
bool serialCountsMatch(SerialKey key, platform::Dataset &memory, platform::Dataset &lines, SerialLines which);
/// SeriNoKaydet: refuses (core::refuse: shown and aborted before a
/// transaction, carried out of one) with "Miktardan farklı sayıda seri
/// numarası girişi yapılmış" when serialCountsMatch fails, changing
/// nothing; otherwise deletes the lines' stored serials (SeriNoSil), drops
/// from `memory` the rows of lines that are no longer in the document and
/// inserts the rest: by REFNO with UREFNO 0, or, by UREFNO, under the
/// movement `movementKey` with the current line's UREFNO; each with its
/// place among its line's rows of `memory` (SIRANO, from 1), the order
/// they were entered in.
void SeriNoKaydet(core::Session &session, SerialKey key, platform::Dataset &memory, platform::Dataset &lines,
                  double movementKey, SerialLines which);
/// SeriNoSil: deletes the stored serials of every STHARREFNO in `memory`;
/// by REFNO also those of each line's counterpart (the line whose REFNOK
/// it is), or, for one current line that is itself a counterpart, those
/// of its origin.
void SeriNoSil(core::Session &session, SerialKey key, platform::Dataset &memory, platform::Dataset &lines,
               SerialLines which);
/// The serials of movement line `refNo` in the order they were entered
/// (SIRANO); rows of no place, copied rather than entered, first, by serial.
QStringList lineSerials(platform::Database &db, double refNo);
/// SeriNoFisSil: the serials of the lowest-key line of slip `fisNo` whose
/// direction is `gc` (an assembly's or a dismantling's product line);
/// nothing when the slip has no such line.
void SeriNoFisSil(core::Session &session, const QString &gc, double fisNo);

/// The count's variants, on SAYIM_SNO: by REFNO only, the quantity is
/// the count line's DEPOSAY, UREFNO is always 0, and no counterpart's
/// serials are deleted but a current counterpart's origin's.
void SayimSeriNoYukle(core::Session &session, platform::Dataset &memory, platform::Dataset &lines, SerialLines which);
bool countSerialCountsMatch(platform::Dataset &memory, platform::Dataset &lines, SerialLines which);
void SayimSeriNoKaydet(core::Session &session, platform::Dataset &memory, platform::Dataset &lines, SerialLines which);
void SayimSeriNoSil(core::Session &session, platform::Dataset &memory, platform::Dataset &lines, SerialLines which);

/// A movement line that the in-stock rule looks before: its date and key.
struct BeforeLine
{
    QDateTime TARIH;
    double REFNO = 0;
};

/// The one in-stock rule of serials, as a bound condition on the movement
/// `alias` (STOKHAR) of a serial row: the stock and the depot, and with
/// `before` only the movements before that line (an earlier date; the
/// same date, no counterpart and a lower key; or a counterpart of a line
/// with a lower key, whatever its date). The bulk entry and the pickers
/// look before their line, the count's acceptance does not.
platform::SqlCondition serialStockCondition(const QString &stockCode, const QString &depot,
                                            const std::optional<BeforeLine> &before, const QString &alias = QStringLiteral("S"));
/// The statement of the serials in stock under the condition (its values
/// are the condition's): more entry lines than exit lines carry them; each
/// with the description (ACIKLAMA) of one of its entries. In serial order.
QString serialsInStockSql(const platform::SqlCondition &condition);
/// The serials in stock under the condition, in serial order.
QStringList serialsInStock(platform::Database &db, const platform::SqlCondition &condition);
/// The serials in stock at `depot` over all its movements whatever their
/// date (the count's acceptance), of the items that `items` (a condition on
/// S.STOKKOD) selects: by stock code, each list in serial order.
QHash<QString, QStringList> depotSerialsInStock(platform::Database &db, const QString &depot,
                                                const platform::SqlCondition &items);
/// Whether one serial is in stock under the condition.
bool isSerialInStock(platform::Database &db, const QString &serial, const platform::SqlCondition &condition);

} // namespace vexa::stock
