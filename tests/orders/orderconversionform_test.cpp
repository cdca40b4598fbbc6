#include "orders/documents/orderdocument.h"
#include "orders/documents/tfsiparis.h"
#include "orders/ordersmodule.h"

#include "core/locks/recordkeylock.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "quotations/conversion/quotationorder.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::Tfsiparis;

namespace {

/// A customer C1 and a supplier S1 with a shipping block; screws in pieces,
/// a package PAKET of two parts and a card without a type; the default depot
/// D1; the period 2024.
class OrderConversionForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.CarDec = 2;
        f.BFiyatDec = 2;
        f.StkMikDec = 2;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"KDV"_s, u"20"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        for (const char *module : {"M_SIP_ESKI", "M_SIP_ESKIA", "M_IRS_SATIS"})
            grant(QLatin1String(module), {u"INS"_s, u"UPD"_s, u"DEL"_s});
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
        exec("DELETE FROM DOVIZ");
        exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası'), ('D', 'Dolar'), ('S', 'Sterlin')");
        exec("INSERT INTO KART (KODU, FIRMA, CKP, SEVKENGEL) VALUES ('C1', 'Müşteri', 'K', 'H'), ('S1', 'Tedarikçi', 'T', 'E')");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, KDV, STOKTIPI) VALUES "
             "('VIDA', 'Vida', 'ADET', 2.5, 'TL', 20, 'S'), ('PAKET', 'Paket', 'ADET', 9, 'TL', 20, 'P'), "
             "('PARCA', 'Parça', 'ADET', 3, 'TL', 20, 'S'), ('TIPSIZ', 'Tipsiz', 'ADET', 4, 'TL', 20, NULL)");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, MBIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 'ADET', 1), "
             "('PARCA', 'ADET', 'ADET', 1), ('TIPSIZ', 'ADET', 'ADET', 1)");
        orders::OrdersModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<invoicing::Tfirsaliye>();
        vexa::testing::deleteWindows<Tfsiparis>();
        SessionTest::TearDown();
    }

    void exec(const char *sql, const platform::SqlParams &params = {}) { db().exec(QString::fromUtf8(sql), params); }
    QString value(const QString &sql, const platform::SqlParams &params = {})
    {
        const QStringList r = rows(sql, params);
        return r.isEmpty() ? QString() : r.first();
    }

    template<class Form>
    static Form *window()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<Form *>(w))
                return form;
        return nullptr;
    }

    /// A stored quotation of `kind` on `account`, approved and accepted:
    /// a screw, the package with its two parts and the card without a type.
    double storedQuotation(const char *kind, const char *account)
    {
        const double fisno = 40 + (++m_quotations);
        exec("INSERT INTO TEKLIF (FISNO, FISTURU, KODU, EVRAKNO, ONAYKODU, TEKKABUL, KABULTAR, DOVKOD, USDDOVKUR, "
             "STERLINDOVKUR) VALUES (:F, :K, :A, :E, 'Onaylandı', 'E', :D, 'TL', 30, 40)",
             {{u"F"_s, fisno},
              {u"K"_s, QString::fromUtf8(kind)},
              {u"A"_s, QString::fromUtf8(account)},
              {u"E"_s, u"T-%1"_s.arg(fisno)},
              {u"D"_s, platform::civilDateTime(QDate(2024, 3, 4))}});
        const double base = fisno * 10;
        exec("INSERT INTO TEKHAR (REFNO, FISNO, SIRANO, REFNOK, STOKKOD, BIRIM, MIKTAR, BCARPAN, FIYAT, DOVKOD, KDV) VALUES "
             "(:R1, :F, 1, 0, 'PAKET', 'ADET', 1, 1, 9, 'TL', 20), (:R2, :F, 3, 0, 'VIDA', 'ADET', 4, 1, 2, 'S', 20), "
             "(:R3, :F, 4, 0, 'TIPSIZ', 'ADET', 1, 1, 4, 'TL', 20), (:R4, :F, 9, :R1, 'PARCA', 'ADET', 2, 1, 3, 'D', 20)",
             {{u"F"_s, fisno}, {u"R1"_s, base + 1}, {u"R2"_s, base + 2}, {u"R3"_s, base + 3}, {u"R4"_s, base + 4}});
        return fisno;
    }

    /// The quotation `fisno` as its form holds it, stored and shown.
    std::unique_ptr<platform::MemoryDataset> shownQuotation(double fisno, const QString &state = u"Onaylandı"_s)
    {
        auto shown = std::make_unique<platform::MemoryDataset>();
        platform::MemoryDataset &header = *shown;
        header.addField(u"FISNO"_s, platform::FieldType::Float);
        header.addField(u"ONAYKODU"_s, platform::FieldType::Text, 20);
        header.open();
        header.append();
        header.fieldByName(u"FISNO"_s).setValue(fisno);
        header.fieldByName(u"ONAYKODU"_s).setValue(state);
        header.post();
        return shown;
    }

    QStringList orderLines(double sipno)
    {
        return rows(u"SELECT STOKKOD, MIKTAR, DOVKUR FROM SIPH WHERE SIPNO = :N ORDER BY SIRANO"_s, {{u"N"_s, sipno}});
    }

private:
    int m_quotations = 0;
};

// An approved and accepted sales quotation becomes a saved received order:
// the package stays out while its part follows its place, the card without
// a type stays, each line at the frozen rate of its letter; a second
// conversion warns of the first order and makes a second one.
TEST_P(OrderConversionForm, AQuotationBecomesASavedOrder)
{
    const double fisno = storedQuotation("Verilen", "C1");
    const auto header = shownQuotation(fisno);
    messages.answer(core::mesajSonucu::Evet);
    const double first = quotations::SiparisGec2(session(), *header, nullptr);
    ASSERT_GT(first, 0) << qPrintable(messages.lastText());
    EXPECT_EQ(value(u"SELECT FISTURU, KODU, TEKREFNO, ISSIPNOT, EVRAKNO FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, first}}),
              u"Alınan|C1|%1|T-%1|1"_s.arg(fisno));
    EXPECT_EQ(orderLines(first), (QStringList{u"PARCA|2|30"_s, u"VIDA|4|40"_s, u"TIPSIZ|1|0"_s}));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM YKILIT"_s), u"0"_s) << "the quotation's lock went with the conversion";

    messages.clear();
    messages.answer(core::mesajSonucu::Tamam);
    messages.answer(core::mesajSonucu::Evet);
    const double second = quotations::SiparisGec2(session(), *header, nullptr);
    EXPECT_GT(second, first) << qPrintable(messages.shown().isEmpty() ? QString() : messages.shown().first().text);
    EXPECT_EQ(value(u"SELECT EVRAKNO FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, second}}), u"2"_s) << "the next number";
    EXPECT_TRUE(messages.takeTexts().contains(u"Bu teklife ait bir sipariş var"_s));
}

// A quotation stored with no approval state, before TEKONAY gave a new one
// its state, converts in a firm without the approval workflow, where no
// step would ever approve it; under the workflow it waits for its approval.
TEST_P(OrderConversionForm, AQuotationOfNoStateConvertsWithoutTheWorkflow)
{
    const double fisno = storedQuotation("Verilen", "C1");
    exec("UPDATE TEKLIF SET ONAYKODU = NULL WHERE FISNO = :F", {{u"F"_s, fisno}});
    setParameter(u"ISKONTOYETKI"_s, u"E"_s);
    messages.clear();
    EXPECT_EQ(quotations::SiparisGec2(session(), *shownQuotation(fisno, {}), nullptr), 0);
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Teklif onaylanmamış"_s});

    setParameter(u"ISKONTOYETKI"_s, u"H"_s);
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_GT(quotations::SiparisGec2(session(), *shownQuotation(fisno, {}), nullptr), 0) << qPrintable(messages.lastText());
    // Shown approved, stored of another state: the stored one decides.
    vexa::testing::deleteWindows<Tfsiparis>();
    exec("UPDATE TEKLIF SET ONAYKODU = 'Onaylanmadı' WHERE FISNO = :F", {{u"F"_s, fisno}});
    messages.clear();
    EXPECT_EQ(quotations::SiparisGec2(session(), *shownQuotation(fisno), nullptr), 0);
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Teklif onaylanmamış"_s});
}

// A purchase quotation gives a given order without the account's shipping
// block; a missing acceptance and another session's lock stop before the
// question; an order refusing its save tells why, then "Aktarım işlemi
// tamamlanamadı", and stays open unsaved.
TEST_P(OrderConversionForm, TheQuotationsChecksAndARefusedOrder)
{
    const double purchase = storedQuotation("Alınan", "S1");
    const auto header = shownQuotation(purchase);
    messages.answer(core::mesajSonucu::Evet);
    const double order = quotations::SiparisGec2(session(), *header, nullptr);
    ASSERT_GT(order, 0) << qPrintable(messages.lastText());
    EXPECT_EQ(value(u"SELECT FISTURU FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, order}}), u"Verilen"_s);

    const double unaccepted = storedQuotation("Verilen", "C1");
    exec("UPDATE TEKLIF SET TEKKABUL = NULL WHERE FISNO = :F", {{u"F"_s, unaccepted}});
    messages.clear();
    EXPECT_EQ(quotations::SiparisGec2(session(), *shownQuotation(unaccepted), nullptr), 0);
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Teklif kabul bilgisini ve tarihini giriniz"_s});

    const double held = storedQuotation("Verilen", "C1");
    {
        auto other = newSession(u"8"_s);
        const core::RecordKeyLock theirs(*other, u"TEKLIF"_s, u"FISNO"_s, held);
        ASSERT_TRUE(theirs.held());
        messages.clear();
        EXPECT_EQ(quotations::SiparisGec2(session(), *shownQuotation(held), nullptr), 0);
        EXPECT_TRUE(messages.lastText().endsWith(u"Kullanıcı kodu: 8"_s)) << qPrintable(messages.lastText());
    }

    vexa::testing::deleteWindows<Tfsiparis>();
    const double outside = storedQuotation("Verilen", "C1");
    session().DonemBitis = QDate(2024, 2, 28);
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    const double before = value(u"SELECT COUNT(*) FROM SIPM"_s).toDouble();
    EXPECT_EQ(quotations::SiparisGec2(session(), *shownQuotation(outside), nullptr), 0);
    const QStringList told = messages.takeTexts();
    ASSERT_GE(told.size(), 2);
    EXPECT_EQ(told.at(told.size() - 2), u"Dönem dışı, işlem yapamazsınız"_s);
    EXPECT_EQ(told.last(), u"Aktarım işlemi tamamlanamadı"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM SIPM"_s).toDouble(), before);
    Tfsiparis *open = window<Tfsiparis>();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->document().sipm.state(), platform::Dataset::State::Insert) << "left on the screen";
}

// "İrsaliye Geçiş" from the order form: the warning, a new "Satış" waybill
// saved with the quantity to deliver as stored, the order refreshed with it
// and the waybill left on the screen.
TEST_P(OrderConversionForm, TheOrderFormDeliversIntoASavedWaybill)
{
    exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, KODU, KAPALI, SIPIPTAL, SIPONAY, SEVKTAR, TARIH) VALUES "
         "(1, 'Alınan', 'A-1', 'C1', 'H', 'H', 'Sevkedilebilir', :D, :D)",
         {{u"D"_s, platform::civilDateTime(QDate(2024, 3, 5))}});
    exec("INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, KAPALI, REZERVE, "
         "DURUM, VERILEN, TESLIMEDILEN, DOVKOD, KDV) VALUES (11, 1, 11, 'Alınan', 'VIDA', 10, 'ADET', 1, 2.5, 'H', 'H', 'S', "
         "4, 0, 'TL', 20)");
    session().registry().part<core::FormOpeners>().open(
        u"siparisAc"_s, {.session = session(), .extras = {{u"cFisTuru"_s, u"Alınan"_s}, {u"nFisNo"_s, 1}}});
    Tfsiparis *form = window<Tfsiparis>();
    ASSERT_NE(form, nullptr);
    // Given as another window stored it after this one showed the order:
    // the conversion reads the order as stored.
    exec("UPDATE SIPH SET VERILEN = 4");
    messages.clear();
    form->rsaliyeletir1Click();
    const QStringList told = messages.takeTexts();
    EXPECT_TRUE(told.contains(u"Dikkat\r\n\r\nOluşan irsaliyeyi kaydetmeden çıkmayınız"_s)) << qPrintable(told.join(u" / "_s));
    EXPECT_EQ(rows(u"SELECT FISTURU, SIPNO FROM IRSM"_s), QStringList{u"Satış|A-1"_s});
    EXPECT_EQ(rows(u"SELECT TESLIMEDILEN, KAPALI, VERILEN FROM SIPH"_s), QStringList{u"4|K|0"_s});
    EXPECT_EQ(form->document().siph.fieldByName(u"TESLIMEDILEN"_s).asFloat(), 4) << "the order shows it";
    EXPECT_EQ(form->document().sipm.fieldByName(u"KAPALI"_s).asString(), u"K"_s) << "and its state";
    EXPECT_FALSE(form->document().sipm.isModified());
    EXPECT_NE(window<invoicing::Tfirsaliye>(), nullptr) << "the waybill stays on the screen";
}

// A waybill whose save is refused stays open with the lines it took; saved
// once its depot is typed, the order shows the delivery at once, while the
// waybill is still on the screen.
TEST_P(OrderConversionForm, TheOrderShowsADeliveryAsSoonAsItsWaybillIsSaved)
{
    setParameter(u"STK_DEPO"_s, QString());
    exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D2', 'Şube')");
    exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, KODU, KAPALI, SIPIPTAL, SIPONAY, SEVKTAR, TARIH) VALUES "
         "(1, 'Alınan', 'A-1', 'C1', 'H', 'H', 'Sevkedilebilir', :D, :D)",
         {{u"D"_s, platform::civilDateTime(QDate(2024, 3, 5))}});
    exec("INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, KAPALI, REZERVE, "
         "DURUM, VERILEN, TESLIMEDILEN, DOVKOD, KDV) VALUES (11, 1, 11, 'Alınan', 'VIDA', 10, 'ADET', 1, 2.5, 'H', 'H', 'S', "
         "4, 0, 'TL', 20)");
    session().registry().part<core::FormOpeners>().open(
        u"siparisAc"_s, {.session = session(), .extras = {{u"cFisTuru"_s, u"Alınan"_s}, {u"nFisNo"_s, 1}}});
    Tfsiparis *form = window<Tfsiparis>();
    ASSERT_NE(form, nullptr);
    // Given as another window stored it.
    exec("UPDATE SIPH SET VERILEN = 4");
    messages.clear();
    form->rsaliyeletir1Click();
    EXPECT_EQ(messages.lastText(), u"Depo kodları aynı olamaz\r\nDepo kodu giriniz"_s);
    auto *waybill = window<invoicing::Tfirsaliye>();
    ASSERT_NE(waybill, nullptr);
    platform::Dataset &header = waybill->document().header;
    ASSERT_EQ(header.state(), platform::Dataset::State::Insert) << "left open with its line";
    EXPECT_EQ(form->document().siph.fieldByName(u"TESLIMEDILEN"_s).asFloat(), 0);

    ASSERT_TRUE(run([&] { header.fieldByName(u"DEPOKOD"_s).setValue(u"D2"_s); })) << qPrintable(messages.lastText());
    ASSERT_TRUE(run([&] { waybill->btnpostClick(); })) << qPrintable(messages.lastText());
    ASSERT_EQ(header.state(), platform::Dataset::State::Browse) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT TESLIMEDILEN, KAPALI, VERILEN FROM SIPH"_s), QStringList{u"4|K|0"_s});
    EXPECT_EQ(form->document().siph.fieldByName(u"TESLIMEDILEN"_s).asFloat(), 4) << "the order shows it";
    EXPECT_EQ(form->document().siph.fieldByName(u"VERILEN"_s).asFloat(), 0);
    EXPECT_EQ(form->document().sipm.fieldByName(u"KAPALI"_s).asString(), u"K"_s);
    EXPECT_TRUE(waybill->isVisible());
}

VEXA_INSTANTIATE_BACKENDS(OrderConversionForm);

} // namespace
