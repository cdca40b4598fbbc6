/*
 * Calls the count's actions directly, without the count form: reading a file, reading and erasing
 * a terminal, and accepting a count. The imports write into a small target that notes what it is
 * given, so the tests see the records as they leave the import. The acceptance works on a count
 * document whose header is built in memory to match a row put into the database, because the
 * action needs both to agree.
 */
#include "stock/counts/countactions.h"

#include "framework/dialogs/scripteddialogs.h"
#include "platform/data/memorydataset.h"
#include "core/dictionary/fielddictionary.h"
#include "stock/counts/countdocument.h"
#include "stock/counts/countimport.h"
#include "stock/counts/countmessages.h"
#include "stock/counts/countimportmessages.h"
#include "tests/core/sessiontest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

/// A count that keeps what it was given.
class KeptCount final : public CountImportTarget
{
public:
    // A fixed balance is enough, as the records kept below do not include it.
    double balance(const QString &, const QString &) override { return 1; }
    void fillingStarts() override {}
    // Keeps code and quantity as one text, such as "A=3", so that a single comparison covers
    // values and order.
    void add(const CountRecord &r, double) override { added << r.STOKKOD + u'=' + QString::number(r.MIKTAR); }
    void fillingEnds() override {}

    // Nothing empties this list, so a target used for two imports holds the records of both.
    QStringList added;
};

class CountActions : public vexa::testing::SessionTest
{
protected:
    framework::ScriptedDialogs dialogs;
};

// The file item opens its dialog in SAYIM_PATH and adds the chosen file's
// records by the firm's column list; no choice adds nothing.
TEST_P(CountActions, TheFileItemAddsTheChosenFilesRecords)
{
    QTemporaryDir folder;
    setParameter(u"SAYIM_PATH"_s, folder.path());
    // The quantity stands first here, before the stock code, so the records come out right only if
    // the firm's column list decides the order.
    setParameter(u"PDL_CSVFLDSAYIM"_s, u"MIKTAR:&,STOKKOD:$30"_s);
    QFile file(folder.filePath(u"sayim.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The second record has a negative quantity. It is not dropped but comes through as "B=0".
    file.write("3;A\n-1;B\n");
    file.close();

    KeptCount count;
    // No path has been queued yet, so the dialog ends without a choice and nothing is added.
    importCountFile(session(), nullptr, count);
    EXPECT_EQ(count.added, QStringList{});
    dialogs.answerPath(file.fileName());
    importCountFile(session(), nullptr, count);
    EXPECT_EQ(count.added, (QStringList{u"A=3"_s, u"B=0"_s}));
    // Both imports opened a dialog, the one without a choice included; the second is checked for
    // its folder.
    ASSERT_EQ(dialogs.files().size(), 2);
    EXPECT_EQ(dialogs.files()[1].directory, folder.path());
}

// Without a driver the terminal's items end at the port of PDL_PORT.
TEST_P(CountActions, WithoutADriverTheTerminalItemsEndAtThePort)
{
    setParameter(u"PDL_PORT"_s, u"COM3"_s);
    KeptCount count;
    importTerminalRecords(session(), nullptr, count);
    EXPECT_EQ(count.added, QStringList{});
    // Answers the erase question. The expected texts keep the order of events: the import fails at
    // the port, the erase asks, then fails at the same port.
    messages.answer(core::mesajSonucu::Evet);
    eraseTerminalRecords(session());
    EXPECT_EQ(messages.takeTexts(), (QStringList{countimport::PortFailed + u"COM3"_s, countimport::AskErase,
                                                 countimport::PortFailed + u"COM3"_s}));
}

// The acceptance waits for a saved count, then runs under its window.
TEST_P(CountActions, TheAcceptanceTakesASavedCount)
{
    session().DonemBaslangic = QDate(2024, 1, 1);
    session().DonemBitis = QDate(2024, 12, 31);
    db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES ('A', 'A', 'ADET')"_s);
    db().exec(u"INSERT INTO SAYIMM (FISNO, DEPOKOD, TARIH) VALUES (1, 'D1', :T)"_s,
              {{u"T"_s, QDateTime(QDate(2024, 3, 5), QTime())}});
    db().exec(u"INSERT INTO SAYIM (REFNO, FISNO, STOKKOD, DEPOFARK, BIRIM) VALUES (1, 1, 'A', 2, 'ADET')"_s);
    // Repeats in memory the header inserted above, with the same number, depot and date.
    platform::MemoryDataset header;
    core::AlanlariOlustur(session(), u"SAYIMM"_s, header);
    header.open();
    header.append();
    header.fieldByName(u"FISNO"_s).setValue(1);
    header.fieldByName(u"DEPOKOD"_s).setValue(u"D1"_s);
    header.fieldByName(u"TARIH"_s).setValue(QDateTime(QDate(2024, 3, 5), QTime()));
    // The row is already in the database, so posting it must not count as a new one to be written.
    header.post(platform::Dataset::RowWrite::AlreadyStored);
    platform::MemoryDataset lines;
    platform::MemoryDataset serials;
    CountDocument document(session(), header, lines, serials);
    // Loading comes after the header stands on count 1, whose line it is to fetch.
    document.load();

    // One changed field is enough to make the count unsaved; the acceptance then has to stop
    // before it posts anything.
    header.edit();
    header.fieldByName(u"DEPOKOD"_s).setValue(u"D2"_s);
    EXPECT_FALSE(run([&] { acceptCount(session(), nullptr, document); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::CountSaveFirst});
    // Drops the change, so the header holds D1 again and the same document can be accepted.
    header.cancel();

    messages.answer(core::mesajSonucu::Tamam);
    messages.answer(core::mesajSonucu::Evet);
    const double slip = acceptCount(session(), nullptr, document);
    EXPECT_GT(slip, 0);
    // The stored difference of +2 is a surplus, so it is posted as an incoming movement.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR WHERE FISTURU = 'Sayım' AND GC = 'G' AND MIKTAR = 2"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIMM"_s), 0);
    // The acceptance ends with a word on where the differences went.
    ASSERT_FALSE(messages.shown().isEmpty());
    // The slip number is a double, so it is written without decimals to match the message.
    EXPECT_EQ(messages.lastText(),
              u"Sayım kabul edildi. Sayım farkları %1 numaralı stok fişine yazıldı."_s.arg(QString::number(slip, 'f', 0)));
}

VEXA_INSTANTIATE_BACKENDS(CountActions);

} // namespace
