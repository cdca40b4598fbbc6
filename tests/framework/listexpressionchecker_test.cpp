/*
 * Checks the rules for a list column's expression: `alias()` either returns the name the
 * expression ends in or throws a `platform::UserError` that tells the reason. `dictionary()`
 * supplies the tables, columns, views and computed columns known to the checker, and the two
 * tables of cases are written against exactly those names. One test feeds in the computed columns
 * as the layout builder writes them, the second a range of permitted SQL, the third expressions
 * that must be refused. A case therefore holds only as long as the names it reads stay in, or stay
 * out of, that dictionary.
 */
#include "framework/lists/listexpressionchecker.h"
#include "framework/lists/listlayout.h"
#include "tests/framework/shippedlistcolumns.h"

#include "platform/usererror.h"

#include <gtest/gtest.h>

using namespace vexa;
using framework::ListDictionary;
using framework::ListExpressionChecker;

namespace {

/// The tables and views the computed columns and the cases below read.
ListDictionary dictionary()
{
    // Splits on each single space, so a doubled space would put an empty name in the set. Order
    // and repeats do not matter.
    const auto columns = [](const char *names) {
        QSet<QString> set;
        for (const QString &name : QString::fromLatin1(names).split(QLatin1Char(' ')))
            set.insert(name);
        return set;
    };
    ListDictionary d;
    d.tables = {
        {"TEKLIF", columns("FISNO KODU TUTAR TARIH")},
        {"TEKLIFD", columns("SATIRNO FISNO ACIKLAMA MIKTAR")},
        {"TEKLIF_LOG", columns("FISNO LOGTIP")},
        {"KART", columns("KODU FIRMA USTKODU")},
        {"PERS", columns("PKODU ADSOYAD")},
        {"STOK", columns("STOKKOD CINSI MARKA UKODU UALTKODU SATFIYAT")},
        {"STOKLOT", columns("STOKKOD LOTNO")},
        {"STOKHAR", columns("STOKKOD LOTNO GC MIKTAR MIKTAR2 BCARPAN")},
        {"STOKHAR_ARZ", columns("AFIS STOKKOD MIKTAR BCARPAN")},
        {"ARZ", columns("AFIS")},
        {"DEPO", columns("DEPOKOD DEPOADI")},
        {"OKOD", columns("FALAN OKOD ACIKLAMA")},
        {"KASAMASRAF", columns("MASKOD MASADI")},
        {"TEKNIKT", columns("SISNO UKODU SERINO")},
        {"STKFISTIP", columns("FISNO FISKOD")},
        {"MHFISM", columns("FISTURU")},
        {"CARIHARM", columns("FISTURU")},
        {"BANKAHARM", columns("FISTURU")},
        {"TEKPROJE", columns("PRJNO PRJKOD")},
        {"CARIHAR", columns("KODU BA TUTARTL")},
    };
    // Views are known by name alone, with no columns listed. The ALACAK case below reads ABAKIYE
    // from KARTDURUM_VIEW and has to pass without the dictionary naming that column.
    d.views = {"KARTDURUM_VIEW", "STOKDURUM_VIEW"};
    d.computed = vexa::testing::shippedComputedColumns();
    return d;
}

TEST(ListExpressionChecker, ComputedColumnsAreExpressionsItAccepts)
{
    // A list table the dictionary does not describe, so that each column
    // the computed expressions take from it is there.
    const ListExpressionChecker checker(dictionary(), QStringLiteral("LISTE"));
    for (const char *name : {"XFIRMA",      "XYETKILIFIRMA", "XADSOYAD",    "XSTOKADI",       "XDEPOADI",
                             "XKDEPOADI",   "XSTOKBAKIYE",   "XSTOKBAKIYE2", "XLOTBAKIYE",    "XKOMPLEURUNADI",
                             "XKOMPLEURUNAD2", "XMASADI",    "XREVADET",    "XMARKA",         "XUKODU",
                             "XUALTKODU",   "XARZTUTARTL",   "XUKODUT",     "XSERINO",        "XMHFISADI",
                             "XPRJKOD",     "XCARIFISAD",    "XBANKFISAD",  "XCARIBAKIYE",    "XCB"}) {
        // The builder gets the same table name, LISTE, as the checker, so that what the expression
        // takes from the list's own row refers to the table the checker was made for.
        const QString expression = framework::ListLayoutBuilder(QStringLiteral("L_LISTE"), framework::ListGrid::Plain,
                                                                framework::HistoryColumns::Omit, dictionary())
                                       .computedColumn(QString::fromLatin1(name), QStringLiteral("LISTE"));
        SCOPED_TRACE(name);
        // An empty expression ends the whole test here, so the names after it are not tried.
        ASSERT_FALSE(expression.isEmpty());
        EXPECT_EQ(checker.alias(expression), QString::fromLatin1(name));
    }
}

TEST(ListExpressionChecker, AcceptsWhatReadsTheDictionary)
{
    // `saha` is the expression as a design would hold it, in UTF-8; `alias` is the name expected
    // back, in capitals.
    struct Case
    {
        const char *saha;
        const char *alias;
    };
    // Aliases come back in upper case whatever their spelling: "satir" gives SATIR with a plain I,
    // and "Boyut" gives BOYUT. The cases also fix some finer points: a semicolon inside a string
    // such as 'a;b' is only text, a derived table's own column (AA.FISNO, TOPLAM) can be read
    // outside it, and an aliased table is read through its alias.
    const Case cases[] = {
        {"(select count(*) as N from TEKLIFD D where D.FISNO=TEKLIF.FISNO) as satir", "SATIR"},
        {"(KODU || ' - ' || CAST(TUTAR AS VARCHAR(15))) AS ETIKET", "ETIKET"},
        {"(case when TUTAR >= 1000 then 'Büyük' when TUTAR is null then '' else 'Küçük' end) as Boyut", "BOYUT"},
        {"(select 'a;b' || FIRMA from KART where KODU = TEKLIF.KODU) AS NOTU", "NOTU"},
        {"(select ISNULL(SUM(T.TUTAR), 0) from TEKLIF T where T.KODU = TEKLIF.KODU and YEAR(T.TARIH) = "
         "YEAR(GETDATE()) and DATEDIFF('DAY', T.TARIH, GETDATE()) between 0 and 30) as YILLIK",
         "YILLIK"},
        {"(select max(K.FIRMA) from KART K left outer join TEKLIF T on T.KODU = K.KODU inner join TEKLIFD D on "
         "D.FISNO = T.FISNO where K.KODU in ('120', '320') and K.FIRMA not like 'A\\_%' escape '\\' and "
         "not exists (select * from TEKLIFD X where X.FISNO = T.FISNO and X.MIKTAR < -1)) AS SON",
         "SON"},
        {"(select LEFT(FIRMA, 3) || RIGHT(upper(trim(FIRMA)), 2) from KART order by FIRMA desc limit 1) as K",
         "K"},
        {"(select distinct COALESCE(NULLIF(ACIKLAMA, ''), 'yok') from TEKLIFD where FISNO = TEKLIF.FISNO group by "
         "ACIKLAMA having count(*) > 1 limit 1 offset 0) as A",
         "A"},
        {"(select ABAKIYE from KARTDURUM_VIEW where KARTDURUM_VIEW.KODU = TEKLIF.KODU) as ALACAK", "ALACAK"},
        {"(select round(abs(sum(TOPLAM)), 2) from (select MIKTAR * 2 as TOPLAM, FISNO from TEKLIFD) AA where "
         "AA.FISNO = TEKLIF.FISNO) as IKI",
         "IKI"},
        {"((select count(DISTINCT FISNO) from TEKLIFD) + 1) as SAYI", "SAYI"},
        {"(CAST(TUTAR AS DECIMAL(20,2)) * 1.18e0 / 100 % 7) as oran", "ORAN"},
    };
    // With TEKLIF as the list's table, KODU and TUTAR can stand bare outside a subquery, and a
    // subquery can refer to the outer row as TEKLIF.KODU.
    const ListExpressionChecker checker(dictionary(), QStringLiteral("TEKLIF"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saha);
        // Caught for each case, so that a refusal is reported with its text and the remaining
        // cases still run.
        try {
            EXPECT_EQ(checker.alias(QString::fromUtf8(c.saha)), QString::fromLatin1(c.alias));
        } catch (const platform::UserError &e) {
            ADD_FAILURE() << e.text().toStdString();
        }
    }
}

TEST(ListExpressionChecker, RefusesWhatCouldActOrReadBeyondTheDictionary)
{
    // `reason` is only a part of the expected message, enough to tell which rule refused the
    // expression.
    struct Case
    {
        const char *saha;
        const char *reason;
    };
    // Each case breaks one rule, and the message usually quotes the piece at fault as it was
    // written. A function is named with its schema, as in pg_catalog.pg_sleep, while for a table
    // only the part before the dot is reported, pg_catalog. A space before the bracket, as in
    // "pg_sleep (1)", still makes a function call. Unlike 'a;b' among the accepted cases, the
    // semicolon before "select 2" stands outside a string and is refused.
    const Case cases[] = {
        {"(select now()) as X", "now işlevi kullanılamaz"},
        {"(select pg_catalog.pg_sleep(1)) as X", "pg_catalog.pg_sleep işlevi kullanılamaz"},
        {"(select pg_sleep (1)) as X", "pg_sleep işlevi kullanılamaz"},
        {"(select row(1)) as X", "row işlevi kullanılamaz"},
        {"(select FIRMA from pg_catalog.pg_shadow) as X", "pg_catalog tablosu sözlükte yok"},
        {"(select count(*) from KULLAN) as X", "KULLAN tablosu sözlükte yok"},
        {"(select SIFRE from KART) as X", "SIFRE alanı bulunamadı"},
        {"(select K.SIFRE from KART K) as X", "K.SIFRE alanı bulunamadı"},
        {"(select FIRMA from KART where KODU = BASKA.KODU) as X", "BASKA.KODU alanı bulunamadı"},
        {"(select current_user) as X", "Beklenmeyen sözcük: current_user"},
        {"(with R as (select 1 as N) select N from R) as X", "Beklenmeyen sözcük: with"},
        {"(select 1 union select 2) as X", "Beklenmeyen sözcük: union"},
        {"(select FIRMA from KART for update) as X", "Beklenmeyen sözcük: for"},
        {"(select count(*) over () from KART) as X", "Beklenmeyen sözcük: over"},
        {"(select 1::text) as X", ":: işleci kullanılamaz"},
        {"(select FIRMA from KART where FIRMA ~ 'a') as X", "~ işleci kullanılamaz"},
        {"(select cast(1 as regclass)) as X", "regclass türüne dönüştürülemez"},
        {"(select interval '1 day') as X", "Beklenmeyen sözcük: '1 day'"},
        {"(select E'a') as X", "Bu metin yazımı kullanılamaz: 'a'"},
        {"(select $$a$$) as X", "Bu metin yazımı kullanılamaz: $$a$$"},
        {"(select 'a) as X", "Metnin tırnağı kapanmamış"},
        {"(select \"KODU\" from KART) as X", "Tırnak içinde ad kullanılamaz: \"KODU\""},
        {"(select [KODU] from KART) as X", "Tırnak içinde ad kullanılamaz: [KODU]"},
        {"(select :KODU) as X", "Parametre kullanılamaz: :KODU"},
        {"(select 1) as X; select 2", "Noktalı virgül"},
        {"(select 1 /* as X */) as Y", "İfadede açıklama kullanılamaz"},
        {"(select 1) as X --", "İfadede açıklama kullanılamaz"},
        {"(select 1) as X, (select 2) as Y", "AS ile bir adla bitmeli"},
        {"(select 1) X", "AS ile bir adla bitmeli"},
        {"(select 1) as FROM", "Beklenmeyen sözcük: FROM"},
        {"(select 1", "İfade eksik"},
    };
    const ListExpressionChecker checker(dictionary(), QStringLiteral("TEKLIF"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saha);
        // Getting past `alias()` means the expression was accepted, which is the failure here.
        // Only `UserError` counts as a refusal; another exception would leave the loop and fail
        // the test.
        try {
            checker.alias(QString::fromUtf8(c.saha));
            ADD_FAILURE() << "accepted";
        } catch (const platform::UserError &e) {
            // Compares a fragment, so the wording around it can change; the full text is printed
            // when the fragment is missing.
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.reason))) << e.text().toStdString();
        }
    }
}

} // namespace
