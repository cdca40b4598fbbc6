/*
 * Checks how a draft for a new quotation is put together from existing ones and handed to the
 * quotation form. quotationDraft takes the header values from one quotation and the lines from a
 * list of quotations, which a list of locations (MAHAL) can narrow. TeklifKopyalaSecili passes a
 * draft on inside an OpenerCall to the opener registered as teklifAc, and that opener has to take
 * it, or the user is told that the new quotation failed. Two tests look at the draft alone and two
 * at the handing over.
 */
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "documents/documentsmessages.h"
#include "documents/quotes/teklifkopyalasecili.h"
#include "tests/documents/copiertest.h"

#include <QDateTime>
#include <QObject>
#include <gtest/gtest.h>

using vexa::documents::LineLocation;
using vexa::documents::QuotationDraft;
using vexa::documents::QuotationDraftHandoff;
using vexa::documents::QuotationLines;
using vexa::documents::TeklifKopyalaSecili;

namespace {

/// Quotation 10 ("Otel", two rooms, a package with its component line) and
/// quotation 20 ("Villa", one line), each line's key telling its place.
class QuotationDraftTest : public vexa::testing::CopierTest
{
protected:
    void SetUp() override
    {
        CopierTest::SetUp();
        if (IsSkipped())
            return;
        // The draft has to replace EVRAKNO, REVIZYON and REVNO and leave out FISNO and TARIH,
        // while GENTOP and GECERTAR are kept.
        insert(QStringLiteral("TEKLIF"), {{"FISNO", 10.0}, {"TARIH", at(2024, 2, 1)}, {"KODU", "C1"}, {"FISTURU", "Verilen"},
                                          {"EVRAKNO", "T-10"}, {"REVIZYON", "E"}, {"REVNO", "3"}, {"TEKLIFKONU", "Otel"},
                                          {"GENTOP", 1250.5}, {"GECERTAR", at(2024, 4, 30)}});
        insert(QStringLiteral("TEKLIF"), {{"FISNO", 20.0}, {"KODU", "C2"}, {"TEKLIFKONU", "Villa"}});
        // Written out of key order: the lines come in key order.
        line(3, 10, "Mutfak");
        line(1, 10, "Salon");
        // The apostrophe makes the split test show that a location is matched as a value and does
        // not end an SQL text early.
        line(2, 10, "Çocuk'un odası");
        insert(QStringLiteral("TEKHAR"), {{"REFNO", 4.0}, {"FISNO", 10.0}, {"REFNOK", 1.0}, {"STOKKOD", "PARCA"}});
        line(5, 20, "Salon");
    }

    void line(double refno, double fisno, const char *mahal)
    {
        insert(QStringLiteral("TEKHAR"), {{"REFNO", refno}, {"FISNO", fisno}, {"REFNOK", 0.0}, {"STOKKOD", QString(QLatin1Char('S') + QString::number(refno))},
                                          {"MAHAL", QString::fromUtf8(mahal)}, {"MIKTAR", refno * 10}});
    }

    /// Each line as "STOKKOD MAHAL".
    static QStringList linesOf(const QuotationDraft &draft)
    {
        QStringList out;
        for (const QVariantMap &l : draft.lines)
            out << l.value(QStringLiteral("STOKKOD")).toString() + QLatin1Char(' ') + l.value(QStringLiteral("MAHAL")).toString();
        return out;
    }

    // The header comes from quotation 10 whichever quotations give the lines, even when 20 is
    // listed first.
    std::optional<QuotationDraft> draft(QList<double> quotations, QStringList locations, LineLocation location)
    {
        return vexa::documents::quotationDraft(session(), 10, {std::move(quotations), std::move(locations)}, location);
    }
};

TEST_P(QuotationDraftTest, AMergeTakesTheHeadersValuesAndEveryLineUnderItsQuotationsSubject)
{
    const std::optional<QuotationDraft> merged = draft({10, 20}, {}, LineLocation::SourceSubject);
    ASSERT_TRUE(merged);
    EXPECT_EQ(linesOf(*merged), (QStringList{"S1 Otel", "S2 Otel", "S3 Otel", "S5 Villa"}));

    const QVariantMap &h = merged->header;
    EXPECT_EQ(h.value(QStringLiteral("KODU")), QVariant(QStringLiteral("C1")));
    EXPECT_EQ(h.value(QStringLiteral("EVRAKNO")), QVariant(QStringLiteral("-")));
    EXPECT_EQ(h.value(QStringLiteral("REVIZYON")), QVariant(QStringLiteral("H")));
    EXPECT_EQ(h.value(QStringLiteral("REVNO")), QVariant(QString()));
    EXPECT_EQ(h.value(QStringLiteral("GENTOP")), QVariant(1250.5));
    const QVariant validUntil = h.value(QStringLiteral("GECERTAR"));
    // The type is checked apart from the date, because a text holding an ISO date would also
    // convert through toDateTime.
    EXPECT_EQ(validUntil.typeId(), QMetaType::QDateTime);
    EXPECT_EQ(validUntil.toDateTime().date(), QDate(2024, 4, 30));
    EXPECT_FALSE(h.contains(QStringLiteral("FISNO")));
    EXPECT_FALSE(h.contains(QStringLiteral("TARIH")));
    for (const QVariantMap &l : merged->lines) {
        EXPECT_FALSE(l.contains(QStringLiteral("REFNO")));
        EXPECT_FALSE(l.contains(QStringLiteral("FISNO")));
    }
    EXPECT_EQ(merged->lines.first().value(QStringLiteral("MIKTAR")), QVariant(10.0));
}

// An empty list of locations means no filter, so quotation 10 gives its three main lines. A
// location that matches nothing gives a draft without lines, not an empty optional. Quotations
// keep the order they are listed in: {20, 10} puts S5 before S1.
TEST_P(QuotationDraftTest, ASplitTakesTheLinesOfTheLocationsTicked)
{
    struct Case
    {
        const char *name;
        QList<double> quotations;
        QStringList locations;
        QStringList expected;
    };
    const QList<Case> cases{
        {"two locations", {10}, {"Salon", "Çocuk'un odası"}, {"S1 Salon", "S2 Çocuk'un odası"}},
        {"a location in another case", {10}, {"MUTFAK"}, {"S3 Mutfak"}},
        {"no location ticked", {10}, {}, {"S1 Salon", "S2 Çocuk'un odası", "S3 Mutfak"}},
        {"a location of no line", {10}, {"Banyo"}, {}},
        {"another quotation first", {20, 10}, {"Salon"}, {"S5 Salon", "S1 Salon"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QuotationDraft> split = draft(c.quotations, c.locations, LineLocation::Kept);
        ASSERT_TRUE(split);
        EXPECT_EQ(linesOf(*split), c.expected);
    }
}

TEST_P(QuotationDraftTest, TheDraftGoesToTheQuotationOpener)
{
    QObject owner;
    std::optional<vexa::core::OpenerCall> received;
    // Switches the test's opener between taking the draft and ignoring it; the second is reported
    // as NewQuotationFailed.
    bool take = true;
    auto &openers = session().registry().part<vexa::core::FormOpeners>();
    // The lambda refers to locals of this test, so it may be called just while the test runs. It
    // stores the call so that its fields can be checked after TeklifKopyalaSecili has returned.
    openers.registerOpener(QStringLiteral("teklifAc"), [&](const vexa::core::OpenerCall &call) {
        received.emplace(call);
        if (take)
            QuotationDraftHandoff::of(call)->take();
    });
    const QuotationLines lines{{10}, {"Salon"}};

    TeklifKopyalaSecili(session(), lines, &owner, 10, LineLocation::Kept);
    EXPECT_EQ(messages.takeTexts(), QStringList());
    ASSERT_TRUE(received);
    EXPECT_FALSE(received->lsorgu);
    EXPECT_TRUE(received->lyeni);
    EXPECT_TRUE(received->csorgu.isEmpty());
    EXPECT_EQ(received->cActivePage, QStringLiteral("1"));
    EXPECT_EQ(received->sender, &owner);
    // The new quotation gets the working date, not the 2024-02-01 of quotation 10.
    EXPECT_EQ(received->extras.value(QStringLiteral("dTarih")), QVariant(QDate(2024, 3, 5)));
    EXPECT_EQ(received->extras.value(QStringLiteral("cFisTuru")), QVariant(QStringLiteral("Verilen")));
    const auto handoff = QuotationDraftHandoff::of(*received);
    ASSERT_TRUE(handoff);
    // This is the second take, after the opener's own, and it still has to return the lines.
    EXPECT_EQ(linesOf(handoff->take()), QStringList{"S1 Salon"});

    take = false;
    TeklifKopyalaSecili(session(), lines, &owner, 10, LineLocation::Kept);
    EXPECT_EQ(messages.takeTexts(), QStringList{vexa::documents::messages::NewQuotationFailed});

    // Cleared so that the last check sees the third call alone. The DELETE removes the header but
    // leaves the lines of quotation 10, so the missing header by itself has to stop the copy.
    received.reset();
    conn().exec(QStringLiteral("DELETE FROM TEKLIF WHERE FISNO = 10"));
    TeklifKopyalaSecili(session(), lines, &owner, 10, LineLocation::Kept);
    EXPECT_EQ(messages.takeTexts(), QStringList{vexa::documents::messages::HeaderQuotationGone});
    EXPECT_FALSE(received) << "no form is opened";
}

// Both quotations exist, but this test registers no opener, so the call has to end in a message to
// the user.
TEST_P(QuotationDraftTest, WithoutTheQuotationFormTheDraftIsNotYetAvailable)
{
    TeklifKopyalaSecili(session(), {{10, 20}, {}}, nullptr, 10, LineLocation::SourceSubject);
    EXPECT_EQ(messages.takeTexts(), QStringList{"Bu bölüm henüz kullanılamıyor"});
}

VEXA_INSTANTIATE_BACKENDS(QuotationDraftTest);

} // namespace
