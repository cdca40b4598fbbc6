/*
 * Checks that KaraListeKontrol returns true and shows one message with the entry's note for a
 * serial listed in TEKNIKT_KLST, and returns false without a message for an unlisted or blank one.
 */
#include "service/devices/blacklist.h"

#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using service::KaraListeKontrol;

namespace {

class BlackList : public vexa::testing::SessionTest
{
};

TEST_P(BlackList, ABlackListedSerialIsToldWithItsEntry)
{
    createTable(QStringLiteral("TEKNIKT_KLST"), QStringLiteral("SERINO V 30, ACIKLAMA V 100"));
    db().exec(QStringLiteral("INSERT INTO TEKNIKT_KLST (SERINO, ACIKLAMA) VALUES ('SN1', 'Çalıntı bildirildi')"));
    EXPECT_TRUE(KaraListeKontrol(session(), QStringLiteral("SN1")));
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("SN1 seri no \"KARA LİSTE\"'de mevcut !!!\r\n\r\nÇalıntı bildirildi")});
    EXPECT_FALSE(KaraListeKontrol(session(), QStringLiteral("SN2")));
    EXPECT_FALSE(KaraListeKontrol(session(), QStringLiteral(" ")));
    // The listed serial's message was already taken above, so this covers the two false calls
    // alone.
    EXPECT_EQ(messages.takeTexts(), QStringList());
}

VEXA_INSTANTIATE_BACKENDS(BlackList);

} // namespace
