/*
 * Runs a record editor against a real ORNEKFIS table, once per database backend. A row is copied
 * into a memory buffer with Data2Temp, edited there, then written with save or dropped with
 * remove, and plain SQL checks what reached the table, its history and the lock table YKILIT. The
 * order matters: setTable comes before Data2Temp, and buffer.edit() takes the lock that a later
 * save, cancel or remove gives back. Refusals arrive as an Abort, or as false from remove, with
 * the text collected in messages.
 */
#include "framework/forms/recordeditor.h"

#include "core/dictionary/fielddictionary.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/framework/singletabletest.h"

#include <gtest/gtest.h>

using namespace vexa;
using framework::EditMode;
using framework::RecordEditor;
using platform::Dataset;

namespace {

// Only the start of the failure text is fixed. What follows the blank line comes from the database
// and varies, so the tests compare with startsWith.
const QString Failed = QStringLiteral("Kayıt işlemi tamamlanamadı\r\n\r\n");

/// An edit buffer of ORNEKFIS with its editor, as the buffered form keeps
/// them, and the list row it copies from.
class RecordEditorTest : public vexa::testing::SingleTableTest
{
protected:
    void SetUp() override
    {
        SingleTableTest::SetUp();
        // A skip raised in the base SetUp returns from that function only, so without this check
        // the setup would go on without a usable session.
        if (IsSkipped())
            return;
        // Gives the buffer the fields that set() and the tests later look up by name.
        core::AlanlariOlustur(session(), QStringLiteral("ORNEKFIS"), buffer);
        editor = std::make_unique<RecordEditor>(session(), buffer, EditMode::Buffer);
        editor->setTable(QStringLiteral("ORNEKFIS"), conn());
        // The list is consulted only while checksKeys is on: with it off, an empty record gets as
        // far as the database and is refused there.
        editor->requiredFields = {QStringLiteral("NO"), QStringLiteral("FISNO")};
    }

    /// Copies row `no` into the buffer and starts editing it.
    void load(int no)
    {
        platform::QueryDataset list(conn());
        list.setSql(QStringLiteral("SELECT NO FROM ORNEKFIS WHERE NO = :NO"), {{QStringLiteral("NO"), no}});
        list.open();
        // The list row carries NO alone. The editor uses it as the key and reads the remaining
        // columns from the table itself.
        editor->Data2Temp(list);
        // Entering edit state also takes the record's lock, so every test that calls load() starts
        // out holding one row in YKILIT.
        buffer.edit();
    }

    void set(const char *field, const QVariant &value) { buffer.fieldByName(QLatin1String(field)).setValue(value); }

    /// Saves; true when the save went through, false when it ended in Abort.
    bool save()
    {
        // Only Abort counts as a refused save. Another exception type passes through and fails the
        // test instead of looking like an expected refusal.
        try {
            editor->save({});
            return true;
        } catch (const platform::Abort &) {
            return false;
        }
    }

    platform::MemoryDataset buffer;
    // Built on the buffer, so it is declared after it and destroyed before it.
    std::unique_ptr<RecordEditor> editor;
};

TEST_P(RecordEditorTest, ASaveWritesTheChangedFieldOnlyAfterItsHistoryRowInOneTransaction)
{
    load(2);
    set("ADI", QStringLiteral("Yeni ad"));
    // Meanwhile another window changes a field this one did not touch.
    conn().exec(QStringLiteral("UPDATE ORNEKFIS SET TUTAR = 99 WHERE NO = 2"));
    ASSERT_TRUE(save()) << qPrintable(messages.lastText());

    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 2")), QStringLiteral("Yeni ad"));
    // The buffer still holds the TUTAR it read before the other window's update. An UPDATE listing
    // every column would put that old amount back over 99.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT TUTAR FROM ORNEKFIS WHERE NO = 2")).toDouble(), 99.0);
    // A history entry reads as operation, key and ADI. An update records the old name, so the
    // entry says "Satır 2" although the row now says "Yeni ad".
    EXPECT_EQ(history(), QStringList{QStringLiteral("U 2 Satır 2")}) << "the row as it stood before the change";
    EXPECT_EQ(conn().transactionDepth(), 0);
    EXPECT_EQ(buffer.state(), Dataset::State::Browse);
    EXPECT_FALSE(editor->holdsLock());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YKILIT")), 0);

    // Saved again with nothing changed: no UPDATE, but the history row and a commit.
    conn().exec(QStringLiteral("UPDATE ORNEKFIS SET ADI = 'Başka' WHERE NO = 2"));
    // The buffer still holds "Yeni ad" while the table now says "Başka". If the unchanged field
    // were written again, the check on ADI below would find "Yeni ad".
    buffer.edit();
    ASSERT_TRUE(save());
    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 2")), QStringLiteral("Başka"));
    EXPECT_EQ(history().size(), 2);
    EXPECT_EQ(conn().transactionDepth(), 0);
}

TEST_P(RecordEditorTest, ASaveInsideACallersTransactionLeavesItsWorkAndItsEndToTheCaller)
{
    load(1);
    set("ADI", QStringLiteral("İçeride"));
    {
        // Opened after load(), so the lock row was written before this transaction and its
        // rollback cannot take it away.
        platform::Transaction caller(conn());
        insertRow(7, QStringLiteral("F7"), QStringLiteral("Arayanın"), 1);
        ASSERT_TRUE(save());
        EXPECT_EQ(conn().transactionDepth(), 1) << "the caller's transaction is still open";
        EXPECT_TRUE(editor->holdsLock()) << "released outside the caller's transaction";
        caller.rollback();
    }
    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 1")), QStringLiteral("Satır 1"))
        << "nothing was committed before the caller";
    EXPECT_TRUE(history().isEmpty());
    // The lock outlives the rollback because save() left it alone inside a foreign transaction.
    // The caller has to call unlock() once its own transaction has ended.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YKILIT")), 1);
    editor->unlock();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YKILIT")), 0);

    // A save that fails inside the caller's transaction undoes only its own work.
    load(1);
    set("ADI", QStringLiteral("Kaybolmaz"));
    platform::Transaction caller(conn());
    insertRow(8, QStringLiteral("F8"), QStringLiteral("Arayanın"), 1);
    // With the row gone the UPDATE has nothing to match. The save must report that as a failure,
    // not bring the row back.
    conn().exec(QStringLiteral("DELETE FROM ORNEKFIS WHERE NO = 1"));
    EXPECT_FALSE(save());
    EXPECT_TRUE(messages.lastText().startsWith(Failed)) << qPrintable(messages.lastText());
    EXPECT_EQ(conn().transactionDepth(), 1);
    // Row 8 was inserted by the caller before the failed save, so finding it shows that the save
    // went back to its own starting point and no further.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS WHERE NO = 8")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS WHERE NO = 1")), 0) << "never turned into an INSERT";
    EXPECT_TRUE(history().isEmpty());
    // The buffer edits on with the user's value and its lock.
    EXPECT_EQ(buffer.state(), Dataset::State::Edit);
    EXPECT_TRUE(buffer.isModified());
    EXPECT_EQ(buffer.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Kaybolmaz"));
    EXPECT_TRUE(editor->holdsLock());
    caller.commit();
    // The commit ends the caller's transaction, not the edit: the buffer is still in Edit state,
    // so its lock row stays.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YKILIT")), 1);
}

TEST_P(RecordEditorTest, ANewRecordIsRefusedOnAnExistingKeyOrABlankRequiredField)
{
    buffer.open();
    const auto newRecord = [&](int no, const QString &fisno) {
        // A refused save leaves the buffer in Insert state, so the previous attempt is dropped
        // before the next record is appended.
        if (buffer.isEditing())
            buffer.cancel();
        buffer.append();
        set("NO", no);
        set("FISNO", fisno);
        set("ADI", QStringLiteral("Üzerine yazılmaz"));
    };

    // With this on, the editor itself looks for an existing key and for blank required fields, and
    // answers with its own short messages instead of the database's.
    editor->checksKeys = true;
    newRecord(2, QStringLiteral("F9"));
    EXPECT_FALSE(save());
    EXPECT_EQ(messages.lastText(), QStringLiteral("Kod Mevcut"));
    // A single space in FISNO counts as blank. Key 9 is free, so the required field is the only
    // reason left to refuse.
    newRecord(9, QStringLiteral(" "));
    EXPECT_FALSE(save());
    EXPECT_EQ(messages.lastText(), QStringLiteral("Eksik bilgi girdiniz"));

    // Without a screen design the database refuses the key.
    editor->checksKeys = false;
    newRecord(2, QStringLiteral("F9"));
    EXPECT_FALSE(save());
    EXPECT_TRUE(messages.lastText().startsWith(Failed)) << qPrintable(messages.lastText());
    EXPECT_GT(messages.lastText().size(), Failed.size()) << "with the database's text";
    EXPECT_EQ(buffer.state(), Dataset::State::Insert) << "the new record stays to be corrected";
    EXPECT_EQ(buffer.fieldByName(QStringLiteral("NO")).asInteger(), 2);
    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 2")), QStringLiteral("Satır 2"));
    EXPECT_TRUE(history().isEmpty());

    set("NO", 9);
    // The same buffer record is saved again after only its number is corrected from 2 to 9. The
    // other values typed before the refusal must still be there.
    ASSERT_TRUE(save()) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT FISNO || '/' || ADI FROM ORNEKFIS WHERE NO = 9")), QStringLiteral("F9/Üzerine yazılmaz"));
    // An insert has no earlier state, so its history entry carries the new name.
    EXPECT_EQ(history(), QStringList{QStringLiteral("I 9 Üzerine yazılmaz")});

    // A new record with nothing in it is refused by the table's key.
    buffer.append();
    // NO was never set and checksKeys is still off, so the refusal comes from the database and
    // carries the general failure text.
    EXPECT_FALSE(save());
    EXPECT_TRUE(messages.lastText().startsWith(Failed));
}

TEST_P(RecordEditorTest, ARowDeletedMeanwhileIsWrittenAsANewOne)
{
    platform::QueryDataset list(conn());
    list.setSql(QStringLiteral("SELECT NO FROM ORNEKFIS WHERE NO = 3"));
    list.open();
    conn().exec(QStringLiteral("DELETE FROM ORNEKFIS WHERE NO = 3"));
    // The list was opened before the delete and still offers key 3. Reading the table for it finds
    // nothing, which leaves the buffer empty.
    editor->Data2Temp(list);
    EXPECT_TRUE(buffer.isEmpty());
    buffer.edit(); // an empty buffer starts a new record
    EXPECT_TRUE(editor->isNewRecord());
    set("NO", 3);
    set("FISNO", QStringLiteral("F3"));
    ASSERT_TRUE(save());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS WHERE NO = 3")), 1);
}

TEST_P(RecordEditorTest, TheLockLivesFromTheEditToThePostCancelOrDelete)
{
    // Two windows of user 99 on row 1.
    auto user = newSession(QStringLiteral("99"));
    struct Window
    {
        // Declared before the editor that works on it, so that it is destroyed after it.
        platform::MemoryDataset buffer;
        std::unique_ptr<RecordEditor> editor;
    };
    platform::QueryDataset list(user->DBConn);
    list.setSql(QStringLiteral("SELECT NO FROM ORNEKFIS WHERE NO = 1"));
    list.open();
    Window first, second;
    for (Window *w : {&first, &second}) {
        core::AlanlariOlustur(*user, QStringLiteral("ORNEKFIS"), w->buffer);
        w->editor = std::make_unique<RecordEditor>(*user, w->buffer, EditMode::Buffer);
        w->editor->setTable(QStringLiteral("ORNEKFIS"), user->DBConn);
        w->editor->Data2Temp(list);
    }
    const auto locks = [&] { return count(QStringLiteral("SELECT COUNT(*) FROM YKILIT WHERE DOSYA = 'ORNEKFIS'")); };

    first.buffer.edit();
    EXPECT_TRUE(first.editor->holdsLock());
    EXPECT_EQ(locks(), 1);
    // The refusal comes out of edit() itself, before the buffer changes state, so no value can be
    // typed into a record locked elsewhere.
    EXPECT_THROW(second.buffer.edit(), platform::Abort);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Kayıt şu an kullanımdadır.\nKullanıcı kodu: 99"));
    EXPECT_EQ(second.buffer.state(), Dataset::State::Browse) << "shown read-only";

    first.buffer.cancel();
    EXPECT_EQ(locks(), 0);
    second.buffer.edit();
    second.buffer.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("İkinci"));
    second.editor->save({});
    EXPECT_EQ(locks(), 0) << "a save releases it";

    // Read again because the second window has renamed the row since. The delete's history entry
    // below therefore says "İkinci".
    first.editor->Data2Temp(list);
    first.buffer.edit();
    EXPECT_EQ(locks(), 1);
    EXPECT_TRUE(first.editor->remove());
    EXPECT_EQ(locks(), 0) << "a delete releases it";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS WHERE NO = 1")), 0);
    EXPECT_EQ(history(), (QStringList{QStringLiteral("U 1 Satır 1"), QStringLiteral("D 1 İkinci")}));

    // A delete of a record shown read-only takes the lock first, before its
    // transaction: held elsewhere, it is refused and nothing is deleted.
    list.setSql(QStringLiteral("SELECT NO FROM ORNEKFIS WHERE NO = 2"));
    // The new SQL takes effect on the next open, so the list is closed and opened again to offer
    // row 2.
    list.close();
    list.open();
    first.editor->Data2Temp(list);
    second.editor->Data2Temp(list);
    first.buffer.edit();
    messages.clear();
    // The second window never entered edit on row 2, so remove() has to ask for the lock itself
    // and finds the first window holding it.
    EXPECT_FALSE(second.editor->remove());
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Kayıt şu an kullanımdadır.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS WHERE NO = 2")), 1);
}

TEST_P(RecordEditorTest, TheTestBeforeTheWriteRunsFirstInItsTransactionAndItsRefusalIsToldAlone)
{
    load(2);
    set("ADI", QStringLiteral("Çakışan"));
    // Starts at a depth no transaction reports, so a hook that never ran fails the check for 1.
    int depth = -1;
    QStringList historyThen;
    // The hook only records what it sees. The checks come after the save, since the throw leaves
    // the hook at once.
    editor->beforeWrite = [&] {
        depth = conn().transactionDepth();
        historyThen = history();
        throw platform::UserError(QStringLiteral("Aynı evrak no mevcut"));
    };
    messages.clear();
    EXPECT_FALSE(save());
    EXPECT_EQ(depth, 1) << "inside the save's own transaction";
    EXPECT_TRUE(historyThen.isEmpty()) << "before the history row";
    // Exactly one message, without the general failure text in front: a UserError is shown in its
    // own words.
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Aynı evrak no mevcut")});
    EXPECT_EQ(conn().transactionDepth(), 0) << "told after the rollback";
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 2")), QStringLiteral("Satır 2"));
    EXPECT_EQ(buffer.state(), Dataset::State::Edit);
    EXPECT_EQ(buffer.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Çakışan"));
    EXPECT_TRUE(editor->holdsLock());

    editor->beforeWrite = {};
    // The same edit goes through once the hook is gone, so the refusal cost neither the typed
    // value nor the lock.
    ASSERT_TRUE(save()) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 2")), QStringLiteral("Çakışan"));
}

TEST_P(RecordEditorTest, AFailureAfterTheCommitIsToldAsASavedRecordWhoseListWasNotRefreshed)
{
    load(2);
    set("ADI", QStringLiteral("Kaydedildi"));
    messages.clear();
    bool aborted = false;
    try {
        // The second argument runs after the commit, where a list would be refreshed. It throws
        // here as if the connection had dropped at that moment.
        editor->save({}, [] {
            throw platform::DbError(platform::DbError::Kind::Connection, QStringLiteral("server closed the connection"));
        });
    } catch (const platform::Abort &) {
        aborted = true;
    }
    EXPECT_TRUE(aborted) << "the caller's next step does not run";
    // One message only: the failed refresh must not also be reported as a failed save.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Kayıt yapıldı, ancak liste yenilenemedi\r\n\r\n")))
        << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 2")), QStringLiteral("Kaydedildi"));
    EXPECT_EQ(history(), QStringList{QStringLiteral("U 2 Satır 2")});
    EXPECT_EQ(buffer.state(), Dataset::State::Browse) << "the record stays as saved, not back in edit";
    EXPECT_EQ(buffer.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Kaydedildi"));
    EXPECT_FALSE(editor->holdsLock());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YKILIT")), 0);
}

// Runs each TEST_P above once per configured backend.
VEXA_INSTANTIATE_BACKENDS(RecordEditorTest);

} // namespace
