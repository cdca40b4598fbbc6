/*
 * Maps the source letter of a posted voucher to the records behind it and to the form that shows
 * one of them. sourceList gives the caption, layout and query for a letter; the query returns the
 * key of each record as REFNO. sourceRecordOpening takes such a key and describes the form to
 * open, without opening it. Only invoices need the database for this, because their form arguments
 * depend on the type stored with the invoice.
 */
#include "ledger/reports/sourcerecords.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

// Follows a FROM clause whose main table has the alias H, and ends in ORDER BY, so each list must
// add its sort columns. COALESCE makes a missing MHFISNO count as 0, so binding 0 finds the
// records without a voucher number.
const QString Posted = u" WHERE COALESCE(H.MHFISNO, 0) = :MHFISNO ORDER BY "_s;
// Shared by the "E" and "S" lists, whose tables have the same columns. It ends in FROM, so a table
// name with the alias H must come next.
const QString PortfolioColumns = u"SELECT H.BOREFNO AS REFNO, H.BOREFNO, H.ISLEMTUR, H.TARIH, H.BKODU, H.KODU, H.ACIKLAMA, "
                                 "H.DOVKOD, H.TUTAR, H.TUTARTL, H.EVRAK, H.MHFISNO FROM "_s;

// Built once on the first call and kept for the life of the program, which lets sourceList hand
// out pointers into it. The left joins to KASAM keep records that have no matching cash desk row.
const QList<SourceList> &lists()
{
    static const QList<SourceList> all{
        {u"C"_s, u"Cari Hareketleri"_s, u"L_MHENTCARI"_s,
         u"SELECT H.CREFNO AS REFNO, H.CFISNO, H.HTARIH, H.KODU, H.ICINSI, H.BA, H.KA, H.KHKODU, H.CACIKLAMA, H.DOVKOD, "
         "H.TUTAR, H.TUTARTL, H.KASAKOD, K.MUHKODU, K.MASMERKOD FROM CARIHAR H "
         "LEFT OUTER JOIN KASAM K ON H.KASAKOD = K.KASAKOD"_s
             + Posted + u"H.HTARIH, H.CREFNO"_s},
        {u"B"_s, u"Banka Hareketleri"_s, u"L_MHENTBANKA"_s,
         u"SELECT H.BREFNO AS REFNO, H.BREFNO, H.ISLEMTUR, H.TARIH, H.BKODU, H.KODU, H.KHBKODU, H.HESTUR, H.BA, H.KA, "
         "H.ACIKLAMA, H.DOVKOD, H.TUTAR, H.TUTARTL, H.EVRAK, H.MHFISNO, K.MUHKODU, K.MASMERKOD FROM BANKAH H "
         "LEFT OUTER JOIN KASAM K ON H.KASAKOD = K.KASAKOD"_s
             + Posted + u"H.TARIH, H.BREFNO"_s},
        {u"E"_s, u"Çek Hareketleri"_s, u"L_MHENTCEKB"_s, PortfolioColumns + u"CEKB H"_s + Posted + u"H.TARIH, H.BOREFNO"_s},
        {u"R"_s, u"Kredi Kartı Hareketleri"_s, u"L_MHENTKKM"_s,
         u"SELECT H.REFNO, H.ISLEMTUR, H.TARIH, H.BKODU, H.KODU, H.ACIKLAMA, H.DOVKOD, H.TUTAR, H.TUTARTL, H.EVRAKNO, "
         "H.MHFISNO FROM KKM H"_s
             + Posted + u"H.TARIH, H.REFNO"_s},
        {u"F"_s, u"Fatura Hareketleri"_s, u"L_MHENTFAT"_s,
         u"SELECT H.FISNO AS REFNO, H.FISNO, H.TARIH, H.KODU, H.FISTURU, H.GC, H.ACIKLAMA, H.DOVKOD, H.GENTOP, H.GENTOPC, "
         "H.KAPALIFAT, H.EVRAKNO, H.TAHKDVPAY, H.TAHKDVPAYDA, H.KDVTOP, H.MHFISNO FROM STKFIS H"_s
             + Posted + u"H.TARIH, H.FISNO"_s},
        {u"S"_s, u"Senet Hareketleri"_s, u"L_MHENTSENB"_s, PortfolioColumns + u"SENB H"_s + Posted + u"H.TARIH, H.BOREFNO"_s},
    };
    return all;
}

/// The slip form of an invoice type: its slip code and object code.
struct InvoiceSlip
{
    const char16_t *type;
    const char16_t *code;
    const char16_t *objectCode;
};

// The type texts must equal the trimmed FISTURU exactly, including case and Turkish letters; a
// type that is not in this table opens nothing.
constexpr InvoiceSlip InvoiceSlips[] = {
    {u"Alış", u"03", u"0050"},           {u"Satış", u"04", u"0050"},          {u"İade alınan", u"07", u"0050"},
    {u"İade verilen", u"08", u"0050"},   {u"Konsinye giriş", u"09", u"0050"}, {u"Konsinye çıkış", u"10", u"0050"},
    {u"Gider Faturası", u"16", u"0053"}, {u"Gelir Faturası", u"17", u"0053"},
};

// Gives nothing for a number of 0 or below, an invoice that is not found or a type outside
// InvoiceSlips. A "Satış" invoice, for example, yields cno "04" and cObjKod "0050".
std::optional<SourceRecordOpening> invoiceOpening(platform::Database &db, double fisNo)
{
    if (fisNo <= 0)
        return std::nullopt;
    platform::Query q(db, u"SELECT FISTURU, FISTURU2 FROM STKFIS WHERE FISNO = :FISNO"_s);
    q.bind(u"FISNO"_s, fisNo).exec();
    if (!q.next())
        return std::nullopt;
    const QString type = q.text(u"FISTURU"_s).trimmed();
    for (const InvoiceSlip &slip : InvoiceSlips) {
        if (type != QStringView(slip.type))
            continue;
        QVariantHash extras{{u"cno"_s, QString::fromUtf16(slip.code)}, {u"cObjKod"_s, QString::fromUtf16(slip.objectCode)}};
        // Only a purchase passes FISTURU2 on, and only when it is "T"; for the other types the
        // column is ignored.
        if (type == u"Alış"_s && q.text(u"FISTURU2"_s).trimmed() == u"T"_s)
            extras.insert(u"cFisturu2"_s, u"T"_s);
        return SourceRecordOpening{.opener = u"furetimharAc"_s,
                                   .csorgu = platform::SqlCondition::equals(u"FISNO"_s, fisNo),
                                   .cActivePage = u"1"_s,
                                   .extras = extras};
    }
    return std::nullopt;
}

// Covers the forms that need just a key condition; cActivePage stays empty here, unlike for
// invoices.
SourceRecordOpening opening(const QString &opener, const QString &keyColumn, double key, QVariantHash extras = {})
{
    return {.opener = opener, .csorgu = platform::SqlCondition::equals(keyColumn, key), .extras = std::move(extras)};
}

} // namespace

// The pointer leads into the shared static list, so the caller must not delete it. Blanks around
// the letter are ignored but case counts: " C " is found, "c" is not.
const SourceList *sourceList(const QString &letter)
{
    for (const SourceList &list : lists())
        if (list.letter == letter.trimmed())
            return &list;
    return nullptr;
}

// `cFisNo` matters only for "C" and `db` only for "F". With "C", refNo 120 and cFisNo 45 the
// condition is CFISNO = 45; with cFisNo 0 it is CREFNO = 120. An unknown letter gives nothing, as
// in sourceList.
std::optional<SourceRecordOpening> sourceRecordOpening(platform::Database &db, const QString &letter, double refNo,
                                                       double cFisNo)
{
    const QString l = letter.trimmed();
    if (l == u"C"_s)
        return cFisNo > 0 ? opening(u"caritopluhareketAc"_s, u"CFISNO"_s, cFisNo)
                          : opening(u"cariharAc"_s, u"CREFNO"_s, refNo,
                                    {{u"cObjKod"_s, u"0061"_s}, {u"cModul"_s, u"M_CARI_HAREKET"_s}});
    if (l == u"B"_s)
        return opening(u"bnkh01Ac"_s, u"BREFNO"_s, refNo, {{u"lKK"_s, false}});
    if (l == u"E"_s)
        return opening(u"cekAc"_s, u"BOREFNO"_s, refNo);
    if (l == u"R"_s)
        return opening(u"kredikAc"_s, u"REFNO"_s, refNo);
    if (l == u"S"_s)
        return opening(u"senAc"_s, u"BOREFNO"_s, refNo);
    if (l == u"F"_s)
        return invoiceOpening(db, refNo);
    return std::nullopt;
}

} // namespace vexa::ledger
