#pragma once

#include "core/settings/formats.h"
#include "tests/core/sessiontest.h"

#include <QDateTime>

namespace vexa::testing {

/// A firm with three invoices and their account movements:
/// - 10, a sale of 1,000.00 to C1, posted on 5 March 2024 after a debit of
///   500.00; a credit of 300.00 later that day and a debit of 700.00 on 20
///   March follow it. Two lines: 10 at a rate of 32.5, and 7 in TL.
/// - 20, a purchase of 1,000.00 from S1, after a debit of 800.00; a credit
///   of 50.00 follows.
/// - 30, a sale of 200.00 to C2 not posted, with a debit of 100.00 that day
///   and one the next.
class FormPrintFixture : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = QStringLiteral("TL");
        exec("INSERT INTO KART (KODU, FIRMA, ADRES, SEHIR) VALUES ('C1', 'Kart Ünvanı', 'Kart adresi', 'İzmir'), "
             "('S1', 'Tedarikçi', '', ''), ('C2', 'İkinci', '', '')");
        exec("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('S1', 'Vida')");
        invoice(10, "C", "C1", 1000);
        invoice(20, "G", "S1", 1000);
        invoice(30, "C", "C2", 200);
        movement(1, "C1", 1, "B", 500, "C", 0);
        movement(2, "C1", 5, "B", 1000, "F", 10);
        movement(3, "C1", 5, "A", 300, "K", 0);
        movement(4, "C1", 20, "B", 700, "C", 0);
        movement(5, "S1", 1, "B", 800, "C", 0);
        movement(6, "S1", 5, "A", 1000, "F", 20);
        movement(7, "S1", 6, "A", 50, "C", 0);
        movement(8, "C2", 5, "B", 100, "C", 0);
        movement(9, "C2", 6, "B", 100, "C", 0);
        exec("INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, ACIKLAMA, MIKTAR, FIYAT, DOVKUR, TUTARTL) VALUES "
             "(1, 10, 'S1', 'Dövizli', 2, 10, 32.5, 650), (2, 10, 'S2', 'Yerel', 1, 7, 0, 7)");
    }

    void exec(const char *sql, const platform::SqlParams &params = {}) { db().exec(QString::fromUtf8(sql), params); }

    void invoice(double fisno, const char *gc, const char *account, double total)
    {
        exec("INSERT INTO STKFIS (FISNO, FISTURU, GC, KODU, TARIH, EVRAKNO, GENTOP, GENTOPC, ARATUTAR, KDVTOP) "
             "VALUES (:FISNO, :FISTURU, :GC, :KODU, :TARIH, 'A-1', :GENTOP, :GENTOP, :GENTOP, 0)",
             {{"FISNO", fisno},
              {"FISTURU", QString::fromUtf8(*gc == 'C' ? "Satış" : "Alış")},
              {"GC", QLatin1String(gc)},
              {"KODU", QLatin1String(account)},
              {"TARIH", QDateTime(QDate(2024, 3, 5), QTime(10, 0))},
              {"GENTOP", total}});
    }

    void movement(double crefno, const char *account, int day, const char *ba, double amount, const char *ka,
                  double fisno)
    {
        exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, TUTAR, TUTARTL, KA, FISNO) "
             "VALUES (:CREFNO, :KODU, :HTARIH, :BA, :TUTAR, :TUTAR, :KA, :FISNO)",
             {{"CREFNO", crefno},
              {"KODU", QLatin1String(account)},
              {"HTARIH", QDateTime(QDate(2024, 3, day), QTime(0, 0))},
              {"BA", QLatin1String(ba)},
              {"TUTAR", amount},
              {"KA", QLatin1String(ka)},
              {"FISNO", fisno}});
    }
};

} // namespace vexa::testing
