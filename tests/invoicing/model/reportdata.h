/*
 * Fills the test database with invoices, waybills and the accounts and items they refer to, so
 * that report tests built on this fixture have known figures to add up. Set-up runs once the
 * session fixture has provided a database: it fixes the session's number and currency formats,
 * then writes rows from two constant tables through a small SQL helper. Expected totals in derived
 * tests depend on these rows, so a changed or added row shifts them.
 */
#pragma once

#include "core/settings/formats.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"

namespace vexa::testing {

/// Customers 120 and 121 (special code X), supplier 320; invoices of every
/// kind over January to March 2024 and a sale of January 2023 (F003), one
/// in dollars (F002), a stock transfer that is no invoice; waybills I01 …
/// I05 of 120, 121 and 320, I01 and I04 invoiced, I02 with two lines.
class InvoiceReportData : public SessionTest
{
protected:
    // The cards go in before the slips that name them, and the single-row UPDATEs come after the
    // loop that inserts their rows.
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base set-up only returns from that method, so without this test the code
        // below would go on to use a session that was not prepared.
        if (IsSkipped())
            return;
        // Taken by reference, so the assignments change the session's own formats and not a copy.
        core::Formats &f = session().slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = QStringLiteral("TL");
        f.DovKod2 = QStringLiteral("USD");
        exec("INSERT INTO KART (KODU, FIRMA, OZELKOD1) VALUES ('120', 'Müşteri', ''), ('121', 'Bayi', 'X'), "
             "('320', 'Tedarikçi', '')");
        exec("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('S1', 'Vida'), ('S2', 'Somun')");
        // Members are filled by position, so their order must match the rows. In each row aratutar
        // plus kdvtop gives gentop, and kdvtop is fkdv percent of aratutar: 30 at 18 percent is
        // 5.4, together 35.4. Only the dollar invoice has a gentopc unlike its gentop, 20 against
        // 236, so only there does a mix-up of the two columns show.
        const struct
        {
            int fisno;
            const char *kind, *gc, *kodu;
            QDate tarih;
            const char *evrakno, *dovkod;
            int fkdv;
            double aratutar, kdvtop, gentop, gentopc;
        } invoices[] = {
            {1, "Satış", "C", "120", {2024, 1, 10}, "F001", "TL", 18, 100, 18, 118, 118},
            {2, "Satış", "C", "121", {2024, 1, 20}, "F002", "USD", 18, 200, 36, 236, 20},
            {3, "Satış", "C", "120", {2023, 1, 5}, "F003", "TL", 18, 50, 9, 59, 59},
            {4, "Alış", "G", "320", {2024, 2, 1}, "A001", "TL", 18, 100, 18, 118, 118},
            {5, "Gider Faturası", "G", "320", {2024, 2, 2}, "G001", "TL", 18, 50, 9, 59, 59},
            {6, "Gelir Faturası", "C", "120", {2024, 2, 3}, "H001", "TL", 18, 30, 5.4, 35.4, 35.4},
            {7, "İade alınan", "G", "120", {2024, 2, 4}, "R001", "TL", 18, 20, 3.6, 23.6, 23.6},
            {8, "İade verilen", "C", "320", {2024, 2, 5}, "V001", "TL", 18, 10, 1.8, 11.8, 11.8},
            {9, "Satış", "C", "121", {2024, 3, 5}, "F004", "TL", 8, 100, 8, 108, 108},
            {10, "Depo Transferi", "C", "120", {2024, 1, 15}, "D001", "TL", 18, 1000, 180, 1180, 1180},
        };
        // The 11:30 puts each invoice after midnight of its day, so F001 is later than a bound of
        // 10 January 00:00. Kinds hold Turkish letters and are decoded as UTF-8; the other texts
        // are plain ASCII.
        for (const auto &i : invoices)
            exec("INSERT INTO STKFIS (FISNO, FISTURU, GC, KODU, TARIH, EVRAKNO, DOVKOD, FKDV, ARATUTAR, KDVTOP, GENTOP, "
                 "GENTOPC) VALUES (:N, :F, :G, :K, :T, :E, :D, :V, :A, :KT, :GT, :GC)",
                 {{QStringLiteral("N"), i.fisno},
                  {QStringLiteral("F"), QString::fromUtf8(i.kind)},
                  {QStringLiteral("G"), QLatin1String(i.gc)},
                  {QStringLiteral("K"), QLatin1String(i.kodu)},
                  {QStringLiteral("T"), platform::civilDateTime(i.tarih, QTime(11, 30))},
                  {QStringLiteral("E"), QLatin1String(i.evrakno)},
                  {QStringLiteral("D"), QLatin1String(i.dovkod)},
                  {QStringLiteral("V"), i.fkdv},
                  {QStringLiteral("A"), i.aratutar},
                  {QStringLiteral("KT"), i.kdvtop},
                  {QStringLiteral("GT"), i.gentop},
                  {QStringLiteral("GC"), i.gentopc}});
        // Only F001 gets a SEVKTAR here, a day after its TARIH, so a report that takes one date
        // for the other gives itself away.
        exec("UPDATE STKFIS SET SEVKTAR = :T WHERE FISNO = 1", {{QStringLiteral("T"), platform::civilDateTime({2024, 1, 11})}});
        exec("UPDATE STKFIS SET OK1 = 'K1' WHERE FISNO = 9");

        // A fatfisno of 0 means not invoiced and is bound as a null value, not as the number 0.
        const struct
        {
            int fisno;
            const char *kind, *gc, *kodu;
            QDate tarih;
            const char *evrakno;
            double aratutar, kdvtop, gentop, fatfisno;
        } waybills[] = {
            {101, "Satış", "C", "120", {2024, 2, 10}, "I01", 100, 18, 118, 5},
            {102, "Konsinye çıkış", "C", "120", {2024, 1, 5}, "I02", 300, 54, 354, 0},
            {103, "Alış", "G", "120", {2024, 3, 1}, "I03", 50, 9, 59, 0},
            {104, "Satış", "C", "121", {2024, 1, 10}, "I04", 80, 14.4, 94.4, 7},
            {105, "Alış", "G", "320", {2024, 2, 1}, "I05", 10, 1.8, 11.8, 0},
        };
        for (const auto &w : waybills)
            exec("INSERT INTO IRSM (FISNO, FISTURU, GC, KODU, TARIH, EVRAKNO, DOVKOD, ARATUTAR, KDVTOP, GENTOP, FATFISNO) "
                 "VALUES (:N, :F, :G, :K, :T, :E, 'TL', :A, :KT, :GT, :FF)",
                 {{QStringLiteral("N"), w.fisno},
                  {QStringLiteral("F"), QString::fromUtf8(w.kind)},
                  {QStringLiteral("G"), QLatin1String(w.gc)},
                  {QStringLiteral("K"), QLatin1String(w.kodu)},
                  {QStringLiteral("T"), platform::civilDateTime(w.tarih)},
                  {QStringLiteral("E"), QLatin1String(w.evrakno)},
                  {QStringLiteral("A"), w.aratutar},
                  {QStringLiteral("KT"), w.kdvtop},
                  {QStringLiteral("GT"), w.gentop},
                  {QStringLiteral("FF"), w.fatfisno ? QVariant(w.fatfisno) : QVariant()}});
        // The two lines are inserted against their SIRANO order, so output in REFNO order differs
        // from output in SIRANO order. Their amounts, 200 and 100, make up the 300 of waybill 102.
        exec("INSERT INTO STOKHAR (REFNO, IFISNO, SIRANO, STOKKOD, MIKTAR, FIYAT, TUTARTL, DOVKOD) VALUES "
             "(1, 102, 2, 'S2', 20, 10, 200, 'TL'), (2, 102, 1, 'S1', 10, 10, 100, 'TL')");
    }

    // Decodes the statement as UTF-8 because the literals contain Turkish letters; values that
    // vary are passed as named parameters.
    void exec(const char *sql, const platform::SqlParams &params = {}) { db().exec(QString::fromUtf8(sql), params); }
};

} // namespace vexa::testing
