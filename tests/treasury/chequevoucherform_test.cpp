#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/printlist.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "printing/engine/formbasim.h"
#include "shell/mainwindow/tfmenu.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"
#include "treasury/bank/bankservices.h"
#include "treasury/cheques/portfoliovoucher.h"
#include "treasury/cheques/tfportfoliovoucher.h"
#include "treasury/treasurymodule.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using treasury::PortfolioFamily;
using treasury::PortfolioLine;
using treasury::PortfolioVoucher;
using treasury::TfPortfolioVoucher;

namespace {

/// The account K1, the bank B1 in TL, the cash desk KASA for user "7", the period of 2024
/// on 5 March, the voucher rights of user "7"; the account rows the vouchers
/// write are noted (the accounts module writes them in the program).
class ChequeVoucherForm : public vexa::testing::SessionTest
{
protected:
    struct AccountRow
    {
        QString ka;
        double crefno;
        QString kodu;
        QString ba;
        double tutar;
    };

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Session &s = session();
        s.slot<core::Formats>().DovKod1 = u"TL"_s;
        s.slot<core::Formats>().CarDec = 2;
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
        s.Bugun = QDate(2024, 3, 5);
        treasury::TreasuryModule().registerInto(s.registry());
        for (const char *module : {"M_CEK_BORDRO_GIRIS", "M_CEK_ESKI_BORDRO", "M_SEN_BORDRO_GIRIS", "M_SEN_ESKI_BORDRO"})
            grant(QLatin1String(module), {u"INS"_s, u"UPD"_s, u"DEL"_s});
        for (const char *sql : {"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('K1', 'Akın Ticaret', 'K')",
                                "INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD) VALUES ('B1', 'Merkez Şube', 'B', 'TL')",
                                "INSERT INTO KULLANHK (KNO, KASAKOD) VALUES ('7', 'KASA')"})
            db().exec(QString::fromUtf8(sql));
        s.registry().part<treasury::BankMovementServices>().keyedAccountRow =
            [this](core::Session &, const QString &ka, double crefno,
                   const std::optional<treasury::TreasuryAccountRow> &row) -> double {
            if (!row) {
                removedRows << crefno;
                return 0;
            }
            const double key = crefno > 0 ? crefno : 900 + double(accountRows.size());
            accountRows << AccountRow{ka, key, row->KODU, row->BA, row->TUTAR};
            return key;
        };
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<TfPortfolioVoucher>();
        SessionTest::TearDown();
    }

    /// Sets `field` of line `row` as the grid does: the line edited before
    /// posted first, a row past the last a new line.
    static void type(TfPortfolioVoucher &form, int row, const char *field, const QVariant &value)
    {
        Dataset &l = form.lines();
        if (l.isEditing() && l.recNo() != row + 1)
            l.post();
        if (row >= l.recordCount()) {
            l.append();
        } else if (!l.isEditing()) {
            l.setRecNo(row + 1);
            l.edit();
        }
        l.fieldByName(QLatin1String(field)).setValue(value);
    }

    static void typeCheque(TfPortfolioVoucher &form, int row, const QString &number, double amount, const QDate &due)
    {
        type(form, row, "BORCLU", QString(u"Borçlu "_s + number));
        type(form, row, "CEKNO", number);
        type(form, row, "VADE", QDateTime(due, QTime()));
        type(form, row, "TUTAR", amount);
    }

    /// A stored "51" of account K1 with a new cheque of each amount; its key.
    double storedEntry(const QList<double> &amounts)
    {
        PortfolioVoucher v(session(), PortfolioFamily::Cheque);
        v.create(u"51"_s);
        v.header.KODU = u"K1"_s;
        for (int i = 0; i < amounts.size(); ++i) {
            v.appendLine();
            v.setLineValue(i, treasury::PortfolioLineField::TUTAR, amounts[i]);
            v.lines[i].CEKNO = u"C"_s + QString::number(i + 1);
        }
        EXPECT_TRUE(v.save()) << qPrintable(messages.lastText());
        return v.header.BOREFNO;
    }

    /// The items of stored voucher `borefno`, as a pick list hands them over.
    QList<PortfolioLine> itemsOf(double borefno)
    {
        PortfolioVoucher v(session(), PortfolioFamily::Cheque);
        EXPECT_TRUE(v.open(borefno));
        return v.lines;
    }

    /// The window on stored voucher `borefno`, its entry page shown.
    TfPortfolioVoucher *storedForm(double borefno)
    {
        return treasury::cekAc({.session = session(),
                                .csorgu = platform::SqlCondition::equals(u"BOREFNO"_s, borefno),
                                .cActivePage = u"1"_s});
    }

    static bool columnReadOnly(TfPortfolioVoucher &form, const QString &field)
    {
        framework::GridLevel &grid = form.detailLevel();
        const int c = framework::CxGridKolonBul(grid, field);
        EXPECT_GE(c, 0) << qPrintable(field);
        return c >= 0 && grid.column(c).readOnly;
    }

    static bool shown(TfPortfolioVoucher &form, const QString &field)
    {
        QWidget *edit = framework::EkranItemBul(*form.TabGiris1, field);
        return edit && !edit->isHidden();
    }

    QList<AccountRow> accountRows;
    QList<double> removedRows;
};

// Each menu code opens a new voucher of its kind: the kind's title as the
// caption, the header code its kind asks for, the cash desk only where it is
// kept, the firm's-item column hidden on an entry, the serial creation only
// there, the family's pick-list hint and line columns.
TEST_P(ChequeVoucherForm, AMenuCodeOpensANewVoucherOfItsKind)
{
    const struct
    {
        const char *code;
        const char *kind;
        const char *caption;
        bool account, bank, desk, firmColumn;
        const char *hint;
    } cases[] = {
        {"200601", "51", "Giriş", true, false, false, false, "F7-Çek Kart Listesi"},
        {"200603", "53", "Banka tahsile çıkış", false, true, false, true, "F7-Çek Kart Listesi"},
        {"20060402", "56", "Portföyden tahsil", false, false, true, true, "F7-Çek Kart Listesi"},
        {"200702", "52", "Cari hesaba çıkış", true, false, false, true, "F7-Senet Kart Listesi"},
        {"20070503", "69", "Kasadan ödeme", false, false, true, true, "F7-Senet Kart Listesi"},
    };
    shell::Tfmenu window(session());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const QString module = QString::fromUtf8(c.hint).contains(u"Senet") ? u"M_SEN_BORDRO_GIRIS"_s
                                                                               : u"M_CEK_BORDRO_GIRIS"_s;
        db().exec(u"INSERT INTO YMENUSYS (ID, MENU_SIRA, MENU_DEFINE) SELECT COALESCE(MAX(ID), 0) + 1, :C, :M "
                  "FROM YMENUSYS"_s,
                  {{u"C"_s, QLatin1String(c.code)}, {u"M"_s, module}});
        window.u4fprg(QLatin1String(c.code));
        const QList<QMdiSubWindow *> opened = window.mdiArea()->subWindowList();
        ASSERT_EQ(opened.size(), 1) << qPrintable(messages.lastText());
        auto *form = dynamic_cast<TfPortfolioVoucher *>(opened.first()->widget());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->cmodul, module);
        EXPECT_EQ(form->header().state(), Dataset::State::Insert);
        EXPECT_EQ(form->header().fieldByName(u"ISLEMTUR"_s).asString(), QLatin1String(c.kind));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(shown(*form, u"KODU"_s), c.account);
        EXPECT_EQ(shown(*form, u"BKODU"_s), c.bank);
        EXPECT_EQ(shown(*form, u"KASAKOD"_s), c.desk);
        framework::GridLevel &grid = form->detailLevel();
        EXPECT_EQ(grid.column(framework::CxGridKolonBul(grid, u"FIRCEK"_s)).visible, c.firmColumn);
        EXPECT_EQ(form->SiraliOlustur1->isVisible(), QLatin1String(c.kind) == u"51");
        EXPECT_EQ(form->sbKartListesi->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(form->KartListesi1->shortcut(), QKeySequence(Qt::Key_F7));
        const bool notes = QString::fromUtf8(c.hint).contains(u"Senet");
        EXPECT_EQ(form->SenetBastir1 != nullptr, notes);
        EXPECT_EQ(framework::CxGridKolonBul(grid, u"KEFILADI"_s) >= 0, notes) << "the guarantor is a note's";
        EXPECT_EQ(grid.captionOf(framework::CxGridKolonBul(grid, u"CEKNO"_s)), notes ? u"Senet No"_s : u"Çek No"_s);
        if (QLatin1String(c.code) == u"200601") {
            window.resize(1300, 760);
            window.show();
            QApplication::processEvents();
            vexa::testing::saveScreenshot(window, u"chequevoucher-entry"_s);
        }
        delete opened.first();
    }
}

// Two cheques typed into the grid of an entry: the header counts and totals
// them with their weighted due date, the save writes two items and two
// movements "PO" with one account row "A" of the total, and the voucher
// opened again from its list shows its two lines.
TEST_P(ChequeVoucherForm, AnEntryTypedInTheGridSavesAndReopensWithItsLines)
{
    TfPortfolioVoucher *form
        = treasury::cekAc({.session = session(), .lyeni = true, .extras = {{u"cIslemTur"_s, u"51"_s}}});
    ASSERT_NE(form, nullptr) << qPrintable(messages.lastText());
    form->header().fieldByName(u"KODU"_s).setText(u"K1"_s);
    typeCheque(*form, 0, u"A-1"_s, 100, QDate(2024, 3, 15));
    EXPECT_TRUE(columnReadOnly(*form, u"BKODU"_s)) << "a received cheque names no bank card of the firm";
    EXPECT_FALSE(columnReadOnly(*form, u"TUTAR"_s));
    typeCheque(*form, 1, u"A-2"_s, 300, QDate(2024, 4, 4));
    const Dataset &h = form->header();
    EXPECT_EQ(h.fieldByName(u"ADET"_s).asFloat(), 2);
    EXPECT_EQ(h.fieldByName(u"TUTAR"_s).asFloat(), 400);
    EXPECT_EQ(h.fieldByName(u"VADEGUN"_s).asFloat(), 25) << "(100 x 10 + 300 x 30) / 400 days";
    form->header().fieldByName(u"TARIH"_s).setValue(QDateTime(QDate(2024, 3, 10), QTime()));
    EXPECT_EQ(h.fieldByName(u"VADEGUN"_s).asFloat(), 20) << "counted from the date as typed";
    form->header().fieldByName(u"TARIH"_s).setValue(QDateTime(QDate(2024, 3, 5), QTime()));
    EXPECT_EQ(h.fieldByName(u"FIRMA"_s).asString(), u"Akın Ticaret"_s);

    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double borefno = form->voucher().header.BOREFNO;
    ASSERT_GT(borefno, 0);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CEKH H JOIN CEKM M ON M.EREFNO = H.EREFNO "
                          "WHERE H.BOREFNO = :B AND H.DURUM = 'PO'"_s,
                          {{u"B"_s, borefno}})
                  .toInt(),
              2);
    ASSERT_EQ(accountRows.size(), 1);
    EXPECT_EQ(accountRows[0].ka, u"E"_s);
    EXPECT_EQ(accountRows[0].kodu, u"K1"_s);
    EXPECT_EQ(accountRows[0].ba, u"A"_s);
    EXPECT_EQ(accountRows[0].tutar, 400);
    EXPECT_EQ(db().scalar(u"SELECT CREFNO FROM CEKB WHERE BOREFNO = :B"_s, {{u"B"_s, borefno}}).toDouble(),
              accountRows[0].crefno);
    vexa::testing::deleteWindows<TfPortfolioVoucher>();

    TfPortfolioVoucher *again = storedForm(borefno);
    ASSERT_NE(again, nullptr) << qPrintable(messages.lastText());
    EXPECT_EQ(again->cmodul, u"M_CEK_ESKI_BORDRO"_s);
    EXPECT_EQ(again->windowTitle(), u"Giriş"_s);
    ASSERT_EQ(again->lines().recordCount(), 2);
    QStringList numbers;
    for (int row = 1; row <= 2; ++row)
        numbers << again->lines().valueAt(row, again->lines().fieldByName(u"CEKNO"_s).index()).toString();
    EXPECT_EQ(numbers, (QStringList{u"A-1"_s, u"A-2"_s}));
    EXPECT_FALSE(again->btnyeni->isVisible()) << "new vouchers come from the menu with their kind";
}

// The pick list opens on F7 in mode "S" with the window as its voucher; the
// window tells it the kind, account, date and items on it, and takes the
// picked items as lines with the totals; saved, the two cheques move to
// the account.
TEST_P(ChequeVoucherForm, ThePickListOpensOnF7AndItsItemsBecomeLines)
{
    const double entry = storedEntry({150, 250});
    const QList<PortfolioLine> items = itemsOf(entry);
    ASSERT_EQ(items.size(), 2);
    struct Call
    {
        QString mode;
        QObject *sender;
    };
    QList<Call> calls;
    session().registry().part<core::FormOpeners>().registerOpener(u"cekkartAc"_s, [&](const core::OpenerCall &call) {
        calls << Call{call.extras.value(u"cGelYer"_s).toString(), call.sender};
    });

    TfPortfolioVoucher *form
        = treasury::cekAc({.session = session(), .lyeni = true, .extras = {{u"cIslemTur"_s, u"52"_s}}});
    ASSERT_NE(form, nullptr) << qPrintable(messages.lastText());
    form->header().fieldByName(u"KODU"_s).setText(u"K1"_s);
    form->KartListesi1->trigger();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].mode, u"S"_s);
    EXPECT_EQ(calls[0].sender, form);

    treasury::PortfolioPickTarget &target = *form;
    treasury::PortfolioPickRequest asked = target.pickRequest();
    EXPECT_EQ(asked.family, PortfolioFamily::Cheque);
    EXPECT_EQ(asked.kind, u"52"_s);
    EXPECT_EQ(asked.account, u"K1"_s);
    EXPECT_EQ(asked.date, QDate(2024, 3, 5));
    EXPECT_TRUE(asked.items.isEmpty());

    target.appendPicked(items);
    EXPECT_EQ(form->lines().recordCount(), 2);
    EXPECT_EQ(form->header().fieldByName(u"ADET"_s).asFloat(), 2);
    EXPECT_EQ(form->header().fieldByName(u"TUTAR"_s).asFloat(), 400);
    EXPECT_EQ(target.pickRequest().items, (QList<double>{items[0].EREFNO, items[1].EREFNO}));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());

    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CEKH WHERE BOREFNO = :B AND DURUM = 'CI'"_s,
                          {{u"B"_s, form->voucher().header.BOREFNO}})
                  .toInt(),
              2);
    ASSERT_EQ(accountRows.size(), 2);
    EXPECT_EQ(accountRows[1].ba, u"B"_s);
    EXPECT_EQ(accountRows[1].tutar, 400);
}

// An item another voucher moved keeps its identity on the voucher that
// entered it: amount, due date, currency and rate read-only, the header
// code fixed, its line not removed; the portfolio number is never typed, a
// received cheque's bank card neither; the other line's identity stays open
// and the line may go.
TEST_P(ChequeVoucherForm, AMovedItemsIdentityIsReadOnlyOnItsEntry)
{
    const double entry = storedEntry({100, 200});
    {
        PortfolioVoucher out(session(), PortfolioFamily::Cheque);
        out.create(u"52"_s);
        out.header.KODU = u"K1"_s;
        out.appendPicked(itemsOf(entry).first());
        ASSERT_TRUE(out.save()) << qPrintable(messages.lastText());
    }
    TfPortfolioVoucher *form = storedForm(entry);
    ASSERT_NE(form, nullptr) << qPrintable(messages.lastText());
    ASSERT_EQ(form->lines().recordCount(), 2);
    form->lines().setRecNo(1);
    for (const QString &column : {u"VADE"_s, u"TUTAR"_s, u"DOVKOD"_s, u"TUTARTL"_s, u"DOVKUR"_s})
        EXPECT_TRUE(columnReadOnly(*form, column)) << qPrintable(column);
    EXPECT_TRUE(columnReadOnly(*form, u"EREFNO"_s));
    EXPECT_TRUE(columnReadOnly(*form, u"BKODU"_s)) << "a received cheque names no bank card of the firm";
    QWidget *code = framework::EkranItemBul(*form->TabGiris1, u"KODU"_s);
    ASSERT_NE(code, nullptr);
    EXPECT_FALSE(code->isEnabled());

    form->lines().setRecNo(2);
    for (const QString &column : {u"VADE"_s, u"TUTAR"_s, u"DOVKOD"_s})
        EXPECT_FALSE(columnReadOnly(*form, column)) << qPrintable(column);
    EXPECT_TRUE(columnReadOnly(*form, u"EREFNO"_s));

    // "Satır iptal" keeps the moved cheque's line and drops the other's.
    form->lines().setRecNo(1);
    messages.clear();
    EXPECT_FALSE(run([&] { form->SpeedButton1Click(); }));
    EXPECT_EQ(messages.lastText(), u"Çek işlem görmüş, iptal edilemez"_s);
    ASSERT_EQ(form->lines().recordCount(), 2);
    form->lines().setRecNo(2);
    EXPECT_TRUE(run([&] { form->SpeedButton1Click(); }));
    EXPECT_EQ(form->lines().recordCount(), 1);
    EXPECT_EQ(form->voucher().lines.size(), 1);
    EXPECT_EQ(form->header().fieldByName(u"TUTAR"_s).asFloat(), 100);
}

// The window's delete asks, then goes through the voucher: an entry whose
// cheque another voucher moved on is refused and stays whole; once that
// voucher is gone, the entry goes with its items, movements and account row.
TEST_P(ChequeVoucherForm, DeletingAVoucherIsRefusedWhileItsItemMovedOn)
{
    const double entry = storedEntry({100, 200});
    double out = 0;
    {
        PortfolioVoucher v(session(), PortfolioFamily::Cheque);
        v.create(u"52"_s);
        v.header.KODU = u"K1"_s;
        v.appendPicked(itemsOf(entry).first());
        ASSERT_TRUE(v.save()) << qPrintable(messages.lastText());
        out = v.header.BOREFNO;
    }
    const auto count = [&](const char *table) {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + QLatin1String(table)).toInt();
    };
    const struct
    {
        double voucher;
        bool deleted;
        const char *told;
        int items, movements;
    } steps[] = {
        {entry, false, "Çek işlem görmüş, iptal edilemez", 2, 3},
        {out, true, "", 2, 2},
        {entry, true, "", 0, 0},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.voucher);
        TfPortfolioVoucher *form = storedForm(step.voucher);
        ASSERT_NE(form, nullptr) << qPrintable(messages.lastText());
        messages.clear();
        messages.answer(core::mesajSonucu::Evet);
        EXPECT_EQ(run([&] { form->btniptalClick(); }), step.deleted) << qPrintable(messages.lastText());
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CEKB WHERE BOREFNO = :B"_s, {{u"B"_s, step.voucher}}).toInt(),
                  step.deleted ? 0 : 1);
        EXPECT_EQ(count("CEKM"), step.items);
        EXPECT_EQ(count("CEKH"), step.movements);
        if (!step.deleted) {
            const QStringList told = messages.takeTexts();
            EXPECT_TRUE(told.contains(QString::fromUtf8(step.told))) << qPrintable(told.join(u'|'));
            EXPECT_TRUE(form->editor().holdsLock());
            form->close();
        }
        vexa::testing::deleteWindows<TfPortfolioVoucher>();
    }
    EXPECT_EQ(removedRows, (QList<double>{accountRows[1].crefno, accountRows[0].crefno}));
}

// The openers' rights: a new voucher needs the entry right's "INS" (refused:
// no window); the earlier vouchers' list never offers a new one and offers
// the edit and delete by its own right.
TEST_P(ChequeVoucherForm, TheRightsOfHowTheWindowOpenedGovernItsButtons)
{
    grant(u"M_CEK_BORDRO_GIRIS"_s, {u"UPD"_s, u"DEL"_s});
    EXPECT_EQ(treasury::cekAc({.session = session(), .lyeni = true, .extras = {{u"cIslemTur"_s, u"51"_s}}}), nullptr);
    EXPECT_FALSE(messages.shown().isEmpty());

    const struct
    {
        QStringList rights;
        bool edit, remove;
    } cases[] = {{{u"INS"_s, u"UPD"_s, u"DEL"_s}, true, true}, {{u"UPD"_s}, true, false}, {{}, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.rights.join(u',')));
        grant(u"M_CEK_ESKI_BORDRO"_s, c.rights);
        TfPortfolioVoucher *form = treasury::cekAc({.session = session()});
        ASSERT_NE(form, nullptr) << qPrintable(messages.lastText());
        EXPECT_EQ(form->cmodul, u"M_CEK_ESKI_BORDRO"_s);
        EXPECT_FALSE(form->btnyeni->isVisible());
        EXPECT_EQ(form->btnedit->isVisible(), c.edit);
        EXPECT_EQ(form->btniptal->isVisible(), c.remove);
        vexa::testing::deleteWindows<TfPortfolioVoucher>();
    }
}

// "Bordro Yazdır" prints the stored voucher through its shipped design with
// the account located; "Bordro Dizayn" opens the design list of "F_CEK1" on
// the same datasets; the serial creation says it is still to come.
TEST_P(ChequeVoucherForm, ThePrintAndTheDesignListReadTheStoredVoucher)
{
    const double entry = storedEntry({100, 250.5});
    TfPortfolioVoucher *form = storedForm(entry);
    ASSERT_NE(form, nullptr) << qPrintable(messages.lastText());

    framework::PrintListRequest data = form->printData();
    EXPECT_EQ(data.FRkodu, u"F_CEK1"_s);
    EXPECT_EQ(data.FLocateDataSetKeyValue.toString(), u"K1"_s);
    printing::FormBasimRequest print = treasury::formPrint(data);
    print.cDokum = u"S"_s;
    const QString page = printing::FormBasim(session(), print).join(u'\n');
    EXPECT_TRUE(page.contains(u"ÇEK BORDROSU"_s)) << qPrintable(page);
    EXPECT_TRUE(page.contains(u"C1"_s) && page.contains(u"C2"_s)) << qPrintable(page);
    EXPECT_TRUE(page.contains(u"350.50"_s) || page.contains(u"350,50"_s)) << qPrintable(page);

    QStringList opened;
    session().registry().part<framework::PrintList>().opener = [&](core::Session &, const framework::PrintListRequest &r) {
        QStringList names;
        for (const framework::NamedDataset &n : r.datasets)
            names << n.name;
        opened << QStringList{r.FRkodu, r.FcSecDiz, r.FLocateDataSetKeyValue.toString(), names.join(u',')}.join(u'|');
    };
    form->BordroDizayn1->trigger();
    EXPECT_EQ(opened, QStringList{u"F_CEK1|F|K1|CEKB,CEKH,KART"_s});

    form->SiraliOlustur1->trigger();
    EXPECT_EQ(messages.lastText(), u"Bu bölüm henüz kullanılamıyor"_s);
}

VEXA_INSTANTIATE_BACKENDS(ChequeVoucherForm);

} // namespace
