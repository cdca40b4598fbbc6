#pragma once

#include "orders/documents/orderdocument.h"
#include "orders/save/ordereditor.h"

#include "core/settings/formats.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <functional>
#include <memory>

namespace vexa::testing {

/// One order without a window: its document and the editor that saves and
/// deletes it.
struct Order
{
    std::unique_ptr<orders::OrderDocument> document;
    std::unique_ptr<orders::OrderEditor> editor;

    platform::Dataset &header() const { return document->sipm; }
    platform::Dataset &lines() const { return document->siph; }
    double key() const { return header().fieldByName(QStringLiteral("SIPNO")).asFloat(); }
};

/// The orders' firm: customers C1 (a payment term of 30 days), C2 (none)
/// and C3 (−5) and a supplier S1; screws (VIDA, 18 % VAT, 118 a piece with
/// VAT kept in its price list in the box), boxes (KUTU, kept in pieces and
/// in boxes of 12: KOLI); the euro's rate on Friday 1 March 2024 (the
/// working date is Tuesday 5 March); the period is 2024.
class OrderTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        useFormats(session());
        setParameter(QStringLiteral("KDV"), QStringLiteral("18"));
        setParameter(QStringLiteral("KDVDAHEH"), QStringLiteral("H"));
        exec("INSERT INTO KART (KODU, FIRMA, CKP, VALOR) VALUES ('C1', 'Müşteri 1', 'K', '30'), "
             "('C2', 'Müşteri 2', 'K', NULL), ('C3', 'Müşteri 3', 'K', '-5'), ('S1', 'Tedarikçi', 'T', NULL)");
        exec("DELETE FROM DOVIZ");
        exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası'), ('EUR', 'Euro'), ('GBP', 'Sterlin')");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, KDV) VALUES "
             "('VIDA', 'Vida', 'ADET', 10, 'TL', 6, 'TL', 18), ('KUTU', 'Kutu', 'ADET', 5, 'TL', 3, 'TL', 18)");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, MBIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 'ADET', 1), "
             "('VIDA', 'KOLI', 'ADET', 12), ('KUTU', 'ADET', 'ADET', 1), ('KUTU', 'KOLI', 'ADET', 12)");
        db().exec(QStringLiteral("INSERT INTO STOKF (STOKFNO, STOKKOD, FCINS, KODU, BIRIM, TARIH, FIYAT, DOVKOD, ACIKLAMA) "
                                 "VALUES (1, 'VIDA', 'S', '', 'KOLI', :D, 118, 'TL', 'Koli fiyatı')"),
                  {{QStringLiteral("D"), platform::civilDateTime(QDate(2024, 1, 10))}});
        db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('EUR', :T, 35, 35.25)"),
                  {{QStringLiteral("T"), platform::civilDateTime(QDate(2024, 3, 1))}});
        framework::setDialogService(&dialogs);
    }

    void TearDown() override
    {
        framework::setDialogService(nullptr);
        SessionTest::TearDown();
    }

    static void useFormats(core::Session &s)
    {
        core::Formats &f = s.slot<core::Formats>();
        f.CarDec = 2;
        f.BFiyatDec = 2;
        f.StkMikDec = 2;
        f.DovKod1 = QStringLiteral("TL");
        f.DovKod2 = QStringLiteral("EUR");
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    static void set(platform::Dataset &d, const char *field, const QVariant &value)
    {
        d.fieldByName(QLatin1String(field)).setValue(value);
    }
    static QString text(const platform::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asString(); }
    static double number(const platform::Dataset &d, const char *field)
    {
        return d.fieldByName(QLatin1String(field)).asFloat();
    }

    /// An order of `kind` in `s` (the test's session when none), its
    /// datasets open, not started.
    static Order order(core::Session &s, const QString &kind, const QString &kind2 = {})
    {
        Order o;
        o.document = std::make_unique<orders::OrderDocument>(s, orders::OrderOpening{kind, kind2});
        o.editor = std::make_unique<orders::OrderEditor>(s, *o.document);
        o.header().open();
        o.lines().open();
        return o;
    }

    /// A new order of `kind` on `account`, its header being inserted.
    Order newOrder(const QString &kind = QStringLiteral("Alınan"), const char *account = "C1", core::Session *s = nullptr)
    {
        Order o = order(s ? *s : session(), kind);
        o.header().append();
        if (*account)
            set(o.header(), "KODU", QString::fromUtf8(account));
        return o;
    }

    /// A line typed in: its stock, unit, quantity and price; returns its key.
    static double addLine(const Order &o, const char *stock, double quantity, double price, const char *unit = "ADET")
    {
        platform::Dataset &l = o.lines();
        l.append();
        set(l, "STOKKOD", QString::fromUtf8(stock));
        set(l, "BIRIM", QString::fromUtf8(unit));
        set(l, "MIKTAR", quantity);
        set(l, "FIYAT", price);
        l.post();
        return number(l, "SIPHNO");
    }

    /// Whether the save went through; a refusal or failure was told.
    static bool save(const Order &o, const std::function<void()> &openerCheck = {})
    {
        return run([&] { o.editor->save(openerCheck); });
    }

    /// The stored order `sipno` opened by another window of `s`.
    Order opened(double sipno, core::Session *s = nullptr)
    {
        core::Session &in = s ? *s : session();
        const QString kind = in.DBConn.scalar(QStringLiteral("SELECT FISTURU FROM SIPM WHERE SIPNO = :N"),
                                              {{QStringLiteral("N"), sipno}})
                                 .toString();
        Order o = order(in, kind);
        platform::QueryDataset row(in.DBConn);
        row.setSql(QStringLiteral("SELECT SIPNO FROM SIPM WHERE SIPNO = :N"), {{QStringLiteral("N"), sipno}});
        row.open();
        o.editor->editor().Data2Temp(row);
        o.document->loadLines();
        return o;
    }

    /// A stock line of `kind` delivering order line `siphno`.
    void deliver(double siphno, double quantity, const char *unit = "ADET", const char *kind = "Satış", double fisno = 0,
                 double ifisno = 0, double factor = 1)
    {
        db().exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, FISNO, IFISNO, REFNOK, FISTURU, STOKKOD, MIKTAR, BIRIM, BCARPAN, "
                                 "SIPHNO) VALUES (:R, :F, :I, 0, :K, (SELECT STOKKOD FROM SIPH WHERE SIPHNO = :S), :M, :B, :C, :S)"),
                  {{QStringLiteral("R"), ++m_refno},
                   {QStringLiteral("F"), fisno},
                   {QStringLiteral("I"), ifisno},
                   {QStringLiteral("K"), QString::fromUtf8(kind)},
                   {QStringLiteral("S"), siphno},
                   {QStringLiteral("M"), quantity},
                   {QStringLiteral("B"), QString::fromUtf8(unit)},
                   {QStringLiteral("C"), factor}});
    }

    framework::ScriptedDialogs dialogs;

private:
    double m_refno = 1000;
};

} // namespace vexa::testing
