/*
 * Builds a stored quotation to measure on and repeats, on the raw driver, the writing of its
 * lines. createQuotationItems must have stored the customer and the items first, since the
 * quotation's lines name them. StoredQuotation then fills a document in memory and saves it
 * through the editor, which leaves it with a key. RawQuotationLines takes that key and the
 * document's lines, accepts changes to them, and writes them in the caller's transaction,
 * replacing the component rows of each kit.
 */
#pragma once

// The firm and the quotation the quotation benchmarks work on: a customer
// 120, screws, nuts and a kit of both; a stored sales quotation of 500
// lines, every tenth the kit.

#include "bench/rawlines.h"
#include "bench/rawsteps.h"
#include "quotations/document/quotationdocument.h"
#include "quotations/save/quotationeditor.h"

#include "core/counters/keys.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace vexa::bench {

using namespace Qt::StringLiterals;

// Lines count from 1, so 50 of them are kits, and with two components each they bring 100
// component rows.
inline constexpr int QuotationLines = 500;

// The kit is the one item with STOKTIPI 'P', the mark by which RawQuotationLines::write finds the
// lines to break up.
inline void createQuotationItems(platform::Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri')"_s);
    db.exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI, GIRFIYAT, GIRPCNS, DIPFIYAT, SATPCNS, ALISKATSAYI) "
            "VALUES ('VIDA', 'Vida', 'ADET', 'S', 2, 'TL', 3, 'TL', 1.5), ('SOMUN', 'Somun', 'ADET', 'S', 1, 'TL', 0, 'TL', 1.2), "
            "('KIT', 'Kit', 'ADET', 'P', 0, 'TL', 0, 'TL', 0)"_s);
    // MIKTAR is the number of pieces in one kit and ORAN the part of the kit's amounts a component
    // takes. The two shares add up to 1, so the components together carry the kit's whole amount.
    db.exec(u"INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, ORAN) VALUES ('KIT', 'VIDA', 4, 0.75), "
            "('KIT', 'SOMUN', 2, 0.25)"_s);
    db.exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), ('SOMUN', 'ADET', 1), "
            "('KIT', 'ADET', 1)"_s);
    tx.commit();
}

// Changes the session's own formats through the reference, so the settings stay in force for
// whatever uses the session afterwards.
inline void useQuotationFormats(core::Session &s)
{
    core::Formats &f = s.slot<core::Formats>();
    f.CarDec = 2;
    f.CarDecTeklif = 2;
    f.DovKod1 = u"TL"_s;
    s.DonemBaslangic = QDate(2024, 1, 1);
    s.DonemBitis = QDate(2024, 12, 31);
}

/// A sales quotation in memory, its lines filled as the line editor leaves
/// them, and stored once.
struct StoredQuotation
{
    explicit StoredQuotation(core::Session &s)
        : document(s, u"Verilen"_s)
        , editor(s, document)
    {
        useQuotationFormats(s);
        platform::Dataset &h = document.teklif;
        h.open();
        document.tekhar.open();
        h.append();
        h.fieldByName(u"KODU"_s).setValue(u"120"_s);
        // Shared by all quotations built in the process, so each gets an EVRAKNO of its own: B-1,
        // B-2 and so on.
        static int stored = 0;
        h.fieldByName(u"EVRAKNO"_s).setValue(u"B-%1"_s.arg(++stored));
        platform::Dataset &l = document.tekhar;
        const QStringList stocks{u"VIDA"_s, u"SOMUN"_s};
        for (int i = 1; i <= QuotationLines; ++i) {
            l.append();
            // Set after the append and released before the post, so just the field writes run
            // under it. TUTAR and TUTARTL are therefore given outright, as quantity 2 times the
            // price.
            document.NoChange = true;
            const double price = 10 + i % 7;
            const QList<std::pair<QString, QVariant>> values{
                {u"STOKKOD"_s, i % 10 == 0 ? u"KIT"_s : stocks.at(i % 2)},
                {u"BIRIM"_s, u"ADET"_s},
                {u"MIKTAR"_s, 2},
                {u"FIYAT"_s, price},
                {u"TUTAR"_s, 2 * price},
                {u"TUTARTL"_s, 2 * price},
                {u"ISKONTO"_s, i % 3},
                {u"ACIKLAMA"_s, u"Satır %1"_s.arg(i)}};
            for (const auto &[field, value] : values)
                l.fieldByName(field).setValue(value);
            document.NoChange = false;
            l.post();
        }
        editor.save();
    }

    // Meant for use after the constructor's save: FISNO is not among the fields filled here.
    double key() const { return document.teklif.fieldByName(u"FISNO"_s).asFloat(); }
    QString number() const { return document.teklif.fieldByName(u"EVRAKNO"_s).asString(); }

    // Must stay declared before the editor, which is constructed with it.
    quotations::QuotationDocument document;
    quotations::QuotationEditor editor;
};

/// The statements a save of the quotation writes its lines with, on the raw
/// driver: the lines from plain lists by difference (RawLines), the
/// components' DELETE, the kits' lines and each kit's components read,
/// and for each component a key and its INSERT, the kit's columns carried
/// over and its amounts taken in the component's share.
class RawQuotationLines
{
public:
    // The condition limits the compared lines to those without a parent, so component rows are
    // left to write(). m_fisNo is declared before m_lines because it is needed to construct it.
    RawQuotationLines(RawConnection &raw, const StoredQuotation &quotation)
        : m_raw(raw)
        , m_fisNo(quotation.key())
        , m_lines(raw, u"TEKHAR"_s, u"FISNO"_s, m_fisNo, quotation.document.tekhar, u"COALESCE(REFNOK, 0) = 0"_s)
    {
    }

    /// Line `row` changed in `column` before the save (RawLines::change).
    void change(int row, const QString &column, const QVariant &value) { m_lines.change(row, column, value); }

    /// Inside the caller's transaction.
    void write()
    {
        // The kit's columns a component carries over, and the amounts among them.
        static const QStringList carried{
            u"FISTURU"_s,  u"TARIH"_s,   u"DOVKOD"_s,  u"ISKONTO"_s,  u"ISKONTO2"_s,  u"ISKONTO3"_s,  u"OZELKOD"_s,
            u"FOZELKOD"_s, u"ACIKLAMA"_s, u"MD"_s,     u"KDVDAH"_s,   u"FATTAR"_s,    u"SIPTAR"_s,    u"TESLIMTAR"_s,
            u"ODEMETAR"_s, u"FIYAT"_s,   u"NETFIYAT"_s, u"NETFIYATD"_s, u"TUTAR"_s,   u"TUTARTL"_s,   u"INDIRIM"_s,
            u"NETTUTAR"_s, u"INDIRIMD"_s, u"NETTUTARD"_s};
        // Position 15 in the list. Every column from here on is multiplied by a component's share,
        // so a column that is not an amount has to be listed before FIYAT.
        static const int firstAmount = int(carried.indexOf(u"FIYAT"_s));
        const platform::SqlParams ofQuotation{{u"FISNO"_s, m_fisNo}};
        // Comes first so that the kits read below already show the changed lines.
        m_lines.write();
        // Has to precede the reading of the kits, which does not filter on REFNOK: an old
        // component row whose item is itself of type P would otherwise be broken up as a kit.
        m_raw.run(u"DELETE FROM TEKHAR WHERE FISNO = :FISNO AND COALESCE(REFNOK, 0) <> 0"_s, ofQuotation);
        struct Kit
        {
            QVariantList values;
            double refno = 0, quantity = 0;
            QVariant vat;
        };
        // The kits are gathered before anything is inserted, so the reading is finished when new
        // rows enter the same table.
        std::vector<Kit> kits;
        // Joining with ", H." puts the alias before each carried column. REFNO, MIKTAR and KDV
        // follow them, which is why they are read at carried.size() and the two positions after
        // it.
        m_raw.run(u"SELECT H.%1, H.REFNO, H.MIKTAR, H.KDV FROM TEKHAR H JOIN STOK S ON S.STOKKOD = H.STOKKOD "
                  "WHERE H.FISNO = :FISNO AND S.STOKTIPI = 'P' ORDER BY H.REFNO"_s.arg(carried.join(u", H."_s)),
                  ofQuotation, [&](const RawRow &row) {
                      Kit kit;
                      for (qsizetype c = 0; c < carried.size(); ++c)
                          kit.values << row.value(int(c));
                      kit.refno = row.number(int(carried.size()));
                      kit.quantity = row.number(int(carried.size()) + 1);
                      kit.vat = row.value(int(carried.size()) + 2);
                      kits.push_back(std::move(kit));
                  });
        // Each placeholder bears its column's name, so the values below bind by name and one
        // INSERT text serves all components.
        QStringList holders;
        for (const QString &column : carried)
            holders << u':' + column;
        const QString insert = u"INSERT INTO TEKHAR (%1,REFNO,FISNO,REFNOK,STOKKOD,MIKTAR,BIRIM,BCARPAN,KDV) VALUES "
                               "(%2,:REFNO,:FISNO,:REFNOK,:STOKKOD,:MIKTAR,:BIRIM,:BCARPAN,:KDV)"_s
                                   .arg(carried.join(u','), holders.join(u','));
        for (const Kit &kit : kits) {
            struct Part
            {
                QString stock, unit;
                double quantity, share;
            };
            std::vector<Part> parts;
            // The outer join keeps a component that has no STOK row; its unit is then NULL.
            m_raw.run(u"SELECT P.ALTSTOKKOD, S.BIRIM, P.MIKTAR, P.ORAN FROM STOKPAKET P LEFT OUTER JOIN STOK S ON "
                      "S.STOKKOD = P.ALTSTOKKOD WHERE P.STOKKOD = (SELECT STOKKOD FROM TEKHAR WHERE REFNO = :REFNO) "
                      "ORDER BY P.ALTSTOKKOD"_s,
                      {{u"REFNO"_s, kit.refno}}, [&](const RawRow &row) {
                          parts.push_back({row.text(0), row.text(1), row.number(2), row.number(3)});
                      });
            for (const Part &part : parts) {
                platform::SqlParams values;
                for (qsizetype c = 0; c < carried.size(); ++c) {
                    QVariant value = kit.values.at(c);
                    // A missing amount stays missing instead of turning into 0. Otherwise a TUTAR
                    // of 26 becomes 19.5 for VIDA at 0.75 and 6.5 for SOMUN at 0.25.
                    if (c >= firstAmount && value.isValid())
                        value = value.toDouble() * part.share;
                    values.append({carried.at(c), value});
                }
                // REFNOK ties the component to its kit's line, and the DELETE above finds it by
                // that on the next write. Quantities multiply: 2 kits of 4 VIDA give 8. The VAT
                // rate is taken over whole, not by share.
                values.append({{u"REFNO"_s, rawKey(m_raw, u"TEKHARREFNO"_s, u"TEKHAR"_s, u"REFNO"_s)},
                               {u"FISNO"_s, m_fisNo},
                               {u"REFNOK"_s, kit.refno},
                               {u"STOKKOD"_s, part.stock},
                               {u"MIKTAR"_s, kit.quantity * part.quantity},
                               {u"BIRIM"_s, part.unit},
                               {u"BCARPAN"_s, 1.0},
                               {u"KDV"_s, kit.vat}});
                m_raw.run(insert, values);
            }
        }
    }

    RawRows readBack() { return m_lines.readBack(); }

private:
    // Held by reference, so the connection must outlive this object.
    RawConnection &m_raw;
    double m_fisNo;
    RawLines m_lines;
};

} // namespace vexa::bench
