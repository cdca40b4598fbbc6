#pragma once

#include "platform/db/sqlcondition.h"
#include "stock/serials/serialnumbers.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vexa::platform {
class Dataset;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::stock {

// The bulk serial entry of one document line (docs/serial-numbers.md): the
// dialog's rows, a copy of the line's rows of the document's serial memory,
// typed, generated or picked, checked, and put back into the memory. The
// dialogs are the faces of this; tests drive it with a line.

/// Which document the line is of: a movement's serials (STOKHAR_SNO) or a
/// count's (SAYIM_SNO, by the count line's REFNO, its quantity DEPOSAY).
enum class SerialDocument { Movement, Count };

/// The line the entry works for.
struct SerialEntryLine
{
    SerialDocument document = SerialDocument::Movement;
    SerialKey key = SerialKey::Refno;
    /// The line's key in the key's mode (`FnStHarRefNo`).
    double refNo = 0;
    QString stockCode;
    /// The line's quantity as a whole number (`FnMiktar`).
    int quantity = 0;
    /// Whether the serials enter the depot: a line of direction "G", and
    /// every line keyed by UREFNO.
    bool entry = true;
    QString depot;
    QDateTime date;

    /// Whether the serial column offers the serials in stock: an exit line
    /// keyed by REFNO.
    bool hasPicker() const;
    /// Whether "Çoklu Seçim" shows: an exit line, or any line keyed by
    /// UREFNO; never on a count line.
    bool hasMultiPick() const;
    /// The in-stock rule before this line.
    platform::SqlCondition stockCondition() const;
};

/// The current line of a movement document, keyed by `refField` ("REFNO"
/// or "UREFNO"); none when that key or its MIKTAR is 0 or less.
std::optional<SerialEntryLine> movementSerialLine(const platform::Dataset &lines, const QString &refField);
/// The current count line; none when its REFNO or DEPOSAY is 0 or less.
std::optional<SerialEntryLine> countSerialLine(const platform::Dataset &lines);

/// "&Oluştur": `quantity` serials from `start`. With w the number of digits
/// of the quantity plus 1, the prefix is `start` without its last w
/// characters and the rest is the start number; serial i is the prefix and
/// the number + i − 1 with leading zeros to w digits. Empty when the rest is
/// no whole number.
QStringList generateSerials(const QString &start, int quantity);

/// A lookup's statement: a whole SELECT and its bound values.
struct SerialListStatement
{
    QString sql;
    platform::SqlParams params;
};

class BulkSerialEntry
{
public:
    /// Takes the line's rows of `memory` as its own; `memory` changes only
    /// at save().
    BulkSerialEntry(core::Session &session, platform::Dataset &memory, const SerialEntryLine &line);
    ~BulkSerialEntry();

    const SerialEntryLine &line() const;
    /// The dialog's rows (`tmpSeriNo`), with the serial table's columns.
    platform::MemoryDataset &rows() const;
    /// The serials of the rows, in order.
    QStringList serials() const;

    /// Appends a serial (`SatirEkle`); a blank one is ignored.
    void SatirEkle(const QString &serial);
    /// Replaces the rows by the run generated from `start`; refuses a blank
    /// start ("Başlangıç seri numarası girilmemiş") and one whose tail is no
    /// number ("Başlangıç seri numarası hatalı"), keeping the rows. Asking
    /// whether to replace existing rows is the caller's.
    void generate(const QString &start);
    /// "Kaydet": refuses, the rows kept, when they are some but not the
    /// line's quantity, when a serial repeats an earlier row's, when an
    /// entry's serial is in stock or an exit's is not; otherwise replaces
    /// the line's rows of the memory by the rows (blank serials dropped).
    /// No rows clear the line's serials.
    void save();

    /// "Serino Liste": the last 50 serials entered for the item, by serial
    /// descending.
    SerialListStatement lastSerials() const;
    /// The serials in stock before the line, with a description of one of
    /// their entries; `containing` narrows them to serials holding that text.
    SerialListStatement serialsInStock(const QString &containing = QString()) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::stock
