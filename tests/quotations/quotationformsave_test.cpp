#include "quotations/document/quotationdocument.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmodule.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "core/users/userpersonnel.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"

#include <QApplication>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::Tfteklif;

namespace {

/// A closed sales quotation 1 of the customer 120 with two lines, a
/// component, a note and its approval chain pending with another person,
/// under the approval workflow; the user "7" is the personnel P7.
class QuotationFormSave : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"KDV"_s, u"20"_s);
        setParameter(u"ISKONTOYETKI"_s, u"E"_s);
        grant(u"M_TEKLIF"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        for (const char *sql :
             {"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri')",
              "INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, TARIH, KAPALI, ONAYKODU) "
              "VALUES (1, 'Verilen', 'V1', '120', '2024-03-05', 'E', 'Onaylanmadı')",
              "INSERT INTO TEKHAR (REFNO, FISNO, SIRANO, REFNOK, ACIKLAMA) VALUES (11, 1, 11, 0, 'Montaj'), "
              "(12, 1, 12, 0, 'Nakliye'), (13, 1, 13, 11, 'Parça')",
              "INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, PKODU, ONAYKOD) VALUES "
              "(1, 0, 'TEKLIF', 'FISNO=1', 'P7', 'Y'), (2, 1, 'TEKLIF', 'FISNO=1', 'P7', 'O'), "
              "(3, 2, 'TEKLIF', 'FISNO=1', 'P8', '-')",
              "INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('TEKLIF~1', '000', 'Not')"})
            db().exec(QString::fromUtf8(sql));
        session().registry().part<core::UserPersonnel>().setReader(
            [](core::Session &) { return std::optional<core::UserPersonnelRecord>({.code = u"P7"_s}); });
        quotations::QuotationsModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        form.reset();
        SessionTest::TearDown();
    }

    /// The sales quotations' form, without its filter.
    Tfteklif &open()
    {
        core::OpenerCall call{.session = session()};
        call.extras.insert(u"cFisTuru"_s, u"Verilen"_s);
        session().registry().part<core::FormOpeners>().open(u"teklifAc"_s, call);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *found = dynamic_cast<Tfteklif *>(window))
                form.reset(found);
        EXPECT_TRUE(form);
        return *form;
    }

    std::unique_ptr<Tfteklif> form;
};

// Opening a closed quotation warns and goes on; its lines do not go while
// its approval is pending with someone else; deleting it asks about its
// documents and takes its lines, components, chain and note with it.
TEST_P(QuotationFormSave, AClosedQuotationWarnsKeepsItsLinesAndIsDeletedWithItsCompanions)
{
    Tfteklif &f = open();
    ASSERT_TRUE(f.qry().locate(u"FISNO"_s, 1));
    messages.clear();
    ASSERT_TRUE(f.SayfaGec(f.TabSheet1, false));
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Teklif kapalıdır, değişiklik yapmayınız."_s});
    quotations::QuotationDocument &doc = f.document();
    ASSERT_TRUE(doc.teklif.isEditing()) << "the edit goes on, under the lock";
    ASSERT_EQ(doc.tekhar.recordCount(), 2) << "the component is not shown";

    f.SpeedButton1Click();
    EXPECT_EQ(doc.tekhar.recordCount(), 2) << "the approval is not the user's";
    db().exec(u"UPDATE KAYITONAY SET PKODU = 'P7' WHERE REFNO = 3"_s);
    f.SpeedButton1Click();
    EXPECT_EQ(doc.tekhar.recordCount(), 2) << "a closed quotation is open to no approval";
    doc.teklif.fieldByName(u"KAPALI"_s).setValue(u"H"_s);
    f.SpeedButton1Click();
    EXPECT_EQ(doc.tekhar.recordCount(), 1) << "open, and pending with the user, the line goes";

    messages.answer(core::mesajSonucu::Evet);
    messages.answer(core::mesajSonucu::Hayir);
    ASSERT_TRUE(run([&] { f.btniptalClick(); })) << qPrintable(messages.lastText());
    const QStringList asked = messages.takeTexts();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(1), u"Döküman/Belge linkleri silinsin mi?"_s);
    for (const char *table : {"TEKLIF", "TEKHAR", "KAYITONAY", "NOTYAZ", "YKILIT"})
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + QLatin1String(table)), 0) << table;
    EXPECT_EQ(text(u"SELECT BILGI FROM LOGBILGI WHERE DOSYA = 'SERTEKLIF'"_s), u"Tarih: 05.03.2024,Müş.K: 120"_s);
}

// The form's save runs the quotation's checks: a new quotation without a
// line (its empty first line dropped) is refused and nothing is stored;
// with one it is stored with its chain.
TEST_P(QuotationFormSave, TheFormsSaveRunsTheChecksAndStartsTheChain)
{
    setParameter(u"ISKONTOYETKI"_s, u"H"_s);
    Tfteklif &f = open();
    quotations::QuotationDocument &doc = f.document();
    // A new quotation opens on an empty first line, which is no change.
    f.btnyeniClick();
    EXPECT_EQ(doc.tekhar.recordCount(), 1);
    EXPECT_EQ(doc.tekhar.state(), platform::Dataset::State::Insert);
    messages.clear();
    ASSERT_TRUE(run([&] { f.btncancelClick(); }));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    f.btnyeniClick();
    doc.teklif.fieldByName(u"KODU"_s).setValue(u"120"_s);
    messages.clear();
    EXPECT_FALSE(run([&] { f.btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), u"Hareket girilmemiş"_s);
    const double fisno = doc.teklif.fieldByName(u"FISNO"_s).asFloat();
    const QString key = QString::number(fisno, 'f', 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIF WHERE FISNO = "_s + key), 0);

    doc.tekhar.append();
    doc.tekhar.fieldByName(u"ACIKLAMA"_s).setValue(u"Montaj"_s);
    doc.tekhar.fieldByName(u"MIKTAR"_s).setValue(1);
    ASSERT_TRUE(run([&] { f.btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIF WHERE FISNO = "_s + key), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAY WHERE XWHERE = 'FISNO="_s + key + u"'"_s), 2);
}

// "Teklif Kilidini Aç" saves as the save button saves: the quotation is
// stored open, without the save's checks (its approval is not the user's),
// and the list is read again, showing what was stored meanwhile.
TEST_P(QuotationFormSave, TheUnlockIsSavedAndShownInTheList)
{
    grant(u"M_TEKLIF"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s, u"TEKLIF_KILITAC"_s});
    Tfteklif &f = open();
    ASSERT_TRUE(f.qry().locate(u"FISNO"_s, 1));
    ASSERT_TRUE(f.SayfaGec(f.TabSheet1, false));
    // Showing the quotation with its lines changes nothing.
    ASSERT_FALSE(f.document().teklif.isModified());
    ASSERT_EQ(f.document().tekhar.recordCount(), 2);
    db().exec(u"UPDATE TEKLIF SET TEKLIFKONU = 'Montaj işi' WHERE FISNO = 1"_s);
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { f.TeklifKilidiniAc1Click(); })) << qPrintable(messages.lastText());
    EXPECT_TRUE(messages.takeTexts().contains(u"Teklifin kilidini açmak istediğinize emin misiniz?"_s));
    EXPECT_EQ(text(u"SELECT KAPALI FROM TEKLIF WHERE FISNO = 1"_s), u"H"_s);
    EXPECT_EQ(f.qry().fieldByName(u"FISNO"_s).asFloat(), 1);
    EXPECT_EQ(f.qry().fieldByName(u"TEKLIFKONU"_s).asString(), u"Montaj işi"_s) << "the list read again";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(QuotationFormSave);
