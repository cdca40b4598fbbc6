/*
 * Evaluates single items of a print design against one document header and one line, and compares
 * the printed text. The checks go through eval(), which builds the context for a section and hands
 * the item to DesignLanguage; text() and error() reduce the outcome to the string or the fault
 * message. Rates, balances, stock names and notes do not come from the two datasets but from
 * tables, which the test has to fill first.
 */
#include "printing/engine/designlanguage.h"

#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using platform::FieldType;
using printing::DesignContext;
using printing::DesignLanguage;
using printing::DesignSection;
using printing::DesignValue;

namespace {

// Holds letters written as escapes under code page 1254 and a paragraph break, so the expected
// texts show both the decoding and the stripping of the markup.
const QString RtfNote = QStringLiteral("{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0 Arial;}}\\f0 \\'dc\\'e7 kanatl\\'fd "
                                       "pencere\\par ikinci satir\\par}");

/// A document header and one line, as a form's datasets hold them.
class DesignLanguageTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The rate test relies on these codes differing from the fixed codes E and D that closing
        // rows look up.
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.DovKod2 = QStringLiteral("USD");
        f.DovKod3 = QStringLiteral("EUR");

        // KODU has to match the C1 that movement() writes. GENTOP and GENTOPC differ so that the
        // balance test can tell which total was taken off.
        header.addField(QStringLiteral("KODU"), FieldType::Text, 20);
        header.addField(QStringLiteral("TARIH"), FieldType::DateTime);
        header.addField(QStringLiteral("GC"), FieldType::Text, 1);
        header.addField(QStringLiteral("GENTOP"), FieldType::Float);
        header.addField(QStringLiteral("GENTOPC"), FieldType::Float);
        header.addField(QStringLiteral("ARATUTAR"), FieldType::Float);
        header.addField(QStringLiteral("TUTAR"), FieldType::Float);
        header.addField(QStringLiteral("SIFIR"), FieldType::Float);
        header.addField(QStringLiteral("ADET"), FieldType::Integer);
        header.addField(QStringLiteral("FLAG"), FieldType::Text, 2);
        header.addField(QStringLiteral("BOSTARIH"), FieldType::Text, 10);
        header.addField(QStringLiteral("ACIKLAMA"), FieldType::Text, 100);
        header.addField(QStringLiteral("AFIS"), FieldType::Float);
        header.open();
        header.append();
        set(header, "KODU", "C1");
        set(header, "TARIH", QDateTime(QDate(2024, 3, 5), QTime()));
        set(header, "GC", "C");
        set(header, "GENTOP", 300.0);
        set(header, "GENTOPC", 10.0);
        set(header, "ARATUTAR", 50.0);
        set(header, "TUTAR", 1234.5);
        set(header, "SIFIR", 0.0);
        set(header, "ADET", 7);
        set(header, "FLAG", "E");
        set(header, "BOSTARIH", "30.12.1899");
        set(header, "ACIKLAMA", "  Açıklama  ");
        set(header, "AFIS", 12.0);
        header.post();

        line.addField(QStringLiteral("STOKKOD"), FieldType::Text, 20);
        line.addField(QStringLiteral("STOKACIK"), FieldType::Memo);
        line.addField(QStringLiteral("FIYAT"), FieldType::Float);
        line.addField(QStringLiteral("DOVKUR"), FieldType::Float);
        line.addField(QStringLiteral("MIKTAR"), FieldType::Float);
        line.open();
        line.append();
        set(line, "STOKKOD", "A'1");
        set(line, "STOKACIK", RtfNote);
        set(line, "FIYAT", 2.5);
        set(line, "DOVKUR", 30.0);
        set(line, "MIKTAR", 4.0);
        line.post();
    }

    static void set(platform::Dataset &d, const char *field, const QVariant &value)
    {
        d.fieldByName(QLatin1String(field)).setValue(value);
    }

    // The current row follows the section, while line and master are set in both cases, so a
    // header item can still reach the lines. lineNumber is 3 though the dataset has one record,
    // which keeps DETSIRA (3) apart from DETSAYI (1).
    DesignValue eval(DesignSection section, const QString &item, int boy = 20, int decimals = 2)
    {
        DesignContext c;
        c.section = section;
        c.row = section == DesignSection::Line ? &line : &header;
        c.line = &line;
        c.master = &header;
        c.BOY = boy;
        c.GETDEC = decimals;
        c.lineNumber = 3;
        return DesignLanguage(session()).evaluate(c, item);
    }

    QString text(DesignSection section, const QString &item, int boy = 20) { return eval(section, item, boy).text; }

    // Returns an empty string when no fault arises, which then fails the comparison with the
    // expected message. An exception of another type passes through and fails the test.
    QString error(DesignSection section, const QString &item)
    {
        try {
            eval(section, item);
        } catch (const platform::UserError &e) {
            return e.text();
        }
        return QString();
    }

    // Adds one movement to account C1 in local money, so TUTAR and TUTARTL are the same. The
    // counter is raised before use, giving CREFNO 1, 2, 3 within a test.
    void movement(const QString &ba, double amount)
    {
        db().exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, KODU, BA, TUTAR, TUTARTL, DOVKOD) "
                                 "VALUES (:N, 'C1', :BA, :T, :T, 'TL')"),
                  {{QStringLiteral("N"), ++m_movements}, {QStringLiteral("BA"), ba}, {QStringLiteral("T"), amount}});
    }

    platform::MemoryDataset header;
    platform::MemoryDataset line;
    int m_movements = 0;
};

struct Case
{
    DesignSection section;
    const char *item;
    QString text;
    bool numeric;
};

// With MIKTAR 4, FIYAT 2,5 and DOVKUR 30, BOLDB gives 4 / 2,5 = 1,6, BOLDBKUR divides by the rate
// (2,5 / 30 = 0,083, printed 0,08) and MBIRFIYAT multiplies by it (75). The semicolon parts the
// arguments of the arithmetic items because the comma is the decimal mark, as in CARP(MIKTAR;1,5)
// = 6.
TEST_P(DesignLanguageTest, ItemsOfEachSection)
{
    const DesignSection L = DesignSection::Line;
    const DesignSection P = DesignSection::EveryPage;
    const DesignSection S = DesignSection::Closing;
    // SUBSTR cuts at the exact length, while XSUBSTR drops a word that does not fit: 12 characters
    // would end in a lone p, so it stops after kanatlı. BSUBSTR takes a numbered piece; the second
    // keeps its leading line feed and a third yields nothing. IFNOTNULL treats 0 as null and takes
    // its numeric flag from the second argument. PARAYAZ drops the fraction, which PARAYAZTL
    // spells out as kuruş.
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
        {S, "OBAKIYE", QString(), false},
    };
    for (const Case &c : cases) {
        const DesignValue v = eval(c.section, QString::fromUtf8(c.item));
        EXPECT_EQ(v.text, c.text) << c.item;
        EXPECT_EQ(v.numeric, c.numeric) << c.item;
    }
}

// The message quotes the whole item and, for a bad argument, the argument itself. 1.5 is refused
// because of its point, where 1,5 is accepted.
TEST_P(DesignLanguageTest, FaultsOfADesignStopThePrintWithTheirMessage)
{
    EXPECT_EQ(error(DesignSection::Line, "YOKALAN"), QStringLiteral("Veri içinde YOKALAN alanı yok (YOKALAN)."));
    EXPECT_EQ(error(DesignSection::EveryPage, "BOLDB(TUTAR;SIFIR)"), QStringLiteral("BOLDB(TUTAR;SIFIR): sıfıra bölünemez."));
    EXPECT_EQ(error(DesignSection::Line, "SUBSTR(STOKKOD,a,2)"),
              QStringLiteral("SUBSTR(STOKKOD,a,2) içindeki \"a\" bir tam sayı değil."));
    EXPECT_EQ(error(DesignSection::EveryPage, "CARP(TUTAR;1.5)"), QStringLiteral("CARP(TUTAR;1.5) içindeki \"1.5\" bir sayı değil."));
}

TEST_P(DesignLanguageTest, RatesOfEveryPageRowsAreTheSessionsAndOfClosingRowsFixed)
{
    const auto rate = [this](const QString &code, double value) {
        db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:D, :T, :R, :R)"),
                  {{QStringLiteral("D"), code}, {QStringLiteral("T"), QDateTime(QDate(2024, 3, 5), QTime())},
                   {QStringLiteral("R"), value}});
    };
    rate(QStringLiteral("EUR"), 35.1);
    rate(QStringLiteral("E"), 34.9);
    rate(QStringLiteral("USD"), 32.2);
    rate(QStringLiteral("D"), 32.0);
    // Four different values show which code was looked up: EveryPage takes EUR and USD from the
    // session's codes, Closing takes E and D.
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("EUROKUR")), QStringLiteral("35,10"));
    EXPECT_EQ(text(DesignSection::Closing, QStringLiteral("EUROKUR")), QStringLiteral("34,90"));
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("USDKUR")), QStringLiteral("32,20"));
    EXPECT_EQ(text(DesignSection::Closing, QStringLiteral("usdkur")), QStringLiteral("32,00"));
}

TEST_P(DesignLanguageTest, BalancesFitTheirWidthOrPrintNothing)
{
    movement(QStringLiteral("B"), 1500);
    movement(QStringLiteral("A"), 250);
    // Credits less debits: the account owes 1.250,00.
    const QString now = QStringLiteral("(B) 1.250,00 TL");
    // The text is right-aligned and needs at least one blank before it. It has 15 characters here:
    // width 20 gives five blanks, 16 gives one, and 15 prints nothing rather than a cut amount.
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("SBAKIYE"), 20), QString(5, QLatin1Char(' ')) + now);
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("SBAKIYE"), now.size() + 1), QLatin1Char(' ') + now);
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("SBAKIYE"), now.size()), QString());
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("SBAKIYE"), 0), QString());
    // Before this document (an outgoing one of 300,00 in local money, not
    // its 10 in the document's currency), and with the subtotal.
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("OBAKIYE"), 16), QStringLiteral("   (B) 950,00 TL"));
    // The debt of 1.250 less the 300 of this document gives the 950 above; taking off ARATUTAR,
    // 50, as well leaves 900.
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("OBAKIYE2"), 16), QStringLiteral("   (B) 900,00 TL"));
}

TEST_P(DesignLanguageTest, ABalanceThatRoundsToZeroPrintsOnTheCreditSide)
{
    // 0.1 + 0.2 - 0.3 leaves a residue of the doubles below 0.
    movement(QStringLiteral("B"), 0.1);
    movement(QStringLiteral("B"), 0.2);
    // 0,3 less (0,1 + 0,2) is a tiny negative number, whose raw sign would print (B) 0,00. The
    // side has to follow the rounded amount; one more cent of debit then turns it to (B).
    movement(QStringLiteral("A"), 0.3);
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("SBAKIYE"), 12), QStringLiteral(" (A) 0,00 TL"));
    movement(QStringLiteral("B"), 0.01);
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("SBAKIYE"), 12), QStringLiteral(" (B) 0,01 TL"));
}

TEST_P(DesignLanguageTest, LookedUpValuesTakeTheKeyBound)
{
    // The doubled quote is SQL for the single one in the line's STOKKOD, A'1. Pasted into a
    // statement as it stands, that key would end the literal early. Stock B shows that the lookup
    // filters on the key.
    db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('A''1', 'Tırnaklı kod')"));
    db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('B', 'Başka')"));
    EXPECT_EQ(text(DesignSection::Line, QStringLiteral("SAHABUL(STOK, CINSI)")), QStringLiteral("Tırnaklı kod"));
    db().exec(QStringLiteral("INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('AF~12', '1', 'düz not')"));
    db().exec(QStringLiteral("INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('AF~12', '2', :Y)"),
              {{QStringLiteral("Y"), RtfNote}});
    db().exec(QStringLiteral("INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('AF~13', '1', 'başka fiş')"));
    // The notes are found by AF~ and the header's AFIS, so 12.0 has to be written as 12. The note
    // of AF~13 shares number 1 and could show up if the key were ignored.
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("ARZNOT(1)")), QStringLiteral("düz not"));
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("ARZNOT(2)")),
              QStringLiteral("Üç kanatlı pencere\r\nikinci satir"));
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("ARZNOT(3)")), QString());
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("ARZNOT(0)")), QString());
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(DesignLanguageTest);
