#pragma once

// The firm and the order the order benchmarks work on: a customer 120, 50
// items kept in pieces, and a stored received order whose every tenth line
// is delivered in part by a sales line.

#include "bench/rawstatements.h"
#include "orders/documents/orderdocument.h"
#include "orders/save/ordereditor.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/recordeditor.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QSet>
#include <optional>
#include <QStringList>

namespace vexa::bench {

using namespace Qt::StringLiterals;

inline constexpr int OrderItems = 50;

inline QString orderItem(int i)
{
    return u"STK%1"_s.arg(i % OrderItems, 3, 10, QLatin1Char('0'));
}

inline void createOrderItems(platform::Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'K')"_s);
    platform::Query item(db, u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, KDV) "
                             "VALUES (:K, :C, 'ADET', 10, 'TL', 20)"_s);
    platform::Query unit(db, u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, MBIRIM, BCARPAN) VALUES (:K, 'ADET', 'ADET', 1)"_s);
    for (int i = 0; i < OrderItems; ++i) {
        item.exec({{u"K"_s, orderItem(i)}, {u"C"_s, u"Şirin ürün %1"_s.arg(i)}});
        unit.exec({{u"K"_s, orderItem(i)}});
    }
    tx.commit();
}

inline void useOrderFormats(core::Session &s)
{
    core::Formats &f = s.slot<core::Formats>();
    f.CarDec = 2;
    f.BFiyatDec = 2;
    f.StkMikDec = 2;
    f.DovKod1 = u"TL"_s;
    s.DonemBaslangic = QDate(2024, 1, 1);
    s.DonemBitis = QDate(2024, 12, 31);
}

/// `codes` each once, in their order.
inline QStringList distinct(const QStringList &codes)
{
    QStringList once;
    QSet<QString> seen;
    for (const QString &code : codes)
        if (!seen.contains(code)) {
            seen.insert(code);
            once << code;
        }
    return once;
}

/// A received order of `lineCount` lines in memory, filled as the line
/// editor leaves them and stored once; then every tenth line delivered by
/// a sales line of half its quantity, and the order as its entry page shows
/// it: the delivered quantities recomputed and the lines read again.
struct StoredOrder
{
    StoredOrder(core::Session &s, int lineCount)
        : document(s, orders::OrderOpening{u"Alınan"_s})
        , editor(s, document)
    {
        useOrderFormats(s);
        platform::Dataset &h = document.sipm;
        platform::Dataset &l = document.siph;
        h.open();
        l.open();
        h.append();
        h.fieldByName(u"KODU"_s).setValue(u"120"_s);
        static int stored = 0;
        h.fieldByName(u"EVRAKNO"_s).setValue(u"S-%1"_s.arg(++stored));
        for (int i = 1; i <= lineCount; ++i) {
            l.append();
            document.NoChange = true;
            const double price = 10 + i % 7;
            const QList<std::pair<QString, QVariant>> values{{u"STOKKOD"_s, orderItem(i)},
                                                             {u"BIRIM"_s, u"ADET"_s},
                                                             {u"MIKTAR"_s, 4},
                                                             {u"FIYAT"_s, price},
                                                             {u"ISKONTO"_s, i % 3},
                                                             {u"ACIKLAMA"_s, u"Satır %1"_s.arg(i)}};
            for (const auto &[field, value] : values)
                l.fieldByName(field).setValue(value);
            document.NoChange = false;
            l.post();
        }
        editor.save();
        platform::Database &db = s.DBConn;
        platform::Transaction tx(db);
        platform::Query delivery(db, u"INSERT INTO STOKHAR (REFNO, FISNO, REFNOK, FISTURU, GC, STOKKOD, MIKTAR, BIRIM, "
                                     "BCARPAN, SIPHNO) VALUES (:R, 1, 0, 'Satış', 'C', :K, 2, 'ADET', 1, :S)"_s);
        double refno = db.scalar(u"SELECT COALESCE(MAX(REFNO), 0) FROM STOKHAR"_s).toDouble();
        for (int recNo = 10; recNo <= l.recordCount(); recNo += 10) {
            l.setRecNo(recNo);
            delivery.exec({{u"R"_s, ++refno},
                           {u"K"_s, l.fieldByName(u"STOKKOD"_s).value()},
                           {u"S"_s, l.fieldByName(u"SIPHNO"_s).value()}});
        }
        tx.commit();
        document.detail_refresh();
    }

    double key() const { return document.sipm.fieldByName(u"SIPNO"_s).asFloat(); }
    QString number() const { return document.sipm.fieldByName(u"EVRAKNO"_s).asString(); }
    /// The lines' items, each once, in the order of the lines.
    QStringList items() const
    {
        QStringList codes;
        const platform::Dataset &l = document.siph;
        const int column = l.fieldByName(u"STOKKOD"_s).index();
        for (int recNo = 1; recNo <= l.recordCount(); ++recNo)
            codes << l.valueAt(recNo, column).toString();
        return distinct(codes);
    }

    orders::OrderDocument document;
    orders::OrderEditor editor;
};

/// The stocks' SELECT of the order's lines on the raw driver, as the entry
/// page reads the items' names, its rows kept in plain lists.
inline void readItems(RawConnection &raw, const QStringList &codes)
{
    const platform::SqlCondition ofLines = platform::SqlCondition::in(u"STOKKOD"_s, QVariantList(codes.begin(), codes.end()));
    RawRows rows;
    raw.run(u"SELECT STOKKOD, CINSI, USTOKKOD, CINSI2, URETICIKOD, SATICIKOD, OK1, OK2, OK3, OK4, B001, B002, B003, B004, "
            "B005, B006, B007, B008, B009, B010, B011, B012, MARKA, UKODU, SGRUP1, DEPOKOD FROM STOK"_s
                + ofLines.where() + u" ORDER BY STOKKOD"_s,
            ofLines.params(), [&](const RawRow &row) { rows.add(row); });
    benchmark::DoNotOptimize(rows);
}

/// An order's delivered quantities and states recomputed from all its
/// deliveries on the raw driver, as the order's recomputation runs them:
/// the lines' delivered quantities (with `cleared`, their quantities to
/// deliver cleared), their states, and when a stock line names one of
/// them, the order's state, read back and given. In a transaction of its
/// own unless `inTransaction`.
inline std::optional<QString> rawRecomputeOrderDeliveries(RawConnection &raw, double sipNo, bool cleared, bool inTransaction)
{
    const QString delivered =
        u"(SELECT COALESCE(SUM(CASE WHEN S.BIRIM = SIPH.BIRIM THEN S.MIKTAR ELSE (S.MIKTAR * S.BCARPAN) / "
        "COALESCE(NULLIF(B.BCARPAN, 0), 1) END), 0) FROM STOKHAR S LEFT OUTER JOIN STOKBIRIM B ON B.STOKKOD = S.STOKKOD "
        "AND B.BIRIM = SIPH.BIRIM AND COALESCE(B.MBIRIM, '') = S.BIRIM WHERE (S.SIPHNO = SIPH.SIPHNO AND "
        "COALESCE(S.REFNOK, 0) = 0) AND (S.FISTURU IN (:K1,:K2,:K3,:K4,:K5,:K6)))"_s;
    const QString lineState = u"COALESCE(CASE WHEN TESLIMEDILEN >= MIKTAR THEN 'E' WHEN TESLIMEDILEN > 0 AND TESLIMEDILEN < "
                              "MIKTAR THEN 'K' ELSE 'H' END, 'H')"_s;
    const auto count = [](const char *state) {
        return u"(SELECT COUNT(*) FROM SIPH WHERE SIPH.SIPNO = SIPM.SIPNO AND SIPH.KAPALI = '%1')"_s.arg(QLatin1String(state));
    };
    const QString orderState = u"CASE WHEN %1 > 0 THEN 'K' WHEN %2 > 0 AND %3 > 0 THEN 'K' WHEN %2 > 0 THEN 'E' ELSE 'H' END"_s
                                   .arg(count("K"), count("E"), count("H"));
    const QString named = u"EXISTS (SELECT 1 FROM STOKHAR N WHERE N.SIPHNO = SIPH.SIPHNO)"_s;
    const platform::SqlParams key{{u"SIPNO"_s, sipNo}};
    platform::SqlParams kinds;
    const char *deliveringKinds[] = {"Alış", "Satış", "Konsinye giriş", "Konsinye çıkış", "İade alınan", "İade verilen"};
    for (int i = 0; i < 6; ++i)
        kinds.append({u"K%1"_s.arg(i + 1), QString::fromUtf8(deliveringKinds[i])});
    if (!inTransaction)
        raw.begin();
    raw.run(u"UPDATE SIPH SET TESLIMEDILEN = %1%2 WHERE SIPNO = :SIPNO AND (COALESCE(TESLIMEDILEN, -1) <> %1%3)"_s.arg(
                delivered, cleared ? u", VERILEN = 0"_s : QString(), cleared ? u" OR COALESCE(VERILEN, -1) <> 0"_s : QString()),
            kinds + key);
    raw.run(u"UPDATE SIPH SET KAPALI = %1 WHERE SIPNO = :SIPNO AND %2 AND COALESCE(KAPALI, '') <> %1"_s.arg(lineState, named),
            key);
    std::optional<QString> closed;
    if (raw.number(u"SELECT COUNT(*) FROM SIPH WHERE SIPNO = :SIPNO AND %1"_s.arg(named), key) > 0) {
        raw.run(u"UPDATE SIPM SET KAPALI = %1 WHERE SIPNO = :SIPNO AND COALESCE(KAPALI, '') <> %1"_s.arg(orderState), key);
        closed = raw.scalar(u"SELECT KAPALI FROM SIPM WHERE SIPNO = :SIPNO"_s, key).toString();
    }
    if (!inTransaction)
        raw.commit();
    return closed;
}

} // namespace vexa::bench
