/*
 * Turns chosen order lines into the lines of a new given order or waybill. readTransferLines fills
 * a memory dataset, checkTransfer refuses an incomplete entry, and then addGivenOrderLines or
 * addWaybillLines walks the rows and hands each to the document, which is numbered and totalled
 * once at the end. MIKTAR2 steers it all: it decides whether a row goes along and how much of it.
 * A row the document refuses ends the run with platform::Abort.
 */
#include "orders/followup/ordertransfer.h"

#include "orders/documents/orderdocument.h"
#include "orders/delivery/deliverydepots.h"
#include "orders/documents/satireklesiparis.h"
#include "orders/followup/followupmessages.h"

#include "core/counters/generatednames.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "invoicing/addlines/satirekleirsaliye.h"
#include "invoicing/documents/stockdocument.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlcondition.h"
#include "platform/usererror.h"
#include "stock/checks/stockchecks.h"
#include "stock/prices/prices.h"
#include "treasury/cheques/valuedates.h"

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

/// The columns of a line's order, account, item and project beside the
/// SIPH columns, as the transfer and the counter orders show them.
const QString LineSideColumns =
    u"H.MIKTAR - COALESCE(H.TESLIMEDILEN, 0) AS KALAN, K.FIRMA AS XFIRMA, V.CINSI AS XSTOKADI, V.XSTOKBAKIYE, "
    "S.UGRUBU AS ISLEMTIPI, M.SIPONAY, M.EVRAKNO AS SIPEVRAKNO, M.FATNO AS SIPFATNO, M.ACIKLAMA AS SIPACIKLAMA, "
    "P.PRJKOD AS XPRJKOD"_s;
// The left joins keep an order line whose header, item, account or project row is missing; its
// side columns are then null. LineSideColumns selects through the aliases M, V, S, K and P set
// here, so the two strings have to change together.
const QString LineSideJoins =
    u" FROM SIPH H LEFT JOIN SIPM M ON M.SIPNO = H.SIPNO LEFT JOIN STOKDURUM_VIEW V ON V.STOKKOD = H.STOKKOD "
    "LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD LEFT JOIN KART K ON K.KODU = H.KODU "
    "LEFT JOIN TEKPROJE P ON P.PRJNO = H.PRJNO"_s;

/// The lines a statement reads at once, well within every server's count of
/// bound values.
constexpr qsizetype LinesPerRead = 500;

// Rows are read by record number because the dataset is const here and its cursor cannot be moved.
QVariant at(const platform::Dataset &rows, int recNo, const char *name)
{
    return rows.valueAt(recNo, rows.fieldByName(QLatin1String(name)).index());
}
QString text(const platform::Dataset &rows, int recNo, const char *name)
{
    return at(rows, recNo, name).toString();
}
double number(const platform::Dataset &rows, int recNo, const char *name)
{
    return at(rows, recNo, name).toDouble();
}

/// The rows to transfer: those with a MIKTAR2 above 0.
QList<int> transferred(const platform::Dataset &rows)
{
    QList<int> recNos;
    const int quantity = rows.fieldByName(u"MIKTAR2"_s).index();
    // Record numbers run from 1 to recordCount, both included.
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        if (rows.floatAt(recNo, quantity) > 0)
            recNos << recNo;
    return recNos;
}

/// Runs `add` for the row `recNo`; a refusal of the target (told already)
/// or a failure (told here) stops the transfer naming the line.
void addOrStop(const platform::Dataset &rows, int recNo, const std::function<void()> &add)
{
    // The key goes through qint64 to print as whole digits: QString::number on the double 1234567
    // would give 1.23457e+06.
    const QString line = QString::number(qint64(number(rows, recNo, "SIPHNO"))) + u" ("_s + text(rows, recNo, "STOKKOD")
        + u")"_s;
    // The three catches fall through to the message that names the line and to a new Abort, so
    // callers meet one kind of stop whatever the cause. An exception of another type passes
    // through without that message.
    try {
        add();
        return;
    } catch (const platform::Abort &) {
    } catch (const platform::UserError &e) {
        core::UyariGoster(e.text());
    } catch (const platform::DbError &e) {
        core::UyariGoster(messages::TransferFailed + u"\r\n\r\n"_s + e.text());
    }
    core::UyariGoster(messages::TransferStoppedAtLine + line);
    throw platform::Abort();
}

} // namespace

double proposedQuantity(double open, double counterOrdered, double stock)
{
    if (open <= 0)
        return open;
    // With 10 open, 3 counter-ordered and 4 in stock, 7 are covered and 3 remain. A stock of -5
    // counts as 0, which leaves 7; a stock of 8 covers 11, which leaves 0.
    const double covered = counterOrdered + std::max(stock, 0.0);
    return open <= covered ? 0 : open - covered;
}

void readTransferLines(core::Session &session, const QList<double> &lines, TransferKind kind, platform::MemoryDataset &rows)
{
    const platform::HeldControls held(rows);
    rows.close();
    // The fields go as well as the rows, since the first read below defines them again from its
    // own columns.
    rows.clearFields();
    QVariantList keys;
    for (const double line : lines)
        keys << line;
    qsizetype from = 0;
    // The body runs once even when lines is empty, so rows still gets its fields from the read.
    // With 1200 keys it runs three times, for 500, 500 and 200 of them.
    do {
        const platform::SqlCondition chosen = platform::SqlCondition::in(u"H.SIPHNO"_s, keys.mid(from, LinesPerRead));
        platform::QueryDataset read(session.DBConn);
        // MIKTAR2 starts as the open quantity: a MIKTAR of 10 with 4 in TESLIMEDILEN gives 6, and
        // a null TESLIMEDILEN counts as 0. KSMIKTAR adds up the lines that point to this one
        // through KSIPHNO and have another FISTURU.
        read.setSql(u"SELECT H.*, H.MIKTAR - COALESCE(H.TESLIMEDILEN, 0) AS MIKTAR2, "_s + LineSideColumns
                        + u", (SELECT SUM(X.MIKTAR) FROM SIPH X WHERE X.KSIPHNO = H.SIPHNO AND X.FISTURU <> H.FISTURU) "
                          "AS KSMIKTAR"_s
                        + LineSideJoins + chosen.where() + u" ORDER BY H.SIPNO, H.SIPHNO"_s,
                    chosen.params());
        read.open();
        // The first block defines the fields and later blocks append to the open dataset. The copy
        // below goes by index, so each block has to select the same columns in the same order.
        if (!rows.isActive()) {
            for (int i = 0; i < read.fieldCount(); ++i) {
                const platform::Field &f = read.field(i);
                // MIKTAR2 is made a Float whatever type the server reports for the computed
                // column, so that a fractional quantity can be entered.
                rows.addField(f.name(), f.name() == "MIKTAR2"_L1 ? platform::FieldType::Float : f.type(), f.size());
            }
            rows.open();
        }
        for (read.first(); !read.eof(); read.next()) {
            rows.append();
            for (int i = 0; i < read.fieldCount(); ++i)
                rows.field(i).setValue(read.field(i).value());
            platform::Field &quantity = rows.fieldByName(u"MIKTAR2"_s);
            // The order kinds buy only what is not yet covered; the waybill kinds keep the full
            // open quantity, because they deliver the order line itself.
            if (isOrderTransfer(kind))
                quantity.setValue(proposedQuantity(quantity.asFloat(), rows.fieldByName(u"KSMIKTAR"_s).asFloat(),
                                                   rows.fieldByName(u"XSTOKBAKIYE"_s).asFloat()));
            rows.post();
        }
        from += LinesPerRead;
    } while (from < keys.size());
    if (!rows.isActive())
        rows.open();
    // The flags are set after the rows are filled, because the copy above writes to each of the
    // fields.
    for (int i = 0; i < rows.fieldCount(); ++i)
        rows.field(i).setReadOnly(rows.field(i).name() != "MIKTAR2"_L1);
    rows.first();
}

bool checkTransfer(core::Session &session, const TransferTarget &target, const platform::Dataset &rows, QObject *sender)
{
    // The first check that fails ends the function, so the user deals with one refusal at a time.
    if (!target.date.isValid()) {
        core::UyariGoster(messages::DateMissing);
        return false;
    }
    const QString account = target.account.trimmed();
    if (account.isEmpty()) {
        core::UyariGoster(messages::AccountMissing);
        return false;
    }
    // Missing alone refuses the transfer; other results of KodKontrol let it go on. It is given
    // the trimmed code, the same form in which the document later receives the account.
    if (core::KodKontrol(session, u"KART"_s, u"KODU"_s, {}, QString(), sender, core::CodeCheck::MustExist, account)
        == core::CodeCheckResult::Missing)
        return false;
    if (transferred(rows).isEmpty()) {
        core::UyariGoster(messages::QuantityMissing);
        return false;
    }
    return true;
}

void addGivenOrderLines(core::Session &session, OrderDocument &document, const platform::Dataset &rows,
                        const TransferTarget &target)
{
    const QString account = target.account.trimmed();
    OrderHeaderValues header;
    header.cFisTip = u"Verilen"_s;
    header.dTarih = platform::civilDateTime(target.date);
    header.dSevkTar = header.dTarih;
    // The due date is worked out from the date chosen for the order, not from today.
    header.dfVade = platform::civilDateTime(treasury::ValorTarihi(session, account, target.date));
    header.cTakipRefNo = core::ZamanliAdAl(session, account);
    header.cKodu = account;
    header.cDovKod = session.slot<core::Formats>().DovKod1;
    for (const int recNo : transferred(rows)) {
        addOrStop(rows, recNo, [&] {
            OrderLineValues line;
            line.cStokkod = text(rows, recNo, "STOKKOD");
            line.cBirim = text(rows, recNo, "BIRIM");
            // The price is looked up for the account of the source line (KODU), not for the target
            // account. Without a price, nFiyat and cbDovKod stay as OrderLineValues sets them; a
            // negative price is entered as 0.
            if (const std::optional<stock::LinePrice> price =
                    stock::StokFiyatAl(session, text(rows, recNo, "KODU"), line.cStokkod, line.cBirim, u"Verilen"_s)) {
                line.nFiyat = std::max(price->price, 0.0);
                line.cbDovKod = price->currency;
            }
            line.cKdvDah = u"H"_s;
            line.chAciklama = text(rows, recNo, "ACIKLAMA");
            line.chStokAcik = text(rows, recNo, "STOKACIK");
            line.chStokAcik2 = text(rows, recNo, "STOKACIK2");
            line.chStokAcik3 = text(rows, recNo, "STOKACIK3");
            line.nMiktar = number(rows, recNo, "MIKTAR2");
            line.nbCarpan = 1;
            // Ties the new line to the order line it is bought for. KSMIKTAR and
            // counterOrdersStatement find it through this link; without it the next transfer would
            // propose the same quantity again.
            line.nKSipHno = number(rows, recNo, "SIPHNO");
            line.cKullanici = text(rows, recNo, "KODU");
            line.nxPrjNoH = number(rows, recNo, "PRJNO");
            line.nKdv = int(number(rows, recNo, "KDV"));
            SatirEkleSiparis(session, document, header, line);
        });
    }
    // Both steps wait until the loop is done, so the order is totalled once for all its lines.
    // After a refused line Abort leaves the function before either runs.
    document.proposeNumber();
    document.sipHesapla();
}

int addWaybillLines(core::Session &session, invoicing::StockDocument &document, const platform::Dataset &rows,
                    const QString &kind, const TransferTarget &target)
{
    // Today fills four of the header's dates; dBelgeTarih alone takes the date chosen by the user.
    const QDateTime today = platform::civilDateTime(session.Bugun);
    invoicing::WaybillHeaderValues header;
    header.cFisTip = kind;
    header.dBelgeTarih = platform::civilDateTime(target.date);
    header.dSipTar = today;
    header.dfVade = today;
    header.dFTarih = today;
    header.dSevkTar = today;
    header.cKodu = target.account.trimmed();
    // The depots of the rows are gathered before a line is added, because deliveryDepots works out
    // the header's depot and the depot of each line from the whole list.
    QStringList lineDepots;
    for (const int recNo : transferred(rows))
        lineDepots << text(rows, recNo, "DEPOKOD");
    const DeliveryDepots depots = deliveryDepots(session, lineDepots);
    header.cDepokod = depots.header;
    int added = 0;
    for (const int recNo : transferred(rows)) {
        // The order line as stored, for its reservation.
        platform::QueryDataset source(session.DBConn);
        source.setSql(u"SELECT * FROM SIPH WHERE SIPHNO = :SIPHNO"_s, {{u"SIPHNO"_s, number(rows, recNo, "SIPHNO")}});
        source.open();
        // A line no longer stored is passed over without a message, and one refused by
        // RezerveKontrol is left out too. Neither stops the loop or counts in added, so the result
        // can be below the number of rows, even 0.
        if (source.isEmpty() || !stock::RezerveKontrol(session, source))
            continue;
        addOrStop(rows, recNo, [&] {
            invoicing::WaybillLineValues line;
            line.cStokkod = text(rows, recNo, "STOKKOD");
            line.cBarkod = text(rows, recNo, "STBARKOD");
            line.cBirim = text(rows, recNo, "BIRIM");
            line.cDovKod = text(rows, recNo, "DOVKOD");
            line.nBcarpan = 1;
            line.nMiktar = number(rows, recNo, "MIKTAR2");
            // Price, rate and discounts are taken over from the order line, whereas
            // addGivenOrderLines looks up a price afresh.
            line.nFiyat = number(rows, recNo, "FIYAT");
            line.nDovKur = number(rows, recNo, "DOVKUR");
            line.nKdv = int(number(rows, recNo, "KDV"));
            line.nIskonto = number(rows, recNo, "ISKONTO");
            line.nIskonto2 = number(rows, recNo, "ISKONTO2");
            line.nIskonto3 = number(rows, recNo, "ISKONTO3");
            line.cAciklamah = text(rows, recNo, "ACIKLAMA");
            line.cKdvDah = text(rows, recNo, "KDVDAH");
            line.cOzelKod = text(rows, recNo, "OZELKOD");
            line.cKullanici = text(rows, recNo, "KULLANICI");
            line.nTalepNo = number(rows, recNo, "TALEPNO");
            line.nxPrjNo = number(rows, recNo, "PRJNO");
            line.cSeriNo = text(rows, recNo, "SERINO");
            line.cGaranti = text(rows, recNo, "GARANTI");
            line.cStokAcik = text(rows, recNo, "STOKACIK");
            line.cModel = text(rows, recNo, "MODEL");
            line.cUrun = text(rows, recNo, "URUN");
            line.cBatarya = text(rows, recNo, "BATARYA");
            line.cAkuguc = text(rows, recNo, "AKUGUC");
            line.nAkuAdet = number(rows, recNo, "AKUADET");
            line.cSipSatirNo = QString::number(qint64(number(rows, recNo, "SIPHNO")));
            line.cDepokodH = depots.line(text(rows, recNo, "DEPOKOD"));
            invoicing::SatirEkleIrsaliye(session, document, header, line);
        });
        // Reached only when the line went in, since addOrStop otherwise throws.
        ++added;
    }
    document.proposeNumber();
    document.retotal();
    return added;
}

framework::SqlStatement counterOrdersStatement(double siphno)
{
    // Follows the KSIPHNO link from the other end. There is no condition on FISTURU here, so a
    // linked line of the same kind is listed although KSMIKTAR leaves it out.
    return {u"SELECT H.*, "_s + LineSideColumns + LineSideJoins
                + u" WHERE H.KSIPHNO = :KSIPHNO ORDER BY H.SIPNO, H.SIPHNO"_s,
            {{u"KSIPHNO"_s, siphno}}};
}

} // namespace vexa::orders
