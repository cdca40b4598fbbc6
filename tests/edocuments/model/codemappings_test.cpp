// The code mappings as the writers and readers of e-documents ask them:
// units by the Turkish rules without letter case, the first of several rows
// in key order, and an account's item codes both ways.
#include "edocuments/common/codemappings.h"

#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

class CodeMappings : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"DELETE FROM STOKBIRIMEF"_s);
        for (const auto &[unit, code] : {std::pair{"KİLO", "KGM"}, {"KG", "KGM"}, {"METRE", "MTR"}, {"M", "MTR"},
                                         {"BOŞ", ""}})
            db().exec(u"INSERT INTO STOKBIRIMEF (BIRIM, BIRIMEF) VALUES (:B, :E)"_s,
                      {{u"B"_s, QString::fromUtf8(unit)}, {u"E"_s, QString::fromUtf8(code)}});
        // Account 120 has two headers, the second with a second line for
        // VIDA; account 320 one line named only.
        db().exec(u"INSERT INTO STOKDEFM (FISNO, KODU) VALUES (1, '120'), (2, '320'), (3, '120')"_s);
        db().exec(u"INSERT INTO STOKDEFH (REFNO, FISNO, STOKKOD, STOKKODK, KACIKLAMA) VALUES "
                  "(12, 3, 'VIDA', 'V-2', 'Vida ikinci'), (11, 1, 'VIDA', 'V-1', 'Vida'), "
                  "(13, 1, 'SOMUN', 'S-1', NULL), (21, 2, 'VIDA', NULL, 'Cıvata')"_s);
    }
};

TEST_P(CodeMappings, LookupsAnswerByTheirTablesKeyOrder)
{
    core::Session &s = session();
    const struct
    {
        const char *lookup;
        QString answer;
        QString expected;
    } cases[] = {
        {"a unit in lower case finds its upper-case row", edocuments::BirimKodu(s, u"kilo"_s), u"KGM"_s},
        {"a dotless i is no dotted one", edocuments::BirimKodu(s, u"KILO"_s), QString()},
        {"a unit without a row", edocuments::BirimKodu(s, u"KOLİ"_s), QString()},
        {"a row with an empty code", edocuments::BirimKodu(s, u"boş"_s), QString()},
        {"a code back: the first unit by key", edocuments::BirimGeri(s, u"MTR"_s), u"M"_s},
        {"a code back, none", edocuments::BirimGeri(s, u"XYZ"_s), QString()},
        {"the buyer's code: the first line by key", edocuments::AliciStokKod(s, u"120"_s, u"VIDA"_s), u"V-1"_s},
        {"the buyer's code of another account", edocuments::AliciStokKod(s, u"320"_s, u"VIDA"_s), QString()},
        {"the buyer's code, no line", edocuments::AliciStokKod(s, u"120"_s, u"PUL"_s), QString()},
        {"our code of the other party's", edocuments::SaticiStokKod(s, u"120"_s, u"S-1"_s), u"SOMUN"_s},
        {"our code of another account's code", edocuments::SaticiStokKod(s, u"320"_s, u"S-1"_s), QString()},
        {"our code of the other party's name", edocuments::SaticiStokKod2(s, u"320"_s, u"cıvata"_s), u"VIDA"_s},
        {"our code of a name, none", edocuments::SaticiStokKod2(s, u"120"_s, u"Cıvata"_s), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.lookup;
}

// The send forms' unit check: the first line, in line order, whose unit has
// no row; a row whose code is empty passes.
TEST_P(CodeMappings, TheUnitCheckNamesTheFirstUnmappedLine)
{
    db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, SIRANO, BIRIM) VALUES "
              "(1, 7, 3, 'KOLİ'), (2, 7, 1, 'kilo'), (3, 7, 2, 'PAKET'), (4, 8, 1, 'Boş'), (5, 9, 1, NULL)"_s);
    EXPECT_EQ(edocuments::EslenmeyenBirim(session(), 7), std::optional<QString>(u"PAKET"_s));
    EXPECT_EQ(edocuments::EslenmeyenBirim(session(), 8), std::nullopt);
    EXPECT_EQ(edocuments::EslenmeyenBirim(session(), 9), std::optional<QString>(QString())) << "a line without a unit";
    EXPECT_EQ(edocuments::EslenmeyenBirim(session(), 10), std::nullopt) << "no lines";
}

VEXA_INSTANTIATE_BACKENDS(CodeMappings);

} // namespace
