#include "invoicing/documents/stockdocument.h"
#include "invoicing/documents/stockdocumentsink.h"

#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/usererror.h"
#include "stock/barcodes/barcodeentry.h"
#include "stock/packages/packagelines.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using invoicing::SlipOpening;
using invoicing::StockDocument;
using namespace Qt::StringLiterals;

namespace {

/// Customer 120 without discounts; screws (VIDA) in pieces and boxes of 12
/// priced 4, nuts (SOMUN) in kilograms priced 6; the package KIT of two
/// nuts at 8 (placed first) and four screws at 2.5; barcodes 111 and 112 of
/// a screw, 999 of a box of them.
class DocumentSink : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.StkMikDec = 2;
        f.BFiyatDec = 4;
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        session().Bugun = QDate(2025, 3, 10);
        setParameter(u"KDV"_s, u"18"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        exec("INSERT INTO KART (KODU, FIRMA, CISK, CISK2, CISK3, VALOR) VALUES ('120', 'Müşteri', 0, 0, 0, 0)");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, MALPCNS, STOKTIPI) VALUES "
             "('VIDA', 'Vida', 'ADET', 18, 4, 'TL', 2, 'TL', 'TL', 'S'), "
             "('SOMUN', 'Somun', 'KG', 18, 6, 'TL', 3, 'TL', 'TL', 'S'), "
             "('KIT', 'Kit', 'ADET', 18, 36, 'TL', 0, 'TL', 'TL', 'P')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), ('VIDA', 'KUTU', 12), "
             "('SOMUN', 'KG', 1)");
        exec("INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, FIYAT, SIRANO) VALUES "
             "('KIT', 'VIDA', 4, 2.5, 20), ('KIT', 'SOMUN', 2, 8, 10)");
        exec("INSERT INTO STOKBARKOD (STBARKOD, STOKKOD, BIRIM) VALUES ('111', 'VIDA', 'ADET'), ('112', 'VIDA', 'ADET'), "
             "('999', 'VIDA', 'KUTU')");
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    /// A new document for customer 120: a sales invoice, or a sales waybill.
    std::unique_ptr<StockDocument> document(bool waybill)
    {
        auto d = std::make_unique<StockDocument>(
            session(), waybill ? SlipOpening::waybill(u"Satış"_s) : SlipOpening{u"04"_s, u"0050"_s});
        d->header.open();
        d->header.append();
        d->header.fieldByName(u"KODU"_s).setValue(u"120"_s);
        d->lines.open();
        d->serials.open();
        return d;
    }

    /// Each line as "STOKKOD|BIRIM|BCARPAN|MIKTAR|FIYAT|STBARKOD".
    static QStringList lines(const StockDocument &d)
    {
        const platform::Dataset &l = d.lines;
        QStringList out;
        for (int recNo = 1; recNo <= l.recordCount(); ++recNo) {
            const auto at = [&](const char *field) { return l.valueAt(recNo, l.fieldByName(QLatin1String(field)).index()); };
            out << at("STOKKOD").toString().trimmed() + u'|' + at("BIRIM").toString().trimmed() + u'|'
                       + QString::number(at("BCARPAN").toDouble()) + u'|' + QString::number(at("MIKTAR").toDouble())
                       + u'|' + QString::number(at("FIYAT").toDouble()) + u'|' + at("STBARKOD").toString().trimmed();
        }
        return out;
    }

    /// Σ MIKTAR × FIYAT over the lines, which the document's subtotal must
    /// show once it is re-totalled.
    static double lineSum(const StockDocument &d)
    {
        const platform::Dataset &l = d.lines;
        double sum = 0;
        for (int recNo = 1; recNo <= l.recordCount(); ++recNo)
            sum += l.floatAt(recNo, l.fieldByName(u"MIKTAR"_s).index()) * l.floatAt(recNo, l.fieldByName(u"FIYAT"_s).index());
        return sum;
    }

    static double subtotal(const StockDocument &d) { return d.header.fieldByName(u"ARATUTAR"_s).asFloat(); }
};

// The package's components go into a slip and into a waybill as lines in
// place order, at the package's price and quantity over the card's own
// price, the document re-totalled; a second pick adds them again.
TEST_P(DocumentSink, APackageAddsItsComponentsToASlipAndAWaybill)
{
    for (const bool waybill : {false, true}) {
        SCOPED_TRACE(waybill ? "waybill" : "slip");
        auto doc = document(waybill);
        invoicing::StockDocumentSink sink(*doc);
        EXPECT_EQ(stock::addPackageLines(db(), sink, u"KIT"_s), 2);
        EXPECT_EQ(lines(*doc), (QStringList{u"SOMUN|KG|1|2|8|"_s, u"VIDA|ADET|1|4|2.5|"_s}));
        EXPECT_DOUBLE_EQ(subtotal(*doc), 26);
        EXPECT_TRUE(doc->header.isEditing());

        stock::addPackageLines(db(), sink, u"KIT"_s);
        EXPECT_EQ(lines(*doc).size(), 4);
        EXPECT_EQ(lines(*doc).mid(2), lines(*doc).mid(0, 2));
        EXPECT_DOUBLE_EQ(subtotal(*doc), 52);
    }
}

// Scans into a slip and a waybill: a barcode's card and unit find its
// line, whichever barcode of them is scanned; a box barcode keeps a line
// of its own in its unit and factor; the line keeps the barcode that made
// it; a quantity of 0 or less changes nothing; the document is re-totalled
// after every scan.
TEST_P(DocumentSink, ScannedBarcodesAddToTheLineOfTheirStockAndUnit)
{
    EXPECT_FALSE(stock::findScannedBarcode(db(), u"000"_s));
    EXPECT_FALSE(stock::findScannedBarcode(db(), u" "_s));
    const auto box = stock::findScannedBarcode(db(), u"999"_s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->stockCode, u"VIDA"_s);
    EXPECT_EQ(box->unit, u"KUTU"_s);
    EXPECT_DOUBLE_EQ(box->factor, 12);

    for (const bool waybill : {false, true}) {
        SCOPED_TRACE(waybill ? "waybill" : "slip");
        auto doc = document(waybill);
        invoicing::StockDocumentSink sink(*doc);
        const auto scan = [&](const char *barcode, double quantity) {
            const auto scanned = stock::findScannedBarcode(db(), QLatin1String(barcode));
            ASSERT_TRUE(scanned);
            stock::addScannedBarcode(sink, QLatin1String(barcode), *scanned, quantity);
        };
        for (int i = 0; i < 3; ++i)
            scan("111", 1);
        ASSERT_EQ(lines(*doc).size(), 1);
        EXPECT_EQ(lines(*doc).first(), u"VIDA|ADET|1|3|4|111"_s);
        scan("112", 2);
        scan("999", 1);
        scan("999", 1);
        const QStringList after = lines(*doc);
        ASSERT_EQ(after.size(), 2);
        EXPECT_EQ(after[0], u"VIDA|ADET|1|5|4|111"_s);
        EXPECT_TRUE(after[1].startsWith(u"VIDA|KUTU|12|2|"_s)) << after[1].toStdString();
        EXPECT_TRUE(after[1].endsWith(u"|999"_s)) << after[1].toStdString();
        EXPECT_DOUBLE_EQ(subtotal(*doc), lineSum(*doc));
        EXPECT_GT(subtotal(*doc), 20);

        for (const double refused : {0.0, -2.0}) {
            const auto scanned = stock::findScannedBarcode(db(), u"111"_s);
            EXPECT_THROW(stock::addScannedBarcode(sink, u"111"_s, *scanned, refused), platform::UserError);
            EXPECT_EQ(lines(*doc), after);
        }
    }
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(DocumentSink);
