/*
 * Throws one kind of failure after another through runControlEvent and checks how each comes out:
 * the return value, the message box and the log entry. A table row pairs a throwing callback with
 * the box and the log text it should lead to. ScriptedMessages and LogCapture are built anew for a
 * row before its callback runs, so the counts checked afterwards belong to that row alone. A
 * callback that throws nothing closes the test and must give true.
 */
#include "framework/widgets/controlevent.h"

#include "core/messages/scriptedmessages.h"
#include "platform/abort.h"
#include "platform/db/dberror.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"
#include "tests/support/logcapture.h"
#include "tests/support/qtprinters.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vexa;
using platform::DbError;
using vexa::testing::LogCapture;

namespace {

TEST(ControlEvent, EveryFailureIsShownOrSilentAndNothingEscapes)
{
    const struct
    {
        const char *name;
        std::function<void()> fail;
        // Compared with startsWith, so the real text may go on. The std::vector row needs that:
        // libstdc++ follows vector::_M_range_check with the index and the size, here 3 and 0.
        const char *shown;   ///< nullptr: no box
        const char *caption;
        // Read only when logged is set; the QtWarningMsg in rows that log nothing has no effect.
        QtMsgType logType;
        const char *logged;  ///< nullptr: nothing logged
    } cases[] = {
        {"a silent abort", [] { throw platform::Abort(); }, nullptr, nullptr, QtWarningMsg, nullptr},
        {"a user error", [] { throw platform::UserError(QStringLiteral("Kodu boş geçilemez")); },
         "Kodu boş geçilemez", "Uyarı", QtWarningMsg, nullptr},
        {"a user error with its caption",
         [] { throw platform::UserError(QStringLiteral("Kayıt kilitli"), QStringLiteral("Bilgi")); },
         "Kayıt kilitli", "Bilgi", QtWarningMsg, nullptr},
        {"a database error: the server's text shown under what failed, the statement logged",
         [] {
             // The bound parameter KODU with the value A should reach the log as ":KODU = A" under
             // the statement, while the box is checked for the server's sentence.
             throw DbError(DbError::Kind::Statement, QStringLiteral("UNIQUE constraint failed: KART.KODU"),
                           QStringLiteral("INSERT INTO KART (KODU) VALUES (:KODU)"),
                           {{QStringLiteral("KODU"), QStringLiteral("A")}});
         },
         "Veritabanı işlemi yapılamadı\r\n\r\nUNIQUE constraint failed: KART.KODU", "Hata", QtWarningMsg,
         "UNIQUE constraint failed: KART.KODU\nSQL: INSERT INTO KART (KODU) VALUES (:KODU)\n  :KODU = A"},
        {"a lost connection: the server's text under what failed",
         [] {
             // The Kind selects the sentence that opens the box. No statement is passed here, so
             // the expected log text has no SQL line.
             throw DbError(DbError::Kind::Connection,
                           QStringLiteral("server closed the connection unexpectedly"));
         },
         "Veritabanı bağlantısı kurulamadı ya da kesildi\r\n\r\nserver closed the connection unexpectedly", "Hata",
         QtWarningMsg, "server closed the connection unexpectedly"},
        {"a database error whose text is not the driver's",
         [] {
             throw DbError(DbError::Kind::TimeLimit, QStringLiteral("canceling statement due to statement timeout"),
                           QStringLiteral("SELECT COUNT(*) FROM KART"));
         },
         "Sorgu süre sınırını aştı ve durduruldu", "Hata", QtWarningMsg,
         "canceling statement due to statement timeout\nSQL: SELECT COUNT(*) FROM KART"},
        {"a program fault", [] { throw platform::LogicError(QStringLiteral("Veri kümesi kapalı")); },
         "Program hatası: Veri kümesi kapalı", "Hata", QtCriticalMsg, "Program hatası: Veri kümesi kapalı"},
        {"another standard exception", [] { std::vector<int>().at(3); },
         "Beklenmeyen hata: vector::_M_range_check", "Hata", QtCriticalMsg, "Beklenmeyen hata: vector::_M_range_check"},
        {"something that is no exception class", [] { throw 42; }, "Beklenmeyen bir hata oluştu", "Hata",
         QtCriticalMsg, "Beklenmeyen bir hata oluştu"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        core::ScriptedMessages messages;
        LogCapture captured;
        EXPECT_FALSE(framework::runControlEvent(c.fail));
        if (c.shown) {
            // ASSERT leaves the test function at once, which keeps shown()[0] from being read on
            // an empty list; the rows after it are then not tried.
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_TRUE(messages.shown()[0].text.startsWith(QString::fromUtf8(c.shown))) << qPrintable(messages.shown()[0].text);
            EXPECT_EQ(messages.shown()[0].caption, QString::fromUtf8(c.caption));
            EXPECT_EQ(messages.shown()[0].kind, int(core::MesajTipi::Tamam));
        } else {
            // For the abort row the false result is the sole trace: no box and no log entry.
            EXPECT_TRUE(messages.shown().isEmpty());
        }
        if (c.logged) {
            ASSERT_EQ(captured.entries().size(), 1);
            EXPECT_EQ(captured.entries()[0].type, c.logType);
            EXPECT_TRUE(captured.entries()[0].text.contains(QString::fromUtf8(c.logged))) << qPrintable(captured.entries()[0].text);
        } else {
            EXPECT_TRUE(captured.entries().isEmpty());
        }
    }

    core::ScriptedMessages messages;
    EXPECT_TRUE(framework::runControlEvent([] {}));
    EXPECT_TRUE(messages.shown().isEmpty());
}

} // namespace
