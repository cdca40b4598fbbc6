/*
 * Checks the way from a user's code to a person and from a person's code to the stored record. The
 * fixture writes three persons into PERS, and the tests read them back through the core function,
 * through the two parts taken from the session's registry, and through the register built directly
 * on the connection. The lookups by user take the code from the session when they are called, so
 * KullaniciKodu has to be set before them; the lookups by person get the code as an argument.
 */
#include "tests/quality/personneltest.h"

#include "core/registry/registry.h"
#include "core/users/personnel.h"
#include "core/users/userpersonnel.h"
#include "messaging/sms/personnelcontacts.h"
#include "quality/personnel/personnelregister.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

/// Ayşe (P1) works with the program as user "7", in the region IST and with
/// the right to go past a shipment block; user "8" is linked to two persons
/// by mistake; user "9" has no person.
class PersonnelRegister : public vexa::testing::PersonnelTest
{
protected:
    void SetUp() override
    {
        PersonnelTest::SetUp();
        // A skip in the base SetUp leaves only that function, so it has to be asked for here
        // before anything is inserted.
        if (IsSkipped())
            return;
        insertPerson(QStringLiteral("P1"), QStringLiteral("Ayşe Yılmaz"),
                     {{QStringLiteral("KNO"), QStringLiteral("7")},
                      {QStringLiteral("CKP"), QStringLiteral("K")},
                      {QStringLiteral("AKTIF"), QStringLiteral("E")},
                      {QStringLiteral("CEPTEL"), QStringLiteral("(532) 111 22 33")},
                      {QStringLiteral("EMAIL1"), QStringLiteral("ayse@firma.com.tr")},
                      {QStringLiteral("DEVICEID"), QStringLiteral("dev-1")},
                      {QStringLiteral("SELEMAN"), QStringLiteral("E")},
                      {QStringLiteral("SATELEMAN"), QStringLiteral("H")},
                      {QStringLiteral("FINANSYONL"), QStringLiteral("E")},
                      {QStringLiteral("BOLGEKOD"), QStringLiteral("IST")},
                      {QStringLiteral("SEVKENGELONAY"), QStringLiteral("E")}});
        // P3 goes in before P2, so a lookup that took the first stored row would answer P3 for
        // user "8", not the P2 the tests expect. Its region ANK is the mark that would show up if
        // fields of both persons were mixed.
        insertPerson(QStringLiteral("P3"), QStringLiteral("Can Öz"),
                     {{QStringLiteral("KNO"), QStringLiteral("8")}, {QStringLiteral("BOLGEKOD"), QStringLiteral("ANK")}});
        insertPerson(QStringLiteral("P2"), QStringLiteral("Deniz Ak"),
                     {{QStringLiteral("KNO"), QStringLiteral("8")}, {QStringLiteral("SEVKENGELONAY"), QStringLiteral("H")}});
    }

    QString personOf(const QString &user)
    {
        // The change stays in the session after the call, so later reads in the same test run as
        // this user.
        session().KullaniciKodu = user;
        return core::PersKoduAl(session());
    }
};

TEST_P(PersonnelRegister, TheCurrentUsersCodeIsTheLinkedPersonAndEmptyWithoutOne)
{
    EXPECT_EQ(personOf(QStringLiteral("7")), QStringLiteral("P1"));
    EXPECT_EQ(personOf(QStringLiteral("9")), QString());
    // A doubled link gives the same person everywhere.
    EXPECT_EQ(personOf(QStringLiteral("8")), QStringLiteral("P2"));
    // A quote in the user's code reaches the statement as a value.
    EXPECT_EQ(personOf(QStringLiteral("9' OR '1'='1")), QString());
}

TEST_P(PersonnelRegister, TheUsersRecordGivesTheRegionAndTheRightPastAShipmentBlock)
{
    // The fixture registered the module, whose reader the core asks.
    const core::UserPersonnel &users = session().registry().part<core::UserPersonnel>();
    // The part is fetched once and follows the session: changing the user code alone changes the
    // person that the next call answers for.
    session().KullaniciKodu = QStringLiteral("7");
    const std::optional<core::UserPersonnelRecord> ayse = users.of(session());
    ASSERT_TRUE(ayse.has_value());
    EXPECT_EQ((QStringList{ayse->code, ayse->region}), (QStringList{QStringLiteral("P1"), QStringLiteral("IST")}));
    EXPECT_TRUE(ayse->mayOverrideShipmentBlock);

    // Every answer is the one person's, the lower code of a doubled link.
    session().KullaniciKodu = QStringLiteral("8");
    const std::optional<core::UserPersonnelRecord> deniz = users.of(session());
    ASSERT_TRUE(deniz.has_value());
    // P2 has no region stored. An empty one here, not the ANK of P3, shows that code and region
    // come from the same row.
    EXPECT_EQ((QStringList{deniz->code, deniz->region}), (QStringList{QStringLiteral("P2"), QString()}));
    EXPECT_FALSE(deniz->mayOverrideShipmentBlock);

    session().KullaniciKodu = QStringLiteral("9");
    EXPECT_FALSE(users.of(session()).has_value());
}

TEST_P(PersonnelRegister, APersonIsFoundByCodeWithWhereMessagesReachThem)
{
    // The name needs its namespace, because inside the test the plain name means the fixture.
    const quality::PersonnelRegister persons(session().DBConn);
    const std::optional<quality::PersonnelRow> ayse = persons.find(QStringLiteral("P1"));
    ASSERT_TRUE(ayse.has_value());
    EXPECT_EQ(ayse->ADSOYAD, QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(ayse->CEPTEL, QStringLiteral("(532) 111 22 33"));
    EXPECT_EQ(ayse->EMAIL1, QStringLiteral("ayse@firma.com.tr"));
    EXPECT_EQ(ayse->DEVICEID, QStringLiteral("dev-1"));
    // URETELEMAN was not given for P1 and reads as an empty string, neither "E" nor "H".
    EXPECT_EQ((QStringList{ayse->CKP, ayse->AKTIF, ayse->SELEMAN, ayse->SATELEMAN, ayse->FINANSYONL, ayse->URETELEMAN}),
              (QStringList{QStringLiteral("K"), QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("H"), QStringLiteral("E"),
                           QString()}));
    // An unknown, an empty and a blank code find nobody. The last one would match every row if it
    // were joined into the statement as text.
    for (const char *code : {"YOK", "", "  ", "P1' OR '1'='1"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(persons.find(QLatin1String(code)).has_value());
    }
}

TEST_P(PersonnelRegister, TheMessagingLayerReadsAPersonThroughTheRegister)
{
    // The fixture registered the module.
    const messaging::PersonnelContacts &contacts = session().registry().part<messaging::PersonnelContacts>();
    const std::optional<messaging::PersonnelContact> ayse = contacts.find(session(), QStringLiteral("P1"));
    ASSERT_TRUE(ayse.has_value());
    EXPECT_EQ(ayse->name, QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(ayse->mobile, QStringLiteral("(532) 111 22 33"));
    EXPECT_FALSE(contacts.find(session(), QStringLiteral("YOK")).has_value());
}

// Tests written with TEST_P are only patterns and run through an instantiation of their fixture.
VEXA_INSTANTIATE_BACKENDS(PersonnelRegister);

} // namespace
