/*
 * Checks the small language of print designs: an item is evaluated for a section and gives a text
 * with a numeric flag, or a message that stops the print. Built-in items and faults are tried on
 * the base fixture's data. The last two tests then extend the language through the DesignWords
 * part of the session's registry, once with new words and once with the keys that SAHABUL needs to
 * find its row.
 */
#include "printing/engine/designevaluation.h"
#include "printing/engine/designwords.h"
#include "tests/printing/designlanguagetest.h"

#include "core/registry/registry.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using printing::DesignLanguage;
using printing::DesignSection;
using printing::DesignValue;

namespace {

class DesignLanguageTest : public vexa::testing::DesignLanguageTest
{
};

// An item, the section it stands in and the text it must print; numeric tells a formatted number
// from plain text.
struct Case
{
    DesignSection section;
    const char *item;
    QString text;
    bool numeric;
};

TEST_P(DesignLanguageTest, ItemsOfEachSection)
{
    const DesignSection L = DesignSection::Line;
    const DesignSection P = DesignSection::EveryPage;
    const DesignSection S = DesignSection::Closing;
    // The arithmetic works on a quantity of 4 and a price of 2.5: times 1,5 is 6,00, the product
    // 10,00, the quotient 1,60 and the sum 6,50. Arguments are split at semicolons there, which
    // leaves the comma free as the decimal sign.
    const Case cases[] = {
        {L, "DETSIRA", QStringLiteral("3,00"), true},
        {L, "detsayi", QStringLiteral("1,00"), true},
        {L, "CARP(MIKTAR;1,5)", QStringLiteral("6,00"), true},
        {L, "CARPDB(MIKTAR;FIYAT)", QStringLiteral("10,00"), true},
        {L, "BOLDB(MIKTAR;FIYAT)", QStringLiteral("1,60"), true},
        {L, "BOLDBKUR(FIYAT)", QStringLiteral("0,08"), true},
        {L, "TOPLA(MIKTAR;FIYAT)", QStringLiteral("6,50"), true},
        {L, "MBIRFIYAT", QStringLiteral("75,00"), true},
        {L, "MIKTAR", QStringLiteral("4,00"), true},
        {L, "STOKKOD", QStringLiteral("A'1"), false},
        // A rich-text description prints as its plain text.
        {L, "SUBSTR(STOKACIK,1,14)", QStringLiteral("Üç kanatlı pen"), false},
        {L, "XSUBSTR(STOKACIK, 1, 12)", QStringLiteral("Üç kanatlı"), false},
        {L, "BSUBSTR(STOKACIK,2,40)", QStringLiteral("\nikinci satir"), false},
        {L, "BSUBSTR(STOKACIK,3,40)", QString(), false},
        {P, "'Sayın '", QStringLiteral("Sayın "), false},
        {P, "\"Tarih\"", QStringLiteral("Tarih"), false},
        {P, "IFX(FLAG,E)", QStringLiteral("X"), false},
        {P, "IFX(FLAG,H)", QString(), false},
        {P, "IFNOTNULL(TUTAR,'VAR')", QStringLiteral("VAR"), false},
        {P, "IFNOTNULL(TUTAR,TUTAR)", QStringLiteral("1.234,50"), true},
        {P, "IFNOTNULL(SIFIR,'VAR')", QString(), false},
        {P, "ALLTRIM(ACIKLAMA)", QStringLiteral("Açıklama"), false},
        {P, "BOSTARIH", QString(), false},
        {P, "ADET", QStringLiteral("7,00"), true},
        {P, "TUTAR", QStringLiteral("1.234,50"), true},
        {P, "PARAYAZ(TUTAR)", QStringLiteral("BİNİKİYÜZOTUZDÖRT"), false},
        {P, "PARAYAZTL(TUTAR)", QStringLiteral("BİNİKİYÜZOTUZDÖRT TÜRKLİRASI ELLİ KURUŞ."), false},
        {P, "DETSAYI", QStringLiteral("1,00"), true},
        {P, "CARP(TUTAR;2)", QStringLiteral("2.469,00"), true},
        // Nothing is tallied outside a page; the carry-over names belong to
        // their own rows.
        {P, "ISKY(1)", QString(), false},
        {P, "NAKLI_ALTYEKUN", QString(), false},
        {S, "ALLTRIM(ACIKLAMA)", QStringLiteral("Açıklama"), false},
    };
    for (const Case &c : cases) {
        const DesignValue v = eval(c.section, QString::fromUtf8(c.item));
        EXPECT_EQ(v.text, c.text) << c.item;
        EXPECT_EQ(v.numeric, c.numeric) << c.item;
    }
}

TEST_P(DesignLanguageTest, FaultsOfADesignStopThePrintWithTheirMessage)
{
    EXPECT_EQ(error(DesignSection::Line, "YOKALAN"), QStringLiteral("Veri içinde YOKALAN alanı yok (YOKALAN)."));
    // SIFIR is the divisor, and a zero there stops the print instead of leaving a blank.
    EXPECT_EQ(error(DesignSection::EveryPage, "BOLDB(TUTAR;SIFIR)"), QStringLiteral("BOLDB(TUTAR;SIFIR): sıfıra bölünemez."));
    EXPECT_EQ(error(DesignSection::Line, "SUBSTR(STOKKOD,a,2)"),
              QStringLiteral("SUBSTR(STOKKOD,a,2) içindeki \"a\" bir tam sayı değil."));
    // A dot is no decimal sign in a design; the factor would have to be written 1,5.
    EXPECT_EQ(error(DesignSection::EveryPage, "CARP(TUTAR;1.5)"), QStringLiteral("CARP(TUTAR;1.5) içindeki \"1.5\" bir sayı değil."));
}

TEST_P(DesignLanguageTest, ARegisteredWordPrintsInItsSectionsAndNeverShadowsAGenericOne)
{
    printing::DesignWords &words = session().registry().part<printing::DesignWords>();
    // Joins the arguments with a bar, so the printed text shows how they were split and trimmed.
    const auto joined = [](const printing::DesignEvaluation &, const QStringList &args) {
        return DesignValue{args.join(QLatin1Char('|'))};
    };
    words.add({.name = u"ONAY("_s,
               .sections = DesignSection::EveryPage,
               .needs = printing::DesignWord::Needs::Nothing,
               .separator = QLatin1Char(','),
               .trimmed = true,
               .evaluate = joined});
    // Registering a name the language already has raises no error, but the built-in word still
    // wins: below it prints 1,00, not the joined arguments.
    words.add({.name = u"DETSAYI"_s, .sections = DesignSection::EveryPage, .evaluate = joined});
    // Matched without regard to case, with the blanks around each argument removed.
    EXPECT_EQ(text(DesignSection::EveryPage, u"onay( a , b )"_s), u"a|b"_s);
    EXPECT_EQ(text(DesignSection::Closing, u"ONAY(a)"_s), QString()) << "not a word of closing rows";
    EXPECT_EQ(text(DesignSection::EveryPage, u"DETSAYI"_s), u"1,00"_s);
    const DesignLanguage language(session());
    // The word declared that it needs nothing, so it can print without a dataset. An unknown name,
    // as in the last check, may be a field and so does need one.
    EXPECT_FALSE(language.needsDataset(DesignSection::EveryPage, u"ONAY(a)"_s));
    EXPECT_TRUE(language.needsDataset(DesignSection::EveryPage, u"ALLTRIM(ACIKLAMA)"_s));
    EXPECT_TRUE(language.needsDataset(DesignSection::EveryPage, u"YOKALAN"_s));
}

TEST_P(DesignLanguageTest, ALookedUpValueTakesTheKeyItsTableRegisteredForTheRowsSide)
{
    // The quote in the code is part of the line's key, A'1, and must survive the lookup.
    db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('A''1', 'Tırnaklı kod')"));
    db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('B', 'Başka')"));
    // C1 stands between two other accounts, so a lookup that ignored the key and took the first or
    // last row would fail.
    db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA) VALUES ('B0', 'Önce'), ('C1', 'Akın'), ('D9', 'Sonra')"));
    printing::DesignWords &words = session().registry().part<printing::DesignWords>();
    // The key's side decides which row supplies it: the stock code comes from the document's line,
    // the account code from its header.
    words.addLookupKey({.table = u"STOK"_s, .column = u"STOKKOD"_s, .from = printing::LookupKey::From::Line});
    words.addLookupKey({.table = u"KART"_s, .column = u"KODU"_s, .from = printing::LookupKey::From::Header});
    EXPECT_EQ(text(DesignSection::Line, u"SAHABUL(stok, CINSI)"_s), u"Tırnaklı kod"_s);
    EXPECT_EQ(text(DesignSection::EveryPage, u"SAHABUL(KART, FIRMA)"_s), u"Akın"_s);
    // A closing row uses the header's key as well.
    EXPECT_EQ(text(DesignSection::Closing, u"SAHABUL( KART , FIRMA)"_s), u"Akın"_s);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(DesignLanguageTest);
