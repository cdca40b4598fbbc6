// The default statement templates on both backends: each kind gets its
// templates whole, once, in one transaction, with the rows and the footnote
// forms the system-definition file ships.
#include "ledger/statements/defaulttemplates.h"
#include "platform/db/dberror.h"
#include "schema/systemdefinition.h"
#include "tests/core/sessiontest.h"
#include "tests/schema/refusedrows.h"

#include <QRegularExpression>

#include <latch>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

// Creates the default templates of a kind and reads back what was written: an MHMALIM record for
// each template, with its name and footnote, and its MHMALIH rows, tied to it by FISNO and split
// into two sides by GRUPKODU. create() opens the definition file anew at each call, and the
// reading helpers return records as text joined with bars. A test that expects defaults must start
// with no template of that kind, since a kind that has one is left as it is.
class DefaultTemplates : public vexa::testing::SessionTest
{
protected:
    void create(const QString &kind)
    {
        schema::SystemDefinition file(vexa::testing::FirmDatabase::systemDefinitionFile());
        ledger::statements::MaliTabloVarsayilanOlustur(db(), file, kind);
    }
    /// Each template of `kind` in key order: "name|description|Aktif rows|Pasif rows".
    QStringList templates(const QString &kind)
    {
        return rows(u"SELECT M.RAPORADI, M.ACIKLAMA, "
                    "(SELECT COUNT(*) FROM MHMALIH H WHERE H.FISNO = M.FISNO AND H.GRUPKODU = 'Aktif'), "
                    "(SELECT COUNT(*) FROM MHMALIH H WHERE H.FISNO = M.FISNO AND H.GRUPKODU = 'Pasif') "
                    "FROM MHMALIM M WHERE M.FISTURU = :FISTURU ORDER BY M.FISNO"_s,
                    {{u"FISTURU"_s, kind}});
    }
    QStringList footnotes(const QString &kind)
    {
        return rows(u"SELECT DIPNOT FROM MHMALIM WHERE FISTURU = :FISTURU ORDER BY FISNO"_s, {{u"FISTURU"_s, kind}});
    }
    // The list has one text for each row found, so comparing it with a single text also fails on a
    // missing or doubled row.
    QStringList row(const QString &name, const QString &side, const QString &code)
    {
        return rows(u"SELECT H.SATIRTURU, H.ACIKLAMA, H.HESAPKODU1, H.HESAPKODU2, H.TUTARTURU, H.ISLEMTURU, H.GOSTERIM, "
                    "H.FORMUL FROM MHMALIH H JOIN MHMALIM M ON M.FISNO = H.FISNO WHERE M.RAPORADI = :RAPORADI "
                    "AND H.GRUPKODU = :GRUPKODU AND H.RAPORKODU = :RAPORKODU"_s,
                    {{u"RAPORADI"_s, name}, {u"GRUPKODU"_s, side}, {u"RAPORKODU"_s, code}});
    }
};

// A footnote form's numbered items in order and its widest line; its lines
// are separated by CR LF only.
struct Form
{
    QStringList items;
    qsizetype width = 0;
};

// Splits the text at CR LF and collects the number of each line that starts with digits and a dot;
// other lines, such as the continuation of an item, add to the width only. A lone CR or a lone LF
// is reported as a failure of the calling test, and the parsing goes on.
Form formOf(const QString &text)
{
    Form form;
    EXPECT_FALSE(text.contains(QRegularExpression(u"\r(?!\n)|(?<!\r)\n"_s))) << text.toStdString();
    static const QRegularExpression item(u"^(\\d+)\\."_s);
    for (const QString &line : text.split(u"\r\n"_s)) {
        form.width = std::max(form.width, line.size());
        if (const auto m = item.match(line); m.hasMatch())
            form.items << m.captured(1);
    }
    return form;
}

// The item numbers a complete footnote must show, in order: 3 gives 1, 2, 3, and 0 gives an empty
// list.
QStringList numbers(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QString::number(i);
    return out;
}

TEST_P(DefaultTemplates, EachKindGetsItsTemplatesWithTheirRowsAndFootnotesOnce)
{
    const struct
    {
        QString kind;
        QStringList templates;
        int footnoteItems; // 0: no footnote
        qsizetype footnoteWidth;
    } cases[] = {
        {u"BL"_s,
         {u"BİLANÇO TABLOSU|AYRINTILI BİLANÇO TABLOSU RAPORU|132|116"_s,
          u"BİLANÇO TABLOSU-2|ÖZET BİLANÇO TABLOSU RAPORU|55|57"_s},
         30, 71},
        {u"GL"_s,
         {u"GELİR TABLOSU|AYRINTILI GELİR TABLOSU RAPORU|51|0"_s, u"GELİR TABLOSU-2|ÖZET GELİR TABLOSU RAPORU|51|0"_s},
         13, 73},
        {u"SM"_s, {u"SATIŞLARIN MALİYETİ TABLOSU|SATIŞLARIN MALİYETİ TABLOSU|29|0"_s}, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        create(c.kind);
        EXPECT_EQ(templates(c.kind), c.templates);
        for (const QString &text : footnotes(c.kind)) {
            if (c.footnoteItems == 0) {
                // QString compares a null and an empty text as equal, so either one passes.
                EXPECT_EQ(text, QString());
                continue;
            }
            const Form form = formOf(text);
            EXPECT_EQ(form.items, numbers(c.footnoteItems));
            EXPECT_LE(form.width, c.footnoteWidth);
        }
        // The second run finds the kind's templates in place and must add none.
        create(c.kind);
        EXPECT_EQ(templates(c.kind).size(), c.templates.size());
    }
    // Every row is of the debit character; each side counts its SIRA from 1.
    EXPECT_EQ(rows(u"SELECT DISTINCT HESKARAKTER FROM MHMALIH"_s), QStringList{u"Borç"_s});
    // Lists the sides whose SIRA does not run exactly from 1 to the number of rows. The conditions
    // are needed together: 1, 2, 2, 4 has the minimum 1 and the maximum 4 for four rows, and only
    // the distinct count of 3 gives it away.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM (SELECT FISNO, GRUPKODU FROM MHMALIH GROUP BY FISNO, GRUPKODU "
                    "HAVING MIN(SIRA) <> 1 OR MAX(SIRA) <> COUNT(*) OR COUNT(DISTINCT SIRA) <> COUNT(*)) X"_s),
              0);
    // A kind without defaults is no error and adds nothing, so the 2 + 2 + 1 = 5 templates from
    // the loop remain.
    create(u"XX"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHMALIM"_s), 5);
}

// A kind that has a template of the user's gets none of the defaults.
TEST_P(DefaultTemplates, AKindWithATemplateGetsNothing)
{
    // The user's record has neither a default's name nor any rows, so it is its kind alone that
    // keeps the defaults out.
    db().exec(u"INSERT INTO MHMALIM (FISNO, FISTURU, RAPORADI) VALUES (7, 'GL', 'Kendi tablom')"_s);
    create(u"GL"_s);
    EXPECT_EQ(rows(u"SELECT FISNO, RAPORADI FROM MHMALIM"_s), QStringList{u"7|Kendi tablom"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHMALIH"_s), 0);
}

// The rows keep what the statements read from them: the leading blanks of
// the captions, the account ranges of the summary balance sheet, the amount
// types, the formulas and what is shown.
TEST_P(DefaultTemplates, TheRowsCarryTheirCaptionsRangesAmountTypesAndFormulas)
{
    create(u"BL"_s);
    create(u"GL"_s);
    create(u"SM"_s);
    // Each expected text holds the eight columns of row(), so the nothing after the last bar is an
    // empty FORMUL. A single account fills HESAPKODU1 only, a range such as 100 to 109 fills both,
    // and the row 2.4.01 has neither. The (-) in a caption does not settle ISLEMTURU: 139 is still
    // Eklenecek, while 153 in the cost of sales is Çıkarılacak.
    const struct
    {
        QString name, side, code;
        QString expected;
    } cases[] = {
        {u"BİLANÇO TABLOSU"_s, u"Aktif"_s, u"1.1"_s, u"Grup| A HAZIR DEĞERLER|||Bakiye|Eklenecek|2.Sütun|"_s},
        {u"BİLANÇO TABLOSU"_s, u"Aktif"_s, u"1.1.01"_s, u"Hesap|   01. KASA|100||Bakiye|Eklenecek|1.Sütun|"_s},
        {u"BİLANÇO TABLOSU"_s, u"Aktif"_s, u"1.4.08"_s,
         u"Hesap|   08. ŞÜPHELİ DİĞER ALACAKLAR KARŞILIĞI (-)|139||Bakiye|Eklenecek|1.Sütun|"_s},
        {u"BİLANÇO TABLOSU"_s, u"Pasif"_s, u"3.6.02"_s,
         u"Hesap|   02. DÖNEM NET ZARARI (-)|591||Bakiye|Eklenecek|1.Sütun|"_s},
        {u"BİLANÇO TABLOSU-2"_s, u"Aktif"_s, u"1.1.01"_s,
         u"Hesap|   01. HAZIR DEĞERLER TOPLAMI|100|109|Bakiye|Eklenecek|Gösterilmesin|"_s},
        {u"BİLANÇO TABLOSU-2"_s, u"Pasif"_s, u"2.4.01"_s,
         u"Hesap|   01. ALINAN AVANSLAR (BRÜT)|||Bakiye|Eklenecek|Gösterilmesin|"_s},
        {u"GELİR TABLOSU"_s, u"Aktif"_s, u"1.01"_s, u"Hesap|    1. YURTİÇİ SATIŞLAR|600||Alacak|Eklenecek|1.Sütun|"_s},
        {u"GELİR TABLOSU"_s, u"Aktif"_s, u"10"_s,
         u"Hesap|K- DÖNEM KARI, VERGİ VE DİĞER YASAL YÜKÜMLÜLÜK KARŞILIKLARI (-)|691||Bakiye|Eklenecek|2.Sütun|"_s},
        {u"GELİR TABLOSU-2"_s, u"Aktif"_s, u"9.03"_s,
         u"Hesap|    3. DİĞER OLAĞANDIŞI GİDER VE ZARARLAR (-)|689||Bakiye|Eklenecek|Gösterilmesin|"_s},
        {u"SATIŞLARIN MALİYETİ TABLOSU"_s, u"Aktif"_s, u"2.3"_s,
         u"Hesap|    3. DÖNEM SONU TİCARİ MALLAR (-)|153||Dönem Sonu Bakiye|Çıkarılacak|1.Sütun|"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(row(c.name, c.side, c.code), QStringList{c.expected}) << c.name.toStdString() << ' ' << c.code.toStdString();

    // The detailed balance sheet's group " D DİĞER ALACAKLAR" holds its eight accounts.
    EXPECT_EQ(rows(u"SELECT H.HESAPKODU1 FROM MHMALIH H JOIN MHMALIM M ON M.FISNO = H.FISNO WHERE M.RAPORADI = "
                   "'BİLANÇO TABLOSU' AND H.GRUPKODU = 'Aktif' AND H.RAPORKODU LIKE '1.4.%' ORDER BY H.SIRA"_s),
              (QStringList{u"131"_s, u"132"_s, u"133"_s, u"135"_s, u"136"_s, u"137"_s, u"138"_s, u"139"_s}));
    // Both income statements' formulas, in order; the summary hides the gross profit.
    const QString formulas = u"SELECT H.ACIKLAMA, H.FORMUL, H.GOSTERIM FROM MHMALIH H JOIN MHMALIM M ON M.FISNO = H.FISNO "
                             "WHERE M.RAPORADI = :RAPORADI AND H.SATIRTURU = 'Formül' ORDER BY H.SIRA"_s;
    // Each formula repeats the whole chain from [1] and adds its own terms instead of building on
    // an earlier result, so a sign changed early in the chain has to change in the later formulas
    // too.
    const QStringList detailed{u"NET SATIŞLAR|[1]-[2]|2.Sütun"_s,
                               u"BRÜT SATIŞ KARI VEYA ZARARI|[1]-[2]-[3]|2.Sütun"_s,
                               u"FAALİYET KARI VEYA ZARARI|[1]-[2]-[3]-[4]|2.Sütun"_s,
                               u"OLAĞAN KAR VEYA ZARAR|[1]-[2]-[3]-[4]+[5]-[6]-[7]|2.Sütun"_s,
                               u"DÖNEM KARI VEYA ZARARI|[1]-[2]-[3]-[4]+[5]-[6]-[7]+[8]-[9]|2.Sütun"_s,
                               u"DÖNEM NET KARI VEYA ZARARI|[1]-[2]-[3]-[4]+[5]-[6]-[7]+[8]-[9]-[10]|2.Sütun"_s};
    EXPECT_EQ(rows(formulas, {{u"RAPORADI"_s, u"GELİR TABLOSU"_s}}), detailed);
    QStringList summary = detailed;
    summary[1] = u"BRÜT SATIŞ KARI VEYA ZARARI|[1]-[2]-[3]|Gösterilmesin"_s;
    EXPECT_EQ(rows(formulas, {{u"RAPORADI"_s, u"GELİR TABLOSU-2"_s}}), summary);
}

// The summary balance sheet's first account row is refused: neither
// balance sheet is left.
TEST_P(DefaultTemplates, AFailureInTheSecondTemplateLeavesNoneOfTheKind)
{
    // The refused caption belongs to BİLANÇO TABLOSU-2, the second template of the kind, so the
    // first one's records must be undone as well. The blanks at its start are part of the match.
    vexa::testing::refuseRows(db(), u"MHMALIH"_s, u"ACIKLAMA"_s, u"%1 = '   01. HAZIR DEĞERLER TOPLAMI'"_s);
    EXPECT_THROW(create(u"BL"_s), platform::DbError);
    // Both tables are counted, as a partial undo could leave records without rows or rows without
    // their record.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHMALIM"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHMALIH"_s), 0);
}

// Workstations opening the empty list of a kind at the same moment create
// its defaults once between them.
TEST_P(DefaultTemplates, WorkstationsCreatingAKindAtOnceCreateItOnce)
{
    constexpr int Workstations = 4;
    const auto settings = db().settings();
    // A single attempt may happen not to overlap, so the race is repeated. Each round empties both
    // tables first, because a kind that already has templates would get nothing.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        db().exec(u"DELETE FROM MHMALIH"_s);
        db().exec(u"DELETE FROM MHMALIM"_s);
        // Holds each thread until all four have connected and opened the definition file, so that
        // the creations themselves start together.
        std::latch start(Workstations);
        std::vector<std::thread> running;
        for (int w = 0; w < Workstations; ++w)
            running.emplace_back([&] {
                try {
                    platform::Database other;
                    other.open(settings);
                    schema::SystemDefinition file(vexa::testing::FirmDatabase::systemDefinitionFile());
                    start.arrive_and_wait();
                    ledger::statements::MaliTabloVarsayilanOlustur(other, file, u"GL"_s);
                } catch (const std::exception &e) {
                    // An exception leaving a thread's function would end the whole test program.
                    // Reporting it here also means that a workstation coming second has to return
                    // without an error.
                    ADD_FAILURE() << e.what();
                }
            });
        // The threads use the round's latch by reference, so they must have ended before the round
        // does.
        for (std::thread &t : running)
            t.join();
        // A second creation would show as four texts instead of two, and mixed rows as counts
        // other than 51.
        EXPECT_EQ(templates(u"GL"_s), (QStringList{u"GELİR TABLOSU|AYRINTILI GELİR TABLOSU RAPORU|51|0"_s,
                                                   u"GELİR TABLOSU-2|ÖZET GELİR TABLOSU RAPORU|51|0"_s}));
    }
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(DefaultTemplates);
