#include "core/messages/refusal.h"

#include "core/messages/scriptedmessages.h"
#include "platform/abort.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/support/backendtest.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

class Refusal : public vexa::testing::BackendTest
{
protected:
    core::ScriptedMessages messages;
};

TEST_P(Refusal, IsToldAndAbortsBeforeATransactionAndIsOnlyThrownInsideOne)
{
    const struct
    {
        QString caption;
        QString shownCaption;
    } cases[] = {{QString(), QStringLiteral("Uyarı")}, {QStringLiteral("Hata"), QStringLiteral("Hata")}};
    const QString text = QStringLiteral("Kasa kodu giriniz");
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.shownCaption));
        EXPECT_THROW(core::refuse(db(), text, c.caption), platform::Abort);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().at(0).text, text);
        EXPECT_EQ(messages.shown().at(0).caption, c.shownCaption);
        EXPECT_EQ(messages.shown().at(0).kind, int(core::MesajTipi::Tamam));
        messages.clear();

        // A savepoint inside the caller's transaction is inside it too.
        platform::Transaction outer(db());
        platform::Transaction inner(db());
        try {
            core::refuse(db(), text, c.caption);
            ADD_FAILURE() << "a refusal always throws";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.text(), text);
            EXPECT_EQ(e.caption(), c.caption);
            EXPECT_EQ(e.cause(), nullptr) << "a refusal is no failure";
        }
        EXPECT_TRUE(messages.shown().isEmpty()) << "nothing speaks inside a transaction";
    }

    EXPECT_NO_THROW(core::abortUnless(true));
    EXPECT_THROW(core::abortUnless(false), platform::Abort);
}

VEXA_INSTANTIATE_BACKENDS(Refusal);

} // namespace
