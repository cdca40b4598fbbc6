/*
 * Works the subtotal dialog and the VAT withholding dialog as a user would and checks what they
 * write to the slip header. Both calls run until their dialog closes, so each test first registers
 * a whenOpen handler that types, clicks and checks inside the open dialog. The header is an
 * in-memory record shared by the helpers and the dialogs. A confirmed dialog leaves it in edit
 * state, so the tests post it before going on.
 */
#include "invoicing/dialogs/tfkdvtevkifat.h"
#include "invoicing/dialogs/tftekliftutar2.h"

#include "core/settings/formats.h"
#include "framework/widgets/tacalcedit.h"
#include "invoicing/invoicingmessages.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/framework/dialogstest.h"
#include "tests/support/screenshot.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace vexa;
using namespace vexa::invoicing;
using platform::FieldType;
using vexa::testing::whenOpen;

namespace {

// Gives each test a fresh header of one row with every amount at zero, so a test sets only the
// figures it depends on. The helpers read and write that row by field name.
class TotalDialogs : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Without this return a test skipped by the base class would still go on to use the
        // session.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.CarDec = 2;
        f.StkMikDec = 2;
        f.BFiyatDec = 2;
        f.DovKod1 = QStringLiteral("TL");
        setParameter(QStringLiteral("MASRAFKDV"), QStringLiteral("H"));
        // The fields have to exist before the dataset opens. The single row is then filled with
        // zeros, so an amount that no test sets reads as a real 0.
        for (const char *name : {"ARATUTAR", "SISKONTO", "TOPTUTAR", "GENTOP", "KDVTOP", "KDVTOP_1", "FKDV", "TAHKDVPAY",
                                 "TAHKDVPAYDA", "TAHKDVTUTAR", "TEVKDVPAY", "TEVKDVPAYDA", "TEVKDVTUTAR"})
            header.addField(QLatin1String(name), FieldType::Float);
        header.open();
        header.append();
        for (int i = 0; i < header.fieldCount(); ++i)
            header.field(i).setValue(0);
        header.post();
    }

    // Posts after every change, which leaves the header in browse state. A later Edit state
    // therefore shows that the dialog's own code began the edit.
    void setHeader(const char *name, double value)
    {
        if (!header.isEditing())
            header.edit();
        header.fieldByName(QLatin1String(name)).setValue(value);
        header.post();
    }
    double headerValue(const char *name) { return header.fieldByName(QLatin1String(name)).asFloat(); }

    // Sends real key presses after emptying the box, so the dialog reacts as it does to a user. An
    // empty text just leaves the box cleared.
    static void type(framework::TaCalcEdit *edit, const QString &text)
    {
        edit->selectAll();
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    platform::MemoryDataset header;
};

// A subtotal of 1,000 brought to 900: the warnings keep the dialog open,
// then 100 more of fixed discount gives the subtotal asked for.
TEST_P(TotalDialogs, ANewSubtotalBecomesAFixedDiscount)
{
    platform::MemoryDataset lines;
    for (const char *name : {"MIKTAR", "FIYAT", "TUTAR", "DOVKUR", "TUTARTL", "ISKONTO", "ISKONTO2", "ISKONTO3", "INDIRIM",
                             "INDIRIMD", "NETTUTAR", "NETTUTARD", "NETFIYAT", "NETFIYATD"})
        lines.addField(QLatin1String(name), FieldType::Float);
    lines.addField(QStringLiteral("DOVKOD"), FieldType::Text, 3);
    lines.addField(QStringLiteral("KDV"), FieldType::Integer);
    lines.open();
    lines.append();
    for (int i = 0; i < lines.fieldCount(); ++i)
        lines.field(i).setValue(0);
    // 4 pieces at 250 make the 1,000 set as the header's subtotal below, and the 20% rate gives
    // the VAT checked after the change.
    lines.fieldByName(QStringLiteral("MIKTAR")).setValue(4);
    lines.fieldByName(QStringLiteral("FIYAT")).setValue(250);
    lines.fieldByName(QStringLiteral("DOVKOD")).setValue(QStringLiteral("TL"));
    lines.fieldByName(QStringLiteral("KDV")).setValue(20);
    lines.post();
    setHeader("ARATUTAR", 1000);

    auto guard = whenOpen<TfTeklifTutar2>([&](TfTeklifTutar2 &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Fiş Ara Toplam Değiştir"));
        EXPECT_EQ(dialog.lblTutar->text(), QStringLiteral("Fiş Ara Toplamı :  1.000,00"));
        EXPECT_EQ(dialog.lblTutar2->text(), QStringLiteral("Fiş Ara Toplamı :  0,00"));
        EXPECT_EQ(dialog.btnUygula->text(), QStringLiteral("     &Uygula     "));
        EXPECT_EQ(dialog.btnCikis->text(), QStringLiteral("Çıkış"));
        EXPECT_EQ(dialog.edtTutar->decimals(), 2);
        EXPECT_TRUE(dialog.edtTutar->hasFocus());

        // takeTexts empties the collected messages, so each comparison sees only the warning of
        // the click just before it. Here both amounts are still blank.
        dialog.btnUygula->click();
        EXPECT_EQ(messages.takeTexts(), QStringList{messages::EnterAmount});
        // Only the second amount is filled in, against a second subtotal shown as 0,00, and this
        // brings a different warning.
        type(dialog.edtTutar2, QStringLiteral("30"));
        dialog.btnUygula->click();
        EXPECT_EQ(messages.takeTexts(), QStringList{messages::NoDollarSubtotal});
        EXPECT_TRUE(dialog.isVisible());

        // The second box is emptied first, so that the 900 is judged alone.
        type(dialog.edtTutar2, QString());
        type(dialog.edtTutar, QStringLiteral("900"));
        vexa::testing::saveScreenshot(dialog, QStringLiteral("subtotal-change"));
        dialog.btnUygula->click();
        EXPECT_EQ(messages.takeTexts(), QStringList{messages::SaveAgain});
        // The difference between the old and the new subtotal: 1,000 - 900 = 100.
        EXPECT_EQ(dialog.FFark, 100);
    });
    EXPECT_TRUE(araToplamDegistir(session(), header, lines, 20, QStringLiteral("04")));
    EXPECT_EQ(header.state(), platform::Dataset::State::Edit);
    // The discount was 0, so it now equals the difference. VAT follows the reduced subtotal: 900 x
    // 20% = 180.
    EXPECT_EQ(headerValue("SISKONTO"), 100);
    EXPECT_EQ(headerValue("ARATUTAR"), 900);
    EXPECT_EQ(headerValue("KDVTOP"), 180);

    // "Çıkış" changes nothing.
    header.post();
    // The header was posted just above, so finding it in Browse afterwards shows that leaving the
    // dialog began no edit. The 500 typed here would otherwise have raised the discount.
    auto closing = whenOpen<TfTeklifTutar2>([](TfTeklifTutar2 &dialog) {
        type(dialog.edtTutar, QStringLiteral("500"));
        dialog.btnCikis->click();
    });
    EXPECT_FALSE(araToplamDegistir(session(), header, lines, 20, QStringLiteral("04")));
    EXPECT_EQ(header.state(), platform::Dataset::State::Browse);
    EXPECT_EQ(headerValue("SISKONTO"), 100);
}

// The withholding: the preview follows the typed fraction on the first
// rate's VAT; a wrong fraction warns and stays; Tamam writes the six values.
TEST_P(TotalDialogs, TheWithholdingFractionIsPreviewedCheckedAndWritten)
{
    // The starting figures agree with each other: 5/10 of the first rate's VAT of 180 is withheld,
    // which leaves the 90 in TEVKDVTUTAR.
    setHeader("KDVTOP_1", 180);
    setHeader("FKDV", 18);
    setHeader("TAHKDVPAY", 5);
    setHeader("TAHKDVPAYDA", 10);
    setHeader("TEVKDVTUTAR", 90);

    auto guard = whenOpen<Tfkdvtevkifat>([&](Tfkdvtevkifat &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("KDV Tevkifatı"));
        EXPECT_EQ(dialog.lblKdvTutar->text(), QStringLiteral("%18 KDV Tutarı : 180,00"));
        EXPECT_EQ(dialog.edtTahKdvPay->value(), 5);
        EXPECT_EQ(dialog.edtTahKdvPayda->value(), 10);
        EXPECT_EQ(dialog.edtTevKdvTutar->value(), 90);
        EXPECT_EQ(dialog.edtTahKdvPay->maxLength(), 2);
        EXPECT_TRUE(dialog.edtTevKdvTutar->isReadOnly());
        EXPECT_EQ(dialog.btnTamam->text(), QStringLiteral("     Tamam     "));
        EXPECT_EQ(dialog.btnVazgec->text(), QStringLiteral("Vazgeç"));

        // With a denominator given, the numerator has to lie above zero and below it. The cases
        // are zero, equal to the denominator, and negative; all three bring the same warning and
        // leave the dialog open.
        for (const auto &[numerator, denominator] : {std::pair{"0", "10"}, std::pair{"10", "10"}, std::pair{"-1", "10"}}) {
            type(dialog.edtTahKdvPay, QLatin1String(numerator));
            type(dialog.edtTahKdvPayda, QLatin1String(denominator));
            dialog.btnTamam->click();
            EXPECT_EQ(messages.takeTexts(), QStringList{messages::BadFraction}) << numerator << "/" << denominator;
            EXPECT_TRUE(dialog.isVisible());
        }
        EXPECT_EQ(headerValue("TAHKDVPAY"), 5) << "nothing is written before Tamam";

        type(dialog.edtTahKdvPay, QStringLiteral("3"));
        type(dialog.edtTahKdvPayda, QStringLiteral("10"));
        // Read without any click, since the preview follows the typing: 180 x 3/10 = 54. The other
        // share takes the rest, 10 - 3 = 7 parts, or 126, and the two amounts add up to 180 again.
        EXPECT_EQ(dialog.edtTahKdvTutar->value(), 54);
        EXPECT_EQ(dialog.edtTevKdvPay->value(), 7);
        EXPECT_EQ(dialog.edtTevKdvPayda->value(), 10);
        EXPECT_EQ(dialog.edtTevKdvTutar->value(), 126);
        vexa::testing::saveScreenshot(dialog, QStringLiteral("withholding"));
        dialog.btnTamam->click();
        EXPECT_TRUE(messages.takeTexts().isEmpty());
    });
    EXPECT_TRUE(kdvtevkifatAc(session(), header));
    EXPECT_EQ(header.state(), platform::Dataset::State::Edit);
    // The same figures as in the preview, now read from the header, which is still in edit state
    // and not yet posted.
    const std::pair<const char *, double> written[] = {{"TAHKDVPAY", 3},  {"TAHKDVPAYDA", 10}, {"TAHKDVTUTAR", 54},
                                                       {"TEVKDVPAY", 7},  {"TEVKDVPAYDA", 10}, {"TEVKDVTUTAR", 126}};
    for (const auto &[name, value] : written)
        EXPECT_EQ(headerValue(name), value) << name;
    header.post();

    // 0/0 clears the withholding; a numerator over no denominator is taken
    // as none; "Vazgeç" writes nothing.
    const struct
    {
        const char *numerator;
        const char *denominator;
        bool confirm;
        double tahKdvPay;
        double tevKdvTutar;
    } cases[] = {{"0", "0", true, 0, 0}, {"3", "0", true, 3, 0}, {"4", "10", false, 3, 0}};
    // The cases build on each other through the one header. 3/0 stores the numerator 3 but no
    // amount, so the cancelled 4/10 has to find 3 and 0 still in place; confirmed, it would have
    // written 4 and 180 x 6/10 = 108.
    for (const auto &c : cases) {
        // Every round opens a new dialog and so registers its own handler, before the call that
        // opens it.
        auto again = whenOpen<Tfkdvtevkifat>([&](Tfkdvtevkifat &dialog) {
            type(dialog.edtTahKdvPay, QLatin1String(c.numerator));
            type(dialog.edtTahKdvPayda, QLatin1String(c.denominator));
            (c.confirm ? dialog.btnTamam : dialog.btnVazgec)->click();
        });
        EXPECT_EQ(kdvtevkifatAc(session(), header), c.confirm) << c.numerator << "/" << c.denominator;
        EXPECT_TRUE(messages.takeTexts().isEmpty());
        EXPECT_EQ(headerValue("TAHKDVPAY"), c.tahKdvPay) << c.numerator << "/" << c.denominator;
        EXPECT_EQ(headerValue("TEVKDVTUTAR"), c.tevKdvTutar) << c.numerator << "/" << c.denominator;
        // Only a confirmed round leaves an edit open. Posting it lets the next round start from
        // browse state.
        if (header.isEditing())
            header.post();
    }
}

// A TEST_P suite has no runs of its own until it is instantiated with parameters.
VEXA_INSTANTIATE_BACKENDS(TotalDialogs);

} // namespace
