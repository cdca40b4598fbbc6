#include "stock/priceincrease/priceincreasemessages.h"
#include "stock/priceincrease/tfstokzam.h"
#include "stock/priceincrease/tfstokzamsorgu.h"

#include "framework/screens/conditionpage.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "tests/stock/stockwindowtest.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>
#include <functional>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using stock::TfStokZam;
using stock::TfStokZamSorgu;

namespace {

using core::mesajSonucu::Evet;
using core::mesajSonucu::Hayir;

/// The cards V (purchase 50, sales 80) and S (purchase 20, sales 30) in a
/// package K of two V and one S, and the batches' rights of user "7".
class PriceIncreaseWindow : public vexa::testing::StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        if (IsSkipped())
            return;
        grant(u"M_STOK_ZAM2"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, GIRFIYAT, GIRPCNS, SATFIYAT, SATPCNS, MFIYAT) VALUES "
                  "('V', 'Vida', 'M', 50, 'TL', 80, 'TL', 1), ('S', 'Somun', 'M', 20, 'TL', 30, 'TL', 0), "
                  "('K', 'Set', 'P', 0, 'TL', 0, 'TL', 0)"_s);
        db().exec(u"INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, SIRANO) VALUES ('K', 'V', 2, 1), ('K', 'S', 1, 2)"_s);
    }

    std::unique_ptr<TfStokZam> open()
    {
        std::unique_ptr<TfStokZam> form;
        EXPECT_TRUE(run([&] { form.reset(stock::StokZamAc(session(), {})); })) << qPrintable(messages.lastText());
        return form;
    }

    /// "Ye&ni Kayıt" with `inDialog` run on the dialog once it is up; a
    /// dialog still open after it, or after five seconds, is closed with
    /// "Çıkış".
    static bool newBatch(TfStokZam &form, const std::function<void(TfStokZamSorgu &)> &inDialog)
    {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            ADD_FAILURE() << "the dialog was still open";
            if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                open->reject();
        });
        guard.start(5000);
        QTimer::singleShot(0, qApp, [&] {
            auto *dialog = dynamic_cast<TfStokZamSorgu *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no dialog open";
                return;
            }
            inDialog(*dialog);
            if (dialog->isVisible())
                dialog->ToolButton3->trigger();
        });
        return run([&] { form.btnyeniClick(); });
    }

    /// Shows batch `refno` of the list on the entry page.
    static void enter(TfStokZam &form, double refno)
    {
        ASSERT_TRUE(form.qry().locate(u"REFNO"_s, refno));
        ASSERT_TRUE(form.SayfaGec(form.TabSheet1, false));
    }

    void storedBatch(double refno, const QDate &day, const char *applied)
    {
        db().exec(u"INSERT INTO FGUNCELLEM (REFNO, TARIH, UYGULANDI) VALUES (:R, :T, :U)"_s,
                  {{u"R"_s, refno}, {u"T"_s, platform::civilDateTime(day)}, {u"U"_s, QString::fromLatin1(applied)}});
        db().exec(u"INSERT INTO FGUNCELLEH (REFNO, STOKKOD, CINSI, ESKIALIS, ESKISATIS, SATFIYAT) VALUES "
                  "(:R, 'V', 'Vida', 50, 80, 90), (:R, 'S', 'Somun', 20, 30, 33)"_s,
                  {{u"R"_s, refno}});
    }

    /// The stored lines of a batch as code, new and old sales price and name.
    QStringList storedLines(double refno)
    {
        QStringList lines;
        platform::Query q(db(), u"SELECT STOKKOD, SATFIYAT, ESKISATIS, CINSI FROM FGUNCELLEH WHERE REFNO = :R "
                                "ORDER BY STOKKOD"_s);
        q.exec({{u"R"_s, refno}});
        while (q.next())
            lines << u"%1=%2/%3/%4"_s.arg(q.text(u"STOKKOD"_s))
                         .arg(q.number(u"SATFIYAT"_s))
                         .arg(q.number(u"ESKISATIS"_s))
                         .arg(q.text(u"CINSI"_s));
        return lines;
    }
};

// The dialog holds a rule of neither or both increases; "Tamam" starts the
// batch with its lines computed; the apply waits for the save, which
// writes the header and every line with all its columns.
TEST_P(PriceIncreaseWindow, ANewBatchIsAskedComputedAndSavedWithItsLines)
{
    auto form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), u"Stok Zam İşlemleri"_s);
    EXPECT_EQ(form->StoklaraUygula1->text(), u"Stok Zam Uygula"_s);

    // "Çıkış" starts nothing.
    EXPECT_TRUE(newBatch(*form, [](TfStokZamSorgu &dialog) { dialog.ToolButton3->trigger(); }));
    EXPECT_NE(form->fguncellem().state(), Dataset::State::Insert);

    EXPECT_TRUE(newBatch(*form, [&](TfStokZamSorgu &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Stok Kart Sorgu"_s);
        EXPECT_EQ(dialog.ToolButton1->text(), u"     Tamam    "_s);
        framework::ConditionPage &page = dialog.conditions();
        EXPECT_EQ(page.index(u"tabanfiyat"_s), 0) << "Alış Fiyatı";
        dialog.ToolButton1->trigger();
        page.setNumber(u"zamorani"_s, 10);
        page.setNumber(u"sabittutar"_s, 2);
        dialog.ToolButton1->trigger();
        EXPECT_EQ(messages.takeTexts(), QStringList(2, stock::messages::PriceRuleNeeded));
        EXPECT_TRUE(dialog.isVisible());
        page.setNumber(u"sabittutar"_s, 0);
        dialog.ToolButton1->trigger();
    }));
    ASSERT_EQ(form->fguncellem().state(), Dataset::State::Insert);
    EXPECT_EQ(form->fguncellem().fieldByName(u"UYGULANDI"_s).asString(), u"H"_s);
    EXPECT_EQ(form->fguncellem().fieldByName(u"TARIH"_s).asDateTime().date(), QDate(2024, 3, 5));
    const double refno = form->fguncellem().fieldByName(u"REFNO"_s).asFloat();
    EXPECT_GT(refno, 0);
    ASSERT_EQ(form->fguncelleh().recordCount(), 2);
    ASSERT_NE(form->lblBitTarih(), nullptr);
    EXPECT_EQ(form->lblBitTarih()->text(), u"---"_s);
    // The lines are not the user's to add to, change or delete.
    EXPECT_ANY_THROW(form->fguncelleh().append());
    EXPECT_ANY_THROW(form->fguncelleh().edit());
    EXPECT_ANY_THROW(form->fguncelleh().deleteRecord());

    messages.clear();
    EXPECT_FALSE(run([&] { form->StoklaraUygula1Click(); }));
    EXPECT_EQ(messages.lastText(), stock::messages::PriceBatchSaveFirst);

    EXPECT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(text(u"SELECT UYGULANDI FROM FGUNCELLEM"_s), u"H"_s);
    EXPECT_EQ(storedLines(refno), (QStringList{u"S=22/30/Somun"_s, u"V=55/80/Vida"_s})) << "no package, each line whole";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM FGUNCELLEH WHERE REFNO = "_s + QString::number(refno)
                    + u" AND ESKIALIS > 0 AND GIRPCNS = 'TL' AND SATPCNS = 'TL'"_s),
              2);
}

// The apply asks first; on "Evet" the cards and packages take the batch's
// prices, the batch is applied and the form closes. An applied batch then
// shows read-only and is neither applied again nor deleted; an open one
// deletes with its lines.
TEST_P(PriceIncreaseWindow, AnAppliedBatchCanNeitherBeAppliedAgainNorDeleted)
{
    storedBatch(1, QDate(2024, 3, 1), "H");
    storedBatch(2, QDate(2024, 3, 3), "H");
    {
        auto form = open();
        ASSERT_TRUE(form);
        enter(*form, 1);
        EXPECT_EQ(form->fguncelleh().recordCount(), 2);
        EXPECT_EQ(form->lblBitTarih()->text(), u"---"_s);
        messages.answer(Hayir);
        EXPECT_FALSE(run([&] { form->StoklaraUygula1Click(); }));
        EXPECT_EQ(messages.lastText(), stock::messages::PriceBatchQuestion);
        EXPECT_EQ(text(u"SELECT SATFIYAT FROM STOK WHERE STOKKOD = 'V'"_s).toDouble(), 80);

        messages.clear();
        messages.answer(Evet);
        const QPointer<TfStokZam> shown(form.get());
        EXPECT_TRUE(run([&] { form->StoklaraUygula1->trigger(); }));
        EXPECT_EQ(messages.takeTexts(), (QStringList{stock::messages::PriceBatchQuestion, stock::messages::PriceBatchDone}));
        EXPECT_FALSE(form->isVisible()) << "the form closes";
    }
    EXPECT_EQ(text(u"SELECT SATFIYAT FROM STOK WHERE STOKKOD = 'V'"_s).toDouble(), 90);
    EXPECT_EQ(text(u"SELECT SATFIYAT FROM STOK WHERE STOKKOD = 'K'"_s).toDouble(), 213);
    EXPECT_EQ(text(u"SELECT UYGULANDI FROM FGUNCELLEM WHERE REFNO = 1"_s), u"E"_s);

    auto form = open();
    ASSERT_TRUE(form);
    // Batch 2 of the 3rd ends at batch 1, applied on the 5th.
    enter(*form, 2);
    EXPECT_EQ(form->lblBitTarih()->text(), u"05.03.2024"_s);
    EXPECT_TRUE(form->fguncellem().isEditing());
    EXPECT_TRUE(run([&] { form->btnCikisClick(); }));
    enter(*form, 1);
    EXPECT_FALSE(form->fguncellem().isEditing()) << "shown read-only";
    EXPECT_EQ(form->fguncellem().fieldByName(u"UYGULANDI"_s).asString(), u"E"_s);
    messages.clear();
    EXPECT_FALSE(run([&] { form->StoklaraUygula1Click(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{stock::messages::PriceBatchApplied});
    messages.answer(Evet);
    EXPECT_FALSE(run([&] { form->btniptalClick(); }));
    EXPECT_EQ(messages.lastText(), stock::messages::PriceBatchNoDelete);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM FGUNCELLEH WHERE REFNO = 1"_s), 2);

    EXPECT_TRUE(run([&] { form->btnCikisClick(); }));
    enter(*form, 2);
    messages.clear();
    messages.answer(Evet);
    EXPECT_TRUE(run([&] { form->btniptalClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM FGUNCELLEM WHERE REFNO = 2"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM FGUNCELLEH WHERE REFNO = 2"_s), 0);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(PriceIncreaseWindow);
