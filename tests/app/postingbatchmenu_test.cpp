// The sales invoices' posting batch opened as a user opens it, from menu
// "231508" of the whole program: its list, its run and the run's warnings
// and messages.
#include "app/programmodules.h"
#include "core/connection/sqlfunctions.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/dialogs/scripteddialogs.h"
#include "ledger/posting/postingbatch.h"
#include "ledger/posting/tfmhentegrasyon.h"
#include "shell/mainwindow/tfmenu.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

class PostingBatchMenu : public vexa::testing::SessionTest
{
protected:
    // Hands on every SQL function that the program's modules register, so that the connection
    // under test knows the same functions as the program.
    void addSqlFunctions(core::SqlFunctions &functions) override
    {
        // This registry only collects the functions and ends with the call. It is declared before
        // the modules that fill it, so it is destroyed after them.
        core::Registry registry;
        const app::ProgramModules modules(registry);
        for (const core::SqlFunction &function : registry.part<core::SqlFunctions>().all())
            functions.add(function);
    }
};

TEST_P(PostingBatchMenu, TheSalesInvoicesArePostedFromTheirMenu)
{
    // Fills the session's registry before the main window is built on that session. The window is
    // declared later and so is destroyed first.
    const app::ProgramModules modules(session().registry());
    framework::ScriptedDialogs dialogs;
    session().KullaniciKodu = u"99"_s;
    session().DonemBaslangic = QDate(2024, 1, 1);
    session().DonemBitis = QDate(2024, 2, 20);
    core::Formats &f = session().slot<core::Formats>();
    f.CarDec = 2;
    f.DovKod1 = u"TL"_s;
    setParameter(u"KURAL"_s, u"Yok"_s);
    setParameter(u"MUHENT_PER"_s, u"On Günlük Fiş Oluştur"_s);
    setParameter(u"MUHENT_SAT"_s, u"Evet"_s);
    // Card code C1 and stock code S1 lie within the A to Z ranges given here, and the invoice
    // lines' KDV of 20 equals the third row's KDVORAN.
    db().exec(u"INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, KODU, KODU2, STOKKOD, STOKKOD2, KDVORAN) VALUES "
              "(1, '30', 'E', '120.01', 'A', 'Z', NULL, NULL, NULL), (2, '02', 'E', '600.01', NULL, NULL, 'A', 'Z', NULL), "
              "(3, '71', 'E', '391.20', NULL, NULL, NULL, NULL, 20)"_s);
    db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Deniz Ticaret')"_s);
    // Invoices 101 and 102 are to be posted; 103 has no follow-up number, and 104 is dated five
    // days after the period's end of 20 February. A net of 1000 is stored with a KDVTOP of 200 and
    // a GENTOP of 1200.
    const struct
    {
        double key;
        const char *date;
        double net;
        const char *followUp;
    } invoices[] = {{101, "2024-02-03", 1000, "T1"}, {102, "2024-02-08", 500, "T2"}, {103, "2024-02-14", 250, ""},
                    {104, "2024-02-25", 400, "T4"}};
    for (const auto &i : invoices) {
        db().exec(u"INSERT INTO STKFIS (FISNO, TARIH, FISTURU, KODU, EVRAKNO, GENTOP, KDVTOP, TAKIPREFNO, MHFISNO) VALUES "
                  "(:FISNO, :TARIH, 'Satış', 'C1', :EVRAKNO, :GENTOP, :KDVTOP, :TAKIP, 0)"_s,
                  {{u"FISNO"_s, i.key},
                   {u"TARIH"_s, QString::fromLatin1(i.date)},
                   {u"EVRAKNO"_s, u"SF-%1"_s.arg(i.key)},
                   {u"GENTOP"_s, i.net * 1.2},
                   {u"KDVTOP"_s, i.net * 0.2},
                   {u"TAKIP"_s, QString::fromLatin1(i.followUp)}});
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, DOVKOD, DOVKUR, NETTUTAR, KDV) "
                  "VALUES (:REFNO, :FISNO, 'S1', 'TL', 1, :NET, 20)"_s,
                  {{u"REFNO"_s, i.key}, {u"FISNO"_s, i.key}, {u"NET"_s, i.net}});
    }

    shell::Tfmenu main(session());
    main.u4fprg(u"231508"_s);
    QCoreApplication::processEvents();
    ledger::TfmhEntegrasyon *form = nullptr;
    // The condition tests form, not batch, so failed casts assign null harmlessly until the first
    // posting batch is found; windows after it change nothing.
    for (QMdiArea *area : main.findChildren<QMdiArea *>())
        for (QMdiSubWindow *child : area->subWindowList())
            if (auto *batch = dynamic_cast<ledger::TfmhEntegrasyon *>(child->widget()); !form)
                form = batch;
    // Covers a form shown as a window of its own instead of inside the main window's area.
    if (!form)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *batch = dynamic_cast<ledger::TfmhEntegrasyon *>(w))
                form = batch;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblIslem->text(), u"Satış Fatura Hareketleri"_s);
    form->btnlistele->click();
    // All four are listed, 103 and 104 included: the run holds those two back, not the list.
    ASSERT_EQ(form->batch().records().rows.size(), 4);
    vexa::testing::saveScreenshot(*form, u"postingbatch-231508-listed"_s);
    form->btnfisolustur->click();
    QCoreApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"postingbatch-231508-posted"_s);

    // Two invoices posted in the first ten days' voucher; the unsaved one
    // and the one after the period's end stay unposted with their warnings.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 1);
    // The invoices were inserted with MHFISNO 0, so a row still at 0 is one the run left out.
    EXPECT_EQ(rows(u"SELECT FISNO FROM STKFIS WHERE MHFISNO = 0 ORDER BY FISNO"_s), (QStringList{u"103"_s, u"104"_s}));
    QStringList warnings;
    for (const ledger::PostingWarning &w : form->batch().log.warnings())
        warnings << w.UYARI;
    // The lists are compared in order: the warning on the date of 104 comes before the one on 103.
    EXPECT_EQ(warnings, (QStringList{u"104 nolu kaydın tarihi aktif dönem dışında, muhasebeleştirilmedi."_s,
                                     u"103 nolu faturayı yeniden kaydediniz."_s}));
    EXPECT_EQ(form->batch().log.messages().last(), u"Oluşturulan fiş adedi: 1"_s);
    // The forms are closed while the main window, the modules and the session they use still
    // exist.
    for (QMdiArea *area : main.findChildren<QMdiArea *>())
        area->closeAllSubWindows();
    QCoreApplication::processEvents();
}

VEXA_INSTANTIATE_BACKENDS(PostingBatchMenu);

} // namespace
