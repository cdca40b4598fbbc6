/*
 * Exercises how an editor saves, deletes and locks one record of ORNEKFIS, whose history goes to
 * ORNEKFIS_LOG and whose locks are rows of YKILIT. In the first fixture the editor writes the row
 * itself from a memory buffer; in the second a model writes it, and each test runs once on a
 * buffer and once in place. The usual path is to show a row, start the edit, which takes the lock,
 * set fields and save. The tests then compare the table, the history, the locks, the messages
 * shown and the state of the dataset.
 */
#include "framework/forms/recordeditor.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/messages/refusal.h"
#include "framework/forms/recordwriter.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/data/statementupdater.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/framework/singletabletest.h"
#include "tests/support/logcapture.h"

#include <gtest/gtest.h>

using namespace vexa;
using framework::EditMode;
using framework::RecordEditor;
using platform::Dataset;

namespace {

// The opening of the message for a write that failed. The reason follows it, so the tests check
// how the message starts or append the expected reason.
const QString Failed = QStringLiteral("Kayıt işlemi tamamlanamadı\r\n\r\n");

/// Saves; true when the save went through, false when it ended in Abort.
bool saved(RecordEditor &editor)
{
    // Abort alone becomes false, since it means that the user has been told already. Another
    // exception passes through and fails the test.
    try {
        editor.save({});
        return true;
    } catch (const platform::Abort &) {
        return false;
    }
}

/// An edit buffer of ORNEKFIS with its editor, as the buffered form keeps
/// them, and the list row it copies from.
class RecordEditorTest : public vexa::testing::SingleTableTest
{
protected:
    void SetUp() override
    {
        SingleTableTest::SetUp();
        if (IsSkipped())
            return;
        // The buffer needs its fields from the dictionary before anything can be copied into it,
        // and it stays closed until a test loads a row or opens it.
        core::AlanlariOlustur(session(), QStringLiteral("ORNEKFIS"), buffer);
        editor = std::make_unique<RecordEditor>(session(), buffer, EditMode::Buffer);
        editor->setTable(QStringLiteral("ORNEKFIS"), conn());
        editor->requiredFields = {QStringLiteral("NO"), QStringLiteral("FISNO")};
    }

    /// Copies row `no` into the buffer and starts editing it.
    void load(int no)
    {
        // The list carries no more than the key, so the other columns have to be read from the
        // table by that NO. This is also why a row deleted in the meantime leaves the buffer
        // empty.
        platform::QueryDataset list(conn());
        list.setSql(QStringLiteral("SELECT NO FROM ORNEKFIS WHERE NO = :NO"), {{QStringLiteral("NO"), no}});
        list.open();
        editor->Data2Temp(list);
        // The edit takes the lock, so after this call YKILIT holds a row until the save, cancel,
        // delete or unlock that releases it.
        buffer.edit();
    }

    void set(const char *field, const QVariant &value) { buffer.fieldByName(QLatin1String(field)).setValue(value); }

    bool save() { return saved(*editor); }

    // Declared before the editor that works on it: members are destroyed in reverse order, so the
    // buffer outlives the editor.
    platform::MemoryDataset buffer;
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
    // The buffer still has the old amount. The 99 survives because the UPDATE names ADI alone;
    // writing the whole row back would have undone the other window's change.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT TUTAR FROM ORNEKFIS WHERE NO = 2")).toDouble(), 99.0);
    // A history entry is the kind of change, the NO and the ADI: here an update of row 2, with the
    // name it had until then.
    EXPECT_EQ(history(), QStringList{QStringLiteral("U 2 Satır 2")}) << "the row as it stood before the change";
    EXPECT_EQ(conn().transactionDepth(), 0);
    EXPECT_EQ(buffer.state(), Dataset::State::Browse);
    EXPECT_FALSE(editor->holdsLock());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YKILIT")), 0);

    // Saved again with nothing changed: no UPDATE, but the history row and a commit.
    conn().exec(QStringLiteral("UPDATE ORNEKFIS SET ADI = 'Başka' WHERE NO = 2"));
    buffer.edit();
    ASSERT_TRUE(save());
    // The buffer still holds Yeni ad. Had the second save written it, Başka would be gone from the
    // table.
    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 2")), QStringLiteral("Başka"));
    EXPECT_EQ(history().size(), 2);
    EXPECT_EQ(conn().transactionDepth(), 0);
}

TEST_P(RecordEditorTest, ASaveInsideACallersTransactionLeavesItsWorkAndItsEndToTheCaller)
{
    load(1);
    set("ADI", QStringLiteral("İçeride"));
    {
        platform::Transaction caller(conn());
        insertRow(7, QStringLiteral("F7"), QStringLiteral("Arayanın"), 1);
        ASSERT_TRUE(save());
        EXPECT_EQ(conn().transactionDepth(), 1) << "the caller's transaction is still open";
        EXPECT_TRUE(editor->holdsLock()) << "released outside the caller's transaction";
        // Takes back row 7, the new ADI and the history row together, which shows that the save
        // joined this transaction and did not commit one of its own.
        caller.rollback();
    }
    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 1")), QStringLiteral("Satır 1"))
        << "nothing was committed before the caller";
    EXPECT_TRUE(history().isEmpty());
    // The lock was taken by load, before the transaction began, so the rollback does not reach its
    // row. The save did not release it either, which leaves that to the caller through unlock.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YKILIT")), 1);
    editor->unlock();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YKILIT")), 0);

    // A save that fails inside the caller's transaction undoes only its own work.
    load(1);
    set("ADI", QStringLiteral("Kaybolmaz"));
    platform::Transaction caller(conn());
    insertRow(8, QStringLiteral("F8"), QStringLiteral("Arayanın"), 1);
    // With its row gone the save has nothing to update and has to fail. The record was loaded as
    // an existing one, so the missing row must not be created again.
    conn().exec(QStringLiteral("DELETE FROM ORNEKFIS WHERE NO = 1"));
    EXPECT_FALSE(save());
    EXPECT_TRUE(messages.lastText().startsWith(Failed)) << qPrintable(messages.lastText());
    EXPECT_EQ(conn().transactionDepth(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS WHERE NO = 8")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS WHERE NO = 1")), 0) << "never turned into an INSERT";
    EXPECT_TRUE(history().isEmpty());
    // The buffer edits on with the user's value and its lock.
    EXPECT_EQ(buffer.state(), Dataset::State::Edit);
    EXPECT_TRUE(buffer.isModified());
    EXPECT_EQ(buffer.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Kaybolmaz"));
    EXPECT_TRUE(editor->holdsLock());
    caller.commit();
    // The commit ends the caller's transaction but not the edit, so the lock row is still there.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YKILIT")), 1);
}

TEST_P(RecordEditorTest, ANewRecordIsRefusedOnAnExistingKeyOrABlankRequiredField)
{
    buffer.open();
    const auto newRecord = [&](int no, const QString &fisno) {
        // A refused record stays in the buffer, still being edited. It is dropped here so that the
        // next attempt starts from an empty record.
        if (buffer.isEditing())
            buffer.cancel();
        buffer.append();
        set("NO", no);
        set("FISNO", fisno);
        set("ADI", QStringLiteral("Üzerine yazılmaz"));
    };

    editor->checksKeys = true;
    // NO 2 belongs to a stored row, and with checksKeys on the editor finds that out itself and
    // answers with its own message instead of the database's.
    newRecord(2, QStringLiteral("F9"));
    EXPECT_FALSE(save());
    EXPECT_EQ(messages.lastText(), QStringLiteral("Kod Mevcut"));
    // The key 9 is free, so this attempt gets past the key test; a FISNO of a single space counts
    // as blank.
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
    // The refused record is saved after nothing but its key was changed from 2 to 9. This works
    // because the failed save left the buffer inserting, with the other values as typed.
    ASSERT_TRUE(save()) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT FISNO || '/' || ADI FROM ORNEKFIS WHERE NO = 9")), QStringLiteral("F9/Üzerine yazılmaz"));
    EXPECT_EQ(history(), QStringList{QStringLiteral("I 9 Üzerine yazılmaz")});

    // A new record with nothing in it is refused by the table's key.
    buffer.append();
    // checksKeys is still off, so the blank required fields do not stop this record in the editor
    // and it gets as far as the database.
    EXPECT_FALSE(save());
    EXPECT_TRUE(messages.lastText().startsWith(Failed));
}

TEST_P(RecordEditorTest, ARowDeletedMeanwhileIsWrittenAsANewOne)
{
    platform::QueryDataset list(conn());
    list.setSql(QStringLiteral("SELECT NO FROM ORNEKFIS WHERE NO = 3"));
    // Opened before the delete below, so the list still offers NO 3 when the row is already gone.
    list.open();
    conn().exec(QStringLiteral("DELETE FROM ORNEKFIS WHERE NO = 3"));
    editor->Data2Temp(list);
    EXPECT_TRUE(buffer.isEmpty());
    buffer.edit(); // an empty buffer starts a new record
    EXPECT_TRUE(editor->isNewRecord());
    set("NO", 3);
    set("FISNO", QStringLiteral("F3"));
    ASSERT_TRUE(save());
    // The row was missing before it was copied, so the buffer started a new record and the save
    // inserts it. A row that disappears after the copy makes the save fail instead, as the test
    // with the caller's transaction shows.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS WHERE NO = 3")), 1);
}

TEST_P(RecordEditorTest, TheLockLivesFromTheEditToThePostCancelOrDelete)
{
    // Two windows of user 99 on row 1.
    auto user = newSession(QStringLiteral("99"));
    struct Window
    {
        platform::MemoryDataset buffer;
        std::unique_ptr<RecordEditor> editor;
    };
    platform::QueryDataset list(user->DBConn);
    list.setSql(QStringLiteral("SELECT NO FROM ORNEKFIS WHERE NO = 1"));
    list.open();
    Window first, second;
    // Both editors share one session and one user, so the lock has to tell two windows apart and
    // not just two users.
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
    // The refused edit leaves by Abort after the message, and the buffer stays in Browse with no
    // lock of its own, so the one row in YKILIT is still the first window's.
    EXPECT_THROW(second.buffer.edit(), platform::Abort);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Kayıt şu an kullanımdadır.\nKullanıcı kodu: 99"));
    EXPECT_EQ(second.buffer.state(), Dataset::State::Browse) << "shown read-only";

    first.buffer.cancel();
    EXPECT_EQ(locks(), 0);
    second.buffer.edit();
    second.buffer.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("İkinci"));
    second.editor->save({});
    EXPECT_EQ(locks(), 0) << "a save releases it";

    // The other window has saved İkinci since the first one made its copy, so the row is copied
    // again before it is edited.
    first.editor->Data2Temp(list);
    first.buffer.edit();
    EXPECT_EQ(locks(), 1);
    EXPECT_TRUE(first.editor->remove());
    EXPECT_EQ(locks(), 0) << "a delete releases it";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS WHERE NO = 1")), 0);
    // The update's entry has the name from before the save, and the delete's entry the name that
    // save had stored.
    EXPECT_EQ(history(), (QStringList{QStringLiteral("U 1 Satır 1"), QStringLiteral("D 1 İkinci")}));

    // A delete of a record shown read-only takes the lock first, before its
    // transaction: held elsewhere, it is refused and nothing is deleted.
    list.setSql(QStringLiteral("SELECT NO FROM ORNEKFIS WHERE NO = 2"));
    list.close();
    list.open();
    first.editor->Data2Temp(list);
    second.editor->Data2Temp(list);
    first.buffer.edit();
    messages.clear();
    // The lock is held by the first window, so remove tells the user and returns false. It does
    // not throw here, unlike a refusal by a model.
    EXPECT_FALSE(second.editor->remove());
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Kayıt şu an kullanımdadır.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS WHERE NO = 2")), 1);
}

TEST_P(RecordEditorTest, TheTestBeforeTheWriteRunsFirstInItsTransactionAndItsRefusalIsToldAlone)
{
    load(2);
    set("ADI", QStringLiteral("Çakışan"));
    // No real depth is negative, so a value of -1 after the save would mean that beforeWrite was
    // not called.
    int depth = -1;
    QStringList historyThen;
    editor->beforeWrite = [&] {
        // The callback just records what it sees, as it has to end by throwing; the values are
        // compared once the save has returned.
        depth = conn().transactionDepth();
        historyThen = history();
        throw platform::UserError(QStringLiteral("Aynı evrak no mevcut"));
    };
    messages.clear();
    EXPECT_FALSE(save());
    EXPECT_EQ(depth, 1) << "inside the save's own transaction";
    EXPECT_TRUE(historyThen.isEmpty()) << "before the history row";
    // The whole list is compared, so the refusal appears once and without the opening that a
    // failed write puts in front of its reason.
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Aynı evrak no mevcut")});
    EXPECT_EQ(conn().transactionDepth(), 0) << "told after the rollback";
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 2")), QStringLiteral("Satır 2"));
    EXPECT_EQ(buffer.state(), Dataset::State::Edit);
    EXPECT_EQ(buffer.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Çakışan"));
    EXPECT_TRUE(editor->holdsLock());

    // An empty function takes the test away again. The same edit is then saved without a new load
    // or edit, so the refused save must have kept both the values and the lock.
    editor->beforeWrite = {};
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
        // Called directly because the helper saved passes no second argument. That argument is the
        // step which runs after the commit, so an error thrown from it can no longer undo the
        // record.
        editor->save({}, [] {
            throw platform::DbError(platform::DbError::Kind::Connection, QStringLiteral("server closed the connection"));
        });
    } catch (const platform::Abort &) {
        aborted = true;
    }
    EXPECT_TRUE(aborted) << "the caller's next step does not run";
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Kayıt yapıldı, ancak liste yenilenemedi\r\n\r\n")))
        << qPrintable(messages.lastText());
    // The row, its history entry and the released lock all stand, although the call ended in
    // Abort. A caller must therefore not take Abort as proof that nothing was stored.
    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 2")), QStringLiteral("Kaydedildi"));
    EXPECT_EQ(history(), QStringList{QStringLiteral("U 2 Satır 2")});
    EXPECT_EQ(buffer.state(), Dataset::State::Browse) << "the record stays as saved, not back in edit";
    EXPECT_EQ(buffer.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Kaydedildi"));
    EXPECT_FALSE(editor->holdsLock());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YKILIT")), 0);
}

VEXA_INSTANTIATE_BACKENDS(RecordEditorTest);

/// A model that stores ORNEKFIS rows itself: a new row gets the next NO and
/// the FISNO "W<NO>", which it hands back; a removed row is only marked, so
/// that the editor's own DELETE would show.
class OrnekfisModel final : public framework::RecordWriter
{
public:
    explicit OrnekfisModel(platform::Database &db)
        : m_db(db)
    {
    }

    // Runs before the save opens its transaction and may change the record: the trimmed name is
    // what writeRecord stores and what the form shows afterwards.
    void checkRecord(Dataset &record) override
    {
        if (refuseSave)
            core::refuse(m_db, QStringLiteral("Fiş adı giriniz"));
        platform::Field &name = record.fieldByName(QStringLiteral("ADI"));
        name.setValue(name.asString().trimmed());
    }

    // Works inside the transaction the save has opened and does not end it; to have the write
    // undone it throws. It returns the fields the model decided, which the editor puts into the
    // record: NO and FISNO for a new row, nothing for an update.
    framework::DecidedValues writeRecord(platform::Transaction &, const Dataset &record) override
    {
        const QString name = record.fieldByName(QStringLiteral("ADI")).asString();
        if (record.state() == Dataset::State::Insert) {
            // One above the highest NO: with 4 as the highest the new row gets 5 and the FISNO W5.
            // On an empty table MAX is null, which toInt turns into 0, so the first NO is 1.
            const int no = m_db.scalar(QStringLiteral("SELECT MAX(NO) FROM ORNEKFIS")).toInt() + 1;
            const QString fisno = QStringLiteral("W%1").arg(no);
            m_db.exec(QStringLiteral("INSERT INTO ORNEKFIS (NO, FISNO, ADI) VALUES (:NO, :FISNO, :ADI)"),
                      {{QStringLiteral("NO"), no}, {QStringLiteral("FISNO"), fisno}, {QStringLiteral("ADI"), name}});
            // Called after the INSERT, so that a function which throws leaves a written row for
            // the rollback to take back.
            during();
            return {{QStringLiteral("NO"), no}, {QStringLiteral("FISNO"), fisno}};
        }
        m_db.exec(QStringLiteral("UPDATE ORNEKFIS SET ADI = :ADI WHERE NO = :NO"),
                  {{QStringLiteral("ADI"), name}, {QStringLiteral("NO"), record.fieldByName(QStringLiteral("NO")).value()}});
        during();
        return {};
    }

    void recordCommitted() override { committedAtDepth << m_db.transactionDepth(); }

    // Called before the history row and the removal, so a refusal here leaves the database as it
    // was.
    void checkRemoval(const Dataset &) override
    {
        if (refuseRemoval)
            core::refuse(m_db, QStringLiteral("Fişin satırları var"));
    }

    void removeRecord(platform::Transaction &, const Dataset &record) override
    {
        m_db.exec(QStringLiteral("UPDATE ORNEKFIS SET ADI = 'silindi' WHERE NO = :NO"),
                  {{QStringLiteral("NO"), record.fieldByName(QStringLiteral("NO")).value()}});
        during();
    }

    bool refuseSave = false;
    bool refuseRemoval = false;
    /// Runs after each write, inside its transaction.
    std::function<void()> during = [] {};
    // One entry for each call of recordCommitted, holding the transaction depth at that moment. A
    // 0 means that the commit was over, and an empty list that no save went through.
    QList<int> committedAtDepth;

private:
    platform::Database &m_db;
};

/// A form of ORNEKFIS whose record the model stores, edited in a buffer or
/// in place on the table's dataset.
class RecordWriterTest : public vexa::testing::SingleTableTest
{
protected:
    struct Form
    {
        Form(core::Session &session, platform::Database &db, EditMode mode)
            : mode(mode)
            , model(db)
            , table(db)
        {
            if (mode == EditMode::Buffer) {
                core::AlanlariOlustur(session, QStringLiteral("ORNEKFIS"), buffer);
            } else {
                core::AlanlariOlusturConn(session, QStringLiteral("ORNEKFIS"), table, db);
                // The table has its own updater although the model does the writing. Without it
                // the dataset could not write at all, and the tests would not show that its INSERT
                // or DELETE is held back.
                table.setUpdater(core::UpdateSQLOlusturConn(QStringLiteral("ORNEKFIS"), db).updater());
            }
            // Made last, because record() must already give the dataset of the chosen mode with
            // its fields set up.
            editor = std::make_unique<RecordEditor>(session, record(), mode);
            editor->setTable(QStringLiteral("ORNEKFIS"), db);
            editor->setWriter(&model);
        }

        Dataset &record() { return mode == EditMode::Buffer ? static_cast<Dataset &>(buffer) : table; }

        /// Shows row `no`, not yet editing.
        void show(int no)
        {
            platform::QueryDataset list(table.database());
            // A buffer needs just the key, as Data2Temp reads the rest. In place the form edits
            // this very dataset, so it has to select every column.
            const QString sql = mode == EditMode::Buffer ? QStringLiteral("SELECT NO FROM ORNEKFIS WHERE NO = :NO")
                                                         : QStringLiteral("SELECT * FROM ORNEKFIS WHERE NO = :NO");
            if (mode == EditMode::Buffer) {
                list.setSql(sql, {{QStringLiteral("NO"), no}});
                list.open();
                editor->Data2Temp(list);
            } else {
                table.close();
                table.setSql(sql, {{QStringLiteral("NO"), no}});
                table.open();
            }
        }

        void set(const char *field, const QVariant &value) { record().fieldByName(QLatin1String(field)).setValue(value); }
        QString get(const char *field) { return record().fieldByName(QLatin1String(field)).asString(); }

        bool save() { return saved(*editor); }

        EditMode mode;
        OrnekfisModel model;
        platform::MemoryDataset buffer;
        platform::QueryDataset table;
        // Declared last and so destroyed first, while the model and the datasets it was given
        // still exist.
        std::unique_ptr<RecordEditor> editor;
    };

    /// What the model's last write saw: the transaction depth and the history rows.
    struct Seen
    {
        // Stays -1 as long as the model has written nothing, which is how a refused delete is told
        // from one that was carried out.
        int depth = -1;
        QStringList history;
    };
    void watch(OrnekfisModel &model, Seen &seen)
    {
        // Seen is held by reference, so it has to live as long as the model may still write. A
        // later write replaces what an earlier one recorded.
        model.during = [this, &seen] {
            seen.depth = conn().transactionDepth();
            seen.history = history();
        };
    }

    QString adi(int no)
    {
        return conn().scalar(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = :NO"), {{QStringLiteral("NO"), no}}).toString();
    }
    int locks() { return count(QStringLiteral("SELECT COUNT(*) FROM YKILIT WHERE DOSYA = 'ORNEKFIS'")); }
    // The passes of a test share one database, so the second mode would otherwise find the history
    // of the first.
    void clearHistory() { conn().exec(QStringLiteral("DELETE FROM ORNEKFIS_LOG")); }

    static constexpr EditMode modes[] = {EditMode::Buffer, EditMode::InPlace};
};

const char *modeName(EditMode mode)
{
    return mode == EditMode::Buffer ? "buffer" : "in place";
}

TEST_P(RecordWriterTest, TheModelStoresTheRecordInTheSavesTransactionAndWhatItDecidedGoesIntoTheRecord)
{
    for (const EditMode mode : modes) {
        SCOPED_TRACE(modeName(mode));
        clearHistory();
        Form form(session(), conn(), mode);
        OrnekfisModel &model = form.model;
        Seen seen;
        watch(model, seen);

        form.show(1);
        form.record().append();
        form.set("ADI", QStringLiteral("  Modelin  "));
        // Computed as the model does, before the save. The row of the first pass stays in the
        // table, so the second pass gets a number one higher.
        const int next = count(QStringLiteral("SELECT MAX(NO) FROM ORNEKFIS")) + 1;
        ASSERT_TRUE(form.save()) << qPrintable(messages.lastText());
        EXPECT_EQ(seen.depth, 1) << "inside the save's own transaction";
        // The model decides NO during its write, so until then there is no key by which a history
        // row could be made.
        EXPECT_TRUE(seen.history.isEmpty()) << "a new record's history row follows its write";
        EXPECT_EQ(form.record().state(), Dataset::State::Browse);
        EXPECT_EQ(form.record().fieldByName(QStringLiteral("NO")).asInteger(), next) << "the key the model gave";
        EXPECT_EQ(form.get("FISNO"), QStringLiteral("W%1").arg(next));
        EXPECT_EQ(form.get("ADI"), QStringLiteral("Modelin")) << "as the model's check normalised it";
        EXPECT_EQ(adi(next), QStringLiteral("Modelin"));
        // The keys run from 1 without a gap, so the number of rows equals the highest NO. A second
        // INSERT by the editor or the table would make it one more.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS")), next) << "written once, by the model";
        EXPECT_EQ(history(), QStringList{QStringLiteral("I %1 Modelin").arg(next)}) << "found by the decided key";
        EXPECT_EQ(model.committedAtDepth, QList<int>{0}) << "told once the save has committed";
        EXPECT_EQ(locks(), 0);

        // The same record, edited on: its history row comes before the write.
        form.record().edit();
        EXPECT_EQ(locks(), 1);
        form.set("ADI", QStringLiteral("Yine"));
        ASSERT_TRUE(form.save()) << qPrintable(messages.lastText());
        EXPECT_EQ(seen.depth, 1);
        // Taken while the model was writing, this already holds the update's entry, with the old
        // name Modelin. For a stored record the history row therefore has to come first, or it
        // would show the new name.
        EXPECT_EQ(seen.history, (QStringList{QStringLiteral("I %1 Modelin").arg(next), QStringLiteral("U %1 Modelin").arg(next)}));
        EXPECT_EQ(adi(next), QStringLiteral("Yine"));
        EXPECT_EQ(form.get("FISNO"), QStringLiteral("W%1").arg(next));
        EXPECT_EQ(model.committedAtDepth.size(), 2);
        EXPECT_EQ(conn().transactionDepth(), 0);
        EXPECT_EQ(locks(), 0);

        // A check that refuses speaks before any transaction and keeps the edit.
        form.record().edit();
        form.set("ADI", QStringLiteral("Reddedilen"));
        model.refuseSave = true;
        // Notes messages shown while a transaction is open. From here to the end of the loop's
        // body the name hides the fixture's method watch.
        vexa::testing::TransactionWatch watch(messages, conn());
        messages.clear();
        EXPECT_FALSE(form.save());
        EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Fiş adı giriniz")});
        EXPECT_TRUE(watch.shownInTransaction.isEmpty());
        EXPECT_EQ(form.record().state(), Dataset::State::Edit);
        EXPECT_EQ(adi(next), QStringLiteral("Yine"));
        EXPECT_EQ(history().size(), 2);
        // Gives the lock back, so that the next mode starts with none.
        form.record().cancel();
    }
}

TEST_P(RecordWriterTest, TheModelsRefusalIsToldAloneAndAFailureWithTheDatabasesTextOnceRolledBack)
{
    // The second argument is the text that reaches the user. The third, the statement, is expected
    // in the log and not in the message.
    const platform::DbError unique(platform::DbError::Kind::Statement, QStringLiteral("UNIQUE constraint failed: ORNEKFIS.FISNO"),
                                   QStringLiteral("INSERT INTO ORNEKFIS_KARSI"));
    // A UserError without a cause is a refusal, shown as it stands and not logged. With a cause it
    // is a failure: the message is the common opening, the model's text and then the database's
    // text, and the statement is logged once. A bare DbError is treated the same way, without a
    // text of the model's.
    const struct
    {
        const char *name;
        std::function<void()> thrown;
        QString shown;
        bool logged;
    } cases[] = {
        {"a refusal", [] { throw platform::UserError(QStringLiteral("Aynı evrak no mevcut")); },
         QStringLiteral("Aynı evrak no mevcut"), false},
        {"a refusal with its caption", [] { throw platform::UserError(QStringLiteral("Kaynak farklı"), QStringLiteral("Hata")); },
         QStringLiteral("Kaynak farklı"), false},
        {"a failure told by the model", [&] { throw platform::UserError(QStringLiteral("Karşı kayıtta hata oluştu"), QStringLiteral("Hata"), unique); },
         Failed + QStringLiteral("Karşı kayıtta hata oluştu\r\n\r\nUNIQUE constraint failed: ORNEKFIS.FISNO"), true},
        {"a database failure", [&] { throw unique; }, Failed + QStringLiteral("UNIQUE constraint failed: ORNEKFIS.FISNO"), true},
    };
    for (const EditMode mode : modes) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(modeName(mode)) + ", " + c.name);
            clearHistory();
            Form form(session(), conn(), mode);
            OrnekfisModel &model = form.model;
            model.during = c.thrown;
            vexa::testing::TransactionWatch watch(messages, conn());
            messages.clear();

            // A stored record: nothing of the write or its history row stays.
            form.show(2);
            form.record().edit();
            form.set("ADI", QStringLiteral("Yazılmayan"));
            {
                // Captures this one save; the block ends it before the second save below can log
                // the same statement again.
                vexa::testing::LogCapture log;
                EXPECT_FALSE(form.save());
                EXPECT_EQ(log.matching(QtWarningMsg, QStringLiteral("INSERT INTO ORNEKFIS_KARSI")).size(), c.logged ? 1 : 0)
                    << "a failure's statement goes to the log";
            }
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown().at(0).text, c.shown);
            // Stays empty when the message is shown after the rollback, so no transaction is kept
            // open while the user reads it.
            EXPECT_TRUE(watch.shownInTransaction.isEmpty());
            EXPECT_EQ(conn().transactionDepth(), 0);
            EXPECT_EQ(adi(2), QStringLiteral("Satır 2"));
            EXPECT_TRUE(history().isEmpty());
            EXPECT_EQ(form.record().state(), Dataset::State::Edit) << "the edit goes on";
            EXPECT_EQ(form.get("ADI"), QStringLiteral("Yazılmayan"));
            EXPECT_TRUE(form.editor->holdsLock());
            form.record().cancel();
            EXPECT_EQ(locks(), 0);

            // A new record: it stays new, with what was typed, and no key is kept.
            messages.clear();
            form.record().append();
            form.set("ADI", QStringLiteral("Yeni yazılmayan"));
            const int rows = count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS"));
            EXPECT_FALSE(form.save());
            EXPECT_EQ(messages.takeTexts(), QStringList{c.shown});
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS")), rows);
            EXPECT_EQ(form.record().state(), Dataset::State::Insert);
            // The model had already inserted a row under a new NO, but it hands the key over by
            // returning it, and the exception prevented that.
            EXPECT_TRUE(form.record().fieldByName(QStringLiteral("NO")).isNull());
            EXPECT_EQ(form.get("ADI"), QStringLiteral("Yeni yazılmayan"));
            EXPECT_TRUE(model.committedAtDepth.isEmpty());

            // Once the model writes, the same record saves.
            model.during = [] {};
            // Nothing is typed again before this save, so the record left by the failure must
            // still be complete.
            ASSERT_TRUE(form.save()) << qPrintable(messages.lastText());
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS")), rows + 1);
        }
    }
}

TEST_P(RecordWriterTest, TheModelDeletesTheRecordAfterItsChecksAndTheHistoryRow)
{
    for (const EditMode mode : modes) {
        SCOPED_TRACE(modeName(mode));
        clearHistory();
        // Put in for each mode, because the first pass deletes it again at its end.
        insertRow(5, QStringLiteral("F5"), QStringLiteral("Silinecek"), 1);
        Form form(session(), conn(), mode);
        OrnekfisModel &model = form.model;
        Seen seen;
        watch(model, seen);

        // Refused, shown read-only: the lock the delete took goes with it.
        form.show(5);
        model.refuseRemoval = true;
        messages.clear();
        // A refusal by the model leaves remove as Abort, while a lock held elsewhere makes it
        // return false; a caller has to expect both.
        EXPECT_THROW(form.editor->remove(), platform::Abort);
        EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Fişin satırları var")});
        EXPECT_EQ(locks(), 0);
        EXPECT_EQ(seen.depth, -1) << "nothing written";
        EXPECT_TRUE(history().isEmpty());

        // Refused while editing: the edit keeps its lock.
        form.record().edit();
        EXPECT_THROW(form.editor->remove(), platform::Abort);
        EXPECT_EQ(locks(), 1);
        form.record().cancel();

        model.refuseRemoval = false;
        // The cancel above gave the lock back, so remove takes one itself and has released it by
        // the time the locks are counted below.
        EXPECT_TRUE(form.editor->remove());
        EXPECT_EQ(seen.depth, 1) << "inside the delete's transaction";
        EXPECT_EQ(seen.history, QStringList{QStringLiteral("D 5 Silinecek")}) << "after the history row";
        EXPECT_EQ(adi(5), QStringLiteral("silindi")) << "the model's write, and no DELETE of the editor's or the table's";
        // The form lets go of the record although the table still has the row, marked by the
        // model.
        EXPECT_TRUE(form.record().isEmpty());
        EXPECT_EQ(locks(), 0);
        EXPECT_EQ(conn().transactionDepth(), 0);
        // The model has just marked the row, so it is deleted here; otherwise the next mode would
        // insert key 5 a second time.
        conn().exec(QStringLiteral("DELETE FROM ORNEKFIS WHERE NO = 5"));
    }
}

VEXA_INSTANTIATE_BACKENDS(RecordWriterTest);

} // namespace
