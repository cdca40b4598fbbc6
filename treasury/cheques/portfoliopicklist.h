#pragma once

#include "platform/db/sqlparam.h"
#include "treasury/cheques/portfoliokinds.h"
#include "treasury/cheques/portfoliopicktarget.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::treasury {

struct PortfolioLine;

inline const QString ChequeVoucherClosed = QStringLiteral("Çek giriş ekranı kapatılmış");
inline const QString NoteVoucherClosed = QStringLiteral("Senet giriş ekranı kapatılmış");

/// How the portfolio list is opened: "T" from the menu, every item with its
/// current voucher; "S" from a voucher, the items its kind may move.
enum class PortfolioListMode { Browse, Pick };

/// The list's statement with its values.
struct PortfolioListStatement
{
    QString sql;
    platform::SqlParams params;
};

/// The list of `family`, one row per item: the mark OKUNDU ("X" for an item
/// already in `request.items`, else " "), the state text CEKDURUM of the
/// row's voucher kind, EREFNO, the row's voucher's CKODU (its KODU), BKODU
/// and ISLEMTUR, the item's ABKODU (its BKODU), BANKA, SUBE, HESAPNO,
/// CEKNO, BORCLU, VADE, TUTAR, DOVKUR, DOVKOD, TUTARTL, FIRCEK, the latest
/// movement's DURUM, the account name XFIRMA and, for notes, the guarantor
/// fields. The row's voucher is the item's current one (that of its latest
/// movement), for "55" its entry voucher. In the pick mode the items are
/// those the state table lets `request.kind` move for the request's
/// account and bank (kindMovesItem): none for "51", every item for "66"
/// and "67".
PortfolioListStatement portfolioListStatement(PortfolioFamily family, PortfolioListMode mode,
                                              const PortfolioPickRequest &request);

/// Opens `rows` afresh on the list (fields defined here) in portfolio-number
/// order, on its first row.
void readPortfolioList(core::Session &session, platform::MemoryDataset &rows, PortfolioFamily family,
                       PortfolioListMode mode, const PortfolioPickRequest &request);

/// cksecim: the current row's mark becomes "E" unless it is "E", then "H";
/// an item already on the voucher ("X") keeps its mark. Whether it changed.
bool cksecim(platform::Dataset &rows);

/// The panel over the rows marked "E": their count, the days their amounts
/// fall due after `voucherDate` on average (weighted by TUTAR; the plain
/// sum of the weights when the amounts add up to 0), the voucher date moved
/// by those days and the total.
struct PortfolioPickPanel
{
    int count = 0;
    double days = 0;
    QDate averageDue;
    double total = 0;
};
PortfolioPickPanel ckchoihes(const platform::Dataset &rows, const QDate &voucherDate);

/// The rows marked "E", in list order, as voucher lines: the item's fields
/// (BKODU the item's own ABKODU; the guarantor for notes), the movement's
/// left as a new line has them.
QList<PortfolioLine> markedPortfolioLines(const platform::Dataset &rows, PortfolioFamily family);

/// cekkart_aktar: appends the marked rows to `target`, the voucher window
/// that opened the list; when it has been closed (nullptr) tells "Çek giriş
/// ekranı kapatılmış" ("Senet giriş ekranı kapatılmış") and appends
/// nothing. Whether it appended.
bool cekkart_aktar(const platform::Dataset &rows, PortfolioFamily family, PortfolioPickTarget *target);

} // namespace vexa::treasury
