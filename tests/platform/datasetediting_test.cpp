/*
 * Exercises how a MemoryDataset moves its cursor, edits rows and reports what happens. Each test
 * starts from three posted rows with the cursor on the first, and edits lead from Browse to Edit
 * or Insert and back by a post, a cancel, a move or a delete. Two channels are watched: event
 * handlers, which may throw Abort to stop a step, and change notifications, which go to
 * subscribers and are held back while controls are disabled. Handlers are bound after the starting
 * rows exist, so those rows leave nothing in the expected logs.
 */
#include "platform/abort.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace vexa::platform;
using Kind = DatasetChange::Kind;

namespace {

/// Three cards A, B, C, and a log of every event and notification.
class DatasetEditingTest : public ::testing::Test
{
protected:
    // The fields must come before open(), because an open dataset refuses addField(). Each add()
    // leaves the cursor on the row it appended, so the final first() is what makes the tests start
    // on A.
    void SetUp() override
    {
        ds.addField(QStringLiteral("KODU"), FieldType::Text, 10).setKey(true);
        ds.addField(QStringLiteral("ADI"), FieldType::Text, 30);
        ds.addField(QStringLiteral("TUTAR"), FieldType::Float);
        ds.open();
        for (const char *kod : {"A", "B", "C"})
            add(QLatin1String(kod), QLatin1String(kod) + QStringLiteral(" adı"), 10);
        ds.first();
    }

    void add(const QString &kod, const QString &adi, double tutar)
    {
        ds.append();
        kodu().setValue(kod);
        adi_().setValue(adi);
        ds.fieldByName(QStringLiteral("TUTAR")).setValue(tutar);
        ds.post();
    }

    Field &kodu() { return ds.fieldByName(QStringLiteral("KODU")); }
    Field &adi_() { return ds.fieldByName(QStringLiteral("ADI")); }

    // The walk really moves the cursor, so subscribers hear it and a row being edited would be
    // posted or dropped. Call it while browsing, and check recorded notifications before it, not
    // after.
    QStringList codes()
    {
        QStringList result;
        // Taken before the walk, which ends on the last row; without it a caller's later check of
        // the current record would read C.
        const Bookmark here = ds.bookmark();
        for (ds.first(); !ds.eof(); ds.next())
            result << kodu().asString();
        ds.gotoBookmark(here);
        return result;
    }

    /// Binds every event to a line in `log`.
    void logEvents()
    {
        // The handler keeps only the pointer `name`, so the text must live as long as the handler;
        // string literals do.
        const auto logTo = [this](const char *name) {
            return [this, name](Dataset &) { log << QLatin1String(name); };
        };
        DatasetEvents &e = ds.events();
        e.beforeEdit = logTo("BeforeEdit");
        e.onNewRecord = logTo("OnNewRecord");
        e.beforePost = logTo("BeforePost");
        e.afterPost = logTo("AfterPost");
        e.afterCancel = logTo("AfterCancel");
        e.beforeDelete = logTo("BeforeDelete");
        e.afterDelete = logTo("AfterDelete");
    }

    MemoryDataset ds;
    QStringList log;
};

TEST_F(DatasetEditingTest, CursorWalksForwardAndBackWithEofAndBofFlags)
{
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.recordCount(), 3);

    QStringList backwards;
    // Landing on A does not yet set bof(); only the prior() that finds no row before it does. The
    // body therefore runs for C, B and A, and the cursor stays on record 1.
    for (ds.last(); !ds.bof(); ds.prior())
        backwards << kodu().asString();
    EXPECT_EQ(backwards, (QStringList{"C", "B", "A"}));
    EXPECT_EQ(ds.recNo(), 1);

    ds.last();
    // last() sets eof() at once although the cursor stands on a real row, and a further next()
    // stays on record 3.
    EXPECT_TRUE(ds.eof());
    ds.next();
    EXPECT_EQ(ds.recNo(), 3);
    ds.setRecNo(2);
    EXPECT_EQ(kodu().asString(), QStringLiteral("B"));
    // A record number outside 1 to 3 is ignored rather than clamped or refused, so the cursor
    // stays on 2.
    ds.setRecNo(9);
    EXPECT_EQ(ds.recNo(), 2);

    MemoryDataset empty;
    empty.addField(QStringLiteral("X"), FieldType::Integer);
    EXPECT_THROW(empty.first(), LogicError); // closed
    empty.open();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.bof() && empty.eof());
    // Record numbers start at 1, so 0 means there is no current record; reading a field then gives
    // null instead of throwing.
    EXPECT_EQ(empty.recNo(), 0);
    EXPECT_TRUE(empty.field(0).isNull());
}

TEST_F(DatasetEditingTest, OldValueIsTheRowAsPostedAndCancelRestoresIt)
{
    ds.setRecNo(2);
    ds.edit();
    adi_().setValue(QStringLiteral("Yeni ad"));
    EXPECT_TRUE(ds.isModified());
    EXPECT_EQ(adi_().value(), QVariant(QStringLiteral("Yeni ad")));
    // During an edit value() follows the assignment while oldValue() keeps what was last posted,
    // so the two differ until post() or cancel().
    EXPECT_EQ(adi_().oldValue(), QVariant(QStringLiteral("B adı")));
    ds.cancel();
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(adi_().asString(), QStringLiteral("B adı"));

    ds.edit();
    adi_().setValue(QStringLiteral("Yeni ad"));
    ds.post();
    // Posting makes the new text the stored one, so oldValue() catches up with value().
    EXPECT_EQ(adi_().oldValue(), QVariant(QStringLiteral("Yeni ad")));
    EXPECT_FALSE(ds.isModified());

    ds.append();
    EXPECT_TRUE(kodu().oldValue().isNull());
    // The unposted row already counts, 3 + 1 = 4, and its old values are null because nothing was
    // ever stored for it.
    EXPECT_EQ(ds.recordCount(), 4);
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 3);
    // Cancelling an append leaves the cursor on the last remaining row, not on record 2 where it
    // stood before the append.
    EXPECT_EQ(kodu().asString(), QStringLiteral("C"));

    ds.setRecNo(2);
    ds.insert();
    // insert() puts the new row in B's place and pushes B to 3; cancelling closes the gap, so B is
    // current at 2 again.
    EXPECT_EQ(ds.recNo(), 2);
    ds.cancel();
    EXPECT_EQ(kodu().asString(), QStringLiteral("B"));
    EXPECT_EQ(codes(), (QStringList{"A", "B", "C"}));
}

// A move ends the edit by itself: next() posts the changed name without an explicit post(), while
// first() after a bare append() discards the new row and the count returns to 3.
TEST_F(DatasetEditingTest, MovingWhileEditingPostsAModifiedRowAndDropsAnUntouchedNewOne)
{
    ds.edit();
    adi_().setValue(QStringLiteral("Taşındı"));
    ds.next();
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    ds.first();
    EXPECT_EQ(adi_().asString(), QStringLiteral("Taşındı"));

    ds.append();
    ds.first();
    EXPECT_EQ(ds.recordCount(), 3);
}

TEST_F(DatasetEditingTest, EditOnAnEmptyDatasetStartsANewRecord)
{
    MemoryDataset buffer;
    buffer.addField(QStringLiteral("KODU"), FieldType::Text, 10);
    buffer.open();
    // There is no row to edit, so the call acts as an insert, and the new row counts at once.
    buffer.edit();
    EXPECT_EQ(buffer.state(), Dataset::State::Insert);
    EXPECT_EQ(buffer.recordCount(), 1);
}

TEST_F(DatasetEditingTest, DeleteMovesToTheNextRecordOrTheNewLast)
{
    ds.setRecNo(2);
    // Removing B brings C into position 2, so the cursor keeps its place. Removing C, then the
    // last row, leaves nothing after it and the cursor falls back to A.
    ds.deleteRecord();
    EXPECT_EQ(kodu().asString(), QStringLiteral("C"));
    ds.deleteRecord();
    EXPECT_EQ(kodu().asString(), QStringLiteral("A"));
    ds.append();
    ds.deleteRecord(); // a new record is only cancelled
    EXPECT_EQ(codes(), QStringList{"A"});
    ds.deleteRecord();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.eof());
    // Unlike a move past the end, a delete with no row is a programming error.
    EXPECT_THROW(ds.deleteRecord(), LogicError);
}

TEST_F(DatasetEditingTest, EventsRunInTheirFixedOrder)
{
    logEvents();
    ds.edit();
    adi_().setValue(QStringLiteral("x"));
    ds.post();
    ds.edit();
    ds.cancel();
    ds.append();
    kodu().setValue(QStringLiteral("D"));
    ds.post();
    // Deleting out of an edit logs BeforeEdit, BeforeDelete and AfterDelete but no AfterCancel:
    // the open edit is dropped silently. Likewise append() logs OnNewRecord and no BeforeEdit.
    ds.edit();
    ds.deleteRecord();
    EXPECT_EQ(log, (QStringList{"BeforeEdit", "BeforePost", "AfterPost", "BeforeEdit", "AfterCancel", "OnNewRecord",
                                "BeforePost", "AfterPost", "BeforeEdit", "BeforeDelete", "AfterDelete"}));
}

TEST_F(DatasetEditingTest, DefaultsSetOnNewRecordDoNotMarkTheRecordModified)
{
    // The handler assigns through the ordinary setValue(), yet the record must still count as
    // untouched, because a new record nobody typed into is dropped on a move and not posted.
    ds.events().onNewRecord = [](Dataset &d) { d.fieldByName(QStringLiteral("TUTAR")).setValue(1); };
    ds.append();
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("TUTAR")).asFloat(), 1.0);
    EXPECT_FALSE(ds.isModified());
}

TEST_F(DatasetEditingTest, ANewRecordAFollowerCancelledAtOnceRunsNoHandlerAndTakesNoRow)
{
    ds.setRecNo(2);
    Dataset::Subscription refuse = ds.subscribe([this](const DatasetChange &c) {
        // The state test matters: cancel() changes the state as well, and without the test the
        // listener would answer that notification with another cancel().
        if (c.kind == DatasetChange::Kind::StateChanged && ds.state() == Dataset::State::Insert)
            ds.cancel();
    });
    log.clear();
    ds.insert();
    EXPECT_FALSE(log.contains(QStringLiteral("OnNewRecord"))) << log.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("B"));
}

TEST_F(DatasetEditingTest, AbortFromEachCancellableEventLeavesTheDatasetAsItWas)
{
    struct Case
    {
        const char *name;
        // Binds the throwing handler to the one event under test. The handler is passed in so that
        // it can be attached after `prepare` has run.
        std::function<void(DatasetEvents &, std::function<void(Dataset &)>)> bind;
        std::function<void(Dataset &)> prepare;
        std::function<void(Dataset &)> action;
        // The state expected after the abort. It is Browse where the step never began or was
        // undone, and Edit for BeforePost, where the refused post leaves the typed text in place
        // for another try.
        Dataset::State state;
        QString adi;
    };
    const Case cases[] = {
        {"BeforeEdit", [](DatasetEvents &e, auto h) { e.beforeEdit = h; }, [](Dataset &) {},
         [](Dataset &d) { d.edit(); }, Dataset::State::Browse, QStringLiteral("B adı")},
        {"OnNewRecord", [](DatasetEvents &e, auto h) { e.onNewRecord = h; }, [](Dataset &) {},
         [](Dataset &d) { d.insert(); }, Dataset::State::Browse, QStringLiteral("B adı")},
        {"BeforePost",
         [](DatasetEvents &e, auto h) { e.beforePost = h; },
         [](Dataset &d) {
             d.edit();
             d.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Düzeltildi"));
         },
         [](Dataset &d) { d.post(); }, Dataset::State::Edit, QStringLiteral("Düzeltildi")},
        {"BeforeDelete", [](DatasetEvents &e, auto h) { e.beforeDelete = h; }, [](Dataset &) {},
         [](Dataset &d) { d.deleteRecord(); }, Dataset::State::Browse, QStringLiteral("B adı")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The BeforePost case ends still in Edit with a changed name, which would spoil the next
        // case. On the first pass the dataset is browsing and cancel() does nothing.
        ds.cancel();
        // Drops the throwing handler of the case before, which could otherwise abort this case's
        // preparation or action.
        ds.events() = DatasetEvents();
        ds.setRecNo(2);
        c.prepare(ds);
        c.bind(ds.events(), [](Dataset &) { throw Abort(); });
        EXPECT_THROW(c.action(ds), Abort);
        EXPECT_EQ(ds.state(), c.state);
        EXPECT_EQ(ds.recordCount(), 3);
        EXPECT_EQ(ds.recNo(), 2);
        EXPECT_EQ(adi_().asString(), c.adi);
        // Holds even in the BeforePost case, where the field reads the new text: an aborted post
        // stores nothing.
        EXPECT_EQ(adi_().oldValue(), QVariant(QStringLiteral("B adı")));
    }
}

TEST_F(DatasetEditingTest, BookmarkReturnsToItsRecordAcrossInsertsAndFailsOnceItIsDeleted)
{
    ds.setRecNo(2);
    // The bookmark follows the record, not its number: it is taken at 2, and after a row is
    // inserted before A the same record B is found at 3.
    const Bookmark b = ds.bookmark();
    ds.first();
    ds.insert();
    kodu().setValue(QStringLiteral("0"));
    ds.post();
    ds.last();
    ASSERT_TRUE(ds.gotoBookmark(b));
    EXPECT_EQ(kodu().asString(), QStringLiteral("B"));
    EXPECT_EQ(ds.recNo(), 3);
    ds.deleteRecord();
    // A bookmark whose record is gone, or one never taken from a dataset, is answered with false
    // and not with an exception.
    EXPECT_FALSE(ds.gotoBookmark(b));
    EXPECT_FALSE(ds.gotoBookmark(Bookmark()));
}

TEST_F(DatasetEditingTest, NotificationsTellFollowersWhatChanged)
{
    std::vector<std::pair<Kind, int>> seen;
    Dataset::Subscription s = ds.subscribe([&](const DatasetChange &c) { seen.emplace_back(c.kind, c.recNo); });
    const Field *changed = nullptr;
    Dataset::Subscription fields = ds.subscribe([&](const DatasetChange &c) {
        if (c.kind == Kind::FieldChanged)
            changed = c.field;
    });

    ds.setRecNo(2);
    ds.insert();
    kodu().setValue(QStringLiteral("X"));
    ds.post();
    EXPECT_EQ(changed, &kodu());
    // One insert sends four notices: about to insert, inserted, scrolled, state changed. The post
    // starts with UpdateRecord, before the state leaves Insert, and ends with RowChanged.
    // Followers rely on this order, so a reordering in the dataset shows up here.
    EXPECT_EQ(seen, (std::vector<std::pair<Kind, int>>{{Kind::Scrolled, 2},
                                                        {Kind::RowAboutToBeInserted, 2},
                                                        {Kind::RowInserted, 2},
                                                        {Kind::Scrolled, 2},
                                                        {Kind::StateChanged, 2},
                                                        {Kind::FieldChanged, 2},
                                                        {Kind::UpdateRecord, 2},
                                                        {Kind::StateChanged, 2},
                                                        {Kind::RowChanged, 2}}));

    seen.clear();
    // Resetting the handle ends the listening, so the next() below must not reach `seen`.
    s.reset();
    ds.next();
    EXPECT_TRUE(seen.empty());
}

TEST_F(DatasetEditingTest, DisabledControlsHearOneResetAtTheEnd)
{
    std::vector<Kind> seen;
    Dataset::Subscription s = ds.subscribe([&](const DatasetChange &c) { seen.push_back(c.kind); });
    ds.disableControls();
    ds.disableControls();
    add(QStringLiteral("D"), QStringLiteral("D adı"), 1);
    ds.first();
    // Holds nest. After two disableControls() calls the first enable only lowers the count from 2
    // to 1, so nothing is sent until the second.
    ds.enableControls();
    EXPECT_TRUE(seen.empty());
    ds.enableControls();
    EXPECT_EQ(seen, std::vector<Kind>{Kind::Reset});
    EXPECT_FALSE(ds.controlsDisabled());

    seen.clear();
    ds.disableControls();
    ds.enableControls();
    EXPECT_TRUE(seen.empty());

    // A walk that changed nothing but the cursor tells only where it stopped.
    seen.clear();
    ds.disableControls();
    for (ds.first(); !ds.eof(); ds.next()) {
    }
    // The cursor ends on record 1, where the hold began, yet one Scrolled is still sent, because
    // it did move in between.
    ds.first();
    ds.enableControls();
    EXPECT_EQ(seen, std::vector<Kind>{Kind::Scrolled});

    // A change anywhere in the hold, before or after the cursor moved, is a Reset.
    for (const bool changeFirst : {true, false}) {
        seen.clear();
        ds.disableControls();
        if (changeFirst)
            add(QStringLiteral("E"), QStringLiteral("E adı"), 2);
        ds.last();
        if (!changeFirst)
            add(QStringLiteral("F"), QStringLiteral("F adı"), 3);
        ds.enableControls();
        EXPECT_EQ(seen, std::vector<Kind>{Kind::Reset}) << changeFirst;
    }
}

// enableControls() with no hold open throws LogicError. If leaving `held` did that while Abort is
// unwinding the stack, the program would be terminated, so the Abort arriving here shows that the
// release copes with a count already at zero.
TEST_F(DatasetEditingTest, HeldControlsOutliveARefusalThatReleasedEveryLevel)
{
    // A line check refuses inside the totals' hold and releases every level
    // first, as the slips' checks do: leaving the hold must not throw again.
    EXPECT_THROW(
        {
            const HeldControls held(ds);
            ds.disableControls();
            while (ds.controlsDisabled())
                ds.enableControls();
            throw Abort();
        },
        Abort);
    EXPECT_FALSE(ds.controlsDisabled());
}

TEST_F(DatasetEditingTest, SubscriptionMayOutliveItsDataset)
{
    auto heard = std::make_shared<int>(0);
    const std::weak_ptr<int> listenerState = heard;
    Dataset::Subscription outlived;
    {
        MemoryDataset temporary;
        temporary.addField(QStringLiteral("X"), FieldType::Integer);
        outlived = temporary.subscribe([heard](const DatasetChange &) { ++*heard; });
        // The listener now holds the only strong reference, so the weak pointer tells whether the
        // listener itself is still alive.
        heard.reset();
        temporary.open();
        EXPECT_EQ(*listenerState.lock(), 1);
    }
    EXPECT_TRUE(listenerState.expired()) << "the listener goes with its dataset, not with the subscription";

    // The next dataset numbers its listeners from 1 again: the outlived
    // subscription must not reach it.
    MemoryDataset next;
    next.addField(QStringLiteral("X"), FieldType::Integer);
    int nextHeard = 0;
    Dataset::Subscription current = next.subscribe([&](const DatasetChange &) { ++nextHeard; });
    Dataset::Subscription moved = std::move(outlived);
    // Resetting a handle whose dataset is gone must do nothing, even after the handle was moved.
    // If it were matched by number alone, it would remove the listener of `next`, and `nextHeard`
    // would stay 0.
    moved.reset();
    next.open();
    EXPECT_EQ(nextHeard, 1);
}

TEST_F(DatasetEditingTest, MisuseIsALogicErrorAndChangesNothing)
{
    MemoryDataset closed;
    closed.addField(QStringLiteral("X"), FieldType::Integer);
    MemoryDataset empty;
    empty.addField(QStringLiteral("X"), FieldType::Integer);
    empty.open();
    const struct
    {
        const char *misuse;
        std::function<void()> call;
    } cases[] = {
        {"edit a closed dataset", [&] { closed.edit(); }},
        {"append to a closed dataset", [&] { closed.append(); }},
        {"a field index below the range", [&] { ds.field(-1); }},
        {"a field index past the range", [&] { ds.field(ds.fieldCount()); }},
        {"an unknown field name", [&] { ds.fieldByName(QStringLiteral("YOK")); }},
        {"post while browsing", [&] { ds.post(); }},
        {"store the controls' edits while browsing", [&] { ds.updateRecord(); }},
        {"assign while browsing", [&] { kodu().setValue(QStringLiteral("X")); }},
        {"delete from an empty dataset", [&] { empty.deleteRecord(); }},
        {"enable controls never disabled", [&] { ds.enableControls(); }},
        {"locate with fewer values than fields",
         [&] { ds.locate(QStringList{QStringLiteral("KODU"), QStringLiteral("ADI")}, QVariantList{QStringLiteral("A")}); }},
        {"add a field to an open dataset", [&] { ds.addField(QStringLiteral("YENI"), FieldType::Text); }},
        {"clear the fields of an open dataset", [&] { ds.clearFields(); }},
    };
    std::vector<Kind> seen;
    Dataset::Subscription s = ds.subscribe([&](const DatasetChange &c) { seen.push_back(c.kind); });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.misuse);
        EXPECT_THROW(c.call(), LogicError);
    }
    // Checked before codes() is called, since its walk sends notifications of its own.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(ds.fieldCount(), 3);
    EXPECT_EQ(codes(), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(closed.isActive());
    EXPECT_TRUE(empty.isEmpty());

    seen.clear();
    // Had the refused enableControls() lowered the count to -1, this disable would only bring it
    // to 0 and the enable below would be refused. With the count at 0 the pair works and one
    // Scrolled arrives.
    ds.disableControls();
    ds.next();
    ds.enableControls();
    EXPECT_EQ(seen, std::vector<Kind>{Kind::Scrolled}) << "the refused enable left the count balanced";

    // Needed first, because an assignment while browsing would throw LogicError before the value
    // was even looked at.
    ds.edit();
    EXPECT_THROW(ds.fieldByName(QStringLiteral("TUTAR")).setValue(QStringLiteral("on")), UserError)
        << "a value that does not convert is the user's to fix";
}

TEST_F(DatasetEditingTest, CloseDropsRowsAndEditsWithoutEvents)
{
    logEvents();
    ds.edit();
    adi_().setValue(QStringLiteral("kaybolur"));
    ds.close();
    EXPECT_EQ(ds.state(), Dataset::State::Inactive);
    // close() discards the changed name without BeforePost or AfterCancel, so only the edit itself
    // is logged.
    EXPECT_EQ(log, QStringList{"BeforeEdit"});
    ds.open();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_EQ(ds.fieldCount(), 3); // fields defined in code stay
}

} // namespace
