/*
 * Gives waybill tests a database holding a driver and a way to store waybills whose amounts agree
 * with the totals engine. A test fills a TestWaybill with lines and passes it to write(), which
 * runs the engine first, then stores one IRSM header row and one STOKHAR row per line. SetUp() has
 * to run before that, since it builds on the e-invoice fixture's session and adds the driver the
 * default waybill names.
 */
#pragma once

#include "tests/edocuments/einvoice/einvoicefixture.h"

namespace vexa::testing {

/// One line of a test waybill: what the user enters; the amounts come from
/// the totals engine.
struct TestWaybillLine
{
    const char *stock = "VIDA";
    double quantity = 1;
    double price = 0;
    const char *unit = "ADET";
    const char *currency = "TL";
    double rate = 0;
};

/// A test waybill's header.
struct TestWaybill
{
    // Keys the header row and, through IFISNO and REFNO, its line rows, so each waybill written in
    // one test needs its own number.
    double fisno = 1;
    const char *kind = "Satış";
    const char *account = "120";
    const char *number = "VXA2025000000001";
    const char *currency = "TL";
    // Stored in EIDOVKOD only; the totals are computed from currency, whatever this holds.
    const char *eCurrency = "";
    /// SIPNO and SIPTARIH, SEVKTAR, ISAAT and SSAAT.
    bool order = false;
    bool despatchDay = true;
    bool times = true;
    /// The delivering person (PERS "SOFOR1") and the plate.
    const char *driver = "SOFOR1";
    const char *plate = "34 VX 123";
    QList<TestWaybillLine> lines;
};

/// The e-invoices' firm, with a driver and waybills stored as the waybill
/// form's save leaves them.
class EWaybillFixture : public EInvoiceFixture
{
protected:
    void SetUp() override
    {
        EInvoiceFixture::SetUp();
        // GTEST_SKIP in the base SetUp() returns only from that function, so without this check
        // the inserts below would still run.
        if (IsSkipped())
            return;
        insert("PERS", {{"PKODU", "SOFOR1"}, {"ADSOYAD", "Mehmet Ali Kaya"}, {"KIMLIKNO", "12345678950"}});
        setParameter(QStringLiteral("EIFIYAT"), QStringLiteral("E"));
    }

    // Returns void because ASSERT_FALSE needs it. When the engine reports a failure the function
    // ends before any row is inserted, but the calling test carries on.
    void write(const TestWaybill &waybill)
    {
        invoicing::TotalsHeader header;
        header.DOVKOD = QLatin1String(waybill.currency);
        QList<invoicing::TotalsLine> lines;
        for (const TestWaybillLine &l : waybill.lines) {
            invoicing::TotalsLine line;
            line.MIKTAR = l.quantity;
            line.FIYAT = l.price;
            line.DOVKUR = l.rate;
            line.DOVKOD = QLatin1String(l.currency);
            // The same rate is written as a literal into each STOKHAR row below; change both
            // together, or the stored rate and amounts disagree.
            line.KDV = 20;
            lines << line;
        }
        const invoicing::DocumentTotals totals = invoicing::documentTotals(header, lines, totalsSettings());
        ASSERT_FALSE(totals.failure.has_value());
        const invoicing::HeaderTotals &t = *totals.header;
        // Any kind other than "Satış" is stored with GC "G". The text is decoded as UTF-8 because
        // of its Turkish letters.
        const bool sale = QString::fromUtf8(waybill.kind) == QStringLiteral("Satış");
        auto at = [](int hour, int minute) { return platform::civilDateTime(QDate(2025, 3, 10), QTime(hour, minute, 5)); };
        insert("IRSM", {{"FISNO", waybill.fisno},
                        {"FISTURU", QString::fromUtf8(waybill.kind)},
                        {"GC", sale ? "C" : "G"},
                        {"KODU", waybill.account},
                        {"TARIH", day()},
                        {"ISAAT", waybill.times ? QVariant(at(8, 15)) : QVariant()},
                        {"SSAAT", waybill.times ? QVariant(at(10, 40)) : QVariant()},
                        {"SEVKTAR",
                         waybill.despatchDay ? QVariant(platform::civilDateTime(QDate(2025, 3, 11))) : QVariant()},
                        {"EVRAKNO", waybill.number},
                        {"DOVKOD", waybill.currency},
                        {"SIPNO", waybill.order ? "S-2025-17" : ""},
                        {"SIPTARIH", waybill.order ? QVariant(platform::civilDateTime(QDate(2025, 3, 3))) : QVariant()},
                        {"TEPKODU", waybill.driver},
                        {"PLAKA", waybill.plate},
                        {"EIRSKES", "1"},
                        {"EIDOVKOD", waybill.eCurrency},
                        {"TOPTUTAR", t.TOPTUTAR},
                        {"ARATUTAR", t.ARATUTAR},
                        {"KDVTOP", t.KDVTOP},
                        {"GENTOP", t.GENTOP},
                        {"GENTOPC", t.GENTOPC}});
        // Columns count from 1 and the array from 0, so currencies[0] goes to ARATUTAR1 and
        // currencies[3] to ARATUTAR4. The header row must already exist for the UPDATE to find it.
        for (int n = 0; n < 4; ++n)
            db().exec(QStringLiteral("UPDATE IRSM SET ARATUTAR%1 = :A WHERE FISNO = :F").arg(n + 1),
                      {{QStringLiteral("A"), t.currencies[n].ARATUTAR}, {QStringLiteral("F"), waybill.fisno}});
        for (int i = 0; i < waybill.lines.size(); ++i) {
            const TestWaybillLine &l = waybill.lines[i];
            const invoicing::LineAmounts &a = totals.lines[i];
            // REFNO is derived from the waybill number: the second line of waybill 1 gets 1002,
            // the first of waybill 2 gets 2001. With whole numbers, these stay distinct up to 1000
            // lines per waybill. Quantity, price and amounts come from the engine's result, while
            // currency and rate are stored as entered.
            insert("STOKHAR", {{"REFNO", waybill.fisno * 1000 + i + 1},
                               {"IFISNO", waybill.fisno},
                               {"FISTURU", QString::fromUtf8(waybill.kind)},
                               {"KODU", waybill.account},
                               {"TARIH", day()},
                               {"STOKKOD", l.stock},
                               {"BIRIM", l.unit},
                               {"BCARPAN", 1.0},
                               {"MIKTAR", a.MIKTAR},
                               {"FIYAT", a.FIYAT},
                               {"DOVKOD", l.currency},
                               {"DOVKUR", l.rate},
                               {"TUTAR", a.TUTAR},
                               {"TUTARTL", a.TUTARTL},
                               {"NETTUTAR", a.NETTUTAR},
                               {"NETTUTARD", a.NETTUTARD},
                               {"KDV", 20}});
        }
    }
};

} // namespace vexa::testing
