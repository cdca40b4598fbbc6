#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::invoicing {

/// The waybill kinds an invoice of `invoiceKind` takes over: its own, and
/// for "Satış" also "Konsinye çıkış" and "Numune çıkış", for "Alış" also
/// "Konsinye giriş" and "Numune giriş".
QStringList pickableKinds(const QString &invoiceKind);

/// What the pick lists: the account's uninvoiced waybills of the kinds the
/// invoice takes, dated within the dates that are set.
struct WaybillPickFilter
{
    QString account{};
    QString invoiceKind{};
    QDate from{};
    QDate to{};
};

/// Fills `rows` (fields defined here, opened afresh) with the waybills of
/// `filter`, every value bound, by date and key: the mark OKUNDU (a single
/// blank), TISKONTO (the sum of the header discounts), FISNO, KODU, TARIH,
/// EVRAKNO, OK1, ACIKLAMA, GENTOP, DOVKOD and GENTOPC.
void readPickableWaybills(core::Session &session, platform::MemoryDataset &rows, const WaybillPickFilter &filter);

/// irssecim: toggles the mark of the current row ("E" ↔ "H"); a waybill
/// with a header discount is not marked ("İrsaliye master iskonto var,
/// aktarım için seçemessiniz"). Returns whether the mark changed.
bool irssecim(platform::Dataset &rows);

/// The keys of the rows marked "E", in list order.
QList<double> markedWaybills(const platform::Dataset &rows);

/// Moves the lines of `waybills`, counterparts included, to the invoice of
/// key `invoice` (their FISNO), each waybill read again first: one that an
/// invoice has taken meanwhile (FATFISNO set, or a line already on another
/// invoice) is refused by its number (UserError), before anything is
/// moved. The move itself takes only the lines no other invoice holds, and
/// a waybill of which it moved none is refused the same way: another
/// workstation's invoice that took it while this one was on its way. Meant
/// to run inside the transaction that saves the invoice, whose rollback
/// then undoes what was moved.
void moveWaybillLines(core::Session &session, double invoice, const QList<double> &waybills);

} // namespace vexa::invoicing
