/*
 * Runs four document forms through one Esc sequence and compares the stored lines before and after
 * it. SetUp() writes a quotation, a waybill and an invoice and registers the three modules
 * involved; the fourth document, an order, is made from the quotation during the test. Each case
 * hands over its form as a TfBaseFormDBMD, so a single loop can put it into editing, type in two
 * rows, press Esc twice and read the table again. Answers are queued in `messages` before the step
 * that asks for them, and the windows of one case are deleted before the next opens.
 */
#include "orders/documents/orderdocument.h"
#include "orders/documents/tfsiparis.h"
#include "orders/ordersmodule.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/settings/formats.h"
#include "framework/grid/datagrid.h"
#include "framework/lists/gridlistlayout.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/turetimhar.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "quotations/conversion/quotationorder.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmodule.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include <functional>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

/// The customer C1, screws and nuts, the default depot D1; a sales
/// quotation 1, a sales waybill 21 and a sales invoice 8 of two lines each
/// (screws, then nuts). The administrator works.
class DocumentEscape : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp() returns from that function alone, so without this
        // check the inserts below would still run.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.CarDec = 2;
        f.BFiyatDec = 2;
        f.StkMikDec = 2;
        session().KullaniciKodu = core::AdministratorUser;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"KDV"_s, u"20"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        const platform::SqlParams day{{u"T"_s, platform::civilDateTime(QDate(2024, 3, 5))}};
        // The STOKHAR lines belong to two documents: REFNO 1 and 2 hang on waybill 21 through
        // IFISNO with FISNO 0, REFNO 3 and 4 on invoice 8 through FISNO with IFISNO 0. The cases
        // therefore filter on different columns. The date is bound just for the statements that
        // contain :T.
        for (const char *sql :
             {"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')",
              "INSERT INTO KART (KODU, FIRMA, CKP, SEVKENGEL) VALUES ('C1', 'Müşteri', 'K', 'H')",
              "INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, KDV, STOKTIPI) VALUES "
              "('VIDA', 'Vida', 'ADET', 2.5, 'TL', 20, 'S'), ('SOMUN', 'Somun', 'ADET', 1.2, 'TL', 20, 'S')",
              "INSERT INTO STOKBIRIM (STOKKOD, BIRIM, MBIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 'ADET', 1), "
              "('SOMUN', 'ADET', 'ADET', 1)",
              "INSERT INTO TEKLIF (FISNO, FISTURU, KODU, EVRAKNO, ONAYKODU, TEKKABUL, KABULTAR, DOVKOD, TARIH) "
              "VALUES (1, 'Verilen', 'C1', 'T-1', 'Onaylandı', 'E', :T, 'TL', :T)",
              "INSERT INTO TEKHAR (REFNO, FISNO, SIRANO, REFNOK, STOKKOD, BIRIM, MIKTAR, BCARPAN, FIYAT, DOVKOD, KDV) VALUES "
              "(1, 1, 1, 0, 'VIDA', 'ADET', 10, 1, 2.5, 'TL', 20), (2, 1, 2, 0, 'SOMUN', 'ADET', 5, 1, 1.2, 'TL', 20)",
              "INSERT INTO IRSM (FISNO, FISTURU, KODU, EVRAKNO, GC, TARIH, DEPOKOD, FATFISNO, FKDV, FISKONTO, SISKONTO) "
              "VALUES (21, 'Satış', 'C1', 'W-21', 'C', :T, 'D1', 0, 20, 0, 0)",
              "INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, GC, FKDV, TARIH, DEPOKOD, MD) "
              "VALUES (8, 'Satış', 'C1', 'S-8', 'C', 20, :T, 'D1', 'M')",
              "INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, IFISNO, FISTURU, GC, STOKKOD, BIRIM, BCARPAN, MIKTAR, FIYAT, KDV, "
              "DOVKOD, DEPOKOD, SIPHNO, REFNOK, TARIH, KODU) VALUES "
              "(1, 1, 0, 21, 'Satış', 'C', 'VIDA', 'ADET', 1, 2, 2.5, 20, 'TL', 'D1', 0, 0, :T, 'C1'), "
              "(2, 2, 0, 21, 'Satış', 'C', 'SOMUN', 'ADET', 1, 3, 1.2, 20, 'TL', 'D1', 0, 0, :T, 'C1'), "
              "(3, 1, 8, 0, 'Satış', 'C', 'VIDA', 'ADET', 1, 4, 2.5, 20, 'TL', 'D1', 0, 0, :T, 'C1'), "
              "(4, 2, 8, 0, 'Satış', 'C', 'SOMUN', 'ADET', 1, 5, 1.2, 20, 'TL', 'D1', 0, 0, :T, 'C1')"})
            db().exec(QString::fromUtf8(sql), QString::fromUtf8(sql).contains(u":T"_s) ? day : platform::SqlParams{});
        invoicing::InvoicingModule().registerInto(session().registry());
        quotations::QuotationsModule().registerInto(session().registry());
        orders::OrdersModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // The forms were opened on this session, so they go before the base fixture takes down its
        // own part. This also clears up after a case that stopped at a failed ASSERT.
        vexa::testing::deleteWindows<invoicing::Turetimhar, invoicing::Tfirsaliye, quotations::Tfteklif, orders::Tfsiparis>();
        SessionTest::TearDown();
    }

    /// The order "Siparişe Geçiş" made of quotation 1, left on the screen.
    framework::TfBaseFormDBMD *orderFromQuotation()
    {
        // The conversion takes its quotation from a dataset, so a one-row header in memory stands
        // in for the quotation form's own. It carries the number and the approval text that the
        // stored TEKLIF row has.
        platform::MemoryDataset header;
        header.addField(u"FISNO"_s, platform::FieldType::Float);
        header.addField(u"ONAYKODU"_s, platform::FieldType::Text, 20);
        header.open();
        header.append();
        header.fieldByName(u"FISNO"_s).setValue(1);
        header.fieldByName(u"ONAYKODU"_s).setValue(u"Onaylandı"_s);
        header.post();
        // Queued first, because the conversion asks its question while SiparisGec2() is still
        // running.
        messages.answer(core::mesajSonucu::Evet);
        // A result of 0 or less counts as no order made. ADD_FAILURE() records that without
        // leaving the function; the caller's null check decides whether to go on.
        if (quotations::SiparisGec2(session(), header, nullptr) <= 0)
            ADD_FAILURE() << qPrintable(messages.lastText());
        return vexa::testing::shownWindow<orders::Tfsiparis>();
    }

    // The opener's name decides which form opens, while `Form` is used just to find the window
    // afterwards, so the two must match. `kind` travels as the extra cFisTuru next to the
    // condition FISNO = key.
    template<class Form>
    framework::TfBaseFormDBMD *opened(const QString &opener, double key, const QString &kind)
    {
        session().registry().part<core::FormOpeners>().open(
            opener, {.session = session(),
                     .csorgu = platform::SqlCondition::equals(u"FISNO"_s, key),
                     .cActivePage = u"1"_s,
                     .extras = {{u"cFisTuru"_s, kind}}});
        return vexa::testing::shownWindow<Form>();
    }

    framework::TfBaseFormDBMD *invoice8()
    {
        invoicing::SlipFormOpening opening;
        opening.cno = u"04"_s;
        opening.cObjKod = u"0050"_s;
        opening.csorgu = platform::SqlCondition::equals(u"FISNO"_s, 8);
        opening.cActivePage = u"1"_s;
        return invoicing::furetimharAc(session(), opening);
    }

    /// The lines' grid of `form`.
    static QTableView *lineView(framework::TfBaseFormDBMD &form)
    {
        // A form may hold several grids; the one wanted is the first that has a view for the
        // detail level. With none, the result is null and the test stops at its ASSERT.
        for (framework::DataGrid *grid : form.findChildren<framework::DataGrid *>())
            if (QTableView *view = grid->view(form.detailLevel()))
                return view;
        return nullptr;
    }
};

// Esc on a document being changed, the second line's figure still being
// typed in its cell: the first Esc takes back the cell, the second asks
// whether to save; "Hayır" stores nothing of either line, and the window
// closes or goes back to its list. The order made from a quotation, the
// waybill, the invoice and the quotation share the mechanism.
TEST_P(DocumentEscape, EscOnAChangedDocumentAsksAndNoStoresNothing)
{
    const struct
    {
        const char *name;
        // A function rather than a ready form, so that each document is opened inside the loop,
        // after the previous case has been cleared away.
        std::function<framework::TfBaseFormDBMD *()> open;
        const char *column;
        QString stored;
    } cases[] = {
        {"the order made from a quotation", [this] { return orderFromQuotation(); }, "VERILEN",
         u"SELECT VERILEN FROM SIPH ORDER BY SIRANO"_s},
        {"the waybill", [this] { return opened<invoicing::Tfirsaliye>(u"irsaliyeAc"_s, 21, u"Satış"_s); }, "MIKTAR",
         u"SELECT MIKTAR FROM STOKHAR WHERE IFISNO = 21 ORDER BY SIRANO"_s},
        {"the invoice", [this] { return invoice8(); }, "MIKTAR",
         u"SELECT MIKTAR FROM STOKHAR WHERE FISNO = 8 ORDER BY SIRANO"_s},
        {"the quotation", [this] { return opened<quotations::Tfteklif>(u"teklifAc"_s, 1, u"Verilen"_s); }, "MIKTAR",
         u"SELECT MIKTAR FROM TEKHAR WHERE FISNO = 1 ORDER BY SIRANO"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        framework::TfBaseFormDBMD *form = c.open();
        ASSERT_NE(form, nullptr) << qPrintable(messages.lastText());
        form->show();
        QApplication::processEvents();
        // A form that arrives already in editing is left as it is; the edit button is pressed just
        // for one that opened for viewing.
        if (!form->master().isEditing())
            form->btneditClick();
        ASSERT_TRUE(form->master().isEditing()) << qPrintable(messages.lastText());
        // Read in line order before any typing, so the later comparison notices an added or
        // missing line as well as a changed figure.
        const QStringList before = rows(c.stored);
        QTableView *view = lineView(*form);
        ASSERT_NE(view, nullptr);
        // A negative index means the grid has no such column, which the check below turns into a
        // stop instead of typing into a wrong cell.
        const int column = framework::CxGridKolonBul(form->detailLevel(), QLatin1String(c.column));
        ASSERT_GE(column, 0);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, column));
        // The typed 1 and 2 differ from the stored figures (waybill 2 and 3, invoice 4 and 5,
        // quotation 10 and 5), so a stored edit would show. Keys after the first go to the focus
        // widget, because typing opens an editor that takes the focus from the grid.
        QTest::keyClicks(view, u"1"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClicks(QApplication::focusWidget(), u"2"_s);
        QWidget *cell = QApplication::focusWidget();
        // Were the focus still on the grid, no cell editor would be open and the first Esc would
        // already be meant for the form.
        ASSERT_NE(cell, view) << "the second line's figure is being typed";
        messages.clear();
        QTest::keyClick(cell, Qt::Key_Escape);
        EXPECT_TRUE(messages.shown().isEmpty()) << "the first Esc takes back the cell";
        ASSERT_TRUE(form->linesModified()) << "the first line's figure stays typed";

        messages.answer(core::mesajSonucu::Hayir);
        // The form may be deleted while it handles the Esc, so from here on it is reached through
        // this guarded pointer, which becomes null with it.
        const QPointer<framework::TfBaseFormDBMD> alive(form);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        // The whole list is compared, so a second question or an extra message fails the test too.
        EXPECT_EQ(messages.takeTexts(), QStringList{u"Değişiklikleri kaydetmek istiyor musunuz?"_s});
        EXPECT_EQ(rows(c.stored), before) << "nothing of the edit stored";
        if (alive) {
            EXPECT_FALSE(alive->entryPageActive()) << "back on its list";
            EXPECT_FALSE(alive->master().isEditing());
            alive->close();
        }
        QApplication::processEvents();
        vexa::testing::deleteWindows<invoicing::Turetimhar, invoicing::Tfirsaliye, quotations::Tfteklif,
                                     orders::Tfsiparis>();
    }
}

// Runs the test once for every backend; a TEST_P without an instantiation would not run at all.
VEXA_INSTANTIATE_BACKENDS(DocumentEscape);

} // namespace
