#include "app/programmodules.h"
#include "core/connection/sqlfunctions.h"
#include "core/registry/registry.h"
#include "framework/dialogs/scripteddialogs.h"
#include "platform/db/query.h"
#include "shell/mainwindow/tfmenu.h"
#include "tests/core/sessiontest.h"
#include "tests/support/qtprinters.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

using namespace vexa;

namespace {

/// The whole program on a firm of the shipped menu, its administrator
/// logged in.
class MenuCaptions : public vexa::testing::SessionTest
{
protected:
    // The firm has the program's SQL functions, as the upgrade makes them.
    void addSqlFunctions(core::SqlFunctions &functions) override
    {
        core::Registry registry;
        const app::ProgramModules modules(registry);
        for (const core::SqlFunction &function : registry.part<core::SqlFunctions>().all())
            functions.add(function);
    }

    /// The windows shown: the main window's children and those of their own.
    QSet<QWidget *> shownWindows(const shell::Tfmenu &main) const
    {
        QSet<QWidget *> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &main && w->isVisible())
                shown << w;
        for (const QMdiArea *area : main.findChildren<QMdiArea *>())
            for (const QMdiSubWindow *child : area->subWindowList())
                shown << child->widget();
        return shown;
    }
};

TEST_P(MenuCaptions, EachEntryOpensAWindowOfItsCaption)
{
    const app::ProgramModules modules(session().registry());
    framework::ScriptedDialogs dialogs;
    session().KullaniciKodu = QStringLiteral("99");
    setParameter(QStringLiteral("KURAL"), QStringLiteral("Yok"));
    shell::Tfmenu main(session());
    // A filter screen or a modal window is confirmed as a user does.
    QTimer confirm;
    QObject::connect(&confirm, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    confirm.start(10);

    // Entries whose window carries a caption of its own, as its design gives it.
    const QHash<QString, QString> captionedOtherwise{
        {QStringLiteral("111401"), QStringLiteral("Fatura Analizi")},
        {QStringLiteral("111404"), QStringLiteral("Müşteri Ciro Sıralamsı")},
        {QStringLiteral("2208"), QStringLiteral("Muhasebe ve E-Belge Kodları ; E-Fatura Ödeme Kodları")},
        {QStringLiteral("2209"), QStringLiteral("Muhasebe ve E-Belge Kodları ; E-Fatura İstisna Kodları")},
        {QStringLiteral("2303"), QStringLiteral("Masraf Merkezi")},
        // The link codes' modules menu carries its form's caption.
        {QStringLiteral("231303"), QStringLiteral("Muhasebe Entegre Bağlanti Kodları")},
        // The past periods' window is captioned shorter than its menu entry.
        {QStringLiteral("231302"), QStringLiteral("Geçmiş Dönem")},
        // The credit cards open in the bank account cards' form.
        {QStringLiteral("200303"), QStringLiteral("Banka Hesap Kartları")},
        {QStringLiteral("331710"), QStringLiteral("Adresler")},
        {QStringLiteral("331712"), QStringLiteral("Şehir Kodları")},
        {QStringLiteral("130501"), QStringLiteral("Stok Raf")},
        {QStringLiteral("130801"), QStringLiteral("Konteyner")},
        {QStringLiteral("131305"), QStringLiteral("Stok Bakiye Listesi")},
        {QStringLiteral("13131401"), QStringLiteral("Cari Bazlı Aylık Satış Raporu")},
        {QStringLiteral("13131501"), QStringLiteral("Cari Bazlı Aylık Alım Raporu")},
        {QStringLiteral("331719"), QStringLiteral("İskonto Oranları")},
        {QStringLiteral("331720"), QStringLiteral("Stok Koli Kodları")},
        // The shipment stages' card carries its design's caption.
        {QStringLiteral("331704"), QStringLiteral("Aktivite Aşama Giriş")},
        // The order texts are the quotation text library under another right.
        {QStringLiteral("331723"), QStringLiteral("Teklif Açıklama")},
        // The quotation analyses and rankings carry their windows' captions.
        {QStringLiteral("181803"), QStringLiteral("Satış Teklif Analizi")},
        {QStringLiteral("181809"), QStringLiteral("Satınalma Teklif Analizi")},
        {QStringLiteral("181821"), QStringLiteral("En Çok Satılan Ürünler")},
        {QStringLiteral("181822"), QStringLiteral("Hiç Satılmayan Ürünler")},
        // The e-invoice form carries its own caption.
        {QStringLiteral("2201"), QStringLiteral("e-Fatura")},
        // The e-waybill form likewise.
        {QStringLiteral("2203"), QStringLiteral("e-İrsaliye")},
        // The e-archive form likewise.
        {QStringLiteral("2202"), QStringLiteral("e-Arsiv")},
        // The e-shop bridge's window carries its design's caption.
        {QStringLiteral("3423"), QStringLiteral("İdeasoft Aktarım")},
        // The posting batch carries one caption for every kind of record.
        {QStringLiteral("231501"), QStringLiteral("Muhasebe Entegrasyon")},
        {QStringLiteral("231502"), QStringLiteral("Muhasebe Entegrasyon")},
        {QStringLiteral("231503"), QStringLiteral("Muhasebe Entegrasyon")},
        {QStringLiteral("231504"), QStringLiteral("Muhasebe Entegrasyon")},
        {QStringLiteral("231505"), QStringLiteral("Muhasebe Entegrasyon")},
        {QStringLiteral("231506"), QStringLiteral("Muhasebe Entegrasyon")},
        {QStringLiteral("231507"), QStringLiteral("Muhasebe Entegrasyon")},
        {QStringLiteral("231508"), QStringLiteral("Muhasebe Entegrasyon")},
        {QStringLiteral("231509"), QStringLiteral("Muhasebe Entegrasyon")},
        // A cheque or note voucher carries its kind's title; the earlier
        // vouchers' list the family's.
        {QStringLiteral("200601"), QStringLiteral("Giriş")},
        {QStringLiteral("200602"), QStringLiteral("Cari hesaba çıkış")},
        {QStringLiteral("200603"), QStringLiteral("Banka tahsile çıkış")},
        {QStringLiteral("20060401"), QStringLiteral("Müşteriye iade")},
        {QStringLiteral("20060402"), QStringLiteral("Portföyden tahsil")},
        {QStringLiteral("20060403"), QStringLiteral("Bankada tahsil")},
        {QStringLiteral("20060404"), QStringLiteral("Portföyde karşılıksız")},
        {QStringLiteral("20060405"), QStringLiteral("Bankada karşılıksız")},
        {QStringLiteral("20060406"), QStringLiteral("Müşteriden port.iade")},
        {QStringLiteral("20060407"), QStringLiteral("Bankadan port.iade")},
        {QStringLiteral("20060408"), QStringLiteral("Müşteriden karşıl.iade")},
        {QStringLiteral("20060409"), QStringLiteral("Tahsil edilemiyor")},
        {QStringLiteral("20060410"), QStringLiteral("Ciroda tahsil")},
        {QStringLiteral("20060501"), QStringLiteral("Müşteriden iade")},
        {QStringLiteral("20060502"), QStringLiteral("Bankada.Müşteri tahsil")},
        {QStringLiteral("200701"), QStringLiteral("Giriş")},
        {QStringLiteral("200702"), QStringLiteral("Cari hesaba çıkış")},
        {QStringLiteral("200703"), QStringLiteral("Banka tahsile çıkış")},
        {QStringLiteral("20070401"), QStringLiteral("Müşteriye iade")},
        {QStringLiteral("20070402"), QStringLiteral("Portföyden tahsil")},
        {QStringLiteral("20070403"), QStringLiteral("Bankada tahsil")},
        {QStringLiteral("20070404"), QStringLiteral("Portföyde karşılıksız")},
        {QStringLiteral("20070405"), QStringLiteral("Bankada karşılıksız")},
        {QStringLiteral("20070406"), QStringLiteral("Müşteriden port.iade")},
        {QStringLiteral("20070407"), QStringLiteral("Bankadan port.iade")},
        {QStringLiteral("20070408"), QStringLiteral("Müşteriden karşıl.iade")},
        {QStringLiteral("20070409"), QStringLiteral("Tahsil edilemiyor")},
        {QStringLiteral("20070410"), QStringLiteral("Ciroda tahsil")},
        {QStringLiteral("20070501"), QStringLiteral("Müşteriden iade")},
        {QStringLiteral("20070502"), QStringLiteral("Bankada.Müşteri tahsil")},
        {QStringLiteral("20070503"), QStringLiteral("Kasadan ödeme")},
        {QStringLiteral("200606"), QStringLiteral("Çek Bordroları")},
        {QStringLiteral("200706"), QStringLiteral("Senet Bordroları")},
    };
    // Leaving, logging in again and starting the user's own programs open no window of a caption.
    const QStringList windowActions{QStringLiteral("3501"), QStringLiteral("3503"), QStringLiteral("342501"),
                                    QStringLiteral("342502"), QStringLiteral("342503")};
    platform::Query entries(db(), QStringLiteral("SELECT MENU_SIRA, MENU_ADI FROM YMENUSYS WHERE COALESCE(YTKONLY, '') <> 'E' "
                                                 "ORDER BY MENU_SIRA"));
    entries.exec();
    int opened = 0;
    while (entries.next()) {
        const QString code = entries.text(QStringLiteral("MENU_SIRA"));
        if (windowActions.contains(code))
            continue;
        SCOPED_TRACE(code.toStdString());
        const QSet<QWidget *> before = shownWindows(main);
        try {
            main.u4fprg(code);
        } catch (const platform::Abort &) {
        }
        QCoreApplication::processEvents();
        const QSet<QWidget *> added = shownWindows(main) - before;
        QStringList captions;
        for (QWidget *w : added)
            captions << w->windowTitle();
        if (!captions.isEmpty()) {
            ++opened;
            EXPECT_EQ(captions, QStringList{captionedOtherwise.value(code, entries.text(QStringLiteral("MENU_ADI")))});
        }
        for (QWidget *w : added)
            w->close();
        for (QMdiArea *area : main.findChildren<QMdiArea *>())
            area->closeAllSubWindows();
        QCoreApplication::processEvents();
    }
    EXPECT_GE(opened, 45) << "the entries whose windows the program builds";
}

VEXA_INSTANTIATE_BACKENDS(MenuCaptions);

} // namespace
