#include "ledger/ledgermodule.h"
#include "ledger/vouchers/journalvoucher.h"
#include "ledger/vouchers/tfmhfaturagiris.h"
#include "ledger/vouchers/tfmhfisgririsi.h"
#include "ledger/vouchers/tfmhfisturusecimi.h"

#include "ledger/vouchers/voucherprint.h"
#include "ledger/vouchers/workbookimport.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/settings/formats.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/export/xlsxbook.h"
#include "framework/lists/printlist.h"
#include "framework/lookups/lookuptables.h"
#include "printing/printingmodule.h"
#include "tests/core/sessiontest.h"
#include "tests/support/modalsteps.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::TfmhFisGririsi;
namespace type = ledger::voucherType;

namespace {

/// The columns of the voucher form's lines the tests type into.
enum Column { HESAPKODU = 0, BORC = 4, ALACAK = 5, BORCTL = 6, ALACAKTL = 7 };

/// A small chart (cash 100.01 under 100), the currencies TL and USD, the
/// period of 2024, VAT 20, user "7" and the voucher form's right for user "7".
class VoucherFormTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        ledger::LedgerModule().registerInto(session().registry());
        grant(u"M_MUH_FIS"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, USTHESAPKODU, ALT) VALUES "
                  "('100', NULL, ''), ('100.01', '100', 'X'), ('120', NULL, ''), ('120.01', '120', 'X'), "
                  "('391.01', NULL, 'X'), ('600.01', NULL, 'X')"_s);
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD) VALUES ('TL'), ('USD')"_s);
        db().exec(u"DELETE FROM KULLAN WHERE KNO = '7'"_s);
        db().exec(u"INSERT INTO KULLAN (KNO) VALUES ('7')"_s);
        setParameter(u"MUH_KASAKODU"_s, u"100.01"_s);
        setParameter(u"KDV"_s, u"20"_s);
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<TfmhFisGririsi>();
        SessionTest::TearDown();
    }

    /// Answers the modal dialog that opens next with the click on its button `name`.
    static void clickInNextDialog(const QString &name, QString *captions = nullptr)
    {
        QTimer::singleShot(0, qApp, [name, captions] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            if (captions)
                for (auto *b : dialog->findChildren<QPushButton *>())
                    *captions += b->text() + u'|';
            auto *button = dialog->findChild<QPushButton *>(name);
            ASSERT_NE(button, nullptr) << qPrintable(name);
            button->click();
        });
    }

    /// A new voucher form of `type`, its kind chosen in the chooser.
    TfmhFisGririsi *newForm(const QString &type, QString *captions = nullptr)
    {
        clickInNextDialog(u"btn"_s + type, captions);
        return ledger::mhFisGirisiAc({.session = session(), .lyeni = true});
    }

    static void type(TfmhFisGririsi &form, int row, int column, const QString &text)
    {
        form.lines()->item(row, column)->setText(text);
    }

    static QString cell(const QTableWidget &grid, int row, int column) { return grid.item(row, column)->text(); }
};

// The chooser offers the seven types in their order; the button chosen is
// the type of the voucher the form then shows, with its first line.
TEST_P(VoucherFormTest, TheChoosersChoiceOpensAVoucherOfThatType)
{
    const struct
    {
        const QString &type;
        const char *firstAccount;
        bool invoiceEntry;
    } cases[] = {
        {type::Opening, "", false},     {type::CashReceipt, "100.01", true}, {type::CashPayment, "100.01", true},
        {type::Journal, "", true},      {type::Special, "", false},          {type::ExchangeDifference, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.type));
        QString captions;
        TfmhFisGririsi *form = newForm(c.type, &captions);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(captions, u"&Açılış Fişi|&Tahsil Fişi|T&ediye Fişi|&Mahsup Fişi|&Özel Fiş|&Kur Farkı Fişi|Ka&panış Fiş|"_s);
        EXPECT_EQ(form->cFisTuru(), c.type);
        ASSERT_EQ(form->lines()->rowCount(), 1);
        EXPECT_EQ(cell(*form->lines(), 0, HESAPKODU), QString::fromUtf8(c.firstAccount));
        EXPECT_EQ(form->FaturaGirisi1->isVisible(), c.invoiceEntry);
        form->close();
    }

    // The buttons stack 150 × 40 from the top, 4 apart; Esc opens nothing.
    QWidget sender;
    sender.setGeometry(100, 60, 800, 600);
    QStringList buttons;
    QTimer::singleShot(0, qApp, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        for (auto *b : dialog->findChildren<QPushButton *>())
            buttons << u"%1 %2 %3x%4"_s.arg(b->toolTip()).arg(b->y()).arg(b->width()).arg(b->height());
        buttons << QString::number(dialog->height());
        dialog->close();
    });
    EXPECT_EQ(ledger::mhFisTuruSecimiAc(session(), &sender), QString());
    EXPECT_EQ(buttons, QStringList({"51 20 150x40", "52 64 150x40", "53 108 150x40", "54 152 150x40", "55 196 150x40",
                                    "56 240 150x40", "69 284 150x40", "404"}));
    QTimer::singleShot(0, qApp, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(ledger::mhFisGirisiAc({.session = session(), .lyeni = true}), nullptr);
}

// Typed into the form, the voucher's rules answer each cell: a foreign
// line converts, a refused account is cleared with its message, an
// unbalanced voucher is not stored, a balanced one is, numbered from 1.
TEST_P(VoucherFormTest, AVoucherTypedIntoTheFormIsSavedBalanced)
{
    TfmhFisGririsi *form = newForm(type::Journal);
    ASSERT_NE(form, nullptr);
    QTableWidget &grid = *form->lines();
    type(*form, 0, HESAPKODU, u"120"_s);
    EXPECT_TRUE(messages.lastText().startsWith(u"Alt seviye hesap kodu giriniz"_s)) << qPrintable(messages.lastText());
    EXPECT_EQ(cell(grid, 0, HESAPKODU), QString());
    type(*form, 0, HESAPKODU, u"120.01"_s);
    type(*form, 0, 2, u"USD"_s);
    type(*form, 0, 3, u"2,5"_s);
    type(*form, 0, BORC, u"100"_s);
    EXPECT_EQ(cell(grid, 0, BORCTL), u"250.00"_s);
    EXPECT_EQ(form->totals()->text(), u"Borç: 250.00   Alacak: 0.00   Bakiye: 250.00"_s);

    form->findChild<QPushButton *>(u"btnYeniSatir"_s)->click();
    ASSERT_EQ(grid.rowCount(), 2);
    type(*form, 1, HESAPKODU, u"600.01"_s);
    type(*form, 1, ALACAK, u"249.99"_s);
    messages.clear();
    for (int i = 0; i < 3; ++i)
        messages.answer(core::mesajSonucu::Evet);
    EXPECT_FALSE(form->save());
    EXPECT_EQ(messages.lastText(), ledger::unbalancedVoucherMessage());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 0);

    type(*form, 1, ALACAK, u"250"_s);
    form->aciklama()->setText(u"Döviz tahsilatı"_s);
    form->findChild<QPushButton *>(u"btnKaydet"_s)->click();
    const double fisNo = form->voucher().header.FISNO;
    EXPECT_EQ(rows(u"SELECT SATIRNO, HESAPKODU, BA, BORC, BORCTL, ALACAKTL FROM MHFISH WHERE FISNO = :F ORDER BY SATIRNO"_s,
                   {{u"F"_s, fisNo}}),
              QStringList({u"1|120.01|0|100|250|0"_s, u"2|600.01|1|0|0|250"_s}));
    EXPECT_EQ(rows(u"SELECT FISTURU, ACIKLAMA, TBORCTL, TALACAKTL FROM MHFISM"_s),
              QStringList({u"54|Döviz tahsilatı|250|250"_s}));
    vexa::testing::saveScreenshot(*form, u"journalvoucher-form"_s);

    // Opened again by its number, as other forms open a posted voucher.
    form->close();
    vexa::testing::deleteWindows<TfmhFisGririsi>();
    TfmhFisGririsi *again = ledger::mhFisGirisiAc(
        {.session = session(), .csorgu = platform::SqlCondition::equals(u"FISNO"_s, fisNo), .cActivePage = u"1"_s});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->lines()->rowCount(), 2);
    EXPECT_EQ(again->aciklama()->text(), u"Döviz tahsilatı"_s);
}

// "Fatura Girişi" turns each invoice of a journal voucher into its three
// lines in the form, and of a cash receipt raises the cash line.
TEST_P(VoucherFormTest, TheInvoiceEntryAddsItsLinesToTheForm)
{
    const struct
    {
        const QString &type;
        QStringList lines;
    } cases[] = {
        {type::Journal, {u"|0.00|0.00"_s, u"120.01|120.00|0.00"_s, u"600.01|0.00|100.00"_s, u"391.01|0.00|20.00"_s}},
        {type::CashReceipt, {u"100.01|120.00|0.00"_s, u"600.01|0.00|100.00"_s, u"391.01|0.00|20.00"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.type));
        TfmhFisGririsi *form = newForm(c.type);
        ASSERT_NE(form, nullptr);
        QString rate;
        QTimer::singleShot(0, qApp, [&] {
            auto *dialog = dynamic_cast<ledger::TfmhFaturaGiris *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTableWidget &g = *dialog->grid();
            rate = g.item(0, 0)->text();
            if (c.type == type::Journal)
                g.item(0, 1)->setText(u"120.01"_s);
            g.item(0, 2)->setText(u"120"_s);
            g.item(0, 3)->setText(u"600.01"_s);
            g.item(0, 5)->setText(u"391.01"_s);
            EXPECT_EQ(g.item(0, 4)->text(), u"100.00"_s);
            EXPECT_EQ(g.item(0, 6)->text(), u"20.00"_s);
            dialog->findChild<QPushButton *>(u"btnTamam"_s)->click();
        });
        form->FaturaGirisi1->trigger();
        EXPECT_EQ(rate, u"20"_s);
        QStringList shown;
        const QTableWidget &grid = *form->lines();
        for (int row = 0; row < grid.rowCount(); ++row)
            shown << cell(grid, row, HESAPKODU) + u'|' + cell(grid, row, BORCTL) + u'|' + cell(grid, row, ALACAKTL);
        EXPECT_EQ(shown, c.lines);
        form->close();
    }
}

/// A stored journal voucher: 120.01 debit 100, 120.02 debit 50, 600.01
/// credit 150, under the named main accounts 120 and 600.
class VoucherPrintTest : public VoucherFormTest
{
protected:
    void SetUp() override
    {
        VoucherFormTest::SetUp();
        if (IsSkipped())
            return;
        printing::PrintingModule().registerInto(session().registry());
        db().exec(u"UPDATE MHHESAPPLAN SET HESAPADI = 'ALICILAR' WHERE HESAPKODU = '120'"_s);
        db().exec(u"UPDATE MHHESAPPLAN SET HESAPADI = 'Akın Ticaret' WHERE HESAPKODU = '120.01'"_s);
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, USTHESAPKODU, ALT) VALUES "
                  "('120.02', 'Bora Yapı', '120', 'X'), ('600', 'SATIŞLAR', NULL, '')"_s);
        db().exec(u"UPDATE MHHESAPPLAN SET HESAPADI = 'Yurt içi', USTHESAPKODU = '600' WHERE HESAPKODU = '600.01'"_s);
        if (count(u"SELECT COUNT(*) FROM STKFISTIP WHERE FISNO = '54'"_s) == 0)
            db().exec(u"INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES ('54', 'Mahsup fişi')"_s);
        ledger::JournalVoucher v(session());
        v.create(type::Journal);
        v.header.ACIKLAMA = u"Satış"_s;
        const struct
        {
            const char *account;
            ledger::LineField side;
            double amount;
        } lines[] = {{"120.01", ledger::LineField::BORC, 100},
                     {"120.02", ledger::LineField::BORC, 50},
                     {"600.01", ledger::LineField::ALACAK, 150}};
        for (int row = 0; row < int(std::size(lines)); ++row) {
            if (row > 0)
                v.appendLine();
            v.setLineValue(row, ledger::LineField::HESAPKODU, QString::fromUtf8(lines[row].account));
            v.setLineValue(row, lines[row].side, lines[row].amount);
        }
        ASSERT_TRUE(v.save()) << qPrintable(messages.lastText());
        fisNo = v.header.FISNO;
    }

    TfmhFisGririsi *storedForm()
    {
        return ledger::mhFisGirisiAc(
            {.session = session(), .csorgu = platform::SqlCondition::equals(u"FISNO"_s, fisNo), .cActivePage = u"1"_s});
    }

    /// "Fiş Basımı" of `form` to the preview: the lines shown.
    static QStringList printed(TfmhFisGririsi &form)
    {
        QStringList lines;
        vexa::testing::ModalSteps steps;
        steps.then([](QWidget &choice) { choice.findChild<QPushButton *>(u"btnEkran"_s)->click(); })
            .then(
                [&lines](QWidget &shown) {
                    lines = shown.findChild<QPlainTextEdit *>()->toPlainText().split(u'\n');
                    vexa::testing::saveScreenshot(shown, u"journalvoucher-print"_s);
                    static_cast<QDialog &>(shown).reject();
                },
                [](QWidget &window) { return window.findChild<QPlainTextEdit *>() != nullptr; });
        form.FisBasimi1->trigger();
        return lines;
    }

    double fisNo = 0;
};

// The print lines by MUH_FISBAS_UST and MUH_FISBAS_GRP: the lines alone;
// each line under its main account too; one summed main-account line per
// side and main account, on its first line's place. A credit line's
// account stands two blanks further in.
TEST_P(VoucherPrintTest, FisBasimiPrintsTheLinesUnderTheirMainAccountsAsTheParametersSay)
{
    const struct
    {
        const char *ust;
        const char *grp;
        QStringList lines;
    } cases[] = {
        {"Hayır", "", {u"120.01 Akın Ticaret 100,00 0,00"_s, u"120.02 Bora Yapı 50,00 0,00"_s,
                      u"  600.01 Yurt içi 0,00 150,00"_s}},
        {"Evet", "Satır satır", {u"120 ALICILAR 100,00 0,00"_s, u"120.01 Akın Ticaret 100,00 0,00"_s,
                                u"120 ALICILAR 50,00 0,00"_s, u"120.02 Bora Yapı 50,00 0,00"_s,
                                u"  600 SATIŞLAR 0,00 150,00"_s, u"  600.01 Yurt içi 0,00 150,00"_s}},
        {"Evet", "Grup olarak", {u"120 ALICILAR 150,00 0,00"_s, u"120.01 Akın Ticaret 100,00 0,00"_s,
                                u"120.02 Bora Yapı 50,00 0,00"_s, u"  600 SATIŞLAR 0,00 150,00"_s,
                                u"  600.01 Yurt içi 0,00 150,00"_s}},
    };
    TfmhFisGririsi *form = storedForm();
    ASSERT_NE(form, nullptr);
    // The lines between the column captions and the totals, the left margin
    // cut off and the blanks between the columns made one.
    const auto printedLines = [&form](QString &all) {
        const QStringList page = printed(*form);
        all = page.join(u'\n');
        const auto at = [&page](const QString &text) {
            return qsizetype(std::find_if(page.cbegin(), page.cend(), [&](const QString &l) { return l.contains(text); })
                             - page.cbegin());
        };
        const qsizetype from = at(u"Hesap Kodu"_s);
        const qsizetype totals = at(u"Toplam"_s);
        EXPECT_TRUE(page.value(totals).simplified().endsWith(u"Toplam 150,00 150,00"_s)) << qPrintable(all);
        QStringList lines;
        for (qsizetype i = from + 1; i < totals && i < page.size(); ++i) {
            if (page[i].trimmed().isEmpty())
                continue;
            const QString line = page[i].mid(page[from].indexOf(u"Hesap Kodu"_s));
            lines << (line.startsWith(u"  "_s) ? u"  "_s : QString()) + line.simplified();
        }
        return lines;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grp);
        setParameter(u"MUH_FISBAS_UST"_s, QString::fromUtf8(c.ust));
        setParameter(u"MUH_FISBAS_GRP"_s, QString::fromUtf8(c.grp));
        QString all;
        EXPECT_EQ(printedLines(all), c.lines) << qPrintable(all);
        EXPECT_TRUE(all.contains(u"Fiş Türü : Mahsup fişi"_s)) << qPrintable(all);
        EXPECT_TRUE(all.contains(u"Açıklama : Satış"_s)) << qPrintable(all);
    }
    // A group stands on the place of its line with the smallest key, also
    // when that line is not the group's first by number.
    db().exec(u"UPDATE MHFISH SET SATIRNO = 3 - SATIRNO WHERE SATIRNO IN (1, 2)"_s);
    QString all;
    EXPECT_EQ(printedLines(all), QStringList({u"120.02 Bora Yapı 50,00 0,00"_s, u"120 ALICILAR 150,00 0,00"_s,
                                              u"120.01 Akın Ticaret 100,00 0,00"_s, u"  600 SATIŞLAR 0,00 150,00"_s,
                                              u"  600.01 Yurt içi 0,00 150,00"_s}))
        << qPrintable(all);

    // Not before the voucher is stored as shown; the design item hands the
    // design list the document the print prints.
    type(*form, 0, 1, u"Kira"_s);
    form->FisBasimi1->trigger();
    EXPECT_EQ(messages.lastText(), u"Önce kaydetmelisiniz"_s);
    ASSERT_TRUE(form->save());
    QList<framework::PrintListRequest> listed;
    session().registry().part<framework::PrintList>().opener
        = [&listed](core::Session &, const framework::PrintListRequest &r) { listed << r; };
    form->FisDizayni1->trigger();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].FRkodu + listed[0].FcSecDiz, u"F_MHFISMF"_s);
    EXPECT_EQ(listed[0].FDSetMaster, &form->printData().qmhfism);
    EXPECT_EQ(listed[0].FDSetDetail, &form->printData().qmhfish);
    EXPECT_EQ(form->printData().qmhfish.fieldByName(u"ACIKLAMA"_s).asString(), u"Kira"_s);
}

VEXA_INSTANTIATE_BACKENDS(VoucherPrintTest);

// The opener asks the voucher form's rights before anything opens: the
// menu right to show a voucher, "INS" too for a new one, which is refused
// before the chooser would ask its type.
TEST_P(VoucherFormTest, TheOpenerAsksTheMenuRightAndForANewVoucherItsInsert)
{
    double fisNo = 0;
    {
        ledger::JournalVoucher v(session());
        v.create(type::Journal);
        v.setLineValue(0, ledger::LineField::HESAPKODU, u"120.01"_s);
        v.setLineValue(0, ledger::LineField::BORC, 10);
        v.appendLine();
        v.setLineValue(1, ledger::LineField::HESAPKODU, u"600.01"_s);
        v.setLineValue(1, ledger::LineField::ALACAK, 10);
        ASSERT_TRUE(v.save()) << qPrintable(messages.lastText());
        fisNo = v.header.FISNO;
    }
    const platform::SqlCondition stored = platform::SqlCondition::equals(u"FISNO"_s, fisNo);
    const platform::SqlCondition none = platform::SqlCondition::equals(u"FISNO"_s, fisNo + 1);
    enum Rights { Nothing, MenuOnly, WithInsert };
    const struct
    {
        Rights rights;
        bool lyeni;
        const platform::SqlCondition &where;
        bool opens;
        bool asksType;
    } cases[] = {
        {Nothing, false, stored, false, false},   {Nothing, true, none, false, false},
        {MenuOnly, false, stored, true, false},   {MenuOnly, true, none, false, false},
        {MenuOnly, false, none, false, false},    {WithInsert, true, none, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(u"rights %1, lyeni %2"_s.arg(int(c.rights)).arg(c.lyeni).toStdString());
        db().exec(u"DELETE FROM YETKI WHERE KNO = '7'"_s);
        db().exec(u"DELETE FROM YETKIH WHERE KNO = '7'"_s);
        if (c.rights != Nothing)
            grant(u"M_MUH_FIS"_s, c.rights == WithInsert ? QStringList{u"INS"_s} : QStringList{});
        messages.clear();
        bool asked = false;
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout, [&asked] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                asked = true;
                if (auto *button = dialog->findChild<QPushButton *>(u"btn54"_s))
                    button->click();
                else
                    dialog->close();
            }
        });
        chooser.start(5);
        TfmhFisGririsi *form = ledger::mhFisGirisiAc({.session = session(), .lyeni = c.lyeni, .csorgu = c.where});
        chooser.stop();
        EXPECT_EQ(form != nullptr, c.opens);
        EXPECT_EQ(asked, c.asksType);
        EXPECT_EQ(messages.lastText() == core::NoRightWarning, !c.opens) << qPrintable(messages.lastText());
        if (form && !c.lyeni) {
            EXPECT_EQ(form->voucher().header.FISNO, fisNo);
        }
        vexa::testing::deleteWindows<TfmhFisGririsi>();
    }
}

// The "..." of a line's column (F6) asks its lookup, the chart of accounts
// in the line's selection mode, and types the choice into the line, whose
// rules then answer it.
TEST_P(VoucherFormTest, TheLookupOfALineColumnAsksByTheLinesTypeAndTypesTheChoice)
{
    QList<framework::LookupRequest> asked;
    QString answer;
    framework::LookupTables &tables = session().registry().part<framework::LookupTables>();
    for (const QString &table : {u"MHHESAPPLAN"_s, u"DOVIZ"_s, u"MHMASRAF"_s})
        tables.registerLookup(table, [&](core::Session &, const framework::LookupRequest &r, platform::Database &) {
            asked << r;
            return framework::LookupResult(QStringList{answer});
        });
    enum { DOVKOD = 2, MASMERKOD = 8 };
    const struct
    {
        const QString &type;
        int row;
        int column;
        const char *chosen;
        const char *table;
        const char *listCode;
        const char *shown;
        const char *told;
    } cases[] = {
        {type::CashReceipt, 0, HESAPKODU, "120.01", "MHHESAPPLAN", "0", "", "Lütfen kasa hesabı seçiniz"},
        {type::CashReceipt, 1, HESAPKODU, "120.01", "MHHESAPPLAN", "1", "120.01", ""},
        {type::CashPayment, 1, HESAPKODU, "100.01", "MHHESAPPLAN", "1", "", "Lütfen kasa hesabı seçmeyiniz"},
        {type::Journal, 1, HESAPKODU, "100.01", "MHHESAPPLAN", "2", "100.01", ""},
        {type::Journal, 0, DOVKOD, "USD", "DOVIZ", "", "USD", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(u"%1 line %2 column %3"_s.arg(c.type).arg(c.row).arg(c.column).toStdString());
        TfmhFisGririsi *form = newForm(c.type);
        ASSERT_NE(form, nullptr);
        form->appendLine();
        asked.clear();
        messages.clear();
        answer = QString::fromUtf8(c.chosen);
        form->lines()->setCurrentCell(c.row, c.column);
        form->lines()->findChild<QAction *>(u"HesapListesi1"_s)->trigger();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].table, QString::fromUtf8(c.table));
        EXPECT_EQ(asked[0].listCode, QString::fromUtf8(c.listCode));
        EXPECT_EQ(cell(*form->lines(), c.row, c.column), QString::fromUtf8(c.shown));
        EXPECT_EQ(messages.lastText().trimmed(), QString::fromUtf8(c.told));
        form->close();
        vexa::testing::deleteWindows<TfmhFisGririsi>();
    }

    // A text still in the cell's editor does not overwrite the choice.
    {
        TfmhFisGririsi *form = newForm(type::Journal);
        ASSERT_NE(form, nullptr);
        QApplication::setActiveWindow(form);
        QTableWidget &grid = *form->lines();
        grid.setCurrentCell(0, DOVKOD);
        grid.editItem(grid.item(0, DOVKOD));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(u"US"_s);
        answer = u"USD"_s;
        grid.findChild<QAction *>(u"HesapListesi1"_s)->trigger();
        grid.setCurrentCell(0, HESAPKODU);
        QApplication::processEvents();
        EXPECT_EQ(cell(grid, 0, DOVKOD), u"USD"_s);
        EXPECT_EQ(form->voucher().lines.at(0).DOVKOD, u"USD"_s);
        form->close();
        vexa::testing::deleteWindows<TfmhFisGririsi>();
    }

    // The code lists and the users by their code list and activity; a
    // column without a lookup asks none.
    ledger::JournalVoucher v(session());
    v.create(type::Journal);
    EXPECT_EQ(ledger::lineLookup(v, 0, u"ODEMETURU"_s)->filter, u"falan='ODEMETURU'"_s);
    EXPECT_EQ(ledger::lineLookup(v, 0, u"BELGETURU"_s)->filter, u"falan='BELGETURU'"_s);
    EXPECT_EQ(ledger::lineLookup(v, 0, u"KNO"_s)->table + ledger::lineLookup(v, 0, u"KNO"_s)->filter,
              u"KULLANAKTIF='E'"_s);
    EXPECT_EQ(ledger::lineLookup(v, 0, u"MASMERKOD"_s)->table, u"MHMASRAF"_s);
    EXPECT_FALSE(ledger::lineLookup(v, 0, u"BORC"_s));
}

// "Excel'den Fiş Aktarımı" adds the workbook's lines to the voucher on
// screen by the chooser's file, counted in its progress window, and logs
// them; a cash voucher has no import, a cancelled chooser adds nothing.
TEST_P(VoucherFormTest, TheWorkbookImportAddsTheWorkbooksLinesToTheVoucherOnScreen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session().ExeYolu = folder.path();
    const QString workbook = folder.filePath(u"fis.xlsx"_s);
    {
        framework::XlsxBook book(workbook);
        book.writeText(0, 0, u"Hesap"_s);
        book.writeText(1, 0, u"120.01"_s);
        book.writeNumber(1, 1, 250);
        book.writeNumber(1, 2, 40);
        book.writeText(2, 0, u"120"_s);
        book.writeNumber(2, 1, 10);
        book.save();
    }
    setParameter(u"MUH_FISAKTAR"_s, u"2.Yöntem"_s);
    framework::ScriptedDialogs dialogs;
    framework::setDialogService(&dialogs);
    struct Restore
    {
        ~Restore() { framework::setDialogService(nullptr); }
    } restore;

    TfmhFisGririsi *cash = newForm(type::CashReceipt);
    ASSERT_NE(cash, nullptr);
    EXPECT_FALSE(cash->ExceldenFisAktarimi1->isVisible());
    cash->ExceldenFisAktarimi1->trigger();
    EXPECT_TRUE(dialogs.excelInstructions().isEmpty());
    cash->close();

    TfmhFisGririsi *form = newForm(type::Journal);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->ExceldenFisAktarimi1->isVisible());
    dialogs.answerPath(QString());
    form->ExceldenFisAktarimi1->trigger();
    EXPECT_EQ(form->lines()->rowCount(), 1);

    dialogs.answerPath(workbook);
    form->ExceldenFisAktarimi1->trigger();
    ASSERT_EQ(dialogs.excelInstructions().size(), 2);
    EXPECT_TRUE(dialogs.excelInstructions().last().contains(u"1.Sutunda Hesapkodu, 2.Sutunda Borç, 3. Sutunda Alacak"_s));
    EXPECT_EQ(messages.lastText(), u"Kayıt aktarım bilgilerine muhasebefisakar.txt isimli dosyadan ulaşabilirsiniz."_s);
    QStringList shown;
    const QTableWidget &grid = *form->lines();
    for (int row = 0; row < grid.rowCount(); ++row)
        shown << cell(grid, row, HESAPKODU) + u'|' + cell(grid, row, BORCTL) + u'|' + cell(grid, row, ALACAKTL);
    EXPECT_EQ(shown, QStringList({u"|0.00|0.00"_s, u"120.01|250.00|0.00"_s, u"120.01|0.00|40.00"_s}));
    EXPECT_EQ(form->totals()->text(), u"Borç: 250.00   Alacak: 40.00   Bakiye: 210.00"_s);
    QFile log(ledger::voucherImportLogPath(session()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(u"120: Üst hesap aktarılamadı."_s));
    form->close();
}

VEXA_INSTANTIATE_BACKENDS(VoucherFormTest);

} // namespace
