/*
 * Checks that saveLogged and removeLogged keep a row and its history in step. Both take a check to
 * run first and a write to run inside the transaction. A refusal or failure must leave the row,
 * the history and the transaction depth as they were, and show the user one message. Only a
 * database failure also goes to the log.
 */
#include "framework/forms/loggedwrite.h"

#include "core/messages/refusal.h"
#include "platform/abort.h"
#include "platform/db/dberror.h"
#include "platform/usererror.h"
#include "tests/framework/singletabletest.h"
#include "tests/support/logcapture.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using framework::LoggedRow;
using platform::SqlCondition;

namespace {

// Names the row by table and condition, which is how its state can be read for the history. The
// last text is the start of the warning logged on failure.
LoggedRow sampleRow(int no)
{
    return {u"ORNEKFIS"_s, SqlCondition::equals(u"NO"_s, no), u"Örnek kaydedilemedi"_s};
}

class LoggedWriteTest : public vexa::testing::SingleTableTest
{
protected:
    // Writes on the connection it is handed, so inside a logged write it belongs to that
    // transaction.
    void rename(platform::Database &db, int no, const QString &name)
    {
        db.exec(u"UPDATE ORNEKFIS SET ADI = :ADI WHERE NO = :NO"_s, {{u"ADI"_s, name}, {u"NO"_s, no}});
    }
    QString name(int no)
    {
        return conn().scalar(u"SELECT ADI FROM ORNEKFIS WHERE NO = :NO"_s, {{u"NO"_s, no}}).toString();
    }
};

TEST_P(LoggedWriteTest, ASaveWritesBetweenItsRowsHistoryAndADeleteAfterIt)
{
    const auto noCheck = [] {};
    ASSERT_TRUE(framework::saveLogged(session(), sampleRow(2), noCheck,
                                      [&](platform::Database &db) { rename(db, 2, u"Yeni ad"_s); }));
    ASSERT_TRUE(framework::saveLogged(session(), sampleRow(7), noCheck, [&](platform::Database &) {
        insertRow(7, u"F7"_s, u"Yedi"_s, 7);
    }));
    ASSERT_TRUE(framework::removeLogged(session(), sampleRow(3), noCheck, [](platform::Database &db) {
        db.exec(u"DELETE FROM ORNEKFIS WHERE NO = 3"_s);
    }));

    EXPECT_EQ(name(2), u"Yeni ad"_s);
    // The U entry holds the old name, Satır 2, although name(2) already gives the new one.
    EXPECT_EQ(history(), (QStringList{u"U 2 Satır 2"_s, u"I 7 Yedi"_s, u"D 3 Satır 3"_s}))
        << "a stored row as it stood before the write, a new one as written, a deleted one before it went";
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM ORNEKFIS WHERE NO = 3"_s).toInt(), 0);
    EXPECT_EQ(conn().transactionDepth(), 0);
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

TEST_P(LoggedWriteTest, ARefusedCheckWritesNothingAndAFailedWriteRollsBackAsTold)
{
    struct Case
    {
        const char *what;
        bool remove;
        std::function<void()> fail;
        QString text;
        QString caption;
        bool logged;
    };
    // Kept outside the cases because the lambdas throw it by reference, and its text is part of
    // the expected messages.
    const platform::DbError failure(platform::DbError::Kind::Statement, u"disk dolu"_s);
    const QString told = failure.text();
    const Case cases[] = {
        {"a refused save", false, [] { throw platform::UserError(u"Evrak no mevcut"_s, u"Dikkat"_s); },
         u"Evrak no mevcut"_s, u"Dikkat"_s, false},
        {"a refusal without a caption", false, [] { throw platform::UserError(u"Evrak no mevcut"_s); },
         u"Evrak no mevcut"_s, u"Uyarı"_s, false},
        {"a failed save", false, [&] { throw failure; }, u"Kayıt işlemi tamamlanamadı\r\n\r\n"_s + told, {}, true},
        {"a refused delete", true, [] { throw platform::UserError(u"Fiş muhasebeleşmiş"_s); },
         u"İptal işlemi tamamlanamadı\r\n\r\nFiş muhasebeleşmiş"_s, {}, false},
        {"a failed delete", true, [&] { throw failure; }, u"İptal işlemi tamamlanamadı\r\n\r\n"_s + told, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        vexa::testing::LogCapture log;
        // Changes the row before failing, so that the unchanged name afterwards proves a rollback
        // and not merely a write that never began.
        const auto write = [&](platform::Database &db) {
            rename(db, 2, u"Yarım"_s);
            c.fail();
        };
        const bool done = c.remove ? framework::removeLogged(session(), sampleRow(2), [] {}, write)
                                   : framework::saveLogged(session(), sampleRow(2), [] {}, write);
        EXPECT_FALSE(done);
        EXPECT_EQ(name(2), u"Satır 2"_s);
        EXPECT_TRUE(history().isEmpty());
        EXPECT_EQ(conn().transactionDepth(), 0);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.lastText(), c.text);
        // An empty caption in the table means it is not compared for that case.
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(messages.shown().last().caption, c.caption);
        }
        // A UserError is an answer to the user and leaves no warning; a DbError leaves exactly
        // one.
        EXPECT_EQ(log.matching(QtWarningMsg, u"Örnek kaydedilemedi:"_s).size(), c.logged ? 1 : 0);
    }

    // The model's refusal before the transaction: told by the model, nothing run.
    messages.clear();
    bool written = false;
    // The refusal shows its own message and must stop the call before the write. Hence one text
    // per call below, without the "tamamlanamadı" line that a failure inside the write can bring.
    const auto refuse = [&] { core::refuse(session(), u"Hareket girilmemiş"_s); };
    const auto write = [&](platform::Database &) { written = true; };
    EXPECT_FALSE(framework::saveLogged(session(), sampleRow(2), refuse, write));
    EXPECT_FALSE(framework::removeLogged(session(), sampleRow(2), refuse, write));
    EXPECT_FALSE(written);
    EXPECT_EQ(messages.takeTexts(), (QStringList{u"Hareket girilmemiş"_s, u"Hareket girilmemiş"_s}));
}

} // namespace

// Runs the TEST_P bodies above for the backends; without it they would not be run.
VEXA_INSTANTIATE_BACKENDS(LoggedWriteTest);
