#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/kinds/slipkinds.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/turetimhar.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/documents/tdokyonet.h"
#include "framework/grid/gridlevel.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/dbrichedit.h"
#include "framework/widgets/richtextbar.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "printing/text/rtfreader.h"
#include "tests/core/sessiontest.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <utility>

using namespace vexa;
using invoicing::SlipFormOpening;
using invoicing::Turetimhar;
using platform::Dataset;

namespace {

/// The customer 120, the item VIDA at 4 TL a piece and the rights of the
/// purchases, import purchases, sales and counts.
class SlipForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.CarDec = 2;
        f.BFiyatDec = 4;
        f.StkMikDec = 2;
        setParameter(QStringLiteral("KDV"), QStringLiteral("18"));
        for (const char *module : {"M_FAT_ALIS", "M_FAT_ITH", "M_FAT_SATIS", "M_FAT_GIDER", "M_SAYIM_FISLERI"})
            grant(QLatin1String(module), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'K')"));
        db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES "
                                 "('VIDA', 'Vida', 'ADET', 18, 4, 'TL')"));
        db().exec(QStringLiteral("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)"));
        invoicing::InvoicingModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            windows << window;
        for (const QPointer<QWidget> &window : std::as_const(windows))
            if (window && dynamic_cast<Turetimhar *>(window.data()))
                delete window.data();
        SessionTest::TearDown();
    }

    std::unique_ptr<Turetimhar> open(const char *code, const char *objectCode, bool yeni = false, const char *subKind = "")
    {
        SlipFormOpening opening;
        opening.cno = QLatin1String(code);
        opening.cObjKod = QLatin1String(objectCode);
        opening.cFisturu2 = QLatin1String(subKind);
        opening.lyeni = yeni;
        return std::unique_ptr<Turetimhar>(invoicing::furetimharAc(session(), opening));
    }

    /// Menu code `code` run as the menu runs it, its filter dialog accepted
    /// or answered "Vazgeç"; the slip form it opened, or nullptr.
    Turetimhar *openFromMenu(const char *code, bool filterAccepted)
    {
        const core::MenuEntry *entry = session().registry().part<core::MenuEntries>().find(QLatin1String(code));
        if (!entry) {
            ADD_FAILURE() << code << " is no menu code";
            return nullptr;
        }
        core::OpenerCall call{.session = session(), .lsorgu = (entry->flags & core::MenuEntry::Query) != 0};
        for (const core::MenuArgument &argument : entry->arguments)
            if (argument.kind == core::MenuArgument::Kind::Text)
                call.extras.insert(QString::fromUtf8(argument.name), QString::fromUtf8(argument.text));
        bool asked = false;
        QTimer::singleShot(0, qApp, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            asked = true;
            if (filterAccepted) {
                dialog->accept();
                return;
            }
            auto *cancel = dialog->findChild<QToolButton *>(QStringLiteral("ToolButton4"));
            ASSERT_TRUE(cancel);
            EXPECT_EQ(cancel->text().remove(QLatin1Char('&')).trimmed(), QStringLiteral("Vazgeç"));
            cancel->click();
        });
        session().registry().part<core::FormOpeners>().open(QString::fromUtf8(entry->target), call);
        EXPECT_TRUE(asked) << code << ": the filter dialog comes first";
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<Turetimhar *>(window))
                return form;
        return nullptr;
    }

    static QStringList listed(Turetimhar &form)
    {
        QStringList numbers;
        Dataset &list = form.qry();
        for (list.first(); !list.eof(); list.next())
            numbers << list.fieldByName(QStringLiteral("EVRAKNO")).asString();
        return numbers;
    }
};

// Each menu code lists its own kind and sub-kind only.
TEST_P(SlipForm, AKindListsItsOwnSlips)
{
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, FISTURU2, EVRAKNO) VALUES "
                             "(1, 'Alış', NULL, 'A1'), (2, 'Alış', 'T', 'IT1'), (3, 'Satış', '', 'S1'), (4, 'Alış', '', 'A2')"));
    const struct
    {
        const char *code;
        const char *subKind;
        QStringList numbers;
        const char *right;
    } cases[] = {
        {"03", "", {QStringLiteral("A1"), QStringLiteral("A2")}, "M_FAT_ALIS"},
        {"03", "T", {QStringLiteral("IT1")}, "M_FAT_ITH"},
        {"04", "", {QStringLiteral("S1")}, "M_FAT_SATIS"},
    };
    for (const auto &c : cases) {
        const auto form = open(c.code, "0050", false, c.subKind);
        ASSERT_TRUE(form);
        QStringList numbers = listed(*form);
        numbers.sort();
        EXPECT_EQ(numbers, c.numbers) << c.code << c.subKind;
        EXPECT_EQ(form->cmodul, QLatin1String(c.right));
    }
}

// A menu code asks its filter first; cancelled, nothing opens. Expense
// invoices list their lines by their own design.
TEST_P(SlipForm, AMenuCodeAsksItsFilterAndListsItsKindsLines)
{
    for (const char *code : {"L_FATDET", "L_FATDETGG"})
        db().exec(QStringLiteral("DELETE FROM YRAPHAR WHERE RKODU = :R"), {{QStringLiteral("R"), QLatin1String(code)}});
    double key = 1 + db().scalar(QStringLiteral("SELECT COALESCE(MAX(RAPHARNO), 0) FROM YRAPHAR")).toDouble();
    for (const auto &[code, caption] : {std::pair{"L_FATDET", "Satır Miktarı"}, std::pair{"L_FATDETGG", "Gider Miktarı"}})
        for (const auto &[sectip, field, text] :
             {std::tuple{"M", "", ""}, std::tuple{"", "MIKTAR", caption}})
            db().exec(QStringLiteral("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI, SAHA, BOY) "
                                     "VALUES (:N, :RKODU, '01', 'L', :SECTIP, :SADI, :SAHA, 80)"),
                      {{QStringLiteral("N"), key++},
                       {QStringLiteral("RKODU"), QLatin1String(code)},
                       {QStringLiteral("SECTIP"), QLatin1String(sectip)},
                       {QStringLiteral("SADI"), QString::fromUtf8(text)},
                       {QStringLiteral("SAHA"), QLatin1String(field)}});

    EXPECT_EQ(openFromMenu("1101", false), nullptr) << "a cancelled filter opens nothing";

    const auto captions = [](Turetimhar &form) {
        QStringList shown;
        const framework::GridLevel &lines = form.detailLevel();
        for (int column = 0; column < lines.columnCount(); ++column)
            shown << lines.captionOf(column);
        return shown;
    };
    for (const auto &[code, caption, other] : {std::tuple{"1101", "Satır Miktarı", "Gider Miktarı"},
                                               std::tuple{"1105", "Gider Miktarı", "Satır Miktarı"}}) {
        const std::unique_ptr<Turetimhar> form(openFromMenu(code, true));
        ASSERT_TRUE(form) << code;
        EXPECT_TRUE(captions(*form).contains(QString::fromUtf8(caption))) << code;
        EXPECT_FALSE(captions(*form).contains(QString::fromUtf8(other))) << code;
    }
}

// The rights editor offers the actions of every kind's module.
TEST_P(SlipForm, EveryKindsRightHasItsActions)
{
    QStringList modules{invoicing::ImportPurchaseRight};
    for (const invoicing::SlipKind &kind : invoicing::slipKinds())
        if (!kind.right.isEmpty())
            modules << kind.right;
    for (const QString &module : std::as_const(modules))
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YETKIHM WHERE MODUL = '%1' "
                                       "AND YETKIKODU IN ('INS', 'UPD', 'DEL', 'R_RAPOR', 'R_EXCEL')")
                            .arg(module)),
                  5)
            << module.toStdString();
}

TEST_P(SlipForm, TheObjectCodeChoosesTheLinesPrintAndItems)
{
    const auto invoicePagesShown = [](Turetimhar &form) {
        QList<bool> shown;
        for (QWidget *tab : {form.TabDiger, form.TabIndirim, form.TabSiparis, form.TabEFatura})
            shown << form.PageGiris->isTabVisible(form.PageGiris->indexOf(tab));
        return shown;
    };
    const auto sale = open("04", "0050");
    EXPECT_EQ(sale->FaturaBas1->text(), QStringLiteral("Fat.Yazdır"));
    EXPECT_TRUE(sale->KdvTevkifat1->isVisible());
    EXPECT_GE(sale->detailLevel().columnCount(), 1);
    EXPECT_EQ(invoicePagesShown(*sale), QList<bool>(4, true));
    // Each page has its screen's items.
    for (const auto &[tab, field] : {std::pair{sale->TabDiger, "SEVKTAR"}, std::pair{sale->TabIndirim, "FISKONTO5"},
                                     std::pair{sale->TabSiparis, "SIPNO"}, std::pair{sale->TabEFatura, "EFATKES"}})
        EXPECT_TRUE(framework::EkranItemBul(*tab, QLatin1String(field))) << field;
    // Only sales and given returns are e-invoiced.
    const auto purchase = open("03", "0050");
    for (const auto &[form, enabled] : {std::pair{sale.get(), true}, std::pair{purchase.get(), false}}) {
        QWidget *efatkes = framework::EkranItemBul(*form->TabEFatura, QStringLiteral("EFATKES"));
        ASSERT_TRUE(efatkes);
        EXPECT_EQ(efatkes->isEnabled(), enabled) << form->document().fisTuru().toStdString();
    }

    const auto expense = open("16", "0053");
    EXPECT_FALSE(expense->KdvTevkifat1->isVisible());
    EXPECT_FALSE(expense->OdemePlani1->isVisible());
    EXPECT_EQ(invoicePagesShown(*expense), QList<bool>(4, false));
    const auto transfer = open("14", "0048");
    EXPECT_EQ(transfer->FaturaBas1->text(), QStringLiteral("Fiş Yazdır"));
    const auto count = open("13", "0059");
    EXPECT_FALSE(count->btnyeni->isVisible()) << "counts come from the count's acceptance";
}

// A new sales invoice with one line goes to STKFIS and STOKHAR in one save.
TEST_P(SlipForm, ANewInvoiceIsSavedWithItsLines)
{
    const auto form = open("04", "0050", true);
    ASSERT_TRUE(form);
    invoicing::StockDocument &doc = form->document();
    ASSERT_EQ(doc.header.state(), Dataset::State::Insert);
    doc.header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
    doc.header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("S-1"));
    doc.lines.append();
    doc.lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("VIDA"));
    doc.lines.fieldByName(QStringLiteral("MIKTAR")).setValue(5);
    doc.columnLeft(QStringLiteral("MIKTAR"));
    EXPECT_DOUBLE_EQ(doc.header.fieldByName(QStringLiteral("TOPTUTAR")).asFloat(), 20);
    // Leaving the header's discount re-totals.
    doc.header.fieldByName(QStringLiteral("FISKONTO")).setValue(50);
    QWidget *discount = framework::EkranItemBul(*form->TabGiris1, QStringLiteral("FISKONTO"));
    ASSERT_TRUE(discount);
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(discount, &leave);
    EXPECT_DOUBLE_EQ(doc.header.fieldByName(QStringLiteral("GENTOP")).asFloat(), 11.8);
    doc.header.fieldByName(QStringLiteral("FISKONTO")).setValue(0);
    QApplication::sendEvent(discount, &leave);
    form->btnpostClick();

    const double fisno = doc.header.fieldByName(QStringLiteral("FISNO")).asFloat();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STKFIS WHERE FISTURU = 'Satış' AND KODU = '120'")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT STOKKOD FROM STOKHAR WHERE FISNO = %1").arg(fisno)), QStringLiteral("VIDA"));
    EXPECT_EQ(text(QStringLiteral("SELECT GENTOP FROM STKFIS WHERE FISNO = %1").arg(fisno)).toDouble(), 23.6);
    EXPECT_EQ(text(QStringLiteral("SELECT FKDV FROM STKFIS WHERE FISNO = %1").arg(fisno)).toInt(), 18);
}

// A stored slip shows its note as rich text and the documents attached to it.
TEST_P(SlipForm, AStoredSlipShowsItsNoteAndItsDocuments)
{
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, FISACIK) VALUES "
                             "(5, 'Satış', '120', 'S5', :NOTE), (6, 'Satış', '120', 'S6', NULL)"),
              {{QStringLiteral("NOTE"), QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Teslim {\\b hafta} sonu\\par}")}});
    db().exec(QStringLiteral("INSERT INTO BELGE (DOCNO, DOCNAME, FATNO, KODU) VALUES "
                             "(1, 'irsaliye.pdf', 5, '120'), (2, 'baska.pdf', 6, '120')"));
    SlipFormOpening opening;
    opening.cno = QStringLiteral("04");
    opening.cObjKod = QStringLiteral("0050");
    opening.csorgu = platform::SqlCondition::equals(QStringLiteral("FISNO"), 5);
    opening.cActivePage = QStringLiteral("1");
    const std::unique_ptr<Turetimhar> form(invoicing::furetimharAc(session(), opening));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->FisAcik->toPlainText(), QStringLiteral("Teslim hafta sonu"));
    QTextCursor word(form->FisAcik->document());
    word.setPosition(8);
    EXPECT_EQ(word.charFormat().fontWeight(), QFont::Bold) << "the bold word keeps its weight";
    word.setPosition(16);
    EXPECT_EQ(word.charFormat().fontWeight(), QFont::Normal);
    QStringList names;
    Dataset &documents = form->DokYonet1->DokDataSet();
    for (documents.first(); !documents.eof(); documents.next())
        names << documents.fieldByName(QStringLiteral("DOCNAME")).asString();
    EXPECT_EQ(names, QStringList{QStringLiteral("irsaliye.pdf")});
}

// The note typed on the "Açıklama" page, bold and all, is saved with the
// slip and shown again when the slip is opened; a note only looked at is
// stored again as it was, whatever wrote it.
TEST_P(SlipForm, TheNoteIsEditedAndSavedWithTheSlip)
{
    const auto form = open("04", "0050", true);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->FisAcik->isReadOnly());
    EXPECT_TRUE(form->FisAcikBar->isEnabled());
    invoicing::StockDocument &doc = form->document();
    doc.header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
    doc.header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("S-7"));
    doc.lines.append();
    doc.lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("VIDA"));
    doc.lines.fieldByName(QStringLiteral("MIKTAR")).setValue(1);
    doc.columnLeft(QStringLiteral("MIKTAR"));
    form->PageGiris->setCurrentWidget(form->TabAciklama);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->FisAcik->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->FisAcik);
    QTest::keyClicks(form->FisAcik, QStringLiteral("Teslim "));
    QAction *bold = form->FisAcikBar->findChild<QAction *>(QStringLiteral("actBold"));
    ASSERT_TRUE(bold);
    bold->trigger();
    // Typed as a keyboard layout gives it: the letters come as the key's text.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Şubat"));
    QApplication::sendEvent(form->FisAcik, &typed);
    QTest::keyClick(form->FisAcik, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->FisAcik) << "Enter is the note's new paragraph";
    QTest::keyClicks(form->FisAcik, QStringLiteral("kapida"));
    form->btnpostClick();
    const double fisno = doc.header.fieldByName(QStringLiteral("FISNO")).asFloat();
    const QString stored = db().scalar(QStringLiteral("SELECT FISACIK FROM STKFIS WHERE FISNO = :FISNO"),
                                       {{QStringLiteral("FISNO"), fisno}})
                               .toString();
    EXPECT_EQ(printing::rtfToPlainText(stored), QStringLiteral("Teslim Şubat\r\nkapida"));
    const printing::RtfText text = printing::readRtf(stored);
    ASSERT_EQ(text.size(), 2);
    ASSERT_EQ(text.first().runs.size(), 2) << stored.toStdString();
    EXPECT_FALSE(text.first().runs.at(0).format.bold);
    EXPECT_TRUE(text.first().runs.at(1).format.bold);

    const QString older = QStringLiteral("{\\rtf1\\ansi\\ansicpg1254 Eski {\\b not} \\'fe\\par}");
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, TARIH, FISACIK) VALUES "
                             "(5, 'Satış', '120', 'S5', :TARIH, :NOTE)"),
              {{QStringLiteral("TARIH"), QDate(2026, 12, 1)}, {QStringLiteral("NOTE"), older}});
    SlipFormOpening opening;
    opening.cno = QStringLiteral("04");
    opening.cObjKod = QStringLiteral("0050");
    opening.csorgu = platform::SqlCondition::equals(QStringLiteral("FISNO"), 5);
    opening.cActivePage = QStringLiteral("1");
    const std::unique_ptr<Turetimhar> stock(invoicing::furetimharAc(session(), opening));
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->FisAcik->toPlainText(), QStringLiteral("Eski not ş"));
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(stock->FisAcik, &leave);
    Dataset &header = stock->document().header;
    if (!header.isEditing())
        header.edit();
    header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("S5-B"));
    stock->btnpostClick();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT EVRAKNO FROM STKFIS WHERE FISNO = 5")).toString(), QStringLiteral("S5-B"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FISACIK FROM STKFIS WHERE FISNO = 5")).toString(), older);
}

// A header the database refuses to write is told as the slip's, then as the
// failed save, and nothing of it is kept.
TEST_P(SlipForm, AFailedHeaderWriteIsToldAndKeepsNothing)
{
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO) VALUES (900, 'Alış', '120', 'S-1')"));
    db().exec(QStringLiteral("CREATE UNIQUE INDEX IX_TEST_EVRAKNO ON STKFIS (EVRAKNO)"));
    const auto form = open("04", "0050", true);
    ASSERT_TRUE(form);
    invoicing::StockDocument &doc = form->document();
    doc.header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
    doc.header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("S-1"));
    doc.lines.append();
    doc.lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("VIDA"));
    doc.lines.fieldByName(QStringLiteral("MIKTAR")).setValue(1);
    doc.columnLeft(QStringLiteral("MIKTAR"));
    messages.takeTexts();
    EXPECT_THROW(form->btnpostClick(), platform::Abort);
    const QStringList shown = messages.takeTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown.at(0), QStringLiteral("Master fiş kaydınız işlenemedi"));
    EXPECT_TRUE(shown.at(1).startsWith(QStringLiteral("Kayıt işlemi tamamlanamadı"))) << shown.at(1).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STKFIS")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOKHAR")), 0);
    EXPECT_TRUE(doc.header.isEditing()) << "the slip stays on the entry page";
}

// A slip that closed another keeps its account, depots and due date.
TEST_P(SlipForm, AClosingSlipKeepsItsAccountDepotsAndDueDate)
{
    const auto form = open("04", "0050", true);
    ASSERT_TRUE(form);
    QWidget *account = framework::EkranItemBul(*form->TabGiris1, QStringLiteral("KODU"));
    QWidget *depot = framework::EkranItemBul(*form->TabGiris1, QStringLiteral("DEPOKOD"));
    ASSERT_TRUE(account && depot);
    EXPECT_TRUE(account->isEnabled());
    form->document().header.fieldByName(QStringLiteral("OFISNO")).setValue(7);
    EXPECT_FALSE(account->isEnabled());
    EXPECT_FALSE(depot->isEnabled());
    form->document().header.fieldByName(QStringLiteral("OFISNO")).setValue(0);
    EXPECT_TRUE(account->isEnabled());
}

VEXA_INSTANTIATE_BACKENDS(SlipForm);

} // namespace
