/*
 * Exercises the paper card Tfevrakt against a real database: completing a typed number, saving,
 * refusing, deleting, listing by account, and taking files into the document store. The tests seed
 * rows straight through SQL, drive the card by its fields and button handlers, then read the
 * tables back to see what was stored. Questions the card asks are met by answers queued beforehand
 * in the message and dialog scripts, so an answer has to be in place before the click that needs
 * it. A refused action surfaces as platform::Abort, which a small helper turns into false.
 */
#include "framework/dialogs/scripteddialogs.h"
#include "framework/documents/documentcards.h"
#include "framework/documents/documentdropgrid.h"
#include "framework/documents/storepaths.h"
#include "framework/documents/tdokyonet.h"
#include "framework/documents/tfevrakt.h"

#include "core/counters/documentnumbers.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/workfolders.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "tests/core/holdingworkstation.h"
#include "tests/framework/filedrop.h"
#include "tests/framework/singletabletest.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vexa;
using framework::Tfevrakt;
using platform::Dataset;

namespace {

using core::mesajSonucu::Evet;

// Only platform::Abort counts as a refusal; any other exception passes through and fails the test,
// so an unexpected error is not mistaken for a refused save.
bool ran(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const platform::Abort &) {
        return false;
    }
}

/// The paper card's firm: user "7" may add, change and delete papers, the
/// period is 2024, the store's root a fresh folder.
class PaperCard : public vexa::testing::SingleTableTest
{
protected:
    // The base fixture can skip the test, and then the steps that need a session must not run;
    // hence the check straight after its SetUp.
    void SetUp() override
    {
        SingleTableTest::SetUp();
        if (IsSkipped())
            return;
        // The rights and the period are set before a test opens its card. The date tests rest on
        // this period: 5 March 2024 lies inside it, 31 December 2023 one day before it.
        grant(QStringLiteral("M_EVRAK_TAKIBI"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        ASSERT_TRUE(m_folder.isValid());
        setParameter(QStringLiteral("DOCPATH"), m_folder.path());
        framework::DocumentCards().registerInto(session().registry());
    }

    // Writes the row past the card, so none of the card's checks, number completion or user stamps
    // apply. Each row gets the same date, 5 March 2024, and the caller must choose a REFNO that is
    // free.
    void insertPaper(int refNo, const QString &evrakNo, const QString &kodu = QString(),
                     const QString &konu = QStringLiteral("Konu"))
    {
        conn().exec(
            QStringLiteral("INSERT INTO EVRAKT (REFNO, TARIH, EVRAKNO, KODU, KONU) VALUES (:R, :T, :E, :K, :KONU)"),
            {{QStringLiteral("R"), refNo},
             {QStringLiteral("T"), platform::civilDateTime(QDate(2024, 3, 5))},
             {QStringLiteral("E"), evrakNo},
             {QStringLiteral("K"), kodu},
             {QStringLiteral("KONU"), konu}});
    }

    // Adds only the database row; no file is made in the store. EVRAKTNO holds the REFNO of the
    // paper, which is how a document belongs to it.
    void insertDocument(int docNo, int paper, const QString &name)
    {
        conn().exec(QStringLiteral("INSERT INTO BELGE (DOCNO, DOCNAME, EVRAKTNO, KODU) VALUES (:D, :N, :E, '120')"),
                    {{QStringLiteral("D"), docNo}, {QStringLiteral("N"), name}, {QStringLiteral("E"), paper}});
    }

    /// The card as the menu opens it, or opened on a new paper.
    std::unique_ptr<Tfevrakt> open(bool yeni = false)
    {
        // The opener hands back a raw pointer, and the caller owns the card from here on, so it is
        // destroyed at the end of the test.
        return std::unique_ptr<Tfevrakt>(framework::evraktAc(session(), {.lyeni = yeni}));
    }

    // Walks the dataset itself, so its cursor is left past the last row; locate again before
    // relying on a current record. A closed dataset gives an empty list, the same as an open one
    // without rows.
    static QStringList column(Dataset &rows, const char *field)
    {
        QStringList values;
        if (!rows.isActive())
            return values;
        for (rows.first(); !rows.eof(); rows.next())
            values << rows.fieldByName(QLatin1String(field)).asString();
        return values;
    }

    /// A new paper on the card, saved or refused.
    bool savePaper(Tfevrakt &card, const QString &evrakNo, const QDate &date = QDate(2024, 3, 5))
    {
        // The new record must be begun before its fields are set. A number that ends in "-" would
        // be completed on assignment, so callers pass whole numbers or a blank one. After a
        // refusal the card is still inserting, and the caller has to cancel before starting
        // another paper.
        card.btnyeniClick();
        card.dSet.fieldByName(QStringLiteral("TARIH")).setValue(platform::civilDateTime(date));
        card.dSet.fieldByName(QStringLiteral("KONU")).setValue(QStringLiteral("Yazı"));
        card.dSet.fieldByName(QStringLiteral("EVRAKNO")).setValue(evrakNo);
        return ran([&] { card.btnpostClick(); });
    }

    QString folder() const { return m_folder.path(); }
    framework::ScriptedDialogs dialogs;

private:
    // The folder is removed with the fixture, so each test starts with an empty store.
    QTemporaryDir m_folder;
};

// Completion happens when the field is set, without a save: a value ending in "-" asks for the
// next number of that prefix, and other values stay as typed.
TEST_P(PaperCard, ATypedPrefixCompletesToTheNextNumberOfItsPrefix)
{
    // The stored numbers are out of order and mixed on purpose. For "2015-" the highest is 7, not
    // the last inserted 3, and "2015-X" has no numeric tail to count, so the next is 8. "12" has
    // no prefix and serves the lone "-", giving 13.
    int refNo = 0;
    for (const char *number : {"2015-7", "2015-3", "2016-9", "12", "2015-X"})
        insertPaper(++refNo, QLatin1String(number));
    const auto card = open(true);
    ASSERT_NE(card, nullptr);
    platform::Field &number = card->dSet.fieldByName(QStringLiteral("EVRAKNO"));
    // The last case below depends on this size: 29 nines and a dash make exactly 30 characters.
    ASSERT_EQ(number.size(), 30);
    struct Case
    {
        QString typed;
        QString kept;
    };
    // " 2016- " shows that surrounding blanks are dropped, and that 9 is followed by 10 as a
    // number rather than as text. "2017-" has no paper yet and starts at 1.
    const Case cases[] = {
        {QStringLiteral("2015-"), QStringLiteral("2015-8")},
        {QStringLiteral(" 2016- "), QStringLiteral("2016-10")},
        {QStringLiteral("-"), QStringLiteral("13")},
        {QStringLiteral("2017-"), QStringLiteral("2017-1")},
        {QStringLiteral("2015-4"), QStringLiteral("2015-4")},
        {QStringLiteral("A-B"), QStringLiteral("A-B")},
        // As long as the field, there is no room for a number.
        {QString(29, QLatin1Char('9')) + QLatin1Char('-'), QString(29, QLatin1Char('9')) + QLatin1Char('-')},
    };
    for (const Case &c : cases) {
        number.setValue(c.typed);
        EXPECT_EQ(number.asString(), c.kept) << qPrintable(c.typed);
    }
    // Checked before the table is dropped, since a message is expected after that.
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());

    // A number that cannot be had is said, and the prefix stays as typed.
    conn().exec(QStringLiteral("DROP TABLE NOLAR"));
    number.setValue(QStringLiteral("2015-"));
    EXPECT_EQ(number.asString(), QStringLiteral("2015-"));
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Evrak numarası alınamadı")))
        << qPrintable(messages.lastText());
}

TEST_P(PaperCard, ASavedPaperKeepsItsNumberToItselfItsPeriodAndWhoWroteIt)
{
    insertPaper(1, QStringLiteral("S-1"));
    const auto card = open();
    struct Case
    {
        const char *what;
        QString evrakNo;
        QDate date;
        bool saved;
        QString warning;
    };
    // Two blank numbers in a row show that uniqueness does not extend to papers without a number.
    const Case cases[] = {
        {"a blank number", QString(), QDate(2024, 3, 5), true, QString()},
        {"another blank number", QString(), QDate(2024, 3, 6), true, QString()},
        {"a new number", QStringLiteral("S-2"), QDate(2024, 3, 6), true, QString()},
        {"a number of another paper", QStringLiteral("S-1"), QDate(2024, 3, 6), false,
         QStringLiteral("Aynı evrak no mevcut")},
        {"a date outside the period", QStringLiteral("S-3"), QDate(2023, 12, 31), false,
         QStringLiteral("Dönem dışı, işlem yapamazsınız")},
    };
    // One card serves all the cases, so each must leave it ready for the next new paper.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        EXPECT_EQ(savePaper(*card, c.evrakNo, c.date), c.saved);
        EXPECT_EQ(messages.lastText(), c.warning);
        if (!c.saved) {
            // What was typed stays, to be corrected.
            EXPECT_EQ(card->dSet.state(), Dataset::State::Insert);
            EXPECT_EQ(card->dSet.fieldByName(QStringLiteral("EVRAKNO")).asString(), c.evrakNo);
            // The answer is queued ahead of the cancel, which drops the typed record.
            messages.answer(Evet);
            card->btncancelClick();
        }
    }
    // The seeded paper and the three saved ones; the two refused left no row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EVRAKT")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EVRAKT WHERE EVRAKNO = 'S-1'")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT RECINSUSER FROM EVRAKT WHERE EVRAKNO = 'S-2'")), QStringLiteral("7"));

    // A paper saved again keeps its own number and says who changed it.
    card->PageControl1->setCurrentWidget(card->TabSheet2);
    // The record is chosen in the list first, and going to the entry page then brings it into dSet
    // for editing.
    ASSERT_TRUE(card->qry().locate(QStringLiteral("EVRAKNO"), QStringLiteral("S-1")));
    ASSERT_TRUE(card->SayfaGec(card->TabSheet1, false));
    card->dSet.fieldByName(QStringLiteral("KONU")).setValue(QStringLiteral("Değişti"));
    EXPECT_TRUE(ran([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());
    // Paper 1 was inserted through SQL without stamps, so the user and time found here can only
    // come from this save.
    EXPECT_EQ(text(QStringLiteral("SELECT RECUPDUSER FROM EVRAKT WHERE REFNO = 1")), QStringLiteral("7"));
    EXPECT_FALSE(text(QStringLiteral("SELECT RECUPDTAR FROM EVRAKT WHERE REFNO = 1")).isEmpty());
}

TEST_P(PaperCard, TwoWorkstationsSavingOneNumberAtOnceStoreItOnce)
{
    const auto card = open();
    card->btnyeniClick();
    card->dSet.fieldByName(QStringLiteral("KONU")).setValue(QStringLiteral("Bu"));
    card->dSet.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("X-5"));

    // The other workstation saves the number first and is still in its transaction.
    vexa::testing::HoldingWorkstation other(firm().settings(), [](core::Session &s) {
        // The other session claims X-5 for its own REFNO 900 with the same check and then inserts
        // the row, both within its open transaction.
        core::checkDocumentNumberFree(s.DBConn, QStringLiteral("EVRAKT"), QStringLiteral("EVRAKNO"), QStringLiteral("X-5"),
                                      {QStringLiteral("REFNO")}, {}, {900});
        s.DBConn.exec(
            QStringLiteral("INSERT INTO EVRAKT (REFNO, TARIH, EVRAKNO, KONU) VALUES (900, :T, 'X-5', 'Öteki')"),
            {{QStringLiteral("T"), platform::civilDateTime(QDate(2024, 3, 5))}});
    });
    messages.clear();
    // The click comes before the join, so that the save meets the other transaction while it is
    // still open. Joining first would test no more than an ordinary duplicate.
    EXPECT_FALSE(ran([&] { card->btnpostClick(); }));
    other.join();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Aynı evrak no mevcut"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EVRAKT WHERE EVRAKNO = 'X-5'")), 1);
}

TEST_P(PaperCard, DeletingAPaperDeletesItsDocumentRowsAndLogsTheDeletion)
{
    insertPaper(5, QStringLiteral("S-1"), QStringLiteral("120"), QStringLiteral("Sözleşme"));
    insertPaper(6, QStringLiteral("S-2"), QStringLiteral("120"));
    insertDocument(1, 5, QStringLiteral("tarama.pdf"));
    insertDocument(2, 5, QStringLiteral("ek.pdf"));
    insertDocument(3, 6, QStringLiteral("baska.pdf"));
    // Only this document gets a real file, so that its survival can be checked after the deletion.
    QFile file(QDir(folder()).filePath(QStringLiteral("tarama.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const auto card = open();
    ASSERT_TRUE(card->qry().locate(QStringLiteral("REFNO"), 5));
    ASSERT_TRUE(card->SayfaGec(card->TabSheet1, false));
    EXPECT_EQ(column(card->DokYonet1->DokDataSet(), "DOCNAME"),
              (QStringList{QStringLiteral("tarama.pdf"), QStringLiteral("ek.pdf")}));
    messages.clear();
    messages.answer(Evet);
    EXPECT_TRUE(ran([&] { card->btniptalClick(); }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EVRAKT WHERE REFNO = 5")), 0);
    // The row left is baska.pdf of paper 6, which shares the account code but not the REFNO.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGE")), 1);
    EXPECT_TRUE(file.exists()) << "the files stay in the store";

    platform::QueryDataset log(conn());
    log.setSql(QStringLiteral("SELECT DOSYA, TIP, XWHERE, BILGI, KULNO FROM LOGBILGI"));
    log.open();
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.fieldByName(QStringLiteral("DOSYA")).asString(), QStringLiteral("EVRAKT"));
    EXPECT_EQ(log.fieldByName(QStringLiteral("TIP")).asString(), QStringLiteral("D"));
    EXPECT_EQ(log.fieldByName(QStringLiteral("XWHERE")).asString(), QStringLiteral("REFNO=5"));
    // The log keeps the deleted paper's values as readable text, with the date written as day,
    // month and year, since the row itself is gone by then.
    EXPECT_EQ(log.fieldByName(QStringLiteral("BILGI")).asString(),
              QStringLiteral("Kodu: 120,Tarih: 05.03.2024,Konu: Sözleşme,EvrakNo: S-1"));
    EXPECT_EQ(log.fieldByName(QStringLiteral("KULNO")).asString(), QStringLiteral("7"));
}

TEST_P(PaperCard, AnAccountsCardListsItsPapersWhoseDocumentPageFollowsTheRecord)
{
    insertPaper(1, QStringLiteral("S-1"), QStringLiteral("120"), QStringLiteral("Teklif mektubu"));
    insertPaper(2, QStringLiteral("S-2"), QStringLiteral("130"));
    insertPaper(3, QStringLiteral("S-3"), QStringLiteral("120"), QStringLiteral("Sözleşme"));
    insertDocument(1, 1, QStringLiteral("mektup.pdf"));
    insertDocument(2, 3, QStringLiteral("sozlesme.pdf"));
    insertDocument(3, 3, QStringLiteral("ek-1.pdf"));
    // The accounts' table, as their subsystem will bring it.
    createTable(QStringLiteral("KART"), QStringLiteral("KODU V 20 key, FIRMA V 100"));
    conn().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Deniz Ltd.'), ('130', 'Kara AŞ')"));

    // A code of blanks alone opens no card, instead of one listing the papers of all accounts.
    EXPECT_EQ(framework::evraktAcCari(session(), QStringLiteral("  ")), nullptr);
    // The condition on KODU narrows the list to account 120: papers 1 and 3 of the three.
    core::OpenerCall call{
        session(), false,   false, platform::SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("120")),
        QString(), nullptr, {}};
    session().registry().part<core::FormOpeners>().open(QStringLiteral("evraktAc"), call);
    std::unique_ptr<Tfevrakt> card;
    // The card opened through the registry is looked up among the top-level windows, and the
    // unique_ptr takes it over so that it goes with the test.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = dynamic_cast<Tfevrakt *>(w))
            card.reset(form);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->cmodul, QStringLiteral("M_EVRAK_TAKIBI"));
    EXPECT_EQ(card->qry().recordCount(), 2);
    EXPECT_FALSE(card->qry().locate(QStringLiteral("REFNO"), 2)) << "another account's paper is listed";

    ASSERT_TRUE(card->qry().locate(QStringLiteral("REFNO"), 3));
    ASSERT_TRUE(card->SayfaGec(card->TabSheet1, false));
    // The papers were inserted without a firm name, so this one is found through the account code
    // in KART.
    EXPECT_EQ(card->dSet.fieldByName(QStringLiteral("FIRMA")).asString(), QStringLiteral("Deniz Ltd."));
    EXPECT_NE(card->TabGiris1->findChild<QWidget *>(QStringLiteral("lblFirma")), nullptr);
    EXPECT_EQ(column(card->DokYonet1->DokDataSet(), "DOCNAME"),
              (QStringList{QStringLiteral("sozlesme.pdf"), QStringLiteral("ek-1.pdf")}));
    // The events are processed before each picture so that the page shown has been laid out and
    // painted.
    card->show();
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*card, QStringLiteral("evrakt-entry"));
    card->PageGiris->setCurrentWidget(card->TabBelge);
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*card, QStringLiteral("evrakt-documents"));

    card->PageControl1->setCurrentWidget(card->TabSheet2);
    ASSERT_TRUE(card->qry().locate(QStringLiteral("REFNO"), 1));
    ASSERT_TRUE(card->SayfaGec(card->TabSheet1, false));
    EXPECT_EQ(column(card->DokYonet1->DokDataSet(), "DOCNAME"), QStringList{QStringLiteral("mektup.pdf")});

    // A new paper lists nothing, and takes no file before it is saved.
    card->btnyeniClick();
    // The rows of the paper shown before must not linger on a record that has no documents yet.
    EXPECT_EQ(column(card->DokYonet1->DokDataSet(), "DOCNAME"), QStringList());
    QFile a(QDir(folder()).filePath(QStringLiteral("../yeni-a.pdf")));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.close();
    messages.clear();
    // Two files are dropped at once but the refusal is said a single time, before any folder
    // question and without a new BELGE row.
    vexa::testing::dropFiles(*card->DokYonet1->gridDok2, {a.fileName(), a.fileName()});
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Önce kaydetmelisiniz")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGE")), 3);
    EXPECT_TRUE(dialogs.dirLists().isEmpty());
}

TEST_P(PaperCard, APaperOfAFreshInstallationTakesAFileWithoutAnyParameterSet)
{
    // The store's root as a new firm has it: blank; the data folder new.
    setParameter(QStringLiteral("DOCPATH"), QString());
    QTemporaryDir data;
    core::prepareFolders(session(), data.path());
    // With DOCPATH blank the store falls back to a folder below Belgeler in the data folder, named
    // after the base name of the database.
    const QString own = QDir(data.path()).filePath(QStringLiteral("Belgeler/")
                                                   + framework::documentBaseName(QFileInfo(conn().settings().database)
                                                                                     .completeBaseName()));
    auto card = open();
    // The paper has to be saved first, because an unsaved one takes no documents.
    ASSERT_TRUE(savePaper(*card, QStringLiteral("G-1")));
    QFile source(QDir(folder()).filePath(QStringLiteral("teklif.pdf")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("teklif");
    source.close();

    // The answers are used up in the order the card asks: the file to add, its title, then the
    // folder to put it in.
    dialogs.answerPath(source.fileName());
    dialogs.answerInput(QStringLiteral("Gelen teklif"));
    // The folder question shows the firm's own folder, just made.
    dialogs.answerPath(own);
    messages.clear();
    card->DokYonet1->sbDokEkle->click();
    EXPECT_EQ(messages.takeTexts(), QStringList());
    ASSERT_EQ(dialogs.dirLists().size(), 1);
    EXPECT_EQ(dialogs.dirLists().first().root, own);
    EXPECT_EQ(column(card->DokYonet1->DokDataSet(), "DOCNAME"), QStringList{QStringLiteral("teklif.pdf")});
    EXPECT_EQ(column(card->DokYonet1->DokDataSet(), "DOCTITLE"), QStringList{QStringLiteral("Gelen teklif")});
    // The stored copy keeps the source's name and must hold the same bytes, so the file itself is
    // read back and not just its row.
    QFile stored(QDir(own).filePath(QStringLiteral("teklif.pdf")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray("teklif"));
}

// TEST_P bodies run only once they are instantiated with parameters; this line supplies them for
// the whole fixture.
VEXA_INSTANTIATE_BACKENDS(PaperCard);

} // namespace
