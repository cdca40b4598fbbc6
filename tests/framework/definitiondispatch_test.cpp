/*
 * Calls core::TanimFormuAc with a table name, a filter and default values, and checks which opener
 * that reaches and with what arguments, or which message appears instead. SetUp registers the
 * cards, writes the user's rights to the database and then puts recorders in place of the openers,
 * so a call ends up in openers->calls. The last test comes to the same openers from a lookup
 * field, through lookupExitCheck.
 */
#include "core/dictionary/definitionforms.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/definitions/definitioncards.h"
#include "framework/lookups/lookupexitcheck.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/recordedopeners.h"
#include "tests/core/sessiontest.h"

#include <QWidget>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace vexa;
using platform::SqlCondition;

namespace {

/// The framework's definition cards in the session's registry, recording
/// openers in place of the cards, and user "7" holding the "INS" right of
/// some of the cards that ask for it. The subsystems' cards are pinned with
/// the whole program's (tests/app/shippedkinds_test.cpp).
class DefinitionDispatch : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it uses the session or the database.
        if (IsSkipped())
            return;
        // The cards object ends with SetUp, so nothing it registers may refer back to it.
        framework::DefinitionCards cards;
        cards.registerInto(session().registry());
        for (const char *module : {"M_TNM_OKOD", "M_TNM_SEMT", "M_KOY"})
            grant(module, "INS");
        // A right other than "INS" on purpose: the district case shows that some right on the card
        // is not enough to open it on a new row. ULKE gets no row at all and is refused with the
        // same message.
        grant("M_TNM_ILCE", "UPD");
        // Every opener the cases reach, except the one of a card still to come.
        openers.emplace(session().registry(), std::initializer_list<const char *>{"ozelkodAc", "semtAc", "ilceAc", "koyAc",
                                                                                    "kartadresAc"});
    }

    void grant(const char *module, const char *action)
    {
        db().exec(QStringLiteral("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('7', :MODUL, :YETKIKODU, 'E')"),
                  {{QStringLiteral("MODUL"), QLatin1String(module)}, {QStringLiteral("YETKIKODU"), QLatin1String(action)}});
    }

    // Empty until SetUp fills it, because the recorders need the session's registry; on a skipped
    // test it stays empty.
    std::optional<vexa::testing::RecordedOpeners> openers;
};

const auto extras = vexa::testing::openerExtras;

TEST_P(DefinitionDispatch, EachTableOpensItsCardWithTheArgumentsItsRowGives)
{
    // The forms a code field may stand on, by their names.
    const auto window = [](const char *name) {
        auto form = std::make_unique<QWidget>();
        form->setObjectName(QLatin1String(name));
        return form;
    };
    // Owned here for the whole test, since the cases hold only raw pointers to these windows and
    // pass them as the sender.
    const auto meetings = window("fgorusmeler2"), account = window("fcarikart2");

    const struct
    {
        const char *what;
        const char *table;
        // The group of a code list is expected to be found both in literal text and in a bound
        // condition, whatever the case of the column name: falan='STHAR' gives fistipi "STHAR".
        // Beside USTFALAN='STOKTEKGRUP1' the result must still be "KALITE", so a search that also
        // matched the end of USTFALAN would fail here.
        SqlCondition filter;
        // How the values are used depends on the card. SEMT joins both into one DefDeger,
        // "MERKEZ;ANKARA", while KARTADRES keeps only "2" there and has the account in cKodu.
        QStringList defaults;
        // Shows up again only in the code list card's cMarvekMarkaDef; the other cases leave it
        // empty.
        const char *extra;
        QObject *sender;
        const char *opener; // nullptr: nothing opens
        // Compared only when an opener is expected; in the other cases false is a filler, as are
        // the empty extras.
        bool lyeni;
        QVariantHash extras;
        const char *page;
        const char *message; // nullptr: none shown
    } cases[] = {
        {"a code list's group written in its filter", "OKOD", SqlCondition(QStringLiteral("falan='STHAR'")),
         {QStringLiteral("ZIY")}, "MARKA1", &*meetings, "ozelkodAc", true,
         extras({{"fistipi", "STHAR"}, {"DefDeger", "ZIY"}, {"cMarvekMarkaDef", "MARKA1"}}), "", nullptr},
        {"a code list's group bound, beside its parent's", "OKOD",
         SqlCondition(QStringLiteral("USTFALAN='STOKTEKGRUP1'")) && SqlCondition::equals(QStringLiteral("FALAN"), QStringLiteral("KALITE")),
         {QStringLiteral("K1")}, "", nullptr, "ozelkodAc", true,
         extras({{"fistipi", "KALITE"}, {"DefDeger", "K1"}, {"cMarvekMarkaDef", ""}}), "", nullptr},
        {"a neighbourhood and its city, whole", "SEMT", SqlCondition::equals(QStringLiteral("SEHIR"), QStringLiteral("ANKARA")),
         {QStringLiteral("MERKEZ"), QStringLiteral("ANKARA")}, "", &*meetings, "semtAc", true,
         extras({{"DefDeger", "MERKEZ;ANKARA"}}), "", nullptr},
        {"a district without the right to add one", "ILCE", {}, {QStringLiteral("ÇANKAYA"), QStringLiteral("ANKARA")}, "",
         nullptr, nullptr, false, {}, "", "Bu bölüm için yetkiniz yok"},
        {"a country without any right of its card", "ULKE", {}, {QStringLiteral("FRANSA")}, "", nullptr, nullptr, false, {},
         "", "Bu bölüm için yetkiniz yok"},
        {"a village", "KOY", {}, {QStringLiteral("ÇAYKÖY")}, "", nullptr, "koyAc", true, extras({{"DefDeger", "ÇAYKÖY"}}),
         "", nullptr},
        {"an address of an account", "KARTADRES", SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("120.01")),
         {QStringLiteral("2"), QStringLiteral("120.01")}, "", &*account, "kartadresAc", true,
         extras({{"DefDeger", "2"}, {"cKodu", "120.01"}}), "", nullptr},
        {"an address without its account", "KARTADRES", {}, {QStringLiteral("2")}, "", &*account, "kartadresAc", true,
         extras({{"DefDeger", "2"}, {"cKodu", ""}}), "", nullptr},
        {"a card still to come", "ODEMESEKLI", {}, {QStringLiteral("NAKIT")}, "", nullptr, nullptr, false, {}, "",
         "Bu bölüm henüz kullanılamıyor"},
        {"a table in no card", "DOVIZ", {}, {QStringLiteral("X")}, "", nullptr, nullptr, false, {}, "", nullptr},
        {"a table in another case", "semt", {}, {QStringLiteral("MERKEZ")}, "", nullptr, nullptr, false, {}, "", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Calls and messages pile up in objects shared by all cases, so without clearing both, one
        // case's result would be counted in the next.
        openers->calls.clear();
        messages.clear();
        core::TanimFormuAc(session(), QLatin1String(c.table), c.filter, c.defaults, QString::fromUtf8(c.extra), c.sender);
        if (c.message) {
            // ASSERT ends the whole test here, so the cases after a failing one do not run; the
            // trace above tells which case it was.
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
        }
        // A refused card and an unknown table both end here. They differ only in the message:
        // "DOVIZ" and "semt" must stay silent, while "ODEMESEKLI" must say that it cannot be used
        // yet.
        if (!c.opener) {
            EXPECT_TRUE(openers->calls.empty());
            continue;
        }
        // Only the cards that report back to their sender are given it.
        const bool takesSender = QLatin1String(c.opener) == QLatin1String("kartadresAc");
        // The first case passes the meetings window as sender and still expects nullptr, which
        // pins that ozelkodAc is not handed a sender it would not report to.
        vexa::testing::expectCardCall(openers->calls, c.opener, c.lyeni, c.page, takesSender ? c.sender : nullptr, c.extras);
    }
}

TEST_P(DefinitionDispatch, AMissingCodeOfACodeListFieldOpensItsGroupOnANewRow)
{
    // The group STHAR holds only "ZIY", so the "TEL" checked below is not found in it and the
    // question about adding it comes up.
    db().exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD) VALUES ('STHAR', 'ZIY')"));
    platform::MemoryDataset record;
    record.addField(QStringLiteral("HAREKET"), platform::FieldType::Text, 20);
    record.open();
    record.append();
    framework::LookupSettings settings;
    settings.table = QStringLiteral("OKOD");
    settings.filter = QStringLiteral("falan='STHAR'");
    settings.key = QStringLiteral("OKOD");
    // The answer has to be waiting before the call, because lookupExitCheck asks its question and
    // acts on the reply before it returns.
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_EQ(framework::lookupExitCheck(session(), settings, &record, QStringLiteral("TEL"), nullptr),
              framework::LookupExit::Opened);
    // Must stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(openers->calls.size(), 1u);
    EXPECT_EQ(openers->calls.front().opener, QStringLiteral("ozelkodAc"));
    EXPECT_TRUE(openers->calls.front().lyeni);
    // The group comes from the lookup's own filter and the new code from the text that was typed,
    // the same two arguments a direct call to TanimFormuAc gives.
    EXPECT_EQ(openers->calls.front().extras.value(QStringLiteral("fistipi")), QStringLiteral("STHAR"));
    EXPECT_EQ(openers->calls.front().extras.value(QStringLiteral("DefDeger")), QStringLiteral("TEL"));
}

VEXA_INSTANTIATE_BACKENDS(DefinitionDispatch);

} // namespace
