/*
 * Checks what the Word output of a quotation is built from: the file name, the mail recipients,
 * the prepared line sets and the refusals that come before a document is made. The name and
 * recipient tests pass hand-built in-memory headers to the module's functions, while the others
 * work on rows in the firm database or on a quotation document. The fixture prepares the session
 * first, because the format lookups and the registered module are read from it.
 */
#include "quotations/document/quotationdocument.h"
#include "quotations/outputs/outputnames.h"
#include "quotations/outputs/quotationword.h"
#include "quotations/quotationsmodule.h"

#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using platform::Dataset;

// Named: the unity build shares one file with the neighbours' helpers.
namespace quotationword {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

class QuotationWord : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the lines below would run on a session that was never set up.
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = s("TL");
        quotations::QuotationsModule().registerInto(session().registry());
    }

    /// A header of the fields the names and the recipients read.
    static void header(platform::MemoryDataset &h, const QStringList &values)
    {
        const QStringList names{s("KODU"), s("EVRAKNO"), s("TEKLIFKONU"), s("FIRMA"), s("REVNO"), s("GEMAIL"), s("EMAIL"), s("EMAIL2")};
        for (const QString &name : names)
            h.addField(name, platform::FieldType::Text, 100);
        h.open();
        h.append();
        // Values go to the names by position. A shorter list leaves the last fields unset, and a
        // list may not hold more than the eight names.
        for (qsizetype i = 0; i < values.size(); ++i)
            h.fieldByName(names[i]).setValue(values[i]);
        h.post();
    }
};

// The name joins its parts without "_", cuts FIRMA to 30 characters,
// blanks what a file name cannot hold and adds the revision only when the
// parameter asks for it.
TEST_P(QuotationWord, TheOutputNameFollowsTheFormat)
{
    // 42 characters long, so the cut at 30 falls inside a word: the name ends in "Sanayi V" and
    // the number follows directly, as in "Sanayi VT 7".
    const QString firm = s("Çok Uzun Firma Unvanı Sanayi Ve Ticaret AŞ");
    platform::MemoryDataset h;
    header(h, {s("120"), s("T/7"), s("Pompa: teklif"), firm, s(" 2 ")});
    // A forbidden character becomes a space instead of vanishing, so "Pompa: teklif" keeps two
    // spaces. An empty format falls back to KODU, and the revision " 2 " is trimmed before it is
    // added as "_2".
    const struct
    {
        const char *format;
        const char *revision;
        QString name;
    } cases[] = {
        {"EVRAKNO", "H", s("T 7")},
        {"TEKLIFKONU", "H", s("Pompa  teklif")},
        {"KODU+EVRAKNO", "H", s("120T 7")},
        {"FIRMA+EVRAKNO", "H", firm.left(30) + s("T 7")},
        {"", "H", s("120")},
        {"KODU+EVRAKNO", "E", s("120T 7_2")},
        {"", "E", s("120_2")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.revision);
        setParameter(s("TEKDOCFMT"), s(c.format));
        setParameter(s("TEKDOCFMTREV"), s(c.revision));
        EXPECT_EQ(quotations::outputName(session(), h, quotations::OutputNaming::Word), c.name);
    }
    // The parameters still hold the last case, an empty format with "E", so the revision is asked
    // for here. One made of blanks counts as none and adds no "_".
    platform::MemoryDataset unrevised;
    header(unrevised, {s("120"), s("7"), QString(), QString(), s("  ")});
    EXPECT_EQ(quotations::outputName(session(), unrevised, quotations::OutputNaming::Word), s("120"));
}

// Only the addresses that are there are joined.
TEST_P(QuotationWord, TheRecipientsAreTheAddressesThatAreThere)
{
    // The three mails are GEMAIL, EMAIL and EMAIL2 in that order. The second case shows that a
    // filled GEMAIL takes the place of EMAIL, while EMAIL2 is added either way; the first shows
    // that no separator is left in front.
    const struct
    {
        QStringList mails;
        const char *to;
    } cases[] = {
        {{s(""), s(""), s("iki@firma")}, "iki@firma"},
        {{s("gorusulen@firma"), s("bir@firma"), s("iki@firma")}, "gorusulen@firma;iki@firma"},
        {{s(""), s("bir@firma"), s("")}, "bir@firma"},
    };
    for (const auto &c : cases) {
        platform::MemoryDataset h;
        header(h, QStringList{s("120"), s("7"), QString(), QString(), QString()} + c.mails);
        EXPECT_EQ(quotations::quotationMailAddress(h), s(c.to));
    }
}

// The summed lines leave the package stocks out; the group rows head their
// lines, those without a group first; the group totals go per currency.
TEST_P(QuotationWord, ThePreparedSetsOfTheWordOutput)
{
    db().exec(s("INSERT INTO STOK (STOKKOD, CINSI, SAPKODU, BIRIM, STOKTIPI) VALUES "
                "('POMPA', 'Pompa', 'S1', 'ADET', 'M'), ('SET', 'Set', 'S2', 'TAKIM', 'P')"));
    db().exec(s("INSERT INTO OKOD (OKOD, FALAN, ACIKLAMA) VALUES ('G1', 'TEKHARGRUP', 'Grup bir')"));
    // Four lines belong to quotation 7. The line of quotation 8 has the same stock and group, so a
    // missing FISNO filter would show in the sums.
    db().exec(s("INSERT INTO TEKHAR (REFNO, FISNO, SIRANO, STOKKOD, TEKGRUP, MIKTAR, NETTUTAR, TUTARTL, DOVKOD) VALUES "
                "(1, 7, 1, 'POMPA', 'G1', 2, 200, 200, 'TL'), (2, 7, 2, 'POMPA', NULL, 1, 100, 100, 'TL'), "
                "(3, 7, 3, 'SET', 'G1', 1, 300, 300, 'TL'), (4, 7, 4, 'POMPA', 'G1', 1, 10, 50, 'D'), "
                "(5, 8, 1, 'POMPA', 'G1', 9, 900, 900, 'TL')"));
    platform::QueryDataset paket(session().DBConn);
    quotations::openTekharAcikPaket(paket, 7);
    ASSERT_EQ(paket.recordCount(), 1);
    paket.first();
    EXPECT_EQ(paket.fieldByName(s("SAPKOD")).asString(), s("S1 - Pompa"));
    EXPECT_DOUBLE_EQ(paket.fieldByName(s("MIKTAR")).asFloat(), 4);
    EXPECT_DOUBLE_EQ(paket.fieldByName(s("NETTUTAR")).asFloat(), 310);
    EXPECT_DOUBLE_EQ(paket.fieldByName(s("NETFIYAT")).asFloat(), 77.5);

    quotations::QuotationDocument doc(session(), s("Verilen"));
    // The header stays in its appended, unposted state; the group rows take the number 7 from that
    // pending record.
    doc.teklif.open();
    doc.teklif.append();
    doc.teklif.fieldByName(s("FISNO")).setValue(7);
    doc.teklif.fieldByName(s("FISTURU")).setValue(s("Verilen"));
    platform::MemoryDataset groups;
    quotations::fillWordGroups(session(), doc.teklif, doc.tekhar, groups);
    QStringList rows;
    for (groups.first(); !groups.eof(); groups.next())
        rows << groups.fieldByName(s("MD")).asString() + s("|") + groups.fieldByName(s("STOKACIK")).asString() + s("|") +
                    groups.fieldByName(s("STOKKOD")).asString() + s("|") + groups.fieldByName(s("FISNO")).asString();
    EXPECT_EQ(rows, (QStringList{s("M|||7"), s("||POMPA|7"), s("M|Grup bir||7"), s("||POMPA|7"), s("||SET|7"),
                                 s("||POMPA|7")}));

    platform::QueryDataset totals(session().DBConn);
    quotations::openWordGroupTotals(session(), totals, 7);
    // The lines of quotation 7 hold three pairs of group and currency: none with TL, G1 with TL
    // and G1 with D.
    EXPECT_EQ(totals.recordCount(), 3);
}

// A new or changed quotation is to be saved first; an unapproved one makes
// no document.
TEST_P(QuotationWord, TheGatesComeFirst)
{
    quotations::QuotationDocument doc(session(), s("Verilen"));
    doc.teklif.open();
    doc.teklif.append();
    doc.teklif.fieldByName(s("FISNO")).setValue(7);
    doc.teklif.fieldByName(s("ONAYKODU")).setValue(s("Onaylanmadı"));
    doc.teklif.post();
    // The record is unapproved in both calls, so the save message for the changed one proves that
    // this gate is asked before the approval. Both gates hold for the plain and the grouped
    // output.
    for (const bool grouped : {false, true}) {
        EXPECT_FALSE(quotations::quotationWordOutput(session(), doc, nullptr, true, grouped));
        EXPECT_EQ(messages.lastText(), s("Önce kaydetmelisiniz"));
        EXPECT_FALSE(quotations::quotationWordOutput(session(), doc, nullptr, false, grouped));
        EXPECT_EQ(messages.lastText(), s("Teklif onaylanmamış"));
    }
}

VEXA_INSTANTIATE_BACKENDS(QuotationWord);

} // namespace quotationword
