/*
 * Drives the rate entry window through its dataset, as a user typing rows would, and checks the
 * messages, the dialogs and the contents of KUR afterwards. Posted rows stay in the window's cache
 * and reach the database when close() succeeds, so a typical test calls enter(), then close(),
 * then stored(). The fixture shares one window, one queue of dialog answers and one record of
 * messages. An answer has to be queued before the close() that asks for it. Rows inserted by
 * addRate() go past the window and play the part of another workstation.
 */
#include "treasury/rates/tfkur.h"

#include "framework/dialogs/scripteddialogs.h"
#include "platform/abort.h"
#include "platform/usererror.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"
#include "tests/support/qtprinters.h"
#include "treasury/treasurymessages.h"

#include <QPointer>
#include <QTableView>
#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace vexa;
using treasury::Tfkur;

namespace {

// Rows inserted by SQL and days typed into the window both come from here, so equal days give
// equal key values. A local time zone on one side could shift the day or let a duplicate go
// unnoticed.
QDateTime dayValue(const QDate &day)
{
    return QDateTime(day, QTime(0, 0), QTimeZone::utc());
}

/// The currencies D and E, a dollar rate of 5 March 2024, the period 2024
/// and every right of the window for user "7".
class RateEntry : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base class returns from that function alone, so this one has to
        // stop by itself before it touches the database.
        if (IsSkipped())
            return;
        // The currencies this test states, not those the firm was created with.
        db().exec(QStringLiteral("DELETE FROM DOVIZ"));
        db().exec(QStringLiteral("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('D', 'Dolar'), ('E', 'Euro'), "
                                 "('S', 'Sterlin')"));
        // The one row KUR holds at the start; stored() shows it as "D 2024-03-05 30".
        addRate(db(), "D", QDate(2024, 3, 5), 30);
        grant(QLatin1String(Tfkur::Module), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        // The window is made last, so that currencies, rates, rights and period are in place
        // before it is built.
        reopen();
    }

    /// A window of its own over KUR as it is now.
    void reopen()
    {
        // QPointer turns null once the window is destroyed, so this works whether the earlier
        // window is still there or already gone. Rows pending in a discarded window are lost,
        // which gives the next one a clean cache.
        delete form.data();
        form = new Tfkur(session());
        form->show();
        form->MasterShow();
    }

    void TearDown() override
    {
        // The window was built on the session, so it has to go before the base class tears down.
        delete form.data();
        SessionTest::TearDown();
    }

    static void addRate(platform::Database &to, const char *code, const QDate &day, double rate)
    {
        // The buying and the selling rate get the same value: :R stands twice in the statement and
        // is bound once.
        to.exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:D, :T, :R, :R)"),
                {{QStringLiteral("D"), QLatin1String(code)}, {QStringLiteral("T"), dayValue(day)}, {QStringLiteral("R"), rate}});
    }

    /// KUR as the database holds it: "code yyyy-MM-dd satis" by day and code.
    QStringList stored()
    {
        // The day sorts before the code, so E of 5 March comes ahead of D of 7 March in the
        // expected lists.
        platform::Query q(db(), QStringLiteral("SELECT DOVKOD, TARIH, SATIS FROM KUR ORDER BY TARIH, DOVKOD"));
        q.exec();
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(q.text(QStringLiteral("DOVKOD")),
                             q.dateTime(QStringLiteral("TARIH")).date().toString(Qt::ISODate))
                        .arg(q.number(QStringLiteral("SATIS")));
        return rows;
    }

    // Refers to the dataset's current row, so what it reads or writes depends on the last
    // append(), locate() or refused close.
    platform::Field &field(const char *name) { return form->kur().fieldByName(QLatin1String(name)); }

    /// A new row of the day and code, posted into the cache.
    void enter(const char *code, const QDate &day, double rate)
    {
        // A new row starts with today's date, so the day is set before the code: the duplicate
        // check made on the code then sees the intended pair. A refused value throws out of here
        // and leaves the row in editing, for the caller to cancel.
        form->kur().append();
        field("TARIH").setValue(dayValue(day));
        field("DOVKOD").setValue(QLatin1String(code));
        field("ALIS").setValue(rate);
        field("SATIS").setValue(rate);
        form->kur().post();
    }

    /// The buttons of the last multiple-choice dialog.
    QStringList lastChoice() const
    {
        QStringList captions;
        // last() must not be called on an empty list; without a dialog the result is an empty
        // list, which fails the comparison instead of crashing.
        if (!dialogs.choices().isEmpty()) {
            for (const framework::ChoiceButton &button : dialogs.choices().last().buttons)
                captions << button.caption;
        }
        return captions;
    }

    framework::ScriptedDialogs dialogs;
    // Does not own the window; reopen() and TearDown() delete it.
    QPointer<Tfkur> form;
};

const QString Duplicate = QStringLiteral("Aynı bilgi daha önce girilmiş");
const QString Correct = QString(); // Esc, as the dialog's own cancel
const QString Overwrite = QStringLiteral("UzerineYaz");
const QString Discard = QStringLiteral("Vazgec");
// Overwriting is offered when KUR already holds the row's pair. A row refused for a missing
// selling rate has no stored rate in its way and gets the two buttons of NoStoredRate.
const QStringList AllChoices{QStringLiteral("Satırı Düzelt"), QStringLiteral("Kayıtlı Kurun Üzerine Yaz"),
                             QStringLiteral("Satırdan Vazgeç")};
const QStringList NoStoredRate{QStringLiteral("Satırı Düzelt"), QStringLiteral("Satırdan Vazgeç")};

TEST_P(RateEntry, ARowIsCheckedAsItIsTyped)
{
    const struct
    {
        const char *what;
        QDate day;
        const char *code;
        QString message;
        QString codeAfter;
    } cases[] = {
        {"a pair KUR holds", QDate(2024, 3, 5), "D", QStringLiteral("Aynı bilgi daha önce girilmiş"), QString()},
        {"a code DOVIZ lacks", QDate(2024, 3, 5), "X", QStringLiteral("X\n\n Kod bulunamadı. Yeni Kayıt?"), QString()},
        {"a new pair", QDate(2024, 3, 6), "D", QString(), QStringLiteral("D")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the accepted pair would still find the text of the refusal before it.
        messages.clear();
        form->kur().append();
        EXPECT_EQ(field("TARIH").asDateTime().date(), QDate::currentDate()) << "a new row starts today";
        field("TARIH").setValue(dayValue(c.day));
        // The day alone completes no pair, so the refusal is expected on the code. A refused code
        // is also emptied again, as codeAfter states.
        if (c.message.isEmpty())
            field("DOVKOD").setValue(QLatin1String(c.code));
        else
            EXPECT_THROW(field("DOVKOD").setValue(QLatin1String(c.code)), platform::Abort);
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_EQ(field("DOVKOD").asString(), c.codeAfter);
        form->kur().cancel();
    }
}

TEST_P(RateEntry, APairTypedTwiceIsRefusedAsItIsTyped)
{
    enter("E", QDate(2024, 3, 6), 33);
    // Neither KUR nor the database's duplicate check knows the row yet.
    for (const char *code : {"E", "e", "E "}) {
        // Neither case nor a trailing blank makes another currency: "e" and "E " collide with the
        // posted "E".
        SCOPED_TRACE(code);
        messages.clear();
        form->kur().append();
        field("TARIH").setValue(dayValue(QDate(2024, 3, 6)));
        EXPECT_THROW(field("DOVKOD").setValue(QLatin1String(code)), platform::Abort);
        EXPECT_EQ(messages.takeTexts(), QStringList{Duplicate});
        form->kur().cancel();
    }
    // The same by the day, and by a row already posted that is edited.
    form->kur().append();
    // The code passes here because the row still carries today's date; the day set next completes
    // the pair and is refused in its turn.
    field("DOVKOD").setValue(QStringLiteral("E"));
    EXPECT_THROW(field("TARIH").setValue(dayValue(QDate(2024, 3, 6))), platform::Abort);
    form->kur().cancel();
    ASSERT_TRUE(form->kur().locate(QStringLiteral("DOVKOD"), QStringLiteral("D")));
    form->kur().edit();
    // D of 6 March is free, so the move is accepted. Changing the code to E then lands on the
    // cached row.
    field("TARIH").setValue(dayValue(QDate(2024, 3, 6)));
    EXPECT_THROW(field("DOVKOD").setValue(QStringLiteral("E")), platform::Abort);
    form->kur().cancel();
    // One text for the day typed last and one for the edited row; the loop has already taken its
    // own. Cancelling put D back to 5 March, which is why KUR still shows it there below.
    EXPECT_EQ(messages.takeTexts(), (QStringList{Duplicate, Duplicate}));

    EXPECT_TRUE(form->close());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("D 2024-03-05 30"), QStringLiteral("E 2024-03-06 33")}));
}

TEST_P(RateEntry, ARowWithoutItsKeyASellingRateOrOutsideThePeriodIsNotKept)
{
    // An empty selling rate and one of 0 give the same message. 31 December 2023 lies one day
    // before the period that SetUp() starts on 1 January 2024.
    const struct
    {
        const char *what;
        QDate day;
        const char *code;
        QVariant satis;
        QString message;
    } cases[] = {
        {"no currency", QDate(2024, 3, 6), "", 30, treasury::messages::MissingInformation},
        {"no selling rate", QDate(2024, 3, 6), "E", QVariant(), treasury::messages::NoSellingRate},
        {"a selling rate of 0", QDate(2024, 3, 6), "E", 0, treasury::messages::NoSellingRate},
        {"outside the period", QDate(2023, 12, 31), "E", 35, QStringLiteral("Dönem dışı, işlem yapamazsınız")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        form->kur().append();
        field("TARIH").setValue(dayValue(c.day));
        // For the case without a currency the field is left untouched, so the refusal comes from
        // post() and not from the check of a typed code.
        if (*c.code)
            field("DOVKOD").setValue(QLatin1String(c.code));
        field("ALIS").setValue(30);
        field("SATIS").setValue(c.satis);
        EXPECT_THROW(form->kur().post(), platform::Abort);
        EXPECT_EQ(messages.lastText(), c.message);
        // A refused post keeps the row open for correction; after the cancel nothing of it may be
        // left among the pending rows.
        EXPECT_TRUE(form->kur().isEditing());
        form->kur().cancel();
        EXPECT_EQ(form->pendingRows(), 0);
    }
}

TEST_P(RateEntry, ARowThatCannotBePostedOnClosingIsCorrectedOrDiscarded)
{
    form->kur().append(); // untouched: dropped without a word
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());

    reopen();
    form->kur().append();
    field("TARIH").setValue(dayValue(QDate(2024, 3, 6)));
    field("DOVKOD").setValue(QStringLiteral("E"));
    // The selling rate is left out on purpose, so the post that close() makes is refused.
    field("ALIS").setValue(33);
    dialogs.answerChoice(Correct);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(messages.takeTexts(), QStringList{treasury::messages::NoSellingRate});
    EXPECT_EQ(dialogs.choices().last().caption, QStringLiteral("Kaydedilemeyen satır: E 06.03.2024"));
    EXPECT_EQ(lastChoice(), NoStoredRate);
    EXPECT_TRUE(form->kur().isEditing()) << "the row is kept for its correction";

    // The row is still in editing, so the second close() meets the same refusal and asks again;
    // this time the row is dropped and the window may go.
    dialogs.answerChoice(Discard);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(stored(), QStringList{QStringLiteral("D 2024-03-05 30")});
}

TEST_P(RateEntry, TheRowsReachKurWhenTheWindowCloses)
{
    enter("E", QDate(2024, 3, 5), 33);
    // The cursor stands on the E row just entered, so the stored D has to be looked up before it
    // is edited.
    ASSERT_TRUE(form->kur().locate(QStringLiteral("DOVKOD"), QStringLiteral("D")));
    form->kur().edit();
    field("SATIS").setValue(31);
    form->kur().post();
    EXPECT_EQ(stored(), QStringList{QStringLiteral("D 2024-03-05 30")}) << "nothing is written before closing";
    // One new row and one changed row.
    EXPECT_EQ(form->pendingRows(), 2);

    EXPECT_TRUE(form->close());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("D 2024-03-05 31"), QStringLiteral("E 2024-03-05 33")}));
}

TEST_P(RateEntry, EveryRowReachesKurOnceWhateverWasDoneToIt)
{
    addRate(db(), "E", QDate(2024, 3, 4), 29);
    // The row was inserted past the window, which has to read KUR again to show it.
    form->kur().refresh();
    enter("E", QDate(2024, 3, 5), 33);
    form->kur().edit();
    field("SATIS").setValue(35); // a row typed here, changed
    form->kur().post();
    enter("S", QDate(2024, 3, 5), 40);
    form->kur().deleteRecord(); // a row typed here, deleted
    ASSERT_TRUE(form->kur().locate(QStringLiteral("DOVKOD"), QStringLiteral("D")));
    form->kur().edit();
    field("SATIS").setValue(31);
    form->kur().post();
    form->kur().edit();
    // The result holds no D of 5 March, so the write has to find the stored row by the key it had
    // when read, not by its new day.
    field("TARIH").setValue(dayValue(QDate(2024, 3, 7))); // a stored row changed twice, its key too
    form->kur().post();
    // Two rows carry E by now, 4 and 5 March, so the code alone would not be enough to pick one.
    ASSERT_TRUE(form->kur().locate({QStringLiteral("DOVKOD"), QStringLiteral("TARIH")},
                                   {QStringLiteral("E"), dayValue(QDate(2024, 3, 4))}));
    form->kur().edit();
    field("SATIS").setValue(28);
    form->kur().post();
    form->kur().deleteRecord(); // a stored row changed, then deleted
    // Rows are counted, not steps: E of 5 March is one insert with its last rate 35, D one update
    // to 7 March with 31, and E of 4 March one delete. S was typed and deleted again, so it leaves
    // nothing to write.
    EXPECT_EQ(form->pendingRows(), 3);

    EXPECT_TRUE(form->close());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("E 2024-03-05 35"), QStringLiteral("D 2024-03-07 31")}));
}

TEST_P(RateEntry, ARowAnotherWorkstationStoredMeanwhileIsCorrectedOverwrittenOrDiscarded)
{
    const struct
    {
        const char *what;
        QString choice;
        bool closes;
        QStringList stored;
    } cases[] = {
        {"overwritten", Overwrite, true, {"D 2024-03-05 30", "E 2024-03-05 33", "S 2024-03-05 40"}},
        {"discarded", Discard, true, {"D 2024-03-05 30", "E 2024-03-05 34", "S 2024-03-05 40"}},
        {"corrected", Correct, false, {"D 2024-03-05 30", "E 2024-03-05 34"}}, // the last: its window stays
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Puts KUR back to the D row alone, since the cases before have left E and S behind.
        db().exec(QStringLiteral("DELETE FROM KUR WHERE DOVKOD <> 'D'"));
        reopen();
        enter("S", QDate(2024, 3, 5), 40);
        enter("E", QDate(2024, 3, 5), 33);
        // Stored after E was typed, so the check while typing could not see it; the clash comes up
        // on closing.
        addRate(db(), "E", QDate(2024, 3, 5), 34); // the second connection
        messages.clear();
        dialogs.answerChoice(c.choice);

        EXPECT_EQ(form->close(), c.closes);
        EXPECT_EQ(messages.takeTexts(),
                  QStringList{QStringLiteral("Kayıt işlemi tamamlanamadı: E 05.03.2024\n\n") + Duplicate});
        EXPECT_EQ(dialogs.choices().last().caption, QStringLiteral("Kaydedilemeyen satır: E 05.03.2024"));
        EXPECT_EQ(lastChoice(), AllChoices);
        // Closing writes everything or nothing. In the corrected case S is missing from KUR
        // although it was entered first and is valid itself, and both rows stay pending.
        EXPECT_EQ(stored(), c.stored);
    }

    // Kept open for the correction, on the refused row: deleting it is the
    // user's way out, and nothing is asked then.
    ASSERT_TRUE(form);
    EXPECT_EQ(field("DOVKOD").asString(), QStringLiteral("E"));
    EXPECT_EQ(field("SATIS").asFloat(), 33);
    EXPECT_EQ(form->pendingRows(), 2);
    // Removes the pending insert and not the other workstation's row: E stays at 34, and S is
    // written by the close that follows.
    form->kur().deleteRecord();
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("D 2024-03-05 30"), QStringLiteral("E 2024-03-05 34"),
                                     QStringLiteral("S 2024-03-05 40")}));
}

TEST_P(RateEntry, AStoredRowMovedOntoAPairStoredMeanwhileIsOverwrittenOrShownAsRead)
{
    ASSERT_TRUE(form->kur().locate(QStringLiteral("DOVKOD"), QStringLiteral("D")));
    form->kur().edit();
    field("TARIH").setValue(dayValue(QDate(2024, 3, 6)));
    field("SATIS").setValue(31);
    form->kur().post();
    enter("E", QDate(2024, 3, 5), 33);
    // Both pending rows now collide, the moved D with 35 and the new E with 34, so one close asks
    // twice.
    addRate(db(), "D", QDate(2024, 3, 6), 35);
    addRate(db(), "E", QDate(2024, 3, 5), 34);

    // Discarding the first refusal shows the row as read again; the second
    // is kept for its correction.
    dialogs.answerChoice(Discard);
    // Answers are used in the order they were queued, and D is refused before E, as the message
    // list confirms.
    dialogs.answerChoice(Correct);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(messages.takeTexts(),
              (QStringList{QStringLiteral("Kayıt işlemi tamamlanamadı: D 06.03.2024\n\n") + Duplicate,
                           QStringLiteral("Kayıt işlemi tamamlanamadı: E 05.03.2024\n\n") + Duplicate}));
    // Discarding D's change leaves the new E as the one pending row; D is back at 5 March with 30.
    EXPECT_EQ(form->pendingRows(), 1);
    ASSERT_TRUE(form->kur().locate(QStringLiteral("DOVKOD"), QStringLiteral("D")));
    EXPECT_EQ(field("TARIH").asDateTime().date(), QDate(2024, 3, 5));
    EXPECT_EQ(field("SATIS").asFloat(), 30);

    // Moved again and overwriting: the row takes the stored one's place.
    form->kur().edit();
    field("TARIH").setValue(dayValue(QDate(2024, 3, 7)));
    form->kur().post();
    addRate(db(), "D", QDate(2024, 3, 7), 36);
    dialogs.answerChoice(Overwrite);
    // One answer for each clash: D of 7 March against 36, and E of 5 March against 34.
    dialogs.answerChoice(Overwrite);
    EXPECT_TRUE(form->close());
    // D of 7 March holds the moved row's 30 in place of 36, and no D of 5 March is left. D of 6
    // March keeps 35, because the move onto it was discarded.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("E 2024-03-05 33"), QStringLiteral("D 2024-03-06 35"),
                                     QStringLiteral("D 2024-03-07 30")}));
}

// A number no rate is is refused as it is posted; one that is no number
// at all already as it is entered.
TEST_P(RateEntry, ARateKurCannotHoldIsRefused)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // enter() gives both rates the same value; the refusals name the buying rate, which is set
    // first.
    const QString beyond = QStringLiteral("ALIS alanının değeri geçersiz: %1 (0 ile 1.000.000.000 arasında olmalı)");
    const QString noNumber = QStringLiteral("\"%1\" değeri Alış alanına uygun değil");
    // Infinities and NaN already fail in setValue(). The finite values 1e308, 2e9 and -30 get as
    // far as post() and fail there on the range from 0 to 1,000,000,000.
    const struct
    {
        double rate;
        QString refusal;
    } cases[] = {
        {infinity, noNumber.arg(u"inf")},       {-infinity, noNumber.arg(u"-inf")},
        {std::nan(""), noNumber.arg(u"nan")},   {1e308, beyond.arg(u"1E+308")},
        {2e9, beyond.arg(u"2.000.000.000")},    {-30, beyond.arg(u"-30")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        // EXPECT_THROW would not give access to the exception's text, which is compared here.
        try {
            enter("E", QDate(2024, 3, 5), c.rate);
            ADD_FAILURE() << "kept";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.text(), c.refusal);
        }
        // Holds for both ways of refusal: whether setValue() or post() threw, the row is still
        // open and has to be cancelled before the next case appends.
        EXPECT_TRUE(form->kur().isEditing());
        form->kur().cancel();
        EXPECT_EQ(form->pendingRows(), 0);
    }
}

TEST_P(RateEntry, TheGridShowsTheDayAsEveryDateIsShown)
{
    const auto *view = form->findChild<QTableView *>(QStringLiteral("kur"));
    // Ends the test here, since the next line would follow a null pointer. Row 0 is the rate from
    // SetUp() and column 1 its day.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QStringLiteral("05.03.2024"));
}

// A TEST_P suite runs nothing until it is instantiated, so the tests above depend on this line.
VEXA_INSTANTIATE_BACKENDS(RateEntry);

} // namespace
