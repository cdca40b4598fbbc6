/*
 * Runs EvrakAktar for a range of kinds and reads the new documents back from the database. SetUp
 * writes the firm's settings and the source documents, some with values the copy has to change, so
 * that a value taken over can be told from one the kind sets. A table of cases names the column to
 * read and the text expected in it. Three further tests change settings between copies and look at
 * the effect on a stock slip's line, a quotation's approval code and an order's approval state.
 */
#include "documents/copier/evrakaktar.h"
#include "tests/documents/copiertest.h"

#include <gtest/gtest.h>

using vexa::documents::EvrakAktar;

namespace {

/// One source document per kind; each kind's copy is read back by the
/// values that tell its recipe apart.
class CopyKinds : public vexa::testing::CopierTest
{
protected:
    void SetUp() override
    {
        CopierTest::SetUp();
        if (IsSkipped())
            return;
        // ONY and YK appear in none of the source rows, so finding them in a new quotation shows
        // that the setting was read.
        setParameter(QStringLiteral("TEKONAY"), QStringLiteral("ONY"));
        setParameter(QStringLiteral("TEK2YENIKOD"), QStringLiteral("YK"));
        setParameter(QStringLiteral("TEK2SATIS"), QStringLiteral(" "));
        // The two order settings differ so that they can be told apart: order 20 is of type
        // Verilen, and its copy has to take SIPONAYV's value, not this one.
        setParameter(QStringLiteral("SIPONAY"), QStringLiteral("Sevkedilebilir"));
        setParameter(QStringLiteral("SIPONAYV"), QStringLiteral("Onay Bekliyor"));
        setParameter(QStringLiteral("STK_DEPO"), QStringLiteral("D1"));

        insert(QStringLiteral("TEKLIF"), {{"FISNO", 10.0}, {"KODU", "C1"}, {"FISTURU", "Verilen"}, {"TEKLIFACIK", "not"}});
        insert(QStringLiteral("TEKHAR"), {{"REFNO", 1.0}, {"FISNO", 10.0}, {"REFNOK", 0.0}, {"STOKKOD", "A"}, {"ACIKLAMA", "satır"}});
        // The logged revision 50 belongs to quotation 10 but has account C2, number REV-1 and, on
        // the line tied to it by LOGREFNOUST 50, stock OLD. Kind 1 is given 50, so a copy of the
        // live rows would show up as C1 and A.
        insert(QStringLiteral("TEKLIF_LOG"), {{"LOGREFNO", 50.0}, {"LOGREFNOUST", 0.0}, {"LOGTIP", "R"}, {"LOGUSER", "7"}, {"LOGTARIH", at(2024, 3, 1)}, {"FISNO", 10.0},
                                              {"KODU", "C2"}, {"EVRAKNO", "REV-1"}});
        insert(QStringLiteral("TEKHAR_LOG"), {{"LOGREFNO", 51.0}, {"LOGREFNOUST", 50.0}, {"LOGTIP", "R"}, {"LOGUSER", "7"}, {"LOGTARIH", at(2024, 3, 1)}, {"REFNO", 1.0},
                                              {"FISNO", 10.0}, {"REFNOK", 0.0}, {"STOKKOD", "OLD"}});
        // Closed, with 4 delivered on its line, so the copy has to reset both: it is expected open
        // (H) with 0 delivered.
        insert(QStringLiteral("SIPM"), {{"SIPNO", 20.0}, {"KODU", "C1"}, {"FISTURU", "Verilen"}, {"KAPALI", "E"}});
        insert(QStringLiteral("SIPH"), {{"SIPHNO", 21.0}, {"SIPNO", 20.0}, {"STOKKOD", "A"}, {"KAPALI", "E"}, {"TESLIMEDILEN", 4.0}});
        insert(QStringLiteral("ARZ"), {{"AFIS", 30.0}, {"KODU", "C1"}, {"BTARIH", at(2024, 1, 2)}, {"GENTOP", 90.0}});
        insert(QStringLiteral("STOKHAR_ARZ"), {{"REFNO", 31.0}, {"AFIS", 30.0}, {"STOKKOD", "A"}, {"MIKTAR", 2.0}});
        insert(QStringLiteral("FIRSAT"), {{"FISNO", 40.0}, {"KODU", "C1"}, {"TAKIPTE", "H"}});
        insert(QStringLiteral("FIRSATH"), {{"REFNO", 41.0}, {"FISNO", 40.0}, {"STOKKOD", "A"}});
        insert(QStringLiteral("SEREGITIM"), {{"EGNO", 60.0}, {"PKODU", "P1"}, {"DERSKODU", "ISG"}});
    }
};

// Each copy's key is put into the conditions of its checks, and the values found are compared as
// text. A key of 0 means the copy failed and ends the test at that kind, showing the last message.
TEST_P(CopyKinds, EachKindWritesItsRecipesValues)
{
    struct Check
    {
        const char *table;
        // Either a column name or an expression such as COUNT(*), which lets a check ask whether a
        // row exists instead of what it holds.
        const char *column;
        const char *where; ///< %1 is the new header's key
        const char *expected;
    };
    struct Case
    {
        int kind;
        // A key in the table this kind reads from: 50 is a LOGREFNO, 30 an AFIS and 60 an EGNO.
        double source;
        QList<Check> checks;
    };
    // Several results are not plain copies of a source column. Kind 6 sets GENTOP back from 90 to
    // 0. Kind 9 turns TAKIPTE from H to E and gives the line SIRANO 41, the REFNO of its source
    // line. Kind 12 ties the stock line to the waybill by IFISNO, leaves its FISNO at 0 and books
    // no CARIHAR row with KA F under that key.
    const QList<Case> cases{
        {1, 50, {{"TEKLIF", "KODU", "FISNO = %1", "C2"}, {"TEKLIF", "EVRAKNO", "FISNO = %1", "REV-1"},
                 {"TEKHAR", "STOKKOD", "FISNO = %1", "OLD"}, {"TEKLIF", "ONAYKODU", "FISNO = %1", "ONY"}}},
        {4, 20, {{"SIPM", "SIPONAY", "SIPNO = %1", "Onay Bekliyor"}, {"SIPM", "KAPALI", "SIPNO = %1", "H"},
                 {"SIPH", "KAPALI", "SIPNO = %1", "H"}, {"SIPH", "TESLIMEDILEN", "SIPNO = %1", "0"}}},
        {6, 30, {{"ARZ", "GENTOP", "AFIS = %1", "0"}, {"ARZ", "KODU", "AFIS = %1", "C1"},
                 {"ARZ", "COUNT(*)", "BTARIH IS NOT NULL AND AFIS = %1", "1"}}},
        {7, 30, {{"TEKLIF", "ISLAH", "FISNO = %1", "YK"},
                 {"TEKLIF", "EKIPNO", "FISNO = %1", "0"}, {"TEKLIF", "FISTURU", "FISNO = %1", "Verilen"},
                 {"TEKHAR", "MD", "FISNO = %1", "M"}, {"TEKHAR", "MIKTAR", "FISNO = %1", "2"}}},
        {9, 40, {{"TEKLIF", "TAKIPTE", "FISNO = %1", "E"}, {"TEKLIF", "REVIZYON", "FISNO = %1", "H"},
                 {"TEKHAR", "SIRANO", "FISNO = %1", "41"}}},
        {10, 60, {{"SEREGITIM", "DERSKODU", "EGNO = %1", "ISG"}}},
        {12, 10, {{"IRSM", "FISTURU", "FISNO = %1", "Satış"}, {"IRSM", "FISACIK", "FISNO = %1", "not"},
                  {"STOKHAR", "ACIKLAMA", "FISNO = 0 AND IFISNO = %1", "satır"}, {"STOKHAR", "DEPOKOD", "IFISNO = %1", "D1"},
                  {"CARIHAR", "COUNT(*)", "KA = 'F' AND FISNO = %1", "0"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const double key = EvrakAktar(session(), c.kind, c.source);
        ASSERT_GT(key, 0.0) << qPrintable(messages.lastText());
        for (const Check &check : c.checks) {
            SCOPED_TRACE(check.column);
            // The key is written with format f and no decimals, since arg's default form would
            // turn a key such as 1234567 into 1.23457e+06, which is a different number.
            QVariant v = value(QLatin1String(check.table), QLatin1String(check.column),
                               QString::fromUtf8(check.where).arg(key, 0, 'f', 0));
            // Doubles go through QString::number, so 2.0 and 0.0 compare as 2 and 0; counts and
            // texts are converted directly.
            const QString text = v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString();
            EXPECT_EQ(text, QString::fromUtf8(check.expected));
        }
    }
    EXPECT_EQ(messages.takeTexts(), QStringList());
}

// The line of quotation 10 says satır while the card of stock A says Kart A. Kind 11 with the
// setting E takes the card's CINSI; with H it keeps the line's own text. Both passes copy the same
// source, so the condition on the new slip's FISNO is what keeps the first slip's line out of the
// second check.
TEST_P(CopyKinds, TheFatstacikSettingGivesSlipLinesTheStockCardsName)
{
    insert(QStringLiteral("STOK"), {{"STOKKOD", "A"}, {"CINSI", "Kart A"}});
    for (const auto &[setting, expected] : {std::pair{"E", "Kart A"}, std::pair{"H", "satır"}}) {
        SCOPED_TRACE(setting);
        setParameter(QStringLiteral("FATSTACIK"), QLatin1String(setting));
        const double slip = EvrakAktar(session(), 11, 10);
        ASSERT_GT(slip, 0.0) << qPrintable(messages.lastText());
        EXPECT_EQ(value(QStringLiteral("STOKHAR"), QStringLiteral("ACIKLAMA"), QStringLiteral("FISNO = %1").arg(slip)).toString(),
                  QString::fromUtf8(expected));
    }
}

// A quotation made by the copier, a copy (kind 0) or one made from a
// service ticket (kind 7), starts in TEKONAY; without it, approved in a
// firm without the approval workflow, where no step would approve it, and
// not approved under the workflow, whose "Onayla" then takes it on.
TEST_P(CopyKinds, ACopiedQuotationStartsInTheFirmsInitialApprovalState)
{
    // A TEKONAY that is set wins over the workflow, so Onaylandı stays even under E. A single
    // space counts as not set, and an empty workflow setting gives the same state as H.
    const struct
    {
        const char *tekonay;
        const char *workflow;
        const char *expected;
    } cases[] = {
        {"", "H", "Onaylandı"},    {" ", "", "Onaylandı"},        {"", "E", "Onaylanmadı"},
        {"ONY", "H", "ONY"},       {"Onaylandı", "E", "Onaylandı"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.tekonay) + "/" + c.workflow);
        setParameter(QStringLiteral("TEKONAY"), QString::fromUtf8(c.tekonay));
        setParameter(QStringLiteral("ISKONTOYETKI"), QString::fromUtf8(c.workflow));
        // Quotation 10 copied and ticket 30 turned into a quotation have to give the same code
        // under the same settings.
        for (const auto &[kind, source] : {std::pair{0, 10.0}, std::pair{7, 30.0}}) {
            const double copy = EvrakAktar(session(), kind, source);
            ASSERT_GT(copy, 0.0) << kind << " " << qPrintable(messages.lastText());
            const QString where = QStringLiteral("FISNO = %1").arg(copy, 0, 'f', 0);
            EXPECT_EQ(value(QStringLiteral("TEKLIF"), QStringLiteral("ONAYKODU"), where).toString(), QString::fromUtf8(c.expected))
                << kind;
        }
    }
}

// A copied order of a firm whose approval setting is blank, or names no
// state, is a new record, as a new order is, so that it can be sent for
// approval.
TEST_P(CopyKinds, AnOrderCopiedUnderABlankApprovalSettingIsANewRecord)
{
    // SV is not blank but ends the same way as the empty string. With Onay Bekliyor, a state that
    // exists, the kind 4 case above expects the setting itself.
    for (const char *setting : {"", "SV"}) {
        SCOPED_TRACE(setting);
        setParameter(QStringLiteral("SIPONAYV"), QString::fromUtf8(setting));
        const double copy = EvrakAktar(session(), 4, 20);
        ASSERT_GT(copy, 0.0) << qPrintable(messages.lastText());
        EXPECT_EQ(value(QStringLiteral("SIPM"), QStringLiteral("SIPONAY"), QStringLiteral("SIPNO = %1").arg(copy, 0, 'f', 0)).toString(),
                  QStringLiteral("Yeni Kayıt"));
    }
}

VEXA_INSTANTIATE_BACKENDS(CopyKinds);

} // namespace
