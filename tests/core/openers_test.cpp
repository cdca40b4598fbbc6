/*
 * Tests how forms are opened by name and how menu codes are collected. A call given to FormOpeners
 * has its named values turned into the opener's struct by fromCall, and the registered function
 * then receives that struct. The sample openers leave their trace in variables of this file, which
 * outlive a call, so the tests clear them in between. A refusal arrives as a LogicError and is
 * compared by its text. MenuEntries gathers the tables of several modules and refuses a code that
 * two of them declare.
 */
#include "core/messages/scriptedmessages.h"
#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "platform/logicerror.h"
#include "tests/support/qtprinters.h"

#include <QDate>
#include <gtest/gtest.h>
#include <optional>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

/// An opener's arguments of each kind OpenerArguments reads.
struct SampleOpening
{
    QString cKodu;
    bool lKapat = false;
    int nIslem = 0;
    QDate dTarih;
    QStringList aKodlar;
    platform::SqlCondition cFiltre;

    // Reading a name here is also what makes it acceptable in a call: a new field needs its own
    // read, or callers passing it are refused. The reads all sit inside the argument of checked,
    // so they are done before it runs.
    static SampleOpening fromCall(const core::OpenerCall &call)
    {
        core::OpenerArguments a(call);
        return a.checked(SampleOpening{.cKodu = a.text(u"cKodu"_s),
                                       .lKapat = a.flag(u"lKapat"_s),
                                       .nIslem = a.number<int>(u"nIslem"_s),
                                       .dTarih = a.date(u"dTarih"_s),
                                       .aKodlar = a.list(u"aKodlar"_s),
                                       .cFiltre = a.condition(u"cFiltre"_s)});
    }
};

// Optional, so that an opener that was not called can be told from one called with empty values.
std::optional<SampleOpening> opened;

void sampleAc(core::Session &, const SampleOpening &opening)
{
    opened = opening;
}

// plainAc receives no arguments to record, so the count is its only trace.
int plainCalls = 0;

void plainAc(core::Session &)
{
    ++plainCalls;
}

/// The refusal of a call, or empty when the opener took it.
QString refusal(const core::FormOpeners &openers, const QString &name, const core::OpenerCall &call)
{
    // Only a LogicError becomes text; any other exception passes through to the test.
    try {
        openers.open(name, call);
    } catch (const platform::LogicError &e) {
        return e.text();
    }
    return {};
}

// An opener registered with its struct gets the arguments of the call
// typed, and what the call leaves out empty; a name it does not read
// (misspelt, or another opener's) is refused with the opener's name, as
// is any argument given to an opener that takes none.
TEST(FormOpeners, AnOpenerTakesTheNamesItsStructReadsAndRefusesOthers)
{
    core::Session session;
    core::FormOpeners openers;
    // Both kinds of function go through registerOpener: one taking a struct with fromCall, and one
    // taking the session alone.
    openers.registerOpener(u"sampleAc"_s, &sampleAc);
    openers.registerOpener(u"plainAc"_s, &plainAc);

    opened.reset();
    // A class type goes into the QVariantHash through QVariant::fromValue, unlike the plain values
    // beside it. It is compared below by its SQL text.
    const platform::SqlCondition filter = platform::SqlCondition::equals(u"KODU"_s, u"A1"_s);
    EXPECT_EQ(refusal(openers, u"sampleAc"_s,
                      {.session = session,
                       .extras = {{u"cKodu"_s, u"A1"_s},
                                  {u"lKapat"_s, true},
                                  {u"nIslem"_s, 8},
                                  {u"dTarih"_s, QDate(2024, 3, 5)},
                                  {u"aKodlar"_s, QStringList{u"A1"_s, u"A2"_s}},
                                  {u"cFiltre"_s, QVariant::fromValue(filter)}}}),
              QString());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->cKodu, u"A1"_s);
    EXPECT_TRUE(opened->lKapat);
    EXPECT_EQ(opened->nIslem, 8);
    EXPECT_EQ(opened->dTarih, QDate(2024, 3, 5));
    EXPECT_EQ(opened->aKodlar, (QStringList{u"A1"_s, u"A2"_s}));
    EXPECT_EQ(opened->cFiltre.sql(), filter.sql());

    opened.reset();
    // With no extras given the hash is empty, and each reader falls back to its own empty value: 0
    // for the number, false for the flag, an invalid QDate for the date.
    EXPECT_EQ(refusal(openers, u"sampleAc"_s, {.session = session}), QString());
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->cKodu.isEmpty());
    EXPECT_FALSE(opened->lKapat);
    EXPECT_EQ(opened->nIslem, 0);
    EXPECT_FALSE(opened->dTarih.isValid());
    EXPECT_TRUE(opened->aKodlar.isEmpty());
    EXPECT_TRUE(opened->cFiltre.isEmpty());

    const struct
    {
        const char *opener;
        QVariantHash extras;
        const char *refused;
    } cases[] = {
        {"sampleAc", {{u"cKoduu"_s, u"A1"_s}}, "sampleAc açıcısının \"cKoduu\" adlı bir bağımsız değişkeni yok"},
        // The first unknown name in sorted order, whatever the hash's order.
        {"sampleAc",
         {{u"cKodu"_s, u"A1"_s}, {u"zSon"_s, 1}, {u"bIlk"_s, 1}},
         "sampleAc açıcısının \"bIlk\" adlı bir bağımsız değişkeni yok"},
        {"plainAc", {{u"cKodu"_s, u"A1"_s}}, "plainAc açıcısının \"cKodu\" adlı bir bağımsız değişkeni yok"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refused);
        opened.reset();
        plainCalls = 0;
        EXPECT_EQ(refusal(openers, QLatin1String(c.opener), {.session = session, .extras = c.extras}),
                  QString::fromUtf8(c.refused));
        // Holds for the second case too, where cKodu is a valid name: one unknown name refuses the
        // whole call.
        EXPECT_FALSE(opened) << "refused before the form opens";
        EXPECT_EQ(plainCalls, 0);
    }
    EXPECT_EQ(refusal(openers, u"plainAc"_s, {.session = session}), QString());
    // The last pass of the loop left the count at 0, so 1 means exactly one call.
    EXPECT_EQ(plainCalls, 1);
    // sampleAc was registered first, yet plainAc is expected first: the names come sorted.
    EXPECT_EQ(openers.names(), (QStringList{u"plainAc"_s, u"sampleAc"_s}));
}

// An unregistered name is answered with a message to the user, not a LogicError. The misspelt
// cKoduu goes unrefused, as there is no struct to check it against.
TEST(FormOpeners, ANameNobodyRegisteredIsStillToCome)
{
    core::Session session;
    // Has to exist before the call, since it takes the message that a user would otherwise see.
    core::ScriptedMessages messages;
    core::FormOpeners openers;
    EXPECT_EQ(refusal(openers, u"stokAc"_s, {.session = session, .extras = {{u"cKoduu"_s, u"A1"_s}}}), QString());
    EXPECT_EQ(messages.lastText(), u"Bu bölüm henüz kullanılamıyor"_s);
}

namespace menu = core::menu;

constexpr core::MenuEntry FirstModule[] = {
    menu::opener("0202", "carikart2Ac", menu::Query | menu::Sender, menu::text("cCKP", "P")),
    menu::report("020801", "R_CARI_KARTLIS", "M_CARI_KARTLIS"),
};
// Declares 0202 again with another target, carikartAc instead of carikart2Ac, which makes the
// clash tested below.
constexpr core::MenuEntry SecondModule[] = {
    menu::formClass("3411", "Tfkodaktarm", menu::Modal),
    menu::opener("0202", "carikartAc", 0),
};

// Each module adds the table of its codes; the same table added again is
// no fault (a module registered into the registry twice), a code two
// modules declare is.
TEST(MenuEntries, ACodeIsDeclaredByOneModule)
{
    core::MenuEntries entries;
    entries.add(FirstModule);
    entries.add(FirstModule);
    ASSERT_NE(entries.find(u"0202"_s), nullptr);
    EXPECT_STREQ(entries.find(u"0202"_s)->target, "carikart2Ac");
    // Codes match exactly; a trailing blank is not trimmed away.
    EXPECT_EQ(entries.find(u"0202 "_s), nullptr);
    QStringList codes;
    for (const core::MenuEntry *entry : entries.all())
        codes << QString::fromUtf8(entry->code);
    // One copy of each code, although the table was added twice.
    EXPECT_EQ(codes, (QStringList{u"0202"_s, u"020801"_s}));

    try {
        entries.add(SecondModule);
        // Reached only when add returns without throwing.
        ADD_FAILURE() << "a code declared twice was taken";
    } catch (const platform::LogicError &e) {
        EXPECT_EQ(e.text(), u"0202 menü kodu iki kez tanımlandı"_s);
    }
    // The refused table must not have replaced the target that was declared first.
    EXPECT_STREQ(entries.find(u"0202"_s)->target, "carikart2Ac");
}

} // namespace
