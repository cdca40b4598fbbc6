/*
 * Checks which SQL texts from a design DesignSqlChecker accepts, against a small dictionary of
 * four tables and a view. alias() takes a list expression, which may hold sub-selects and must end
 * in AS and a name; placeholders() takes a filter, a bare condition on the checker's table, and
 * returns its parameter names. Both refuse by throwing a UserError, which refusal() turns into
 * text, so the cases are compared with an expected result or with a part of the message. No SQL is
 * run here.
 */
#include "core/dictionary/designsqlchecker.h"

#include "platform/usererror.h"
#include "tests/core/designtables.h"

#include <gtest/gtest.h>
#include <functional>

using namespace vexa;
using core::DesignDictionary;
using core::DesignSqlChecker;

namespace {

/// The tables and views the cases below read.
DesignDictionary dictionary()
{
    DesignDictionary d;
    // Each table is given with its columns in one text, parted by blanks. KULLAN and SIFRE are
    // left out, which lets the cases below expect them to be refused.
    d.tables = vexa::testing::designTables({
        {"TEKLIF", "FISNO KODU TUTAR TARIH"},
        {"TEKLIFD", "SATIRNO FISNO ACIKLAMA MIKTAR"},
        {"KART", "KODU FIRMA USTKODU CKP"},
        {"OKOD", "FALAN OKOD ACIKLAMA"},
    });
    // A view is known by name alone, so a column such as ABAKIYE is accepted without being listed.
    d.views = {"KARTDURUM_VIEW"};
    return d;
}

/// The text of the checker's refusal; empty when it accepted.
QString refusal(const std::function<void()> &check)
{
    // Only a UserError counts as a refusal; another exception passes through and fails the test.
    try {
        check();
    } catch (const platform::UserError &e) {
        return e.text();
    }
    return QString();
}

/// A text the checker must refuse, and what its refusal must say.
struct Refused
{
    const char *text;
    const char *reason;
};

template<std::size_t N>
void expectRefused(const Refused (&cases)[N], const std::function<void(const QString &)> &check)
{
    for (const Refused &c : cases) {
        SCOPED_TRACE(c.text);
        const QString said = refusal([&] { check(QString::fromUtf8(c.text)); });
        // An accepted text gives an empty string, which contains no reason, so a wrong acceptance
        // fails here as well.
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.reason))) << "refused as " << said.toStdString();
    }
}

TEST(DesignSqlChecker, AcceptsListExpressionsThatReadTheDictionary)
{
    struct Case
    {
        const char *saha;
        const char *alias;
    };
    // The alias comes back in upper case whatever the spelling, as satir gives SATIR. A semicolon
    // inside quotes, as in 'a;b', is text and does not end the statement. Sub-selects may refer to
    // the outer TEKLIF row, have aliases of their own and read from another sub-select.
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
    // TEKLIF is the table the expressions belong to, so its columns such as KODU and TUTAR stand
    // without a prefix outside a sub-select.
    const DesignSqlChecker checker(dictionary(), QStringLiteral("TEKLIF"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saha);
        QString alias;
        const QString said = refusal([&] { alias = checker.alias(QString::fromUtf8(c.saha)); });
        EXPECT_TRUE(said.isEmpty()) << "refused as " << said.toStdString();
        EXPECT_EQ(alias, QString::fromLatin1(c.alias));
    }
}

TEST(DesignSqlChecker, RefusesListExpressionsThatCouldActOrReadBeyondTheDictionary)
{
    // Functions, tables, columns, operators and cast types pass only if they are known: an
    // unlisted one is refused by name, even one that changes nothing, such as now(). A blank
    // before the parenthesis does not hide a call, and a schema prefix is named along with the
    // function. Quoted names, parameters, comments and a second expression after the alias are
    // refused too.
    const Refused cases[] = {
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
    const DesignSqlChecker checker(dictionary(), QStringLiteral("TEKLIF"));
    expectRefused(cases, [&](const QString &saha) { checker.alias(saha); });
}

TEST(DesignSqlChecker, AFilterIsAConditionOnItsTableWithPlaceholders)
{
    struct Case
    {
        const char *table;
        const char *filter;
        // Names without the colon, each once whatever its case, in the order they first appear:
        // ":KODU = KODU or :kodu = USTKODU" gives just KODU.
        QStringList placeholders;
    };
    const Case cases[] = {
        {"OKOD", "FALAN='YETKIKODU'", {}},
        {"OKOD", "falan = 'MOZELKOD1'", {}},
        {"KART", "(CKP='Y' or CKP is null) AND USTKODU=:KODU", {"KODU"}},
        {"KART", "KODU IN (:KODU, '120') and FIRMA not like 'A%' and KART.USTKODU between :ALT and :UST",
         {"KODU", "ALT", "UST"}},
        {"KART", ":KODU = KODU or :kodu = USTKODU", {"KODU"}},
        {"KART", "COALESCE(USTKODU,'')='' and upper(FIRMA) like (:ARA || '%') escape '\\'", {"ARA"}},
        {"KART", "case when CKP = 'Y' then 1 else 0 end = 1 and not KODU is null", {}},
        {"TEKLIF", "YEAR(TARIH) = YEAR(GETDATE()) and CAST(TUTAR AS INTEGER) > -1", {}},
        // The dictionary does not describe a view's columns: any plain name is one.
        {"KARTDURUM_VIEW", "ABAKIYE > 0 and KODU = :KODU", {"KODU"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        // The checker is bound to one table, so each case needs its own.
        const DesignSqlChecker checker(dictionary(), QLatin1String(c.table));
        QStringList placeholders;
        const QString said = refusal([&] { placeholders = checker.placeholders(QString::fromUtf8(c.filter)); });
        EXPECT_TRUE(said.isEmpty()) << "refused as " << said.toStdString();
        EXPECT_EQ(placeholders, c.placeholders);
    }
}

TEST(DesignSqlChecker, RefusesFiltersThatCallReadBeyondTheirTableOrEndTheCondition)
{
    // Filters are stricter than list expressions: sub-selects and count(*) are refused here though
    // alias() accepts them. "KODU = '1') or (1 = 1" would balance once a caller put parentheses
    // around it, and so widen the condition; the closing one without an opening partner is
    // refused. An ORDER BY or UNION after the condition is refused as well.
    const Refused cases[] = {
        {"KODU = '1' or pg_sleep(5) is null", "pg_sleep işlevi kullanılamaz"},
        {"FALAN = 'X' and pg_terminate_backend(123)", "pg_terminate_backend işlevi kullanılamaz"},
        {"set_config('default_transaction_read_only', 'on', false) = 'on'", "set_config işlevi kullanılamaz"},
        {"load_extension('/tmp/x.so') is null", "load_extension işlevi kullanılamaz"},
        {"pg_catalog.pg_sleep(1) is null", "pg_catalog.pg_sleep işlevi kullanılamaz"},
        {"KODU in (select KODU from KART)", "Süzgeçte alt sorgu kullanılamaz: select"},
        {"exists (select 1)", "Süzgeçte alt sorgu kullanılamaz: select"},
        {"(select count(*) from KART) > 0", "Süzgeçte alt sorgu kullanılamaz: select"},
        {"count(*) > 0", "count işlevi kullanılamaz"},
        {"KODU = :KODU; delete from KART", "Noktalı virgül"},
        {"KODU = '1' -- and CKP = 'Y'", "açıklama kullanılamaz"},
        {"KODU = '1", "Metnin tırnağı kapanmamış"},
        {"SIFRE = '1'", "SIFRE alanı bulunamadı"},
        {"KULLAN.SIFRE = '1'", "KULLAN.SIFRE alanı bulunamadı"},
        {"KODU = current_user", "Beklenmeyen sözcük: current_user"},
        {"KODU::text = '1'", ":: işleci kullanılamaz"},
        {"KODU = '1' order by KODU", "Beklenmeyen sözcük: order"},
        {"KODU = '1') or (1 = 1", "Beklenmeyen sözcük: )"},
        {"KODU = '1' union select SIFRE from KULLAN", "Beklenmeyen sözcük: union"},
        {"KODU =", "İfade eksik"},
    };
    const DesignSqlChecker checker(dictionary(), QStringLiteral("KART"));
    expectRefused(cases, [&](const QString &filter) { checker.placeholders(filter); });
}

TEST(DesignSqlChecker, NestingAndLengthAreBoundedSoThatNoTextExhaustsTheParser)
{
    // open must hold exactly one opening parenthesis, since one closing one is added per level:
    // depth 2 with "abs(" and "1" gives abs(abs(1)). The stated return type makes a real QString,
    // where Qt's string builder, if enabled, would return a proxy that may refer to temporaries.
    const auto nested = [](int depth, const QString &open, const QString &inner) -> QString {
        return open.repeated(depth) + inner + QStringLiteral(")").repeated(depth);
    };
    const auto asList = [](const QString &expression) -> QString { return QLatin1Char('(') + expression + QStringLiteral(") AS X"); };
    // Built from the constants, so the expected messages follow when a limit is changed.
    const QString tooLong = QStringLiteral("en çok %1 karakter").arg(DesignSqlChecker::MaxLength);
    const QString tooDeep = QStringLiteral("en çok %1 düzey").arg(DesignSqlChecker::MaxDepth);
    // The list expression's own parenthesis is one level of nesting.
    const int deepest = DesignSqlChecker::MaxDepth - 1;
    // The opening "KODU = '" has 8 characters and the closing quote 1, so with MaxLength - 9
    // letters between them the text is exactly MaxLength long.
    const QString longest =
        QStringLiteral("KODU = '") + QString(DesignSqlChecker::MaxLength - 9, QLatin1Char('x')) + QLatin1Char('\'');
    struct Case
    {
        const char *what;
        QString text;
        bool filter;
        QString refusal; // empty: accepted
    };
    // The cases with 20,000 levels expect the length message, not the depth one, so the length has
    // to be checked before the nesting is followed. A sub-select counts for more than one level,
    // as just over half of the depth is already too much. In a filter the condition inside the
    // parentheses takes a level too, which is why MaxDepth - 1 of them pass and MaxDepth do not.
    // The blank added at the end counts towards the length, so the text is measured untrimmed.
    const Case cases[] = {
        {"20,000 parentheses", asList(nested(20000, QStringLiteral("("), QStringLiteral("1"))), false, tooLong},
        {"20,000 parentheses in a filter", nested(20000, QStringLiteral("("), QStringLiteral("KODU = '1'")), true, tooLong},
        {"20,000 nested calls", asList(nested(20000, QStringLiteral("abs("), QStringLiteral("1"))), false, tooLong},
        {"20,000 nested sub-selects", asList(nested(20000, QStringLiteral("(select "), QStringLiteral("1"))), false, tooLong},
        {"as deep as allowed", asList(nested(deepest, QStringLiteral("("), QStringLiteral("1"))), false, QString()},
        {"one level deeper", asList(nested(deepest + 1, QStringLiteral("("), QStringLiteral("1"))), false, tooDeep},
        {"calls one level deeper", asList(nested(deepest + 1, QStringLiteral("abs("), QStringLiteral("1"))), false, tooDeep},
        {"sub-selects one level deeper", asList(nested(deepest / 2 + 1, QStringLiteral("(select "), QStringLiteral("1"))),
         false, tooDeep},
        {"a filter as deep as allowed", nested(DesignSqlChecker::MaxDepth - 1, QStringLiteral("("), QStringLiteral("KODU = '1'")),
         true, QString()},
        {"a filter one level deeper", nested(DesignSqlChecker::MaxDepth, QStringLiteral("("), QStringLiteral("KODU = '1'")),
         true, tooDeep},
        {"a filter as long as allowed", longest, true, QString()},
        {"one character longer", longest + QLatin1Char(' '), true, tooLong},
    };
    const DesignSqlChecker checker(dictionary(), QStringLiteral("KART"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The casts to void give both branches one type; the results differ in type and are not
        // needed.
        const QString said = refusal([&] { c.filter ? void(checker.placeholders(c.text)) : void(checker.alias(c.text)); });
        // contains() is true for an empty string, so without this branch a case that must be
        // accepted could never fail.
        if (c.refusal.isEmpty())
            EXPECT_TRUE(said.isEmpty()) << "refused as " << said.toStdString();
        else
            EXPECT_TRUE(said.contains(c.refusal)) << "refused as " << said.toStdString();
    }
}

} // namespace
