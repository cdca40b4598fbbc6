#include "stock/counts/countdocument.h"
#include "stock/counts/tfsayim.h"
#include "stock/stockmodule.h"

#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/tacalcedit.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "stock/movements/stockmovement.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using stock::Tfsayim;

namespace {

/// Depot D1, shelves R1 and R2, the card ABC (shelf R2, barcode 869001)
/// with 5 on R2 of D1, the period of 2024, and the count's rights of user
/// "7" but the acceptance's.
class CountForm : public vexa::testing::SessionTest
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
        stock::StockModule().registerInto(session().registry());
        grant(u"M_SAYIM_GIRISI"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        for (const char *sql : {"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez Depo')",
                                "INSERT INTO STOKRAF (RAFKODU, RAFADI) VALUES ('R1', 'Raf 1'), ('R2', 'Raf 2')",
                                "INSERT INTO STOK (STOKKOD, CINSI, BIRIM, RAFKODU, GIRFIYAT) "
                                "VALUES ('ABC', 'Vida', 'ADET', 'R2', 10)",
                                "INSERT INTO STOKBARKOD (STOKKOD, STBARKOD) VALUES ('ABC', '869001')"})
            db().exec(QString::fromUtf8(sql));
        stock::StockMovement m;
        m.REFNO = 1;
        m.STOKKOD = u"ABC"_s;
        m.GC = u"G"_s;
        m.MIKTAR = 5;
        m.BCARPAN = 1;
        m.DEPOKOD = u"D1"_s;
        m.RAFKODU = u"R2"_s;
        m.TARIH = platform::civilDateTime(QDate(2024, 3, 1));
        stock::insertMovement(db(), m);
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<Tfsayim>();
        SessionTest::TearDown();
    }

    /// The form as the menu opens it, on a new count of D1.
    std::unique_ptr<Tfsayim> newCount()
    {
        auto form = std::unique_ptr<Tfsayim>(stock::sayimAc(session(), {}));
        form->btnyeniClick();
        EXPECT_EQ(form->sayimm().state(), Dataset::State::Insert);
        form->sayimm().fieldByName(u"DEPOKOD"_s).setText(u"D1"_s);
        return form;
    }

    /// Types into the panel as a user does and presses "&Ekle".
    static void enter(Tfsayim &form, const QString &barcode, const QString &stock, double counted)
    {
        form.edtBarkod->setText(barcode);
        if (!barcode.isEmpty())
            form.edtBarkodExit();
        if (!stock.isEmpty())
            form.edtStokkod->setText(stock);
        form.aCalcEdit1->setValue(counted);
        form.btnEkle->click();
    }
};

// A barcode fills its stock, the card's shelf and the balance there; "&Ekle"
// adds the line and empties the panel.
TEST_P(CountForm, ABarcodeFillsItsStockTheCardsShelfAndTheBalance)
{
    auto form = newCount();
    form->edtBarkod->setText(u"869001"_s);
    form->edtBarkodExit();
    EXPECT_EQ(form->edtStokkod->text(), u"ABC"_s);
    EXPECT_EQ(form->edtRafKodu->text(), u"R2"_s);
    form->aCalcEdit1->setValue(3);
    EXPECT_EQ(form->lblStokBakiye->text(), u"5,00"_s);
    EXPECT_EQ(form->lblSayimFark->text(), u"-2,00"_s);
    form->btnEkle->click();
    EXPECT_EQ(messages.takeTexts(), QStringList());
    ASSERT_EQ(form->sayim().recordCount(), 1);
    EXPECT_EQ(form->sayim().fieldByName(u"STOKKOD"_s).asString(), u"ABC"_s);
    EXPECT_EQ(form->sayim().fieldByName(u"RAFKODU"_s).asString(), u"R2"_s);
    EXPECT_EQ(form->sayim().fieldByName(u"DEPOMIK"_s).asFloat(), 5);
    EXPECT_EQ(form->sayim().fieldByName(u"DEPOFARK"_s).asFloat(), -2);
    EXPECT_EQ(form->sayim().fieldByName(u"STOKADI"_s).asString(), u"Vida"_s);
    EXPECT_TRUE(form->edtBarkod->text().isEmpty());
    EXPECT_TRUE(form->edtStokkod->text().isEmpty());
    EXPECT_EQ(form->aCalcEdit1->value(), 0);

    // A text that is no barcode is taken as the stock code.
    enter(*form, u"abc"_s, QString(), 2);
    EXPECT_EQ(messages.takeTexts(), QStringList{u"\"ABC\" Belirtilen stok kodunun \"R2\" rafında sayım girişi yapılmış"_s});
    ASSERT_EQ(form->sayim().recordCount(), 1);
    EXPECT_EQ(form->sayim().fieldByName(u"DEPOSAY"_s).asFloat(), 5);
}

// The panel refuses a count without a depot; the save stores the count and
// a second count of the depot is refused.
TEST_P(CountForm, TheSaveStoresTheCountAndASecondCountOfTheDepotIsRefused)
{
    auto form = std::unique_ptr<Tfsayim>(stock::sayimAc(session(), {}));
    form->btnyeniClick();
    enter(*form, QString(), u"ABC"_s, 1);
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Depo kodu giriniz."_s});
    EXPECT_EQ(form->sayim().recordCount(), 0);
    // A depot made since the form opened shows its name too.
    db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D9', 'Yeni Depo')"_s);
    form->sayimm().fieldByName(u"DEPOKOD"_s).setText(u"D9"_s);
    EXPECT_EQ(form->findChild<QLabel *>(u"lblDepoAdi"_s)->text(), u"Yeni Depo"_s);
    form->sayimm().fieldByName(u"DEPOKOD"_s).setText(u"D1"_s);
    EXPECT_EQ(form->findChild<QLabel *>(u"lblDepoAdi"_s)->text(), u"Merkez Depo"_s);
    EXPECT_TRUE(form->sbSeriNo->isEnabled());
    enter(*form, QString(), u"ABC"_s, 4);
    EXPECT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIMM WHERE DEPOKOD = 'D1'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIM WHERE STOKKOD = 'ABC' AND RAFKODU = 'R2' AND DEPOSAY = 4"_s), 1);

    auto second = newCount();
    enter(*second, QString(), u"ABC"_s, 1);
    messages.clear();
    EXPECT_FALSE(run([&] { second->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), u"Bir depo için aynı anda birden fazla sayım kaydı olamaz."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIMM"_s), 1);
}

// The popup: the acceptance shown with its right only; zero counts and the
// lists of uncounted stocks wait for the count's save; the Excel list needs
// its right.
TEST_P(CountForm, ThePopupsItemsFollowTheRightsAndTheSave)
{
    {
        auto form = newCount();
        EXPECT_FALSE(form->SayimKabul1->isVisible());
        enter(*form, QString(), u"ABC"_s, 1);
        for (QAction *item : {form->SifirBakiyeEkle1, form->SayilmayanlarRaporu1, form->BakiyeliSayilmayanlar1}) {
            SCOPED_TRACE(item->text().toStdString());
            messages.clear();
            item->trigger();
            EXPECT_EQ(messages.lastText(), u"Önce kaydetmelisiniz"_s);
        }
        messages.clear();
        form->SayimRaporuExcel1->trigger();
        EXPECT_EQ(messages.lastText(), u"Bu bölüm için yetkiniz yok"_s);
        messages.answer(core::mesajSonucu::Evet);
        EXPECT_TRUE(run([&] { form->btncancelClick(); })) << qPrintable(messages.lastText());
    }
    grant(u"M_SAYIM_GIRISI"_s, {u"INS"_s, u"UPD"_s, u"Z01_SKBL"_s});
    std::unique_ptr<Tfsayim> form;
    EXPECT_TRUE(run([&] { form.reset(stock::sayimAc(session(), {})); })) << qPrintable(messages.lastText());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->SayimKabul1->isVisible());
}

VEXA_INSTANTIATE_BACKENDS(CountForm);

} // namespace
