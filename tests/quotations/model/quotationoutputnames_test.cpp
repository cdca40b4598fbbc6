/*
 * Checks how a quotation's output name and mail addresses are built. The name is tested first from
 * a format, a revision switch and loose parts, then from a session's parameters and a header row,
 * so the second path only has to show that the parameters reach the first. The address and
 * parameter tests take their header from one helper, which builds an in-memory row of text fields.
 */
#include "quotations/outputs/outputnames.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::FieldType;
using quotations::OutputNaming;

namespace {
// Its own names beside the other files of the unity build.
namespace outputnames {

/// A header of the named text fields, one row of their values.
void fill(platform::MemoryDataset &data, const QList<std::pair<QString, QString>> &values)
{
    for (const auto &[name, value] : values)
        data.addField(name, FieldType::Text, 100);
    // The fields are added before the set opens, and the values are written between append and
    // post, hence the two passes over the same list.
    data.open();
    data.append();
    for (const auto &[name, value] : values)
        data.fieldByName(name).setValue(value);
    data.post();
}

TEST(QuotationOutputName, EachFormatWithAndWithoutRevisionAndSeparator)
{
    // The text has 41 characters, so the cut drops the "1" and leaves a trailing space; the size
    // check stops the test if a changed text becomes too short to fill 40.
    const QString firm40 = u"Çok Uzun Ticaret Unvanlı Anonim Şirketi 1"_s.left(40);
    ASSERT_EQ(firm40.size(), 40);
    const quotations::OutputNameParts parts{
        .evrakNo = u"T/2024:7"_s, .konu = u" Pompa: montaj "_s, .kodu = u"120"_s, .firma = firm40, .revNo = u" 2 "_s};
    quotations::OutputNameParts unrevised = parts;
    // A revision of blanks must count as none: no "_" may trail the name.
    unrevised.revNo = u" "_s;
    // The firm's share of a name is 30 characters, here ending inside a word at "Anoni".
    const QString firm30 = firm40.left(30).trimmed();
    struct Case
    {
        const char *format;
        bool revised;
        OutputNaming naming;
        QString expected;
    };
    // Slash and colon each become a space and the ends are trimmed, so " Pompa: montaj " keeps two
    // inner spaces. Grouped puts "_" between the parts and before the revision, while Plain joins
    // them directly and drops the revision even when there is one. An empty or unknown format
    // falls back to KODU, "120".
    const Case cases[] = {
        {"EVRAKNO", true, OutputNaming::Plain, u"T 2024 7"_s},
        {"EVRAKNO", true, OutputNaming::Grouped, u"T 2024 7_2"_s},
        {"EVRAKNO", false, OutputNaming::Grouped, u"T 2024 7"_s},
        {"TEKLIFKONU", true, OutputNaming::Plain, u"Pompa  montaj"_s},
        {"TEKLIFKONU", true, OutputNaming::Grouped, u"Pompa  montaj_2"_s},
        {"TEKLIFKONU", false, OutputNaming::Grouped, u"Pompa  montaj"_s},
        {"KODU+EVRAKNO", true, OutputNaming::Plain, u"120T 2024 7"_s},
        {"KODU+EVRAKNO", true, OutputNaming::Grouped, u"120_T 2024 7_2"_s},
        {"KODU+EVRAKNO", false, OutputNaming::Grouped, u"120_T 2024 7"_s},
        {"FIRMA+EVRAKNO", true, OutputNaming::Plain, firm30 + u"T 2024 7"_s},
        {"FIRMA+EVRAKNO", true, OutputNaming::Grouped, firm30 + u"_T 2024 7_2"_s},
        {"FIRMA+EVRAKNO", false, OutputNaming::Grouped, firm30 + u"_T 2024 7"_s},
        {"", true, OutputNaming::Plain, u"120"_s},
        {"BASKA", true, OutputNaming::Grouped, u"120_2"_s},
        {"BASKA", false, OutputNaming::Grouped, u"120"_s},
    };
    for (const Case &c : cases) {
        const QString format = QString::fromLatin1(c.format);
        EXPECT_EQ(quotations::outputName(format, true, c.revised ? parts : unrevised, c.naming), c.expected)
            << c.format << (c.revised ? " revised" : "") << (c.naming == OutputNaming::Grouped ? " grouped" : "");
        // Without TEKDOCFMTREV no name carries the revision.
        EXPECT_EQ(quotations::outputName(format, false, parts, c.naming),
                  quotations::outputName(format, true, unrevised, c.naming))
            << c.format;
    }
}

TEST(QuotationOutputName, TheAddressesJoinOnlyWhatIsFilled)
{
    struct Case
    {
        const char *gemail;
        const char *email;
        const char *email2;
        const char *header;
        const char *account;
    };
    // A filled GEMAIL replaces both other addresses for the quotation, but the account's address
    // ignores it. Blanks count as empty, and ";" appears only between two filled addresses.
    const Case cases[] = {
        {"", "", "iki@x.com", "iki@x.com", "iki@x.com"},
        {"", "bir@x.com", "iki@x.com", "bir@x.com;iki@x.com", "bir@x.com;iki@x.com"},
        {"g@x.com", "bir@x.com", "", "g@x.com", "bir@x.com"},
        {" ", " ", " ", "", ""},
    };
    for (const Case &c : cases) {
        // Made anew for each case, since the helper adds fields and a row.
        platform::MemoryDataset header;
        fill(header, {{u"GEMAIL"_s, QString::fromLatin1(c.gemail)},
                      {u"EMAIL"_s, QString::fromLatin1(c.email)},
                      {u"EMAIL2"_s, QString::fromLatin1(c.email2)}});
        EXPECT_EQ(quotations::quotationMailAddress(header), QString::fromLatin1(c.header)) << c.email2;
        EXPECT_EQ(quotations::accountMailAddress(header), QString::fromLatin1(c.account)) << c.email2;
    }
}

class QuotationOutputNameParameters : public vexa::testing::SessionTest
{
};

// The name follows TEKDOCFMT and TEKDOCFMTREV as the firm has them.
TEST_P(QuotationOutputNameParameters, TheFirmsParametersChooseTheName)
{
    platform::MemoryDataset header;
    fill(header, {{u"EVRAKNO"_s, u"V7"_s}, {u"KODU"_s, u"120"_s}, {u"FIRMA"_s, u"Akın"_s}, {u"REVNO"_s, u"3"_s}});
    // With neither parameter set yet, the name is the bare KODU, without revision 3 even though
    // Grouped is asked.
    EXPECT_EQ(quotations::outputName(session(), header, OutputNaming::Grouped), u"120"_s);
    setParameter(u"TEKDOCFMT"_s, u"FIRMA+EVRAKNO"_s);
    setParameter(u"TEKDOCFMTREV"_s, u"E"_s);
    EXPECT_EQ(quotations::outputName(session(), header, OutputNaming::Grouped), u"Akın_V7_3"_s);
    EXPECT_EQ(quotations::outputName(session(), header, OutputNaming::Plain), u"AkınV7"_s);
}

// The TEST_P above runs only through this instantiation.
VEXA_INSTANTIATE_BACKENDS(QuotationOutputNameParameters);

} // namespace outputnames
} // namespace
