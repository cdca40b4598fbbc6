/*
 * Checks two bulk edits of a slip's lines, the exchange rate update and the VAT-inclusive
 * conversion, on an invoice held in memory. The fixture stores the item, currencies and rates,
 * opens a StockDocument and appends its header; addLine then enters lines the way a user leaves
 * columns. Both tests compare the lines as text before and after the call, then the header total
 * and the record the cursor ends on.
 */
#include "invoicing/documents/stockdocument.h"
#include "invoicing/slipform/tools/lineupdates.h"

#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "tests/core/sessiontest.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vexa;
using invoicing::StockDocument;
using namespace Qt::StringLiterals;

namespace {

/// A sales invoice of customer 120 in memory, with the session currencies
/// TL, USD, EUR and an item at 18 % VAT.
class LineUpdatesTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it must be asked for
        // here; document then stays null.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.StkMikDec = 2;
        f.BFiyatDec = 4;
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        f.DovKod2 = u"USD"_s;
        f.DovKod3 = u"EUR"_s;
        // The working date equals the TARIH of the KUR rows below, so foreign lines start at rate
        // 30.
        session().Bugun = QDate(2025, 3, 10);
        setParameter(u"KDV"_s, u"18"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        exec("INSERT INTO KART (KODU, FIRMA, CISK, CISK2, CISK3, VALOR) VALUES ('120', 'Müşteri', 0, 0, 0, 0)");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, MALPCNS, STOKTIPI) "
             "VALUES ('VIDA', 'Vida', 'ADET', 18, 0, 'TL', 0, 'TL', 'TL', 'S')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)");
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
        // Cleared first, so that exactly the three session currencies exist.
        db().exec(u"DELETE FROM DOVIZ"_s);
        exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Lira'), ('USD', 'Dolar'), ('EUR', 'Avro')");
        for (const char *currency : {"USD", "EUR"})
            db().exec(u"INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:D, :T, 30, 30)"_s,
                      {{u"D"_s, QLatin1String(currency)}, {u"T"_s, QDateTime(QDate(2025, 3, 10), QTime(0, 0), QTimeZone::utc())}});
        document = std::make_unique<StockDocument>(session(), invoicing::SlipOpening{u"04"_s, u"0050"_s});
        document->header.open();
        document->header.append();
        document->header.fieldByName(u"KODU"_s).setValue(u"120"_s);
        document->lines.open();
        document->serials.open();
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    // Quantity is fixed at 2, so a line's TUTARTL is 2 × price × rate: USD 3 at 32.5 gives 195. A
    // TL line carries rate 0 and counts its price as it is.
    void addLine(const char *currency, double price)
    {
        platform::Dataset &l = document->lines;
        l.append();
        l.fieldByName(u"STOKKOD"_s).setValue(u"VIDA"_s);
        document->columnLeft(u"STOKKOD"_s);
        // columnLeft may end the edit state, which the assignments that follow need.
        if (!l.isEditing())
            l.edit();
        l.fieldByName(u"MIKTAR"_s).setValue(2);
        l.fieldByName(u"FIYAT"_s).setValue(price);
        l.fieldByName(u"DOVKOD"_s).setValue(QLatin1String(currency));
        document->columnLeft(u"DOVKOD"_s);
        if (!l.isEditing())
            l.edit();
        l.post();
    }

    /// Each line as "DOVKOD|DOVKUR|FIYAT|KDVDAH|TUTARTL".
    QStringList lines() const
    {
        // Reads by record number, counted from 1, without stepping the cursor, so a recNo()
        // checked afterwards is still the one the update left.
        platform::Dataset &l = document->lines;
        QStringList out;
        for (int recNo = 1; recNo <= l.recordCount(); ++recNo) {
            const auto at = [&](const char *field) { return l.valueAt(recNo, l.fieldByName(QLatin1String(field)).index()); };
            out << at("DOVKOD").toString() + u'|' + QString::number(at("DOVKUR").toDouble()) + u'|'
                       + QString::number(at("FIYAT").toDouble(), 'f', 4) + u'|' + at("KDVDAH").toString() + u'|'
                       + QString::number(at("TUTARTL").toDouble(), 'f', 2);
        }
        return out;
    }

    double total() const { return document->header.fieldByName(u"ARATUTAR"_s).asFloat(); }

    std::unique_ptr<StockDocument> document;
};

TEST_P(LineUpdatesTest, ARateUpdateChangesOnlyTheLinesOfTheSlotsGivenAndReTotals)
{
    addLine("TL", 10);
    addLine("USD", 1);
    addLine("EUR", 1);
    addLine("USD", 3);
    // Starts away from the first record, so the final recNo() of 1 shows that the update moved the
    // cursor.
    document->lines.setRecNo(3);
    // The rates stand in the order of DovKod1 to DovKod3. Only the second is nonzero, so both USD
    // lines go from 30 to 32.5, while a zero leaves EUR at 30.
    invoicing::KurGuncelle(session(), *document, {0, 32.5, 0, 0});
    EXPECT_EQ(lines(), (QStringList{u"TL|0|10.0000|H|20.00"_s, u"USD|32.5|1.0000|H|65.00"_s, u"EUR|30|1.0000|H|60.00"_s,
                                    u"USD|32.5|3.0000|H|195.00"_s}));
    EXPECT_DOUBLE_EQ(total(), 20 + 65 + 60 + 195) << "the slip is re-totalled";
    EXPECT_TRUE(document->header.isEditing());
    EXPECT_EQ(document->lines.recNo(), 1);

    // The local currency's lines keep their rate whatever its slot says.
    invoicing::KurGuncelle(session(), *document, {5, 0, 0, 0});
    EXPECT_EQ(lines().first(), u"TL|0|10.0000|H|20.00"_s);
}

TEST_P(LineUpdatesTest, TheVatInclusiveConversionTakesTheVatOutOnceOfTheLinesItNames)
{
    addLine("TL", 118);
    addLine("TL", 236);
    document->lines.setRecNo(2);
    invoicing::KdvGuncelle(*document, invoicing::VatInclusiveLines::Current);
    EXPECT_EQ(lines(), (QStringList{u"TL|0|118.0000|H|236.00"_s, u"TL|0|200.0000|E|400.00"_s}));
    EXPECT_EQ(document->lines.recNo(), 1);

    invoicing::KdvGuncelle(*document, invoicing::VatInclusiveLines::All);
    const QStringList once{u"TL|0|100.0000|E|200.00"_s, u"TL|0|200.0000|E|400.00"_s};
    EXPECT_EQ(lines(), once);
    EXPECT_DOUBLE_EQ(total(), 600);
    invoicing::KdvGuncelle(*document, invoicing::VatInclusiveLines::All);
    EXPECT_EQ(lines(), once) << "a line already including VAT is left alone";
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(LineUpdatesTest);
