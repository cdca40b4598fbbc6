/*
 * Enters one sales invoice through the slip form, posts it, and checks that its text print and its
 * PDF show the same items, discounts and totals. The fixture's set-up seeds the cards, fills the
 * form and leaves two things for the tests: the open form, which the text test prints from, and
 * the posted slip's number, from which the PDF test builds its pages. Both tests cut the print
 * into lines of text, and one shared check finds the amounts by their labels and adds them up. The
 * check therefore depends on a label and its amount standing on the same line.
 */
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/turetimhar.h"

#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagerenderer.h"
#include "printing/formprint/formprintdata.h"
#include "printing/formprint/formprintjob.h"
#include "tests/core/sessiontest.h"
#include "tests/support/modalsteps.h"
#include "tests/support/screenshot.h"
#include "tests/support/testpaths.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using invoicing::Turetimhar;

namespace {

/// The amount printed after `label` on the first line that holds it, read
/// as Turkish digits ("1.031,94"); -1 when the line or the amount is
/// missing.
double amountAfter(const QStringList &lines, const QString &label)
{
    // The decimal comma is required, so whole numbers such as the 120 of an account code or a
    // ten-digit tax number never match. Dots are taken only as part of the digits before the
    // comma.
    static const QRegularExpression number(QStringLiteral("-?[0-9][0-9.]*,[0-9]+"));
    for (const QString &line : lines) {
        const qsizetype at = line.indexOf(label);
        if (at < 0)
            continue;
        // The search starts behind the label, so a number printed to its left is not taken. The
        // first line with the label decides: without an amount there the answer is -1, even if a
        // later line has one. "Toplam" is also part of "Ara Toplam" and "Genel Toplam", so the
        // gross is found only while its row comes before those.
        const QRegularExpressionMatch m = number.match(line, at + label.size());
        return m.hasMatch() ? m.captured().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble()
                            : -1;
    }
    return -1;
}

/// The numbers of the first line that holds `text`, in their order.
QList<double> numbersOn(const QStringList &lines, const QString &text)
{
    static const QRegularExpression number(QStringLiteral("-?[0-9][0-9.]*,[0-9]+"));
    QList<double> found;
    for (const QString &line : lines) {
        if (!line.contains(text))
            continue;
        for (const QRegularExpressionMatch &m : number.globalMatch(line))
            found << m.captured().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        // Stops at the first line found, so the numbers of a later line naming the same item are
        // not mixed in.
        break;
    }
    return found;
}

/// A sale to customer 120, whose card holds its address and tax number, at
/// 20 % VAT: twenty screws (VIDA-M8) at 25,00 with 10 % off and three nuts
/// (SOMUN-M8) at 150,00 with 5 % off, and 2 % off the invoice. Its gross
/// is 950,00, the line discounts 72,50, the invoice's 17,55, the subtotal
/// 859,95, the VAT 171,99 and the total 1.031,94.
class InvoicePrints : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base set-up only leaves that function, so it has to be asked for here
        // before the session and the database are used.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.CarDec = 2;
        f.BFiyatDec = 2;
        f.StkMikDec = 2;
        setParameter(QStringLiteral("KDV"), QStringLiteral("20"));
        setParameter(QStringLiteral("STK_DEPO"), QStringLiteral("D1"));
        setParameter(QStringLiteral("FATADRSOR"), QStringLiteral("H"));
        // The period spans the whole year of the session's day, so the test does not depend on the
        // date it runs on.
        session().DonemBaslangic = QDate(session().Bugun.year(), 1, 1);
        session().DonemBitis = QDate(session().Bugun.year(), 12, 31);
        session().ExeYolu = vexa::testing::testPath("sourceRoot", u"resources/");
        grant(QStringLiteral("M_FAT_SATIS"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
        exec("INSERT INTO KART (KODU, FIRMA, CKP, ADRES, SEMT, SEHIR, VDAIRE, VNUMARA) VALUES ('120', "
             "'Deniz Ticaret A.Ş.', 'K', 'Atatürk Cad. No:12', 'Konak', 'İzmir', 'Kordon', '1234567890')");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES "
             "('VIDA-M8', 'Vida M8 Galvaniz', 'ADET', 20, 25, 'TL'), ('SOMUN-M8', 'Somun M8', 'ADET', 20, 150, 'TL')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA-M8', 'ADET', 1), ('SOMUN-M8', 'ADET', 1)");
        invoicing::InvoicingModule().registerInto(session().registry());

        invoicing::SlipFormOpening opening;
        opening.cno = QStringLiteral("04");
        opening.cObjKod = QStringLiteral("0050");
        opening.lyeni = true;
        // The fixture owns the form from here on. A failed ASSERT in SetUp ends it and keeps the
        // test body from running, so the tests may use the form without a check.
        form.reset(invoicing::furetimharAc(session(), opening));
        ASSERT_TRUE(form);
        invoicing::StockDocument &doc = form->document();
        doc.header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
        doc.header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("F-2025-1"));
        // No price is given here; the expected amounts follow from the cards' 25 and 150. Screws:
        // 20 x 25 = 500, 10 % off is 50. Nuts: 3 x 150 = 450, 5 % off is 22,50. Together that is
        // 950 gross and 72,50 of line discounts.
        for (const auto &[stock, quantity, discount] : {std::tuple{"VIDA-M8", 20, 10}, std::tuple{"SOMUN-M8", 3, 5}}) {
            doc.lines.append();
            doc.lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QLatin1String(stock));
            doc.lines.fieldByName(QStringLiteral("MIKTAR")).setValue(quantity);
            doc.lines.fieldByName(QStringLiteral("ISKONTO")).setValue(discount);
            // Setting the field does not move through the grid, so leaving the discount column is
            // reported to the document by hand.
            doc.columnLeft(QStringLiteral("ISKONTO"));
        }
        // Taken from what the line discounts leave: 2 % of 877,50 is 17,55, the subtotal is
        // 859,95, 20 % VAT on it 171,99.
        doc.header.fieldByName(QStringLiteral("FISKONTO")).setValue(2);
        form->btnpostClick();
        fisno = doc.header.fieldByName(QStringLiteral("FISNO")).asFloat();
        // Reads the total back from the database, so a wrong calculation or a failed post stops
        // here and is not mistaken for a printing fault.
        ASSERT_EQ(db().scalar(QStringLiteral("SELECT GENTOP FROM STKFIS WHERE FISNO = :FISNO"), {{QStringLiteral("FISNO"), fisno}})
                      .toDouble(),
                  1031.94);
    }

    void TearDown() override
    {
        // The form was opened on the session and has to be gone before the base class takes the
        // session down.
        form.reset();
        SessionTest::TearDown();
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    /// What a printed invoice must hold to add up: the lines' amounts make
    /// the gross, the discounts the subtotal, the VAT the total.
    static void expectAddsUp(const QStringList &lines, const QStringList &labels)
    {
        const QString text = lines.join(QLatin1Char('\n'));
        for (const char *shown : {"Vida M8 Galvaniz", "Somun M8", "Deniz Ticaret A.Ş.", "Atatürk Cad. No:12", "Konak",
                                  "İzmir", "Kordon", "1234567890"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << qPrintable(text);
        const QList<double> screws = numbersOn(lines, QStringLiteral("VIDA-M8"));
        const QList<double> nuts = numbersOn(lines, QStringLiteral("SOMUN-M8"));
        // Guards the last() calls below, which need a list with at least one number. The ASSERT
        // leaves only this helper, not the test that called it.
        ASSERT_FALSE(screws.isEmpty() || nuts.isEmpty()) << qPrintable(text);
        EXPECT_TRUE(screws.contains(10)) << "the screws' 10 % off";
        EXPECT_TRUE(nuts.contains(5)) << "the nuts' 5 % off";
        // The caller must give six labels in this order: gross, line discounts, invoice discount,
        // subtotal, VAT, total.
        const double gross = amountAfter(lines, labels[0]);
        const double lineDiscounts = amountAfter(lines, labels[1]);
        const double invoiceDiscount = amountAfter(lines, labels[2]);
        const double subtotal = amountAfter(lines, labels[3]);
        const double vat = amountAfter(lines, labels[4]);
        const double total = amountAfter(lines, labels[5]);
        // Relies on the line's amount being the last decimal number printed on it: 500 + 450 =
        // 950.
        EXPECT_DOUBLE_EQ(screws.last() + nuts.last(), gross) << "the lines make the gross";
        EXPECT_DOUBLE_EQ(gross, 950);
        EXPECT_DOUBLE_EQ(lineDiscounts, 72.5);
        EXPECT_DOUBLE_EQ(invoiceDiscount, 17.55);
        // The differences are formed from binary fractions and may be off in the last digits,
        // hence a tolerance here and below, while amounts read straight from the print are
        // compared directly.
        EXPECT_NEAR(gross - lineDiscounts - invoiceDiscount, subtotal, 1e-9);
        EXPECT_DOUBLE_EQ(subtotal, 859.95);
        EXPECT_DOUBLE_EQ(vat, 171.99);
        EXPECT_NEAR(subtotal + vat, total, 1e-9);
        EXPECT_DOUBLE_EQ(total, 1031.94);
    }

    std::unique_ptr<Turetimhar> form;
    double fisno = 0;
};

// "Fat.Yazdır" to the screen: the shipped text design prints the account's
// address and tax number, the items' names, each line's discount and the
// invoice's, and totals that add up.
TEST_P(InvoicePrints, TheTextPrintShowsTheItemsAndTheDiscountsAndAddsUp)
{
    QStringList lines;
    {
        // The steps must be in place before the action is triggered, because the dialogs are modal
        // and the trigger returns only once they are closed. The list of lines is declared outside
        // this block, since a step fills it by reference.
        vexa::testing::ModalSteps steps;
        steps.then([](QWidget &choice) { choice.findChild<QPushButton *>(QStringLiteral("btnEkran"))->click(); })
            .then(
                [&lines](QWidget &preview) {
                    // The text must be copied before reject() closes the preview; that closing
                    // lets the trigger below return. The predicate given with this step knows the
                    // preview by its QPlainTextEdit.
                    lines = preview.findChild<QPlainTextEdit *>()->toPlainText().split(QLatin1Char('\n'));
                    vexa::testing::saveScreenshot(preview, QStringLiteral("invoice-text-print"));
                    static_cast<QDialog &>(preview).reject();
                },
                [](QWidget &window) { return window.findChild<QPlainTextEdit *>() != nullptr; });
        form->FaturaBas1->trigger();
    }
    ASSERT_FALSE(lines.isEmpty());
    expectAddsUp(lines, {QStringLiteral("Toplam"), QStringLiteral("Satır İskontoları"), QStringLiteral("Fatura İskontosu"),
                         QStringLiteral("Ara Toplam"), QStringLiteral("KDV Toplamı"), QStringLiteral("Genel Toplam")});
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Tutar İskontosu")))
        << "no amount discount, no row of it";
}

// The shipped invoice form, read back from its PDF, shows the same.
TEST_P(InvoicePrints, TheFormsPdfShowsTheItemsAndTheDiscountsAndAddsUp)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("fatura.pdf"));
    // Works from the slip's number alone, so this prints what was posted and not what the open
    // form holds.
    printing::FormPrintJob job(session(), printing::FormDocument::Invoice, fisno);
    platform::report::writePdf(job.pages(), pdf);
    // A run on a display keeps a picture of the page beside the windows'.
    if (const QString shots = qEnvironmentVariable("VEXA_SCREENSHOT_DIR"); !shots.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                       QStringLiteral("-singlefile"), pdf,
                                                       QDir(shots).filePath(QStringLiteral("invoice-form-pdf"))});
    // The -layout option keeps the columns of a row on one text line, which the search by label
    // needs. The final dash sends the text to standard output.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Also false when the program cannot be started, so a machine without it fails here with its
    // name and not later on missing amounts.
    ASSERT_TRUE(text.waitForFinished(60000)) << "pdftotext (poppler-utils)";
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'));
    expectAddsUp(lines, {QStringLiteral("Toplam"), QStringLiteral("Satır İskontoları"), QStringLiteral("Fatura İskontosu"),
                         QStringLiteral("Ara Toplam"), QStringLiteral("KDV Toplamı"), QStringLiteral("Genel Toplam")});
}

// Parameterized tests run only once instantiated; this supplies the database backends as their
// parameters.
VEXA_INSTANTIATE_BACKENDS(InvoicePrints);

} // namespace
