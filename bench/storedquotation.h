#pragma once

// The firm and the quotation the quotation benchmarks work on: a customer
// 120, screws, nuts and a kit of both; a stored sales quotation of 500
// lines, every tenth the kit.

#include "bench/barelines.h"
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

namespace vexa::bench {

using namespace Qt::StringLiterals;

inline constexpr int QuotationLines = 500;

inline void createQuotationItems(platform::Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri')"_s);
    db.exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI, GIRFIYAT, GIRPCNS, DIPFIYAT, SATPCNS, ALISKATSAYI) "
            "VALUES ('VIDA', 'Vida', 'ADET', 'S', 2, 'TL', 3, 'TL', 1.5), ('SOMUN', 'Somun', 'ADET', 'S', 1, 'TL', 0, 'TL', 1.2), "
            "('KIT', 'Kit', 'ADET', 'P', 0, 'TL', 0, 'TL', 0)"_s);
    db.exec(u"INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, ORAN) VALUES ('KIT', 'VIDA', 4, 0.75), "
            "('KIT', 'SOMUN', 2, 0.25)"_s);
    db.exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), ('SOMUN', 'ADET', 1), "
            "('KIT', 'ADET', 1)"_s);
    tx.commit();
}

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
        static int stored = 0;
        h.fieldByName(u"EVRAKNO"_s).setValue(u"B-%1"_s.arg(++stored));
        platform::Dataset &l = document.tekhar;
        const QStringList stocks{u"VIDA"_s, u"SOMUN"_s};
        for (int i = 1; i <= QuotationLines; ++i) {
            l.append();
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

    double key() const { return document.teklif.fieldByName(u"FISNO"_s).asFloat(); }
    QString number() const { return document.teklif.fieldByName(u"EVRAKNO"_s).asString(); }

    quotations::QuotationDocument document;
    quotations::QuotationEditor editor;
};

/// The statements a save of the quotation writes its lines with, bare:
/// the lines from plain lists by difference (BareLines), the
/// components' DELETE, the kits' lines and their components read and 100
/// keys with their INSERTs; and the lines read back.
class BareQuotationLines
{
public:
    BareQuotationLines(platform::Database &db, const StoredQuotation &quotation)
        : m_db(db)
        , m_fisNo(quotation.key())
        , m_lines(db, u"TEKHAR"_s, u"FISNO"_s, m_fisNo, quotation.document.tekhar, u"COALESCE(REFNOK, 0) = 0"_s)
        , m_packageLines(db, u"SELECT H.REFNO, H.MIKTAR, H.FIYAT, H.TUTAR FROM TEKHAR H JOIN STOK S ON S.STOKKOD = H.STOKKOD "
                             "WHERE H.FISNO = :FISNO AND S.STOKTIPI = 'P' ORDER BY H.REFNO"_s)
        , m_components(db, u"SELECT P.ALTSTOKKOD, S.BIRIM, P.MIKTAR, P.ORAN FROM STOKPAKET P LEFT OUTER JOIN STOK S ON "
                           "S.STOKKOD = P.ALTSTOKKOD WHERE P.STOKKOD = (SELECT STOKKOD FROM TEKHAR WHERE REFNO = :REFNO) "
                           "ORDER BY P.ALTSTOKKOD"_s)
        , m_component(db, u"INSERT INTO TEKHAR (REFNO, FISNO, REFNOK, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, TUTAR) "
                          "VALUES (:REFNO, :FISNO, :REFNOK, :STOKKOD, :MIKTAR, :BIRIM, 1, :FIYAT, :TUTAR)"_s)
    {
    }

    /// Line `row` changed in `column` before the save (BareLines::change).
    void change(int row, const QString &column, const QVariant &value) { m_lines.change(row, column, value); }

    /// Inside the caller's transaction.
    void write()
    {
        const platform::SqlParams ofQuotation{{u"FISNO"_s, m_fisNo}};
        m_lines.write();
        m_db.exec(u"DELETE FROM TEKHAR WHERE FISNO = :FISNO AND COALESCE(REFNOK, 0) <> 0"_s, ofQuotation);
        QList<QVariantList> kits;
        m_packageLines.exec(ofQuotation);
        while (m_packageLines.next())
            kits << QVariantList{m_packageLines.value(0), m_packageLines.value(1), m_packageLines.value(2),
                                 m_packageLines.value(3)};
        m_packageLines.finish();
        for (const QVariantList &kit : std::as_const(kits)) {
            QList<QVariantList> parts;
            m_components.exec({{u"REFNO"_s, kit.at(0)}});
            while (m_components.next())
                parts << QVariantList{m_components.value(0), m_components.value(1), m_components.value(2),
                                      m_components.value(3)};
            m_components.finish();
            for (const QVariantList &part : std::as_const(parts)) {
                m_component.exec({{u"REFNO"_s, core::NoAlConn(m_db, u"TEKHARREFNO"_s, u"TEKHAR"_s, u"REFNO"_s)},
                                  {u"FISNO"_s, m_fisNo},
                                  {u"REFNOK"_s, kit.at(0)},
                                  {u"STOKKOD"_s, part.at(0)},
                                  {u"MIKTAR"_s, kit.at(1).toDouble() * part.at(2).toDouble()},
                                  {u"BIRIM"_s, part.at(1)},
                                  {u"FIYAT"_s, kit.at(2).toDouble() * part.at(3).toDouble() / part.at(2).toDouble()},
                                  {u"TUTAR"_s, kit.at(3).toDouble() * part.at(3).toDouble()}});
            }
        }
    }

    void readBack() { m_lines.readBack(); }

private:
    platform::Database &m_db;
    double m_fisNo;
    BareLines m_lines;
    platform::Query m_packageLines;
    platform::Query m_components;
    platform::Query m_component;
};

} // namespace vexa::bench
