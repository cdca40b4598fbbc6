/*
 * Holds the recipes by which a document is copied or converted into another kind. copyKind() finds
 * the entry for a number; it supplies a header recipe and, depending on the kind, a query for the
 * source line keys with a recipe per line, and a closing step. The callbacks share a CopyContext:
 * sourceKey names the source document and newKey the new one, so newKey must be set before a line
 * recipe or closing step runs. Recipes copy columns of the same name, set given values and map
 * columns whose names differ. The waybill conversion reassigns existing lines instead of copying
 * them.
 */
#include "documents/copier/copykinds.h"

#include "core/counters/documentnumbers.h"
#include "core/counters/generatednames.h"
#include "core/dictionary/valuelookup.h"
#include "core/session/session.h"
#include "documents/documentsparameters.h"
#include "documents/packages/teklifpaketac.h"
#include "documents/quotes/quotationapprovalstate.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "treasury/cheques/valuedates.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <algorithm>

namespace vexa::documents {

// Looks up one column of the source document's row. keyColumn has to be the column of that table
// in which sourceKey is found, which for a stored revision is LOGREFNO and not FISNO.
QString CopyContext::sourceText(const QString &table, const QString &keyColumn, const QString &column) const
{
    return core::DegerAl(session, table, column, platform::SqlCondition::equals(keyColumn, sourceKey));
}

namespace {

/// "A, B, ARATUTAR1-4" as column names, a numbered range spelled out.
QStringList columns(const char *list)
{
    // Splits "FISKONTO2-5" into the name FISKONTO and the bounds 2 and 5. A name like KDVTOP_1 has
    // no hyphen, does not match and is taken as it stands.
    static const QRegularExpression range(QStringLiteral("^([A-Z_]+?)(\\d+)-(\\d+)$"));
    QStringList out;
    // The trim is needed because the lists have a space after each comma, which would otherwise
    // become part of the column name.
    for (const QString &part : QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        const QRegularExpressionMatch m = range.match(name);
        if (m.hasMatch())
            out << numbered(m.captured(1), m.captured(2).toInt(), m.captured(3).toInt());
        else
            out << name;
    }
    return out;
}

// Shared by header recipes with different source and target tables, so a column added here must
// exist in each of those tables. The opportunity recipes spell out a shorter list of their own,
// without the ranges numbered 1-4.
const char *const documentTotals =
    "FISKONTO, FISKONTO2-5, SISKONTO, TOPTUTAR, KDVFARK, KDVFARK2, KDVTOP, GENTOP, FKDV, GENTOPC, DOVKOD, "
    "SATISKTUT, ISKYUZDE, ISKTUTAR, ARATUTAR, KDVTOP_1, KDVTOP_2, KKDV, ARATUTAR1-4, KDV1-4, TOPTUTAR1-4, "
    "GENTOP1-4, ISKTUTAR1-4";
const char *const withheldTaxes = "TAHKDVPAY, TAHKDVPAYDA, TAHKDVTUTAR, TEVKDVPAY, TEVKDVPAYDA, TEVKDVTUTAR";
// Used for the lines of quotations, orders, opportunities, service tickets and stock documents; a
// new column has to exist in each of these line tables.
const char *const linePrices = "STOKKOD, MIKTAR, BCARPAN, BIRIM, FIYAT, TUTAR, DOVKOD, TUTARTL, KDV, ISKONTO, ISKONTO2, "
                               "ISKONTO3, INDIRIM, INDIRIMD, NETFIYAT, NETFIYATD, NETTUTAR, NETTUTARD";
const char *const opportunityLine =
    "STOKACIK, OZELKOD, FOZELKOD, ACIKLAMA, MD, KDVDAH, FIRMA, FATTAR, FATNO, SIPTAR, TESLIMTAR, ODEMETAR, "
    "ODEMETUT, ODEMESEKLI, ADRESKOD, MODEL, URUN, BATARYA, AKUGUC, AKUADET, SERINO, STBARKOD";

const QString verilen = QStringLiteral("Verilen");
const QString yes = QStringLiteral("E");
const QString no = QStringLiteral("H");

// Quotation copies (kinds 0 and 1) ---------------------------------------

RowRecipe quotationHeader(CopyContext &c, const QString &sourceTable, const QString &keyColumn, bool keepNumber)
{
    // The target is TEKLIF for both callers; only the source differs, being TEKLIF itself or
    // TEKLIF_LOG.
    RowRecipe r(sourceTable, QStringLiteral("TEKLIF"), keyColumn, c.sourceKey);
    r.copy(columns("KODU, FISTURU, OK1, ACIKLAMA, TEKKABUL, KABULTAR, KABULEDEN, VAZGECILDI, VAZGECSEBEP, RAKIPSAT, "
                   "RAKIPKOD, TESLIMEDILDI, TAKIPTE, TAKIPDURUM, TEKLIFKONU, ESTEKLIF, HAZIRLAYAN, TESLIMTAR, "
                   "TESLIMYER, ODEMESEKLI, USDDOVKUR, EURODOVKUR, STERLINDOVKUR, YENDOVKUR, ADRESKOD, YETKIKODU, "
                   "BAYIYONL, BAYIKODU, GECERTAR, OK2, OK3, TEKLIFONEM, TEKLIFTURU, RAKIPSATSEBEP, HAZIRLAYA2, "
                   "GORUSULEN, TESLIMSURE, COKLUADRES, KONTROLEDEN, TEKLIFACIK, SEVKSEKLI, SEVKODEME, VISKONTO, "
                   "KISMISEVK, QNO, QDATE, AMBALAJ, ACIL, TEKACIK1-15"))
        .copy(columns(documentTotals));
    r.set(QStringLiteral("TARIH"), c.workingDate);
    // A copy made from a revision keeps its number whatever the parameter says. For a plain copy
    // the parameter decides, and without it the number is left empty.
    if (keepNumber || parameters::QuotationCopyKeepsNumber.read(c.session))
        r.from(QStringLiteral("EVRAKNO"), QStringLiteral("EVRAKNO"));
    else
        r.set(QStringLiteral("EVRAKNO"), QString());
    // Made anew from the source's KODU, whereas the conversions from a ticket or an opportunity
    // carry the source's TAKIPREFNO over.
    r.set(QStringLiteral("TAKIPREFNO"),
          core::ZamanliAdAl(c.session, c.sourceText(sourceTable, keyColumn, QStringLiteral("KODU"))));
    // The copy starts open and with a new quotation's approval state, however far the source had
    // come.
    r.set(QStringLiteral("REVIZYON"), no)
        .set(QStringLiteral("ONAYKODU"), newQuotationApproval(c.session))
        .set(QStringLiteral("KAPALI"), no)
        .set(QStringLiteral("ISLAH"), QStringLiteral("A"))
        .set(QStringLiteral("EKIPNO"), 0.0);
    return r;
}

RowRecipe quotationLine(CopyContext &c, const QString &sourceTable, const QString &keyColumn, double lineKey)
{
    RowRecipe r(sourceTable, QStringLiteral("TEKHAR"), keyColumn, lineKey);
    r.copy(columns("FISTURU, STOKACIK, OZELKOD, FOZELKOD, ACIKLAMA, MD, KDVDAH, FIRMA, FATTAR, FATNO, SIPTAR, "
                   "TESLIMTAR, ODEMETAR, ODEMETUT, ODEMESEKLI, PRJNO, ADRESKOD, MODEL, URUN, BATARYA, AKUGUC, "
                   "AKUADET, SERINO, REFNOK, TEKGRUP, MAHAL, STBARKOD, STOKKODOLD, PKODU, IHALENO, ALISKATSAYI, "
                   "TEKGRUP1, DIPFIYAT, DIPTUTAR, GIRFIYAT, GIRPCNS, GRQ, GRQBIRIM, GRH, GRHBIRIM, GRP2, GRP2BIRIM, "
                   "GRN, GRNBIRIM, GRGERILIM, GRPIPECONN, SIRANO"))
        .copy(columns(linePrices));
    // Ties the line to the new header and gives it the working date instead of the source line's
    // date.
    r.set(QStringLiteral("FISNO"), c.newKey).set(QStringLiteral("TARIH"), c.workingDate);
    return r;
}

// The line queries of kinds 0 and 1 leave out lines with a REFNOK other than 0. Once the remaining
// lines are in place, the new quotation's key is handed to TeklifPaketAc.
void expandPackages(CopyContext &c)
{
    TeklifPaketAc(c.session, c.newKey);
}

CopyKind quotationCopy()
{
    // A NULL in REFNOK counts as 0, so such lines are copied as well.
    return {[](CopyContext &c) { return quotationHeader(c, QStringLiteral("TEKLIF"), QStringLiteral("FISNO"), false); },
            QStringLiteral("SELECT REFNO FROM TEKHAR WHERE FISNO = :KEY AND COALESCE(REFNOK, 0) = 0 ORDER BY REFNO"),
            [](CopyContext &c, double key) { return quotationLine(c, QStringLiteral("TEKHAR"), QStringLiteral("REFNO"), key); },
            expandPackages};
}

// Here sourceKey is the LOGREFNO of a revision, and its lines are found through LOGREFNOUST. The
// result is written to TEKLIF and TEKHAR as a new quotation; the stored revision is only read.
CopyKind quotationFromRevision()
{
    return {[](CopyContext &c) {
                return quotationHeader(c, QStringLiteral("TEKLIF_LOG"), QStringLiteral("LOGREFNO"), true);
            },
            QStringLiteral("SELECT LOGREFNO FROM TEKHAR_LOG WHERE LOGREFNOUST = :KEY AND COALESCE(REFNOK, 0) = 0 "
                           "ORDER BY LOGREFNO"),
            [](CopyContext &c, double key) {
                return quotationLine(c, QStringLiteral("TEKHAR_LOG"), QStringLiteral("LOGREFNO"), key);
            },
            expandPackages};
}

// Other copies of a document into its own kind (4, 6, 8, 10, 13) ----------

CopyKind orderCopy()
{
    CopyKind k;
    k.header = [](CopyContext &c) {
        RowRecipe r(QStringLiteral("SIPM"), QStringLiteral("SIPM"), QStringLiteral("SIPNO"), c.sourceKey);
        // EVRAKNO is in the list, so an order copy keeps the source's document number.
        r.copy(columns("EVRAKNO, KODU, OK1, OK2, ACIKLAMA, FISTURU, FISTURU2, SIPALAN, SIPVEREN, ODEMESEKLI, DOVKUR, "
                       "TESLIMTAR, TERMINTAR, FATTAR, FATNO, SEVKTAR, ISLAH, EKIPNO, ACIL, ADRESKOD, SIPDURUM, SIPACIK, "
                       "TEKACIK1-15, SISNO, NAKLFIRMA, SEVKNO, SEVKEKIP, SEVKPRHAZ, GERIALCIH, KULLANICI, SEVKNOT, "
                       "SEVKSEKLI"))
            .copy(columns(documentTotals));
        // The source's FISTURU picks the parameter for the initial SIPONAY: "Alınan" takes the one
        // for received orders, any other value, blank included, the one for given orders.
        const bool received = c.sourceText(QStringLiteral("SIPM"), QStringLiteral("SIPNO"), QStringLiteral("FISTURU"))
                              == QStringLiteral("Alınan");
        r.set(QStringLiteral("TARIH"), c.workingDate)
            .set(QStringLiteral("TAKIPREFNO"),
                 core::ZamanliAdAl(c.session, c.sourceText(QStringLiteral("SIPM"), QStringLiteral("SIPNO"), QStringLiteral("KODU"))))
            .set(QStringLiteral("KAPALI"), no)
            .set(QStringLiteral("SIPONAY"),
                 (received ? parameters::ReceivedOrderApproval : parameters::GivenOrderApproval).read(c.session));
        return r;
    };
    k.lineKeys = QStringLiteral("SELECT SIPHNO FROM SIPH WHERE SIPNO = :KEY ORDER BY SIPHNO");
    k.line = [](CopyContext &c, double key) {
        RowRecipe r(QStringLiteral("SIPH"), QStringLiteral("SIPH"), QStringLiteral("SIPHNO"), key);
        r.copy(columns(linePrices))
            .copy(columns("FISTURU, DOVKUR, ACIKLAMA, MD, KDVDAH, KODU, TERMINTAR, RENKKOD, AYAK, IHRSIPNO, ISLEMKOD, "
                          "DONEM, DURUM, REZERVE, ADRESKOD, MODEL, URUN, BATARYA, AKUGUC, AKUADET, SERINO, STBARKOD, "
                          "KULLANICI, SIRANO, RAFKODU, PRJNO"));
        // The line starts open and with TESLIMEDILEN and VERILEN at 0, whatever the source line
        // had reached.
        r.set(QStringLiteral("SIPNO"), c.newKey)
            .set(QStringLiteral("TARIH"), c.workingDate)
            .set(QStringLiteral("KAPALI"), no)
            .set({QStringLiteral("TESLIMEDILEN"), QStringLiteral("VERILEN")}, 0.0);
        return r;
    };
    return k;
}

// Copies the header alone: without a line query or line recipe, the ticket's lines in STOKHAR_ARZ
// stay behind.
CopyKind ticketCopy()
{
    CopyKind k;
    k.header = [](CopyContext &c) {
        RowRecipe r(QStringLiteral("ARZ"), QStringLiteral("ARZ"), QStringLiteral("AFIS"), c.sourceKey);
        r.copy(columns("KODU, SISNO, BTARIH, GTARIH, SAAT, BILDIREN, BARIZ, NETICE, ISLAH, CHZDURUM, ARZKOD, ARZOKOD1, "
                       "TEKN, TEKN2, ISTESALMUS, VSAAT, ASAAT, SURE, RTARIH, RSAAT, RSAAT2, RTEKN, EKIPNO, UCRET, ACIL, "
                       "NUM1, CALSAAT, MESAFEKM, EKHARCAMA, BAYI, EVRAK, BYKODU, YSKODU"));
        // The amounts start at 0 because the lines they would sum up are not copied.
        r.set(columns("FKDV, TOPTUTAR, FISKONTO, SISKONTO, KDVTOP, GENTOP, IREFNO"), 0.0);
        return r;
    };
    return k;
}

// The copy keeps the source's EVRAKNO but gets the working date and a TAKIPREFNO of its own. Its
// lines use the same column lists as the conversion into a quotation.
CopyKind opportunityCopy()
{
    CopyKind k;
    k.header = [](CopyContext &c) {
        RowRecipe r(QStringLiteral("FIRSAT"), QStringLiteral("FIRSAT"), QStringLiteral("FISNO"), c.sourceKey);
        r.copy(columns("EVRAKNO, KODU, OK1, ACIKLAMA, TEKKABUL, KABULEDEN, FIRSATTIP, SEKTORTIP, HAZIRLAYAN, "
                       "TEKLIFKONU, GECERTAR, PAZDURUM, OLASILIK, TESLIMEDILDI, TAKIPTE, TAKIPDURUM, FISKONTO, "
                       "FISKONTO2-5, SISKONTO, TOPTUTAR, KDVFARK, KDVFARK2, KDVTOP, GENTOP, FKDV, GENTOPC, DOVKOD, "
                       "SATISKTUT, ISKYUZDE, ISKTUTAR, ARATUTAR, KDVTOP_1, KDVTOP_2, KKDV, TESLIMYER, ODEMESEKLI, "
                       "USDDOVKUR, EURODOVKUR, ADRESKOD"));
        r.set(QStringLiteral("TARIH"), c.workingDate)
            .set(QStringLiteral("TAKIPREFNO"),
                 core::ZamanliAdAl(c.session, c.sourceText(QStringLiteral("FIRSAT"), QStringLiteral("FISNO"), QStringLiteral("KODU"))));
        return r;
    };
    k.lineKeys = QStringLiteral("SELECT REFNO FROM FIRSATH WHERE FISNO = :KEY ORDER BY REFNO");
    k.line = [](CopyContext &c, double key) {
        RowRecipe r(QStringLiteral("FIRSATH"), QStringLiteral("FIRSATH"), QStringLiteral("REFNO"), key);
        r.copy(columns(linePrices)).copy(columns(opportunityLine));
        r.set(QStringLiteral("FISNO"), c.newKey).set(QStringLiteral("TARIH"), c.workingDate);
        return r;
    };
    return k;
}

// A plain copy of one row. BASTAR and BITTAR are taken over as they are, since no working date is
// set here.
CopyKind trainingCopy()
{
    CopyKind k;
    k.header = [](CopyContext &c) {
        RowRecipe r(QStringLiteral("SEREGITIM"), QStringLiteral("SEREGITIM"), QStringLiteral("EGNO"), c.sourceKey);
        r.copy(columns("PKODU, DERSKODU, BASTAR, BITTAR, EGITMEN, SURE, ACIKLAMA, SINAV, SINAVSURE, SINAVPUAN, EGOKOD"));
        return r;
    };
    return k;
}

CopyKind voucherCopy()
{
    CopyKind k;
    k.header = [](CopyContext &c) {
        RowRecipe r(QStringLiteral("MHFISM"), QStringLiteral("MHFISM"), QStringLiteral("FISNO"), c.sourceKey);
        r.copy(columns("FISTURU, OZELKOD, YETKIKODU, ACIKLAMA, YEVMIYENO, DOVKOD, DOVKUR, TBORCTL, TALACAKTL, "
                       "TBORCTLBAKIYE, TALACAKTLBAKIYE, KAPALI"));
        // Unlike an order copy, a voucher copy draws a new EVRAKNO for itself.
        r.set(QStringLiteral("TARIH"), c.workingDate)
            .set(QStringLiteral("EVRAKNO"), core::EvrakNoAl(c.session, QString(), QStringLiteral("MHFISM"), QStringLiteral("EVRAKNO")))
            .set(QStringLiteral("KAYNAK"), QStringLiteral("M"));
        return r;
    };
    k.lineKeys = QStringLiteral("SELECT REFNO FROM MHFISH WHERE FISNO = :KEY ORDER BY REFNO");
    k.line = [](CopyContext &c, double key) {
        RowRecipe r(QStringLiteral("MHFISH"), QStringLiteral("MHFISH"), QStringLiteral("REFNO"), key);
        r.copy(columns("FISTURU, HESAPKODU, ACIKLAMA, DOVKOD, DOVKUR, BORC, ALACAK, BORCTL, ALACAKTL, BA, SATIRNO, "
                       "MIKTAR, MASMERKOD"));
        // KNO becomes the user who makes the copy, not the one recorded in the source line.
        r.set(QStringLiteral("FISNO"), c.newKey)
            .set(QStringLiteral("TARIH"), c.workingDate)
            .set(QStringLiteral("KNO"), c.session.KullaniciKodu);
        return r;
    };
    return k;
}

// Conversions into another kind of document (3, 7, 9, 11, 12) -------------

QString accountInvoiceFlag(CopyContext &c, const QString &account)
{
    // Reads the account's own flag from its KART row. The callers ask for it only when goods go
    // out and write "0" otherwise.
    return core::DegerAl(c.session, QStringLiteral("KART"), QStringLiteral("EFATKES"),
                         platform::SqlCondition::equals(QStringLiteral("KODU"), account));
}

QDateTime valueDate(CopyContext &c, const QString &account)
{
    // Counts from the session's Bugun, not from the copy's working date. The resulting date is
    // turned into a date and time for the FVADE column.
    return platform::civilDateTime(treasury::ValorTarihi(c.session, account, c.session.Bugun));
}

QString stockKindOf(const QString &waybillKind)
{
    // Consignment and sample receipts are invoiced as purchases, and the matching deliveries as
    // sales. A kind outside the table is its own default, so "İade verilen" passes through
    // unchanged.
    static const QHash<QString, QString> mapped{
        {QStringLiteral("Konsinye giriş"), QStringLiteral("Alış")},
        {QStringLiteral("Numune giriş"), QStringLiteral("Alış")},
        {QStringLiteral("Konsinye çıkış"), QStringLiteral("Satış")},
        {QStringLiteral("Numune çıkış"), QStringLiteral("Satış")},
    };
    return mapped.value(waybillKind, waybillKind);
}

// Kind 3 creates an STKFIS header from the waybill and links the waybill's existing STOKHAR lines
// to it. A line names its waybill in IFISNO and its invoice in FISNO, so one row serves both
// documents.
CopyKind waybillToInvoice()
{
    CopyKind k;
    k.header = [](CopyContext &c) {
        // A line with a FISNO above 0 already belongs to an invoice. The outer join still finds it
        // when the invoice has no header row; EVRAKNO is then empty.
        platform::Query invoiced(c.session.DBConn,
                                 QStringLiteral("SELECT S.FISNO, F.EVRAKNO FROM STOKHAR S LEFT OUTER JOIN STKFIS F ON "
                                                "F.FISNO = S.FISNO WHERE S.IFISNO = :KEY AND S.FISNO > 0 ORDER BY S.FISNO"));
        invoiced.bind(QStringLiteral("KEY"), c.sourceKey).exec();
        if (invoiced.next()) {
            const QString number = invoiced.text(QStringLiteral("EVRAKNO")).trimmed();
            // Without a document number the message shows the key. The format with no decimals
            // keeps it readable: 1234567 would by default appear as 1.23457e+06.
            throw CopyRefused(QStringLiteral("İrsaliye daha önce faturalanmış (fatura %1). Tekrar faturalanamaz.")
                                  .arg(number.isEmpty() ? QString::number(invoiced.number(QStringLiteral("FISNO")), 'f', 0)
                                                        : number));
        }
        const QString table = QStringLiteral("IRSM");
        const QString key = QStringLiteral("FISNO");
        const QString kind = stockKindOf(c.sourceText(table, key, QStringLiteral("FISTURU")));
        const QString account = c.sourceText(table, key, QStringLiteral("KODU"));
        // Goods returned to a supplier leave the house like a sale, so both kinds take the
        // account's invoice flag.
        const bool sale = kind == QStringLiteral("Satış") || kind == QStringLiteral("İade verilen");

        RowRecipe r(table, QStringLiteral("STKFIS"), key, c.sourceKey);
        r.copy(columns("KODU, GC, ODEMESEKLI, PKODU, SIPVEREN, SIPNO, SEVKTAR, ACIKLAMA, TAKIPREFNO, ADRESKOD, "
                       "SEVKADR1, SEVKADR2, SEVKADR3, FISACIK, YETKIKODU, DEPOKOD, DEPOKODK"))
            .copy(columns(documentTotals))
            .copy(columns(withheldTaxes));
        // In from() the first name is the target column and the second the source's. The waybill's
        // number and date thus go to IRSNO and ITARIH, while the invoice's own EVRAKNO comes from
        // FATURANO.
        r.set(QStringLiteral("FISTURU"), kind)
            .set(QStringLiteral("TARIH"), c.workingDate)
            .set(QStringLiteral("MD"), QStringLiteral("M"))
            .set({QStringLiteral("KAPALI"), QStringLiteral("KAPALIFAT")}, no)
            .set(QStringLiteral("KAPCREFNO"), 0.0)
            .from(QStringLiteral("IRSNO"), QStringLiteral("EVRAKNO"))
            .from(QStringLiteral("ITARIH"), QStringLiteral("TARIH"))
            .from(QStringLiteral("EVRAKNO"), QStringLiteral("FATURANO"))
            .from(QStringLiteral("SIPTAR"), QStringLiteral("SIPTARIH"))
            .set(QStringLiteral("EFATKES"), sale ? accountInvoiceFlag(c, account) : QStringLiteral("0"));
        const QDateTime due = platform::Query::toDateTime(
            c.session.DBConn.scalar(QStringLiteral("SELECT FVADE FROM IRSM WHERE FISNO = :KEY"), {{QStringLiteral("KEY"), c.sourceKey}}));
        // A missing due date or one before 1900 counts as not entered, and the account's value
        // date is used instead. A stored 30.12.1899 is therefore replaced, while 15.03.2024 is
        // copied.
        if (due.isValid() && due.date().year() >= 1900)
            r.from(QStringLiteral("FVADE"), QStringLiteral("FVADE"));
        else
            r.set(QStringLiteral("FVADE"), valueDate(c, account));
        return r;
    };
    k.after = [](CopyContext &c) {
        // Only lines no invoice holds: an invoice that picked the waybill
        // since the test above (from its own form) keeps them, and this
        // conversion is refused rather than taking them over.
        platform::Database &db = c.session.DBConn;
        const platform::SqlParams key{{QStringLiteral("IFISNO"), c.sourceKey}};
        // Counts the waybill's lines whether or not an invoice holds them, as the figure the
        // update below has to reach.
        const int lines = db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO = :IFISNO"), key).toInt();
        // A free line may hold NULL or 0 in FISNO, and COALESCE accepts both.
        const int moved = db.execCount(QStringLiteral("UPDATE STOKHAR SET FISNO = :FISNO WHERE IFISNO = :IFISNO "
                                                      "AND COALESCE(FISNO, 0) = 0"),
                                       {{QStringLiteral("FISNO"), c.newKey}, {QStringLiteral("IFISNO"), c.sourceKey}});
        // If a waybill has 5 lines and another invoice took one, 4 are moved and the conversion is
        // refused. Those 4 are already updated at that point, so the caller has to run this in a
        // transaction and roll it back on the exception. A waybill without lines gives 0 on both
        // sides and passes.
        if (moved != lines)
            throw CopyRefused(QStringLiteral("İrsaliye daha önce faturalanmış. Tekrar faturalanamaz."));
    };
    return k;
}

/// Kinds 7 and 9: the fields every sales quotation made from another document starts with.
RowRecipe &asSalesQuotation(CopyContext &c, RowRecipe &r)
{
    // Changes the caller's recipe in place and returns it, so the caller can go on chaining its
    // own fields.
    return r.set(QStringLiteral("TARIH"), c.workingDate)
        .set(QStringLiteral("FISTURU"), verilen)
        .set(QStringLiteral("ONAYKODU"), newQuotationApproval(c.session));
}

// Kind 7 reads a service ticket and its lines in STOKHAR_ARZ, both keyed by AFIS, and writes them
// as a quotation. The ticket's TAKIPREFNO is carried over, so the two documents share it.
CopyKind ticketToQuotation()
{
    CopyKind k;
    k.header = [](CopyContext &c) {
        RowRecipe r(QStringLiteral("ARZ"), QStringLiteral("TEKLIF"), QStringLiteral("AFIS"), c.sourceKey);
        r.copy(columns("KODU, SISNO, TAKIPREFNO")).copy(columns(documentTotals)).copy(columns(withheldTaxes));
        const QString team = parameters::ServiceQuotationTeam.read(c.session);
        asSalesQuotation(c, r)
            .set(QStringLiteral("ISLAH"), parameters::ServiceQuotationState.read(c.session))
            .set(QStringLiteral("EKIPNO"), team.isEmpty() ? QStringLiteral("0") : team)
            .set(QStringLiteral("ACIKLAMA"), QStringLiteral(" "));
        return r;
    };
    k.lineKeys = QStringLiteral("SELECT REFNO FROM STOKHAR_ARZ WHERE AFIS = :KEY ORDER BY REFNO");
    k.line = [](CopyContext &c, double key) {
        RowRecipe r(QStringLiteral("STOKHAR_ARZ"), QStringLiteral("TEKHAR"), QStringLiteral("REFNO"), key);
        r.copy(columns(linePrices)).copy(columns("ACIKLAMA, KDVDAH, STBARKOD, SIRANO"));
        // With REFNOK at 0 the line is one that a later copy of this quotation picks up, since
        // that query takes only such lines.
        r.set(QStringLiteral("REFNOK"), 0.0)
            .set(QStringLiteral("FISNO"), c.newKey)
            .set(QStringLiteral("TARIH"), c.workingDate)
            .set(QStringLiteral("FISTURU"), verilen)
            .set(QStringLiteral("MD"), QStringLiteral("M"));
        return r;
    };
    return k;
}

// Kind 9 keeps the opportunity's EVRAKNO and TAKIPREFNO. The quotation's own state fields, which
// the opportunity's values must not fill, are set one by one.
CopyKind opportunityToQuotation()
{
    CopyKind k;
    k.header = [](CopyContext &c) {
        RowRecipe r(QStringLiteral("FIRSAT"), QStringLiteral("TEKLIF"), QStringLiteral("FISNO"), c.sourceKey);
        r.copy(columns("EVRAKNO, KODU, OK1, ACIKLAMA, TAKIPREFNO, FISKONTO, FISKONTO2-5, SISKONTO, TOPTUTAR, KDVFARK, "
                       "KDVFARK2, KDVTOP, GENTOP, FKDV, GENTOPC, DOVKOD, SATISKTUT, ISKYUZDE, ISKTUTAR, ARATUTAR, "
                       "KDVTOP_1, KDVTOP_2, KKDV, HAZIRLAYAN, TESLIMYER, ODEMESEKLI, USDDOVKUR, EURODOVKUR, ADRESKOD"));
        asSalesQuotation(c, r)
            .set(columns("TEKKABUL, VAZGECILDI, RAKIPSAT, TESLIMEDILDI, REVIZYON"), no)
            .set(QStringLiteral("TAKIPTE"), yes)
            .set(columns("VAZGECSEBEP, RAKIPKOD, TAKIPDURUM"), QString());
        return r;
    };
    k.lineKeys = QStringLiteral("SELECT REFNO FROM FIRSATH WHERE FISNO = :KEY ORDER BY REFNO");
    k.line = [](CopyContext &c, double key) {
        RowRecipe r(QStringLiteral("FIRSATH"), QStringLiteral("TEKHAR"), QStringLiteral("REFNO"), key);
        r.copy(columns(linePrices)).copy(columns(opportunityLine));
        r.set(QStringLiteral("FISNO"), c.newKey)
            .set(QStringLiteral("TARIH"), c.workingDate)
            .set(QStringLiteral("FISTURU"), verilen)
            .from(QStringLiteral("SIRANO"), QStringLiteral("REFNO"));
        return r;
    };
    return k;
}

/// Kinds 11 and 12: the kind and direction of the stock document a quotation becomes.
struct StockKind
{
    QString kind;
    // "C" goes with "Satış" and "G" with "Alış"; quotationToStock() tests this field to recognise
    // a sale.
    QString gc;
};

// A quotation marked "Verilen" becomes a sale. Any other FISTURU, blank included, becomes a
// purchase.
StockKind stockKindOfQuotation(CopyContext &c)
{
    if (c.sourceText(QStringLiteral("TEKLIF"), QStringLiteral("FISNO"), QStringLiteral("FISTURU")) == verilen)
        return {QStringLiteral("Satış"), QStringLiteral("C")};
    return {QStringLiteral("Alış"), QStringLiteral("G")};
}

const char *const quotationToStockHeader =
    "KODU, EVRAKNO, TAKIPREFNO, ACIKLAMA, ADRESKOD, ODEMESEKLI";

/// Lines of a quotation that become stock lines: all but package lines; a
/// line without a stock card or type stays.
const QLatin1String stockLineKeys("SELECT H.REFNO FROM TEKHAR H LEFT OUTER JOIN STOK S ON S.STOKKOD = H.STOKKOD "
                                  "WHERE H.FISNO = :KEY AND COALESCE(S.STOKTIPI, '') <> 'P' ORDER BY H.REFNO");

// Builds one stock line for either target, with `slip` choosing between them. The query fetches
// what the recipe cannot copy from the line alone: the header's exchange rates and account.
RowRecipe stockLine(CopyContext &c, double key, bool slip)
{
    platform::Query q(c.session.DBConn,
                      QStringLiteral("SELECT H.DOVKOD, H.STOKKOD, T.USDDOVKUR, T.EURODOVKUR, T.KODU FROM TEKHAR H "
                                     "JOIN TEKLIF T ON T.FISNO = H.FISNO WHERE H.REFNO = :REFNO"));
    q.bind(QStringLiteral("REFNO"), key).exec();
    q.next();
    const QString currency = q.text(QStringLiteral("DOVKOD"));
    // The line's own currency selects which of the header's rates applies. With DOVKOD "E" and a
    // EURODOVKUR of 35.5 the line gets 35.5; a currency other than "D" or "E" gets 0.
    const double rate = currency == QLatin1String("D")   ? q.number(QStringLiteral("USDDOVKUR"))
                        : currency == QLatin1String("E") ? q.number(QStringLiteral("EURODOVKUR"))
                                                         : 0.0;
    const StockKind sk = stockKindOfQuotation(c);

    RowRecipe r(QStringLiteral("TEKHAR"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO"), key);
    r.copy(columns(linePrices))
        .copy(columns("MD, KDVDAH, ADRESKOD, STBARKOD, OZELKOD, SERINO, STOKACIK, SIRANO, PRJNO"));
    // Exactly one of the two keys is set. For a new slip 900 the line gets FISNO 900 and IFISNO 0;
    // for a new waybill 900 it gets FISNO 0 and IFISNO 900. That 0 marks the line as not yet
    // invoiced, which is what waybillToInvoice() looks for.
    r.set(QStringLiteral("FISNO"), slip ? c.newKey : 0.0)
        .set(QStringLiteral("IFISNO"), slip ? 0.0 : c.newKey)
        .set(QStringLiteral("REFNOK"), 0.0)
        .set(QStringLiteral("FISTURU"), sk.kind)
        .set(QStringLiteral("GC"), sk.gc)
        .set(QStringLiteral("TARIH"), c.workingDate)
        .set(QStringLiteral("DOVKUR"), rate)
        .set(QStringLiteral("KODU"), q.text(QStringLiteral("KODU")))
        .set(QStringLiteral("DEPOKOD"), parameters::DefaultDepot.read(c.session));
    // Only slip lines can take the stock card's name, and only when the parameter is on. Waybill
    // lines keep the quotation line's text in either case.
    if (slip && parameters::SlipLineTakesStockName.read(c.session)) {
        r.set(QStringLiteral("ACIKLAMA"), core::DegerAl(c.session, QStringLiteral("STOK"), QStringLiteral("CINSI"),
                                                       platform::SqlCondition::equals(QStringLiteral("STOKKOD"),
                                                                                      q.text(QStringLiteral("STOKKOD")))));
    } else {
        r.from(QStringLiteral("ACIKLAMA"), QStringLiteral("ACIKLAMA"));
    }
    return r;
}

// Kinds 11 and 12 differ only in the target table, the link of the lines and some header fields.
// The lambdas capture `slip` by value because they are run long after this function has returned.
CopyKind quotationToStock(bool slip)
{
    CopyKind k;
    k.header = [slip](CopyContext &c) {
        const StockKind sk = stockKindOfQuotation(c);
        // The same key column serves both targets, because it belongs to the source TEKLIF and not
        // to the table written.
        RowRecipe r(QStringLiteral("TEKLIF"), slip ? QStringLiteral("STKFIS") : QStringLiteral("IRSM"),
                    QStringLiteral("FISNO"), c.sourceKey);
        r.copy(columns(quotationToStockHeader)).copy(columns(documentTotals)).copy(columns(withheldTaxes));
        r.set(QStringLiteral("FISTURU"), sk.kind)
            .set(QStringLiteral("GC"), sk.gc)
            .set(QStringLiteral("TARIH"), c.workingDate)
            .from(QStringLiteral("FISACIK"), QStringLiteral("TEKLIFACIK"))
            .set(QStringLiteral("DEPOKOD"), parameters::DefaultDepot.read(c.session));
        // These fields are set for STKFIS alone: value date, open flags and the invoice flag,
        // which is looked up only for a sale. A waybill gets its due date and flag when kind 3
        // turns it into an invoice.
        if (slip) {
            const QString account = c.sourceText(QStringLiteral("TEKLIF"), QStringLiteral("FISNO"), QStringLiteral("KODU"));
            r.set(QStringLiteral("ITARIH"), c.workingDate)
                .set(QStringLiteral("FVADE"), valueDate(c, account))
                .set(QStringLiteral("MD"), QStringLiteral("M"))
                .set({QStringLiteral("KAPALI"), QStringLiteral("KAPALIFAT")}, no)
                .set(QStringLiteral("KAPCREFNO"), 0.0)
                .set(QStringLiteral("EFATKES"), sk.gc == QLatin1String("C") ? accountInvoiceFlag(c, account) : QStringLiteral("0"));
        }
        return r;
    };
    k.lineKeys = stockLineKeys;
    k.line = [slip](CopyContext &c, double key) { return stockLine(c, key, slip); };
    return k;
}

const QHash<int, CopyKind> &kinds()
{
    // Built on first use and not changed afterwards, so the pointers copyKind() hands out stay
    // valid. Each entry holds callbacks only; no document is read until one of them runs.
    static const QHash<int, CopyKind> table{
        {0, quotationCopy()},
        {1, quotationFromRevision()},
        {3, waybillToInvoice()},
        {4, orderCopy()},
        {6, ticketCopy()},
        {7, ticketToQuotation()},
        {8, opportunityCopy()},
        {9, opportunityToQuotation()},
        {10, trainingCopy()},
        {11, quotationToStock(true)},
        {12, quotationToStock(false)},
        {13, voucherCopy()},
    };
    return table;
}

} // namespace

const CopyKind *copyKind(int kind)
{
    const auto it = kinds().constFind(kind);
    // A number without an entry, such as 2 or 5, gives a null pointer, which the caller has to
    // test for.
    return it == kinds().constEnd() ? nullptr : &*it;
}

QList<int> copyKindNumbers()
{
    QList<int> numbers = kinds().keys();
    // QHash returns its keys in no fixed order, so they are sorted to give 0, 1, 3, 4, 6 and so on
    // up to 13.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace vexa::documents
