#include "core/dictionary/definitionforms.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/cardsettings.h"
#include "framework/definitions/definitioncards.h"
#include "framework/lookups/lookupexitcheck.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace vexa;
using platform::SqlCondition;

namespace {

/// What a card's opener was called with.
struct Call
{
    QString opener;
    bool lsorgu;
    bool lyeni;
    QString csorgu;
    QString page;
    QObject *sender;
    QVariantHash extras;
};

/// The framework's definition cards in the session's registry, recording
/// openers in place of the cards, and user "7" holding the "INS" right of
/// some of the cards that ask for it.
class DefinitionDispatch : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        framework::DefinitionCards cards;
        cards.registerInto(session().registry());
        for (const char *module : {"M_TNM_OKOD", "M_TNM_SEMT", "M_KOY"})
            grant(module, "INS");
        grant("M_TNM_ILCE", "UPD");
        // Every opener the cases reach, except the one of a card still to come.
        for (const char *name : {"ozelkodAc", "semtAc", "ilceAc", "koyAc", "kartadresAc", "carikart2Ac", "StokKoliAc",
                                 "StokRafAc", "tekniktAc", "arac_maskodAc", "bankaAc", "persAc", "konteynerAc",
                                 "kartiskAc"})
            record(QLatin1String(name));
    }

    void grant(const char *module, const char *action)
    {
        db().exec(QStringLiteral("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('7', :MODUL, :YETKIKODU, 'E')"),
                  {{QStringLiteral("MODUL"), QLatin1String(module)}, {QStringLiteral("YETKIKODU"), QLatin1String(action)}});
    }

    void record(const QString &name)
    {
        session().registry().part<core::FormOpeners>().registerOpener(name, [this, name](const core::OpenerCall &c) {
            calls.push_back({name, c.lsorgu, c.lyeni, c.csorgu.sql(), c.cActivePage, c.sender, c.extras});
        });
    }

    std::vector<Call> calls;
};

QVariantHash extras(std::initializer_list<std::pair<const char *, const char *>> values)
{
    QVariantHash hash;
    for (const auto &[name, value] : values)
        hash.insert(QLatin1String(name), QString::fromUtf8(value));
    return hash;
}

TEST_P(DefinitionDispatch, EachTableOpensItsCardWithTheArgumentsItsRowGives)
{
    session().slot<core::CardSettings>().CkpgKod = QStringLiteral("A");
    // The forms a code field may stand on, by their names.
    const auto window = [](const char *name) {
        auto form = std::make_unique<QWidget>();
        form->setObjectName(QLatin1String(name));
        return form;
    };
    const auto meetings = window("fgorusmeler2"), notes = window("fIstakipTel"), quotation = window("fteklif_2"),
               rival = window("fstok_rakip"), tasks = window("fistakip"), account = window("fcarikart2");
    auto *fieldOnTasks = new QLineEdit(tasks.get());

    const struct
    {
        const char *what;
        const char *table;
        SqlCondition filter;
        QStringList defaults;
        const char *extra;
        QObject *sender;
        const char *opener; // nullptr: nothing opens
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
        {"an account typed on a meeting", "KART", {}, {QStringLiteral("120.09")}, "", &*meetings, "carikart2Ac", true,
         extras({{"cCKP", "P"}, {"cDefDeger", "120.09"}}), "", nullptr},
        {"on a telephone note", "KART", {}, {QStringLiteral("120.09")}, "", &*notes, "carikart2Ac", true,
         extras({{"cCKP", "P"}, {"cDefDeger", "120.09"}}), "", nullptr},
        {"on a second quotation", "KART", {}, {QStringLiteral("120.09")}, "", &*quotation, "carikart2Ac", true,
         extras({{"cCKP", "P"}, {"cDefDeger", "120.09"}}), "", nullptr},
        {"on a competitor's stock card", "KART", {}, {QStringLiteral("R.01")}, "", &*rival, "carikart2Ac", true,
         extras({{"cCKP", "R"}, {"cDefDeger", "R.01"}}), "", nullptr},
        {"in a field of a task", "KART", {}, {QStringLiteral("120.09")}, "", fieldOnTasks, "carikart2Ac", true,
         extras({{"cCKP", "A"}, {"cDefDeger", "120.09"}}), "", nullptr},
        {"on an account card", "KART", {}, {QStringLiteral("120.09")}, "", &*account, "carikart2Ac", true,
         extras({{"cCKP", "K"}, {"cDefDeger", "120.09"}}), "", nullptr},
        {"from no form", "KART", {}, {QStringLiteral("120.09")}, "", nullptr, "carikart2Ac", true,
         extras({{"cCKP", "K"}, {"cDefDeger", "120.09"}}), "", nullptr},
        {"a package, on its list", "KOLI", {}, {QStringLiteral("K10")}, "", &*meetings, "StokKoliAc", false,
         extras({{"cDefDeger", "K10"}}), "", nullptr},
        {"a shelf, on its list", "STOKRAF", {}, {QStringLiteral("A-1")}, "", nullptr, "StokRafAc", false,
         extras({{"cDefDeger", "A-1"}}), "", nullptr},
        {"a device, its nine parts and brand", "TEKNIKT", {},
         QStringLiteral("120.01;D9;Adres;MERKEZ;ANKARA;555;B1;D1;ÇANKAYA").split(QLatin1Char(';')), "MARKA1", &*account,
         "tekniktAc", true,
         extras({{"cDefBilgi", "120.01;D9;Adres;MERKEZ;ANKARA;555;B1;D1;ÇANKAYA"}, {"cMarvekMarkaDef", "MARKA1"}}), "",
         nullptr},
        {"a vehicle expense code, on its entry page", "ARACMASKOD", {}, {QStringLiteral("YAKIT")}, "", nullptr,
         "arac_maskodAc", true, extras({{"cDefDeger", "YAKIT"}}), "1", nullptr},
        {"a bank card", "BANKA", {}, {QStringLiteral("B01")}, "", nullptr, "bankaAc", true,
         extras({{"cBK", "B"}, {"FDefDeger", "B01"}}), "", nullptr},
        {"a personnel card", "PERS", {}, {QStringLiteral("P01")}, "", nullptr, "persAc", true,
         extras({{"cCKP", "K"}, {"FDefDeger", "P01"}}), "", nullptr},
        {"a container", "KONTEYNER", {}, {QStringLiteral("C01")}, "", nullptr, "konteynerAc", true,
         extras({{"cKonteyner", "C01"}}), "", nullptr},
        {"a discount code of an account", "KARTISK", {}, {QStringLiteral("BAYI5")}, "", &*account, "kartiskAc", true,
         extras({{"cDefDeger", "BAYI5"}}), "", nullptr},
        {"a card still to come", "ITHM", {}, {QStringLiteral("IT01")}, "", nullptr, nullptr, false, {}, "",
         "Bu bölüm henüz kullanılamıyor"},
        {"a table in no row", "DOVIZ", {}, {QStringLiteral("X")}, "", nullptr, nullptr, false, {}, "", nullptr},
        {"a table in another case", "semt", {}, {QStringLiteral("MERKEZ")}, "", nullptr, nullptr, false, {}, "", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        messages.clear();
        core::TanimFormuAc(session(), QLatin1String(c.table), c.filter, c.defaults, QString::fromUtf8(c.extra), c.sender);
        if (c.message) {
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
        }
        if (!c.opener) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        const Call &call = calls.front();
        EXPECT_EQ(call.opener, QLatin1String(c.opener));
        EXPECT_FALSE(call.lsorgu);
        EXPECT_EQ(call.lyeni, c.lyeni);
        EXPECT_TRUE(call.csorgu.isEmpty());
        EXPECT_EQ(call.page, QLatin1String(c.page));
        EXPECT_EQ(call.extras, c.extras);
        // Only the cards that report back to their sender are given it.
        const bool takesSender = call.opener == QLatin1String("kartadresAc") || call.opener == QLatin1String("carikart2Ac")
                                 || call.opener == QLatin1String("tekniktAc");
        EXPECT_EQ(call.sender, takesSender ? c.sender : nullptr);
    }
}

TEST_P(DefinitionDispatch, AMissingCodeOfACodeListFieldOpensItsGroupOnANewRow)
{
    db().exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD) VALUES ('STHAR', 'ZIY')"));
    platform::MemoryDataset record;
    record.addField(QStringLiteral("HAREKET"), platform::FieldType::Text, 20);
    record.open();
    record.append();
    framework::LookupSettings settings;
    settings.table = QStringLiteral("OKOD");
    settings.filter = QStringLiteral("falan='STHAR'");
    settings.key = QStringLiteral("OKOD");
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_EQ(framework::lookupExitCheck(session(), settings, &record, QStringLiteral("TEL"), nullptr),
              framework::LookupExit::Opened);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().opener, QStringLiteral("ozelkodAc"));
    EXPECT_TRUE(calls.front().lyeni);
    EXPECT_EQ(calls.front().extras.value(QStringLiteral("fistipi")), QStringLiteral("STHAR"));
    EXPECT_EQ(calls.front().extras.value(QStringLiteral("DefDeger")), QStringLiteral("TEL"));
}

VEXA_INSTANTIATE_BACKENDS(DefinitionDispatch);

} // namespace
