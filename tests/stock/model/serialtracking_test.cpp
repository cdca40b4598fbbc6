#include "stock/serials/serialtracking.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "stock/movements/stockmovement.h"
#include "tests/core/sessiontest.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

/// Serials of two items, K and M, over one purchase (F-1), one sale on
/// waybill I-7, a depot transfer with its counterpart, a count and a
/// purchase of M carrying a serial K has too; a serial row SN0 whose line
/// is gone.
class SerialTracking : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, ACIKLAMA, MARKA, OK1, OK4) VALUES "
                  "('K', 'Kalem', 'Mavi', 'Yazar', 'A', 'D'), ('M', 'Masa', '', '', '', '')"_s);
        db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri A.Ş.'), ('320', 'Tedarikçi Ltd.')"_s);
        db().exec(u"INSERT INTO STKFIS (FISNO, EVRAKNO) VALUES (1, 'F-1')"_s);
        db().exec(u"INSERT INTO IRSM (FISNO, EVRAKNO) VALUES (7, 'I-7')"_s);
        movement(1, "G", 1, "K", "D1", "", 0, "Alış", "320", 1, 0, {"SN1", "SN2", "SN3"});
        movement(2, "C", 3, "K", "D1", "", 0, "Satış", "120", 0, 7, {"SN1"});
        movement(3, "C", 4, "K", "D1", "D2", 0, "Depo Transferi", "", 0, 0, {"SN2"});
        movement(4, "G", 4, "K", "D2", "D1", 3, "Depo Transferi", "", 0, 0, {"SN2"});
        movement(5, "G", 5, "K", "D1", "", 0, "Sayım", "", 0, 0, {"SN9"});
        movement(6, "G", 2, "M", "D1", "", 0, "Alış", "320", 0, 0, {"SN1"});
        db().exec(u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (99, 'SN0', '', 0)"_s);
    }

    void movement(double refNo, const char *gc, int date, const char *stock, const char *depot, const char *target,
                  double origin, const char *kind, const char *account, double slip, double waybill,
                  const QStringList &serials)
    {
        StockMovement line;
        line.REFNO = refNo;
        line.REFNOK = origin;
        line.GC = QLatin1String(gc);
        line.TARIH = platform::civilDateTime(QDate(2024, 5, date));
        line.STOKKOD = QLatin1String(stock);
        line.DEPOKOD = QLatin1String(depot);
        line.DEPOKODK = QLatin1String(target);
        line.FISTURU = QString::fromUtf8(kind);
        line.KODU = QLatin1String(account);
        line.FISNO = slip;
        line.IFISNO = waybill;
        line.MIKTAR = serials.size();
        line.BCARPAN = 1;
        insertMovement(db(), line);
        for (const QString &serial : serials)
            db().exec(u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (:R, :S, 'not', 0)"_s,
                      {{u"R"_s, refNo}, {u"S"_s, serial}});
    }

    /// The statement's rows, each its named columns joined by blanks.
    QStringList rows(const framework::SqlStatement &statement, const QStringList &columns)
    {
        platform::QueryDataset set(db());
        set.setSql(statement.sql, statement.params);
        set.open();
        QStringList found;
        for (set.first(); !set.eof(); set.next()) {
            QStringList values;
            for (const QString &column : columns) {
                const platform::Field &field = set.fieldByName(column);
                values << (field.type() == platform::FieldType::DateTime ? field.asDateTime().toString(u"d"_s)
                                                                          : field.asString());
            }
            found << values.join(u' ');
        }
        return found;
    }

    QStringList tracked(const SerialTrackingOptions &options)
    {
        return rows(serialTrackingStatement(options), {u"SERINO"_s, u"STHARREFNO"_s});
    }
};

// Without conditions every serial row is listed, a count's aside, by
// serial, date and line, the one whose line is gone too; each condition
// narrows the list alone, a serial's text matching as typed.
TEST_P(SerialTracking, TheListHoldsEveryStoredSerialUnderTheConditionsGiven)
{
    const QStringList all{u"SN0 99"_s, u"SN1 1"_s, u"SN1 6"_s, u"SN1 2"_s, u"SN2 1"_s, u"SN2 3"_s, u"SN2 4"_s, u"SN3 1"_s};
    EXPECT_EQ(tracked({}), all);
    QStringList withCount = all;
    withCount << u"SN9 5"_s;
    EXPECT_EQ(tracked({.withCounts = true}), withCount);

    const struct
    {
        const char *what;
        SerialTrackingOptions options;
        QStringList rows;
    } cases[] = {
        {"waybill", {.waybillNo = u"I-7"_s}, {u"SN1 2"_s}},
        {"account", {.account = u"320"_s}, {u"SN1 1"_s, u"SN1 6"_s, u"SN2 1"_s, u"SN3 1"_s}},
        {"serial", {.serial = u"N2"_s}, {u"SN2 1"_s, u"SN2 3"_s, u"SN2 4"_s}},
        {"wildcard", {.serial = u"S%"_s}, {}},
        {"stock", {.stock = u"M"_s}, {u"SN1 6"_s}},
        {"stock and account", {.account = u"120"_s, .stock = u"K"_s}, {u"SN1 2"_s}},
        // K's SN1 went out, M's did not; SN2 came back through the transfer.
        {"in stock", {.inStockOnly = true}, {u"SN1 6"_s, u"SN2 1"_s, u"SN2 3"_s, u"SN2 4"_s, u"SN3 1"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tracked(c.options), c.rows) << c.what;

    EXPECT_EQ(rows(serialTrackingStatement({.serial = u"SN"_s}),
                   {u"SERINO"_s, u"FISTURU"_s, u"FATNO"_s, u"IRSNO"_s, u"XDEPOADI"_s, u"XFIRMA"_s, u"XSTOKADI"_s,
                    u"MARKA"_s, u"ACIKLAMA"_s})
                  .mid(0, 4),
              (QStringList{u"SN0        "_s, u"SN1 Alış F-1  Merkez Tedarikçi Ltd. Kalem Yazar not"_s,
                           u"SN1 Alış   Merkez Tedarikçi Ltd. Masa  not"_s,
                           u"SN1 Satış  I-7 Merkez Müşteri A.Ş. Kalem Yazar not"_s}));
}

// The entries and exits of a serial are those of every item that carried
// it, without either half of a transfer to another depot.
TEST_P(SerialTracking, TheMovementsOfASerialLeaveTransfersOut)
{
    const QStringList columns{u"TARIH"_s, u"KODU"_s, u"FIRMA"_s, u"FATNO"_s, u"IRSNO"_s};
    EXPECT_EQ(rows(serialMovementsStatement(u"SN1"_s, SerialDirection::Entries), columns),
              (QStringList{u"1 320 Tedarikçi Ltd. F-1 "_s, u"2 320 Tedarikçi Ltd.  "_s}));
    EXPECT_EQ(rows(serialMovementsStatement(u"SN1"_s, SerialDirection::Exits), columns),
              QStringList{u"3 120 Müşteri A.Ş.  I-7"_s});
    EXPECT_EQ(rows(serialMovementsStatement(u"SN2"_s, SerialDirection::Entries), columns),
              QStringList{u"1 320 Tedarikçi Ltd. F-1 "_s});
    EXPECT_TRUE(rows(serialMovementsStatement(u"SN2"_s, SerialDirection::Exits), columns).isEmpty());
}

// The balances count each serial's lines per item, in and out.
TEST_P(SerialTracking, TheBalanceViewCountsEachSerialsLinesPerItem)
{
    EXPECT_EQ(rows({serialBalancesSql(), {}}, {u"SERINO"_s, u"STOKKOD"_s, u"GIRIS"_s, u"CIKIS"_s, u"BAKIYE"_s}),
              (QStringList{u"SN1 K 1 1 0"_s, u"SN1 M 1 0 1"_s, u"SN2 K 2 1 1"_s, u"SN3 K 1 0 1"_s, u"SN9 K 1 0 1"_s}));
}

// A label per serial that is not blank, with the item's first barcode in
// barcode order and its card's texts; an item without a card or barcode
// prints its serials with those empty.
TEST_P(SerialTracking, LabelRowsCarryTheSerialTheFirstBarcodeAndTheCard)
{
    db().exec(u"INSERT INTO STOKBARKOD (STOKKOD, STBARKOD, ACIKLAMA) VALUES ('K', '8690002', 'ikinci'), "
              "('K', '8690001', 'birinci')"_s);
    platform::MemoryDataset serials;
    serials.addField(u"SERINO"_s, platform::FieldType::Text, 150);
    serials.open();
    for (const QString &serial : {u"SN1"_s, u"  "_s, u"SN3"_s}) {
        serials.append();
        serials.fieldByName(u"SERINO"_s).setValue(serial);
        serials.post();
    }
    const auto labels = [&](const QString &stock) {
        platform::MemoryDataset rows;
        serialLabelRows(db(), stock, serials, rows);
        QStringList found;
        for (rows.first(); !rows.eof(); rows.next()) {
            QStringList values;
            for (int i = 0; i < rows.fieldCount(); ++i)
                values << rows.field(i).asString();
            found << values.join(u'|');
        }
        return found;
    };
    EXPECT_EQ(labels(u"K"_s), (QStringList{u"K|SN1|8690001|birinci|Kalem|Mavi|A|||D|"_s,
                                           u"K|SN3|8690001|birinci|Kalem|Mavi|A|||D|"_s}));
    EXPECT_EQ(labels(u"YOK"_s), (QStringList{u"YOK|SN1|||||||||"_s, u"YOK|SN3|||||||||"_s}));
}

VEXA_INSTANTIATE_BACKENDS(SerialTracking);

} // namespace
