#pragma once

#include "core/settings/formats.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"

#include <QDate>
#include <QVariant>

namespace vexa::testing {

/// A firm whose accounts owe or are owed, for the collection lists, with the
/// report date 31 March 2024 (user "7" holds the authorisation code Y1):
///
/// | card | movements (CREFNO BA TUTARTL HTARIH [CVADE])                       | balance     |
/// |------|---------------------------------------------------------------------|-------------|
/// | A1   | 1 B 100 01.02; 2 B 200 20.02; 3 B 300 01.03 [21.03] (invoice 900, OK1 "X"); 4 A 150 05.03 | 450 debit |
/// | A2   | 22 B 70 10.03; 21 B 50 10.03; 23 A 40 11.03                         | 80 debit    |
/// | A3   | 31 B 100 01.01; 32 A 500 02.01                                      | 400 credit  |
/// | A4   | 41 B 250 15.01                                                      | 250 debit   |
/// | A5   | 51 B 999 01.03 (card of code Y9, which user "7" lacks)              | 999 debit   |
/// | A6   | 61 B 100 01.02; 62 A 100 01.03                                      | none        |
/// | A7   | 71 B 100 01.01; 72 B 500 01.03 [30.04]; 73 A 100 02.01              | 500 debit   |
/// | A8   | 81 B 0,1 01.03; 82 B 0,2 02.03; 83 A 0,1 03.03                      | 0,2 (and a binary residue) |
///
/// A1's card has OZELKOD1 "O1", TEMSILCI "P1" and the telephone "0212 555 01 01".
class CollectionsTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.CarDec = 2;
        for (const char *sql :
             {"INSERT INTO KART (KODU, FIRMA, CKP, OZELKOD1, TEMSILCI, TELEFON) VALUES "
              "('A1', 'Akın Ticaret', 'K', 'O1', 'P1', '0212 555 01 01'), ('A2', 'Bora Yapı', 'K', 'O2', 'P2', '')",
              "INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('A3', 'Çınar Tedarik', 'T'), ('A4', 'Deniz Gıda', 'K'), "
              "('A6', 'Ege Tekstil', 'K'), ('A7', 'Fırat Metal', 'K'), ('A8', 'Gül Kırtasiye', 'K')",
              "INSERT INTO KART (KODU, FIRMA, CKP, YETKIKODU) VALUES ('A5', 'Gizli Cari', 'K', 'Y9')",
              "INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')",
              "INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, OK1) VALUES (900, 'Satış Faturası', 'A1', 'FT-900', 'X')"})
            db().exec(QString::fromUtf8(sql));
        const struct
        {
            double crefno;
            const char *kodu, *ba;
            double tutartl;
            QDate htarih;
            QDate cvade;
            double fisno;
        } rows[] = {
            {1, "A1", "B", 100, {2024, 2, 1}, {}, 0},
            {2, "A1", "B", 200, {2024, 2, 20}, {}, 0},
            {3, "A1", "B", 300, {2024, 3, 1}, {2024, 3, 21}, 900},
            {4, "A1", "A", 150, {2024, 3, 5}, {}, 0},
            {22, "A2", "B", 70, {2024, 3, 10}, {}, 0},
            {21, "A2", "B", 50, {2024, 3, 10}, {}, 0},
            {23, "A2", "A", 40, {2024, 3, 11}, {}, 0},
            {31, "A3", "B", 100, {2024, 1, 1}, {}, 0},
            {32, "A3", "A", 500, {2024, 1, 2}, {}, 0},
            {41, "A4", "B", 250, {2024, 1, 15}, {}, 0},
            {51, "A5", "B", 999, {2024, 3, 1}, {}, 0},
            {61, "A6", "B", 100, {2024, 2, 1}, {}, 0},
            {62, "A6", "A", 100, {2024, 3, 1}, {}, 0},
            {71, "A7", "B", 100, {2024, 1, 1}, {}, 0},
            {72, "A7", "B", 500, {2024, 3, 1}, {2024, 4, 30}, 0},
            {73, "A7", "A", 100, {2024, 1, 2}, {}, 0},
            {81, "A8", "B", 0.1, {2024, 3, 1}, {}, 0},
            {82, "A8", "B", 0.2, {2024, 3, 2}, {}, 0},
            {83, "A8", "A", 0.1, {2024, 3, 3}, {}, 0},
        };
        for (const auto &r : rows)
            db().exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, KODU, BA, TUTAR, TUTARTL, DOVKOD, KA, ICINSI, HTARIH, "
                                     "CVADE, FISNO, CEVRAK, CACIKLAMA) VALUES (:C, :K, :BA, :T, :T, 'TL', 'C', 'F', :H, :V, "
                                     ":F, :E, :A)"),
                      {{QStringLiteral("C"), r.crefno},
                       {QStringLiteral("K"), QLatin1String(r.kodu)},
                       {QStringLiteral("BA"), QLatin1String(r.ba)},
                       {QStringLiteral("T"), r.tutartl},
                       {QStringLiteral("H"), platform::civilDateTime(r.htarih)},
                       {QStringLiteral("V"), r.cvade.isValid() ? QVariant(platform::civilDateTime(r.cvade)) : QVariant()},
                       {QStringLiteral("F"), r.fisno},
                       {QStringLiteral("E"), QStringLiteral("EV-%1").arg(r.crefno)},
                       {QStringLiteral("A"), QStringLiteral("Hareket %1").arg(r.crefno)}});
    }

    static QDate reportDate() { return QDate(2024, 3, 31); }
};

} // namespace vexa::testing
