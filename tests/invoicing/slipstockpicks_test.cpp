/*
 * Drives the alternate-stock button and the box-label menu item of the production slip form
 * against a small seeded database. SetUp writes settings and rows, openSlip8 enters the seeded
 * slip, and each test then works the live form and reads the result from its line dataset or from
 * the window it opened. The alternates list is modal, so whatever handles it has to be queued
 * before the pick starts. TearDown removes leftover windows while the session still exists.
 */
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/tools/gridtools.h"
#include "invoicing/slipform/turetimhar.h"

#include "core/settings/formats.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/tfu4list.h"
#include "platform/data/field.h"
#include "stock/barcodes/tfstokkolietiket.h"
#include "stock/stockmodule.h"
#include "tests/core/sessiontest.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using invoicing::Turetimhar;
using platform::Dataset;

namespace {

/// The production slip 8 "A-12" of customer 120 (Kadıköy/İstanbul) with one
/// line of VIDA, whose first alternate is CIVATA; SOMUN and PUL name VIDA
/// as their second alternate, BASKA is no alternate of it.
class SlipStockPicks : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so the seeding below has to
        // be stopped here as well.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.CarDec = 2;
        f.BFiyatDec = 4;
        f.StkMikDec = 2;
        setParameter(u"KDV"_s, u"18"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2025, 12, 31);
        grant(u"M_URETIM_FISLERI"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
        exec("INSERT INTO KART (KODU, FIRMA, CKP, SEMT, SEHIR) VALUES ('120', 'Müşteri', 'K', 'Kadıköy', 'İstanbul')");
        // The five prices all differ, so a price on the line tells which item it came from. BASKA
        // names PUL, which in turn names VIDA: it would turn up in the offer only if the lookup
        // followed alternates over more than one step.
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS, STOKKODA1, STOKKODA2) VALUES "
             "('VIDA', 'Vida', 'ADET', 18, 4, 'TL', 'CIVATA', NULL), ('CIVATA', 'Civata', 'ADET', 18, 6, 'TL', NULL, NULL), "
             "('SOMUN', 'Somun', 'ADET', 18, 2, 'TL', NULL, 'VIDA'), ('PUL', 'Pul', 'ADET', 18, 1, 'TL', NULL, 'VIDA'), "
             "('BASKA', 'Başka', 'ADET', 18, 9, 'TL', 'PUL', NULL)");
        for (const char *code : {"VIDA", "CIVATA", "SOMUN", "PUL", "BASKA"})
            db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES (:K, 'ADET', 1)"_s,
                      {{u"K"_s, QLatin1String(code)}});
        // The date is bound as a parameter, which spares the statement a date literal in any one
        // backend's notation. It lies inside the 2024 to 2025 period set above.
        db().exec(u"INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, GC, FKDV, TARIH, DEPOKOD, MD) "
                  "VALUES (8, 'Üretim işlem', '120', 'A-12', 'C', 18, :TARIH, 'D1', 'M')"_s,
                  {{u"TARIH"_s, QDateTime(QDate(2025, 3, 10), QTime(0, 0))}});
        // The line belongs to the slip through the same FISNO and FISTURU as the STKFIS row, and
        // carries VIDA's own price of 4.
        exec("INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, FISTURU, GC, STOKKOD, BIRIM, BCARPAN, MIKTAR, FIYAT, KDV, DOVKOD, "
             "DEPOKOD, IFISNO, SIPHNO, TALEPNO, REFNOK) VALUES "
             "(1, 10, 8, 'Üretim işlem', 'C', 'VIDA', 'ADET', 1, 1, 4, 18, 'TL', 'D1', 0, 0, 0, 0)");
        invoicing::InvoicingModule().registerInto(session().registry());
        stock::StockModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // Deleting one window may take others with it. The QPointers turn null when that happens,
        // so the loop below skips windows that are already gone.
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            windows << window;
        for (const QPointer<QWidget> &window : std::as_const(windows))
            if (window && (dynamic_cast<Turetimhar *>(window.data()) || dynamic_cast<stock::Tfstokkolietiket *>(window.data())))
                delete window.data();
        SessionTest::TearDown();
    }

    // The statements hold Turkish letters as UTF-8 bytes, hence the explicit conversion.
    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    // Answers the form even after a recorded failure, because the ASSERT macros cannot be used in
    // a function that returns a value. A caller's ASSERT_TRUE(form) therefore catches only a
    // missing form. The slip is located before the page changes, and the edit is tried only once
    // both have worked.
    std::unique_ptr<Turetimhar> openSlip8(bool edit)
    {
        invoicing::SlipFormOpening opening;
        opening.cno = u"01"_s;
        opening.cObjKod = u"0051"_s;
        auto form = std::unique_ptr<Turetimhar>(invoicing::furetimharAc(session(), opening));
        if (!form || !form->qry().locate(u"FISNO"_s, 8.0) || !form->SayfaGec(form->TabSheet1, false))
            ADD_FAILURE() << "slip 8 is not entered";
        else if (edit && !run([&] { form->btneditClick(); }))
            ADD_FAILURE() << "slip 8 is not edited";
        return form;
    }

    /// Clicks "Alternatif Stok" and hands the list it opens to `choose`;
    /// answers the codes the list offered.
    static QStringList pickAlternate(Turetimhar &form, const std::function<void(framework::Tfu4list &)> &choose)
    {
        QStringList offered;
        bool opened = false;
        // The click below does not return while the modal list is open, so this runs inside the
        // list's own event loop. `choose` has to close the list, or the click would never come
        // back.
        QTimer::singleShot(0, qApp, [&] {
            auto *list = dynamic_cast<framework::Tfu4list *>(QApplication::activeModalWidget());
            if (!list)
                return;
            // Kept apart from `offered`, so that a list with no rows is not mistaken for no list
            // at all.
            opened = true;
            const Dataset &rows = list->TmpGrid->level()->dataset();
            const int code = rows.fieldByName(u"STOKKOD"_s).index();
            // Record numbers start at 1 and include recordCount(). The codes are gathered before
            // `choose` runs, so a search typed there cannot shorten the answer.
            for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
                offered << rows.valueAt(recNo, code).toString();
            choose(*list);
        });
        form.gridTools().sbMuadil->click();
        EXPECT_TRUE(opened) << "no list open";
        // Sorted so that callers can compare without depending on the order of the rows.
        offered.sort();
        return offered;
    }

    // Looks the action up by object name, not by caption; an unknown name records a failure and
    // gives null, which the caller has to check.
    static QAction *menuItem(const Turetimhar &form, const char *name)
    {
        for (QAction *a : form.PpMenuMD->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        ADD_FAILURE() << name;
        return nullptr;
    }
};

// "Alternatif Stok" offers the line's alternates and the items that name
// the line's item as theirs; the choice becomes the line's item with its
// own name and price, a list left without a choice changes nothing.
TEST_P(SlipStockPicks, TheAlternatePickOffersBothDirectionsAndReplacesTheItem)
{
    const auto form = openSlip8(true);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->gridTools().sbMuadil->isVisibleTo(form.get()));
    Dataset &lines = form->document().lines;
    lines.first();
    // In alphabetical order, as pickAlternate returns them: CIVATA from VIDA's own row, PUL and
    // SOMUN from theirs.
    const QStringList both{u"CIVATA"_s, u"PUL"_s, u"SOMUN"_s};
    EXPECT_EQ(pickAlternate(*form, [](framework::Tfu4list &list) { QTest::keyClick(list.aramatext, Qt::Key_Escape); }),
              both);
    EXPECT_EQ(lines.fieldByName(u"STOKKOD"_s).asString(), u"VIDA"_s);

    // The line still holds VIDA after the Escape, so the same three codes are expected again.
    EXPECT_EQ(pickAlternate(*form,
                            [](framework::Tfu4list &list) {
                                list.setSearchText(u"SOMUN"_s);
                                QTest::keyClick(list.aramatext, Qt::Key_Return);
                            }),
              both);
    EXPECT_EQ(lines.fieldByName(u"STOKKOD"_s).asString(), u"SOMUN"_s);
    EXPECT_EQ(lines.fieldByName(u"STOKADI"_s).asString(), u"Somun"_s);
    // SOMUN's sale price; the line stood at 4 with VIDA.
    EXPECT_DOUBLE_EQ(lines.fieldByName(u"FIYAT"_s).asFloat(), 2);
}

// A slip that is not being edited offers no alternate: the button is
// disabled and the pick opens no list.
TEST_P(SlipStockPicks, TheAlternatePickNeedsTheSlipEdited)
{
    const auto form = openSlip8(true);
    ASSERT_TRUE(form);
    // Set before the cancel runs, so that a confirmation it asks for finds its answer.
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { form->btncancelClick(); }));
    ASSERT_FALSE(form->linesEditable());
    EXPECT_FALSE(form->gridTools().sbMuadil->isEnabled());
    form->document().lines.first();
    bool opened = false;
    // Should a list open after all, it is rejected here, so the test fails instead of hanging in a
    // modal loop.
    QTimer::singleShot(0, qApp, [&] {
        if (auto *list = dynamic_cast<framework::Tfu4list *>(QApplication::activeModalWidget())) {
            opened = true;
            list->reject();
        }
    });
    // Called directly because click() does nothing on a disabled button; this checks that the pick
    // itself refuses too.
    form->gridTools().MuadilSec();
    // With no list opened the timer is still pending. Running it here uses it up while `opened`,
    // which it captures by reference, is alive.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(form->document().lines.fieldByName(u"STOKKOD"_s).asString(), u"VIDA"_s);
}

// "Koli Etiketi" opens the box labels with the slip's account, its address
// (the address code, else the account's district and city) and its number.
TEST_P(SlipStockPicks, TheBoxLabelItemOpensTheLabelsWithTheSlipsTitles)
{
    const struct
    {
        const char *addressCode;
        const char *address;
    } cases[] = {{"", "Kadıköy/İstanbul"}, {"DEPO ARKASI", "DEPO ARKASI"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        // Written before the form opens, and each round opens a new form, so the slip is read with
        // this round's address code.
        db().exec(u"UPDATE STKFIS SET ADRESKOD = :A WHERE FISNO = 8"_s, {{u"A"_s, QString::fromUtf8(c.addressCode)}});
        const auto form = openSlip8(false);
        ASSERT_TRUE(form);
        QAction *item = menuItem(*form, "KoliEtiketi1");
        ASSERT_TRUE(item);
        item->trigger();
        stock::Tfstokkolietiket *labels = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *w = dynamic_cast<stock::Tfstokkolietiket *>(window); w && w->isVisible())
                labels = w;
        ASSERT_NE(labels, nullptr);
        EXPECT_EQ(labels->edtBaslik[0]->text(), u"120"_s);
        EXPECT_EQ(labels->edtBaslik[1]->text(), QString::fromUtf8(c.address));
        // The number shown is the document number EVRAKNO, not the key FISNO, which is 8.
        EXPECT_EQ(labels->edtBaslik[2]->text(), u"A-12"_s);
        // Removed before the next round, whose search through the top-level windows could
        // otherwise find this one.
        delete labels;
    }
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(SlipStockPicks);
