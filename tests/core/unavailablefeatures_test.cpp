/*
 * Checks that registering a library and exporting contacts return false and tell the user why. The
 * scripted messages are set up before the calls, so the text can be read back after each one.
 */
#include "core/unavailable/unavailablefeatures.h"

#include "core/messages/scriptedmessages.h"
#include "platform/data/memorydataset.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

TEST(UnavailableFeatures, SayWhatIsMissingAndFail)
{
    core::ScriptedMessages messages;
    EXPECT_FALSE(core::DllKaydet(QStringLiteral("/opt/vexa/smsgateway.so"), core::LibraryRegistration::Register));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Kitaplık kaydı bu sistemde kullanılamaz"));
    platform::MemoryDataset accounts;
    EXPECT_FALSE(core::OutlookKisiEkle(accounts));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Kişi listesine aktarma bu sistemde kullanılamaz"));
}

} // namespace
