/*
 * Exercises the document store against a real folder and a real database: files go in through
 * Dokuman_Ekle, or through the panel, list and chooser forms built on it. What came of it is read
 * back as the files below the root, the BELGE rows and the message texts shown. The Documents
 * fixture supplies the root folder, the registered kinds and helpers that plant files and rows
 * without going through the store. Answers to dialogs and questions are set before the call that
 * asks, in the order they are asked. Rows and files pile up within one test, so its loops look for
 * the newest row, compare counts or clear the table first.
 */
#include "framework/dialogs/scripteddialogs.h"
#include "framework/documents/documentcards.h"
#include "framework/documents/documentchooser.h"
#include "framework/documents/documentdropgrid.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentlistextensions.h"
#include "framework/documents/documentroot.h"
#include "framework/documents/documentsenderkinds.h"
#include "framework/documents/documentstore.h"
#include "framework/documents/tdokyonet.h"
#include "framework/documents/tfbelge.h"
#include "framework/documents/tfbelgef.h"
#include "framework/documents/tfbelgesec.h"
#include "framework/documents/tfdocbilgi.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/screens/screenbuilder.h"

#include "core/parameters/parameterdefaults.h"
#include "core/registry/registry.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "tests/framework/filedrop.h"
#include "tests/framework/singletabletest.h"
#include "tests/support/fileopener.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <latch>
#include <mutex>
#include <thread>
#include <vector>

using namespace vexa;
using namespace Qt::StringLiterals;
using framework::DocumentAddition;
using framework::FolderChoice;

namespace {

using core::mesajSonucu::Evet;
using core::mesajSonucu::Hayir;

/// Answers every question with Evet, from any thread, as long as it lives.
class YesFromAnyThread final : public core::MessageService
{
public:
    // The service in place is remembered in the initializer, before the body puts this object in
    // its stead; the other way round the destructor would restore a service that is already dead.
    YesFromAnyThread()
        : m_previous(&core::messageService())
    {
        core::setMessageService(this);
    }
    // Restores what the constructor found, so nested objects of this class have to end in reverse
    // order, and threads that may still ask a question must be joined before it runs.
    ~YesFromAnyThread() override { core::setMessageService(m_previous); }

    int show(const QString &text, const QString &, int) override
    {
        // Several threads append to the one list, and QStringList has no locking of its own. The
        // lock is held until the function returns.
        const std::lock_guard<std::mutex> lock(m_mutex);
        shown << text;
        return Evet;
    }

    // Written under m_mutex, but the field itself is public and takes no lock, so read it after
    // the asking threads have ended.
    QStringList shown;

private:
    std::mutex m_mutex;
    core::MessageService *m_previous;
};

// A file that cannot be opened yields a marker text instead of an empty array, so a comparison
// tells a missing file from an empty one and the failure output names the reason.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

/// A store whose root (DOCPATH) is a fresh folder, source files of the
/// user's outside it, and the store's forms registered.
class Documents : public vexa::testing::SingleTableTest
{
protected:
    // The list windows are created with new and work on the fixture's session, so they go before
    // the base class takes its part down. This also catches a window left open when an ASSERT
    // ended the test early.
    void TearDown() override
    {
        vexa::testing::deleteWindows<framework::Tfbelge>();
        SingleTableTest::TearDown();
    }

    // The base comes first, since the parameters, the session and the registry used below are
    // reached through it. A skip raised inside the base returns from the base's function alone,
    // hence the check before anything else is set up.
    void SetUp() override
    {
        SingleTableTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_folder.isValid());
        // The root is one level below the temporary folder, so neighbours such as kaynak, genel or
        // ../x.pdf lie outside the store and still vanish with the temporary folder.
        root = QDir(m_folder.path()).filePath(QStringLiteral("Belge"));
        ASSERT_TRUE(QDir().mkpath(root));
        setParameter(QStringLiteral("DOCPATH"), root);
        // The path is set but the folder is not made here; a test that writes into it has to
        // create it first. Its parent is also where the blank-root test expects the folder
        // Belgeler.
        session().GenelYol = QDir(m_folder.path()).filePath(QStringLiteral("genel"));
        framework::DocumentCards().registerInto(session().registry());
        registerOwnerKinds();
    }

    /// The kinds of orders, quotations and personnel, as their subsystems register them.
    void registerOwnerKinds()
    {
        using framework::TemplateName;
        framework::DocumentKinds &kinds = session().registry().part<framework::DocumentKinds>();
        // Ties a key column to the parameter naming its folder: with DOCFOLDSIP set to Siparis, a
        // document keyed by SIPNO lies below Siparis.
        kinds.addFolder({20, u"SIPNO"_s, u"DOCFOLDSIP"_s});
        kinds.addFolder({50, u"TEKLIFNO"_s, u"DOCFOLDTEKLIF"_s});
        // The parameters are listed user first, yet the folder has the group outside: with both
        // set to E, user 7 of group SATIS gets SATIS\7.
        kinds.addPersonalLevels(u"TEKLIFNO"_s, {u"TEKPATHUSER"_s, u"TEKPATHGRUP"_s});
        framework::DocumentSenderKinds &senders = session().registry().part<framework::DocumentSenderKinds>();
        senders.registerKind(u"Tfteklif"_s, {.keyColumn = u"TEKLIFNO"_s,
                                             .word = TemplateName::ofParameter(u"TEKDOCSABLON"_s),
                                             .excel = TemplateName::ofParameter(u"TEKXLSSABLON"_s),
                                             .report = TemplateName::ofParameter(u"TEKLIFPDFSABLON"_s),
                                             .automaticReport = TemplateName::ofParameter(u"TEKPDFFR3"_s)});
        // This kind is found by a text code, which a chooser request carries in cpKodu, where the
        // quotation uses the number in nMasterFisNo. It names no report templates.
        senders.registerKind(u"Tfpers"_s, {.keyColumn = u"PKODU"_s,
                                           .key = framework::DocumentSenderKind::Key::PersonnelCode,
                                           .word = TemplateName::ofParameter(u"PERSDOCSABLON"_s),
                                           .excel = TemplateName::ofParameter(u"PERSXLSSABLON"_s)});
    }

    /// A file of the user's, outside the store.
    QString source(const QString &name, const QByteArray &content)
    {
        // The counter gives each call a folder of its own, so one name can be used many times: the
        // first a.pdf is kaynak/0/a.pdf, the second kaynak/1/a.pdf. It is changed without a lock,
        // so call this from the test's own thread.
        const QString folder = QDir(m_folder.path()).filePath(QStringLiteral("kaynak/%1").arg(m_sources++));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        // The local QFile closes when the function returns, which flushes the content before the
        // caller hands the path to the store.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Plants a file without a BELGE row, so a test can tell what the store concludes from the disk
    // alone. A failing ASSERT leaves this helper, not the calling test.
    void writeStored(const QString &relative, const QByteArray &content)
    {
        const QString path = QDir(root).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    /// The files below the root, relative to it, sorted.
    QStringList storedFiles()
    {
        QStringList files;
        // Hidden files are included because a staged copy has a name starting with .belge-, which
        // a listing on Unix would otherwise pass over; a leftover then shows up in the
        // comparisons.
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root).relativeFilePath(it.next());
        // QDirIterator promises no order, and the tests compare whole lists.
        files.sort();
        return files;
    }

    /// The BELGE rows of a condition, open, in DOCNO order.
    std::unique_ptr<platform::QueryDataset> belge(const QString &where = QStringLiteral("1 = 1"))
    {
        // The condition goes into the statement as it stands, quotes included, so it has to be
        // valid SQL on the tested backends.
        auto rows = std::make_unique<platform::QueryDataset>(conn());
        rows->setSql(QStringLiteral("SELECT * FROM BELGE WHERE %1 ORDER BY DOCNO").arg(where));
        rows->open();
        return rows;
    }

    // Moves the cursor of the dataset it is given, which is at its end afterwards. A dataset that
    // was never opened gives an empty list, so a panel that listed nothing and one that opened an
    // empty result compare alike.
    QStringList names(platform::Dataset &rows)
    {
        QStringList found;
        if (!rows.isActive())
            return found;
        for (rows.first(); !rows.eof(); rows.next())
            found << rows.fieldByName(QStringLiteral("DOCNAME")).asString();
        return found;
    }

    // Adds a row without a file. The assignments are the raw SET list of a second statement:
    // "SIPNO = 5" for document 1 runs as UPDATE BELGE SET SIPNO = 5 WHERE DOCNO = 1. They must not
    // contain a marker such as %1, which the second arg() would fill in.
    void insertDocument(int docNo, const QString &name, const QString &assignments = QString())
    {
        conn().exec(QStringLiteral("INSERT INTO BELGE (DOCNO, DOCNAME) VALUES (:NO, :NAME)"),
                    {{QStringLiteral("NO"), docNo}, {QStringLiteral("NAME"), name}});
        if (!assignments.isEmpty())
            conn().exec(QStringLiteral("UPDATE BELGE SET %1 WHERE DOCNO = %2").arg(assignments).arg(docNo));
    }

    // Cleaning makes the result comparable as text with the paths the store returns: "." gives the
    // root itself and not the root followed by "/.".
    QString inRoot(const QString &relative) const { return QDir::cleanPath(QDir(root).filePath(relative)); }

    QString root;
    framework::ScriptedDialogs dialogs;

private:
    // Removes its whole content when the fixture is destroyed, so the root, the sources and the
    // templates need no clean-up of their own.
    QTemporaryDir m_folder;
    int m_sources = 0;
};

// Follows one document per case through the full circle: stored, looked up in its row, its folder
// worked out again from that row, and opened. The folder has to come out the same on the way in
// and on the way back.
TEST_P(Documents, EachDocumentLiesInTheFolderOfItsKindAndLevelsAndIsFoundThereAgain)
{
    setParameter(QStringLiteral("DOCFOLDSIP"), QStringLiteral("Siparis"));
    setParameter(QStringLiteral("DOCFOLDTEKLIF"), QStringLiteral("Teklif"));
    setParameter(QStringLiteral("TEKPATHUSER"), QStringLiteral("E"));
    setParameter(QStringLiteral("TEKPATHGRUP"), QStringLiteral("E"));
    // The folder is on the disk as Ocak while the row will hold 2015\ocak in lower case. On a
    // case-sensitive file system the document is found again only if the folder's real spelling is
    // looked up.
    ASSERT_TRUE(QDir().mkpath(inRoot(QStringLiteral("Siparis/2015/Ocak"))));
    // The user's row is replaced, so its group is known whatever the table held before; the loop
    // then sets GRUPKOD for each case.
    conn().exec(QStringLiteral("DELETE FROM KULLAN WHERE KNO = '7'"));
    conn().exec(QStringLiteral("INSERT INTO KULLAN (KNO, GRUPKOD) VALUES ('7', 'SATIS')"));

    // An account's record: its service code stays out of the row.
    platform::MemoryDataset account;
    account.addField(QStringLiteral("KODU"), platform::FieldType::Text, 20);
    account.addField(QStringLiteral("YETSER"), platform::FieldType::Text, 20);
    account.open();
    account.append();
    account.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120.01"));
    account.fieldByName(QStringLiteral("YETSER")).setValue(QStringLiteral("S1"));
    account.post();

    struct Case
    {
        const char *what;
        QStringList keys;
        QVariantList values;
        // Null when the values are given directly, one for each key. With a record here the values
        // stay empty and are read from the record's fields.
        const platform::Dataset *owner;
        FolderChoice folder;
        // Null when no folder question is expected; no answer is set up then, so none is left over
        // for a later case.
        const char *picked;
        const char *groupCode;
        const char *specFolder;
        const char *folderBelowRoot;
        // A null pointer makes an empty QLatin1String, so the column then has to read as blank.
        const char *kodu;
    };
    // DOCSPECFOLD holds only the part below the kind's folder: the quotation of user 7 in SATIS is
    // kept as SATIS\7 and lies in Teklif/SATIS/7. Without a group that level is dropped and not
    // left empty, giving Teklif/7. The account's keys have no folder of their own, so its file may
    // lie in the root with a blank DOCSPECFOLD.
    const Case cases[] = {
        {"an order in the folder picked, which the disk holds as Ocak", {"SIPNO", "KODU"}, {5, "120.01"}, nullptr,
         FolderChoice::Ask, "Siparis/2015/Ocak", "SATIS", "2015\\ocak", "Siparis/2015/Ocak", "120.01"},
        {"a quotation under its user's group and code", {"TEKLIFNO"}, {9}, nullptr, FolderChoice::Personal, nullptr,
         "SATIS", "SATIS\\7", "Teklif/SATIS/7", nullptr},
        {"a quotation of a user without a group", {"TEKLIFNO"}, {9}, nullptr, FolderChoice::Personal, nullptr, "", "7",
         "Teklif/7", nullptr},
        {"an account's, in the root", {"KODU", "YETSER"}, {}, &account, FolderChoice::Ask, ".", "SATIS", "", ".",
         "120.01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        conn().exec(QStringLiteral("UPDATE KULLAN SET GRUPKOD = :G WHERE KNO = '7'"),
                    {{QStringLiteral("G"), QLatin1String(c.groupCode)}});
        if (c.picked)
            dialogs.answerPath(inRoot(QLatin1String(c.picked)));
        DocumentAddition addition;
        addition.fileName = source(QStringLiteral("a.pdf"), c.what);
        addition.documentKeys = c.keys;
        // The two lists are matched by position, the owner's field filling the document's column
        // at the same place. Here the names are equal on both sides.
        addition.ownerFields = c.keys;
        addition.owner = c.owner;
        addition.values = c.values;
        addition.folder = c.folder;
        const framework::StoredDocument stored = framework::Dokuman_Ekle(session(), addition);
        const QString folder = inRoot(QLatin1String(c.folderBelowRoot));
        EXPECT_EQ(stored.storedPath, QDir(folder).filePath(QStringLiteral("a.pdf"))) << qPrintable(messages.lastText());
        EXPECT_EQ(contentOf(stored.storedPath), QByteArray(c.what));

        // Earlier cases leave their rows behind, so the highest DOCNO picks the row just added.
        auto row = belge(QStringLiteral("DOCNO = (SELECT MAX(DOCNO) FROM BELGE)"));
        ASSERT_FALSE(row->isEmpty());
        EXPECT_EQ(row->fieldByName(QStringLiteral("DOCSPECFOLD")).asString(), QLatin1String(c.specFolder));
        EXPECT_EQ(row->fieldByName(QStringLiteral("KODU")).asString(), QLatin1String(c.kodu));
        EXPECT_TRUE(row->fieldByName(QStringLiteral("YETSER")).isNull());
        EXPECT_EQ(framework::Dokuman_Klasor(session(), *row), folder);
        // Declared inside the loop, so the paths opened in earlier cases are not in its list.
        vexa::testing::FileOpener opener;
        framework::Dokuman_Ac(session(), *row);
        EXPECT_EQ(opener.opened, QStringList{stored.storedPath});
    }
}

TEST_P(Documents, ABlankRootIsTheFirmsOwnFolderInTheDataFolderMadeWhenAFileIsStored)
{
    setParameter(QStringLiteral("DOCPATH"), QString());
    setParameter(QStringLiteral("DOCFOLDSIP"), QStringLiteral("Siparis"));
    const platform::ConnectionSettings firm = conn().settings();
    // The folder is named after the firm's database. SQLite's database is a file path, of which
    // the name without its last extension is taken: /veri/firma.db gives firma. The other backends
    // have a plain database name already.
    const QString firmName = firm.backend == platform::Backend::Sqlite ? QFileInfo(firm.database).completeBaseName()
                                                                       : firm.database;
    // GenelYol is the folder genel inside the temporary folder, so its parent plus Belgeler is a
    // sibling of both genel and the usual root.
    const QString belgeler = QDir(QFileInfo(session().GenelYol).absolutePath()).filePath(QStringLiteral("Belgeler"));
    const QString own = QDir(belgeler).filePath(firmName);
    EXPECT_EQ(framework::documentRoot(session()), own);
    // The name is asked for in lower case, so the lookup of defaults must not depend on case.
    EXPECT_EQ(session().registry().part<core::ParameterDefaults>().of(session(), QStringLiteral("docpath")), own)
        << "the parameter editor shows it";
    // Checked after the root has been asked for twice and before anything is stored, which shows
    // that working out the path creates nothing.
    EXPECT_FALSE(QFileInfo::exists(belgeler)) << "made only when a file is stored";

    // The folder question starts at the kind folder, which is taken as it is.
    dialogs.answerPath(QDir(own).filePath(QStringLiteral("Siparis")));
    DocumentAddition addition;
    addition.fileName = source(QStringLiteral("a.pdf"), "a");
    addition.documentKeys = addition.ownerFields = {QStringLiteral("SIPNO")};
    addition.values = {5};
    const framework::StoredDocument stored = framework::Dokuman_Ekle(session(), addition);
    EXPECT_EQ(stored.storedPath, QDir(own).filePath(QStringLiteral("Siparis/a.pdf"))) << qPrintable(messages.lastText());
    EXPECT_EQ(contentOf(stored.storedPath), QByteArray("a"));
    ASSERT_EQ(dialogs.dirLists().size(), 1);
    EXPECT_EQ(dialogs.dirLists().first().root, QDir(own).filePath(QStringLiteral("Siparis")));
    // All rights of group and others in one mask; and-ing it with a folder's permissions must
    // leave nothing. Both levels are checked, since Belgeler is created along with the firm's
    // folder inside it.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString &folder : {belgeler, own})
        EXPECT_EQ(QFile::permissions(folder) & others, QFileDevice::Permissions()) << qPrintable(folder);

    auto row = belge();
    ASSERT_EQ(row->recordCount(), 1);
    EXPECT_EQ(framework::Dokuman_Klasor(session(), *row), QDir(own).filePath(QStringLiteral("Siparis")));
    vexa::testing::FileOpener opener;
    framework::Dokuman_Ac(session(), *row);
    EXPECT_EQ(opener.opened, QStringList{stored.storedPath});
    EXPECT_EQ(messages.takeTexts(), QStringList());
}

// The existing files are planted without rows, so a name counts as taken because of the disk and
// not because of BELGE.
TEST_P(Documents, ATakenNameGetsTheNextFreeNumberOrIsReplacedAndNoNameLeavesItsFolder)
{
    struct Case
    {
        const char *folder;
        QStringList existing;
        // When empty, the document keeps the name of its source, a.pdf.
        const char *targetName;
        // Zero means that no question may come. The same value decides whether an answer is set up
        // and whether one message or none is expected.
        int answer;
        const char *stored;
    };
    // Evet keeps both files: with a.pdf and a1.pdf present the new one becomes a2.pdf, and rapor,
    // having no extension, becomes rapor1. Hayir writes over a.pdf. Folder parts in a target name
    // are dropped with either kind of slash, so ..\..\x.pdf is stored as x.pdf in the folder asked
    // for.
    const Case cases[] = {
        {"iki", {"a.pdf", "a1.pdf"}, "", Evet, "a2.pdf"},  {"uzerine", {"a.pdf"}, "", Hayir, "a.pdf"},
        {"bos", {}, "..\\..\\x.pdf", 0, "x.pdf"},          {"bos2", {}, "../x.pdf", 0, "x.pdf"},
        {"uzantisiz", {"rapor"}, "rapor", Evet, "rapor1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        for (const QString &name : c.existing)
            writeStored(QLatin1String(c.folder) + QLatin1Char('/') + name, "eski " + name.toUtf8());
        messages.clear();
        if (c.answer)
            messages.answer(c.answer);
        DocumentAddition addition;
        addition.fileName = source(QStringLiteral("a.pdf"), "yeni");
        addition.targetName = QLatin1String(c.targetName);
        addition.subFolder = QLatin1String(c.folder);
        const framework::StoredDocument stored = framework::Dokuman_Ekle(session(), addition);
        EXPECT_EQ(stored.storedPath,
                  inRoot(QStringLiteral("%1/%2").arg(QLatin1String(c.folder), QLatin1String(c.stored))));
        EXPECT_EQ(contentOf(stored.storedPath), QByteArray("yeni"));
        EXPECT_EQ(messages.shown().size(), c.answer ? 1 : 0);
        // The other files must keep their old content. The name stored under is left out, as it
        // was just checked to hold the new content, also where it replaced an old file.
        for (const QString &name : c.existing) {
            if (name != QLatin1String(c.stored)) {
                EXPECT_EQ(contentOf(inRoot(QLatin1String(c.folder) + QLatin1Char('/') + name)),
                          "eski " + name.toUtf8());
            }
        }
        auto row = belge(QStringLiteral("DOCNO = (SELECT MAX(DOCNO) FROM BELGE)"));
        EXPECT_EQ(row->fieldByName(QStringLiteral("DOCNAME")).asString(), QLatin1String(c.stored));
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(root).filePath(QStringLiteral("../x.pdf"))));
    EXPECT_FALSE(storedFiles().join(QLatin1Char(' ')).contains(QLatin1String(".belge-"))) << "a staged copy was left";

    // A row written by other means opens inside its folder too.
    writeStored(QStringLiteral("dis/x.pdf"), "x");
    insertDocument(90, QStringLiteral("..\\../x.pdf"), QStringLiteral("DOCSPECFOLD = 'dis'"));
    vexa::testing::FileOpener opener;
    framework::Dokuman_Ac(session(), *belge(QStringLiteral("DOCNO = 90")));
    EXPECT_EQ(opener.opened, QStringList{inRoot(QStringLiteral("dis/x.pdf"))});
}

TEST_P(Documents, WorkstationsStoringOneNameAtOnceKeepAFileAndARowEach)
{
    constexpr int Workstations = 4;
    constexpr int PerWorkstation = 40;
    // The sources are made beforehand in the test's own thread, because source() changes a plain
    // counter. Their contents, 0-0 to 3-39, are all different, which later lets a lost file be
    // noticed.
    QList<QStringList> sources(Workstations);
    for (int w = 0; w < Workstations; ++w)
        for (int i = 0; i < PerWorkstation; ++i)
            sources[w] << source(QStringLiteral("a.pdf"), QStringLiteral("%1-%2").arg(w).arg(i).toUtf8());
    QTemporaryDir config;
    // A name already taken raises a question, here from several threads at once. Evet asks for the
    // next free number, so nothing may be replaced.
    YesFromAnyThread yes;
    // Holds the threads back until all four have opened their connections, so that the storing
    // overlaps. The count has to equal the number of threads, or they wait forever.
    std::latch start(Workstations);
    const auto workstation = [&](int w) {
        // The session and its connection are created in the thread that uses them, with a settings
        // file and a user code of its own, as on separate workstations; nothing of the fixture's
        // session is shared.
        core::Session s(config.filePath(QStringLiteral("ws%1.ini").arg(w)));
        s.DBConn.open(firm().settings());
        s.KullaniciKodu = QString::number(7 + w);
        start.arrive_and_wait();
        for (const QString &file : std::as_const(sources[w])) {
            DocumentAddition addition;
            addition.fileName = file;
            // No folder is asked for and none is given, so all the files compete for the one name
            // a.pdf in the root.
            addition.folder = FolderChoice::AsGiven;
            EXPECT_TRUE(framework::Dokuman_Ekle(s, addition).stored());
        }
    };
    std::vector<std::thread> running;
    for (int w = 0; w < Workstations; ++w)
        running.emplace_back(workstation, w);
    // The threads use the latch, the sources and the message service by reference, so they have to
    // end before those go out of scope and before the results are counted.
    for (std::thread &t : running)
        t.join();

    // 4 times 40 makes 160. Three things must reach that number: files, different contents and
    // different names in the rows. Counting files alone would miss a row without its file or two
    // rows sharing one name.
    constexpr int All = Workstations * PerWorkstation;
    const QStringList files = storedFiles();
    EXPECT_EQ(files.size(), All) << qPrintable(files.join(QLatin1Char(' ')));
    QSet<QByteArray> contents;
    for (const QString &file : files)
        contents.insert(contentOf(inRoot(file)));
    EXPECT_EQ(contents.size(), All) << "a file was written over";
    auto rows = belge();
    const QStringList stored = names(*rows);
    EXPECT_EQ(stored.size(), All);
    EXPECT_EQ(QSet<QString>(stored.cbegin(), stored.cend()).size(), All);
}

// Each case starts from an addition that could be stored and spoils one thing. Whatever the check
// that fails, no file and no row may remain.
TEST_P(Documents, AFailedCheckStoresNothing)
{
    platform::MemoryDataset unsaved;
    unsaved.addField(QStringLiteral("REFNO"), platform::FieldType::Float);
    unsaved.open();
    // No post follows, so the record stays in the middle of being inserted, which is the state the
    // case needs.
    unsaved.append();
    struct Case
    {
        const char *what;
        std::function<void(DocumentAddition &)> prepare;
        // Empty when nothing may be shown, as after a cancelled question or with silent messages.
        QString warning;
    };
    const Case cases[] = {
        {"a root that is not mounted",
         [this](DocumentAddition &) { setParameter(QStringLiteral("DOCPATH"), inRoot(QStringLiteral("yok"))); },
         QStringLiteral("Belgelerin saklanacağı alana ulaşılamıyor: ") + inRoot(QStringLiteral("yok"))},
        {"lists of unequal length", [](DocumentAddition &a) { a.ownerFields = {QStringLiteral("REFNO")}; },
         QStringLiteral("Döküman yönetimi için tanımlanan alan adetleri birbirine eşit değil")},
        {"an owner not yet saved",
         [&unsaved](DocumentAddition &a) {
             a.documentKeys = a.ownerFields = {QStringLiteral("EVRAKTNO")};
             a.owner = &unsaved;
         },
         QStringLiteral("Önce kaydetmelisiniz")},
        {"a missing source", [](DocumentAddition &a) { a.fileName += QStringLiteral(".yok"); },
         QStringLiteral("Dosya bulunamadı ve kayıt işlenemedi.")},
        {"a folder picked outside the store",
         [this](DocumentAddition &) { dialogs.answerPath(QFileInfo(root).absolutePath()); },
         QStringLiteral("Seçilen klasör belgelerin saklanacağı alanın dışında")},
        {"the folder question cancelled", [this](DocumentAddition &) { dialogs.answerPath(QString()); }, QString()},
        {"a name without a name",
         [](DocumentAddition &a) {
             // With the folder part dropped, "alt/.." leaves "..", which names a folder and cannot
             // be a file's name.
             a.targetName = QStringLiteral("alt/..");
             a.subFolder = QStringLiteral("alt");
         },
         QStringLiteral("Dosya adı geçersiz")},
        {"a root that is not mounted, silently",
         [this](DocumentAddition &a) {
             setParameter(QStringLiteral("DOCPATH"), inRoot(QStringLiteral("yok")));
             a.messages = framework::StoreMessages::Silent;
         },
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Two of the cases point DOCPATH at a folder that does not exist, so the real root is put
        // back before each one.
        setParameter(QStringLiteral("DOCPATH"), root);
        messages.clear();
        DocumentAddition addition;
        addition.fileName = source(QStringLiteral("a.pdf"), "a");
        c.prepare(addition);
        const framework::StoredDocument stored = framework::Dokuman_Ekle(session(), addition);
        EXPECT_FALSE(stored.stored()) << qPrintable(stored.storedPath);
        EXPECT_EQ(messages.takeTexts(), c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
        // Looks below the real root, whatever DOCPATH says by now, and would also show a staged
        // copy left by a late failure.
        EXPECT_EQ(storedFiles(), QStringList());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGE")), 0);
    }
}

TEST_P(Documents, ANameWithAControlCharacterIsRefusedBeforeAnyFileIsWritten)
{
    // A NUL cut the name on the disk while the row kept it whole, which
    // PostgreSQL refused after the file was written.
    const QString names[] = {QStringLiteral("a") + QChar(0) + QStringLiteral("b.pdf"), QStringLiteral("a\nb.pdf"),
                             QStringLiteral("a\tb.pdf"), QStringLiteral("a\x7f.pdf"), QStringLiteral("a\x1b[2J.pdf")};
    for (const QString &name : names) {
        // A name can reach the store as the target name or, with that left empty, as the name of
        // the source file; both ways have to be refused.
        for (const bool asTarget : {true, false}) {
            // No file on a disk has a NUL in its name.
            if (!asTarget && name.contains(QChar(0)))
                continue;
            // Percent encoding keeps the trace readable and in one line: "a\nb.pdf" appears as
            // a%0Ab.pdf.
            SCOPED_TRACE(name.toUtf8().toPercentEncoding().toStdString() + (asTarget ? " as the target" : " as the source"));
            messages.clear();
            DocumentAddition addition;
            addition.fileName = source(asTarget ? QStringLiteral("a.pdf") : name, "a");
            addition.targetName = asTarget ? name : QString();
            addition.subFolder = QStringLiteral("alt");
            EXPECT_FALSE(framework::Dokuman_Ekle(session(), addition).stored());
            EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Dosya adı geçersiz")});
            EXPECT_EQ(storedFiles(), QStringList());
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGE")), 0);
        }
    }
}

TEST_P(Documents, AContentKeptInTheDatabaseOpensFromAFolderOfItsOwnAndSavesElsewhere)
{
    conn().exec(QStringLiteral("INSERT INTO BELGEBLOB (BLOBREFNO, FILECONTENT, FILESIZE) VALUES (3, :C, 9)"),
                {{QStringLiteral("C"), QByteArray("pdf-içerik")}});
    // The folder part in the name must not lead out of the folder used for opening; the copies are
    // expected under the bare name rapor.pdf.
    insertDocument(1, QStringLiteral("../rapor.pdf"), QStringLiteral("BLOBREFNO = 3"));
    QDir().mkpath(session().GenelYol);
    // A different file already has the document's name in GenelYol. Writing the content straight
    // there would destroy it, which the check on its content after the two openings would show.
    QFile other(QDir(session().GenelYol).filePath(QStringLiteral("rapor.pdf")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("başka");
    other.close();

    auto row = belge();
    vexa::testing::FileOpener opener;
    framework::Dokuman_Ac(session(), *row);
    // Opened twice on purpose: the second copy must not replace the first, which a program may
    // still have open. So both get different parent folders, each directly below GenelYol.
    framework::Dokuman_Ac(session(), *row);
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_NE(QFileInfo(opener.opened[0]).absolutePath(), QFileInfo(opener.opened[1]).absolutePath());
    for (const QString &opened : std::as_const(opener.opened)) {
        EXPECT_EQ(QFileInfo(opened).fileName(), QStringLiteral("rapor.pdf"));
        EXPECT_EQ(QFileInfo(QFileInfo(opened).absolutePath()).absolutePath(), QDir::cleanPath(session().GenelYol));
        EXPECT_EQ(contentOf(opened), QByteArray("pdf-içerik"));
    }
    EXPECT_EQ(contentOf(other.fileName()), QByteArray("başka"));
    EXPECT_EQ(storedFiles(), QStringList()) << "the store is not used";

    const QString target = QDir(session().GenelYol).filePath(QStringLiteral("kopya.pdf"));
    EXPECT_TRUE(framework::copyDocumentTo(session(), *row, target));
    EXPECT_EQ(contentOf(target), QByteArray("pdf-içerik"));
}

/// An owner of a panel: one record with the fields given.
std::unique_ptr<platform::MemoryDataset> owner(const QList<QPair<QString, QVariant>> &values)
{
    // The field type follows the value: a double makes a Float field, anything else Text of width
    // 30. Numbers are therefore passed as 5.0, since a plain 5 would become text. The record is
    // posted, so it counts as saved. A panel keeps only a raw pointer to it, so the caller must
    // keep the result longer than the panel.
    auto data = std::make_unique<platform::MemoryDataset>();
    for (const auto &[name, value] : values)
        data->addField(
            name, value.typeId() == QMetaType::Double ? platform::FieldType::Float : platform::FieldType::Text, 30);
    data->open();
    data->append();
    for (const auto &[name, value] : values)
        data->fieldByName(name).setValue(value);
    data->post();
    return data;
}

TEST_P(Documents, APanelListsItsOwnersDocumentsWithWhatTheSubsystemsAdd)
{
    conn().exec(QStringLiteral("INSERT INTO TEKLIF (FISNO, KODU) VALUES (11, '120'), (12, '130')"));
    conn().exec(QStringLiteral("INSERT INTO SIPM (SIPNO, KODU) VALUES (21, '120')"));
    using Join = framework::DocumentListExtension::Join;
    // Or widens a key's list and And narrows it, and :PARAM stands for the key's value. For KODU
    // 120 the quotation 11 and the order 21 belong to the account, so teklif and siparis21 join
    // the rows holding 120 themselves. For SISNO the And leaves cihaz and drops baska cihaz, which
    // has the same SN1 but account 130.
    auto &extensions = session().registry().part<framework::DocumentListExtensions>();
    extensions.add(QStringLiteral("KODU"),
                   {Join::Or, QStringLiteral("TEKLIFNO IN (SELECT FISNO FROM TEKLIF WHERE KODU = :PARAM)"), {}});
    extensions.add(QStringLiteral("KODU"),
                   {Join::Or, QStringLiteral("SIPNO IN (SELECT SIPNO FROM SIPM WHERE KODU = :PARAM)"), {}});
    extensions.add(QStringLiteral("SISNO"), {Join::And, QStringLiteral("KODU = :KODU"), {QStringLiteral("KODU")}});

    insertDocument(1, QStringLiteral("siparis5"), QStringLiteral("SIPNO = 5"));
    // The rows with SIPNO 0 and, further down, a blank STOKKOD are bait: an owner without a number
    // or code must list nothing, although a plain comparison would find them.
    insertDocument(2, QStringLiteral("siparis0"), QStringLiteral("SIPNO = 0"));
    insertDocument(3, QStringLiteral("stok"), QStringLiteral("STOKKOD = 'ST1'"));
    insertDocument(4, QStringLiteral("stoksuz"), QStringLiteral("STOKKOD = ''"));
    insertDocument(5, QStringLiteral("cari"), QStringLiteral("KODU = '120'"));
    insertDocument(6, QStringLiteral("teklif"), QStringLiteral("TEKLIFNO = 11"));
    insertDocument(7, QStringLiteral("baska teklif"), QStringLiteral("TEKLIFNO = 12"));
    insertDocument(8, QStringLiteral("siparis21"), QStringLiteral("SIPNO = 21"));
    insertDocument(9, QStringLiteral("cihaz"), QStringLiteral("SISNO = 'SN1', KODU = '120'"));
    insertDocument(10, QStringLiteral("baska cihaz"), QStringLiteral("SISNO = 'SN1', KODU = '130'"));

    struct Case
    {
        const char *what;
        QStringList keys;
        // Has to be in the order of the keys, as the loop takes the panel's owner fields from it.
        // In the first case the second field, KODU 130, does not bring in baska cihaz: the list
        // follows SIPNO.
        QList<QPair<QString, QVariant>> owner;
        QStringList listed;
    };
    const Case cases[] = {
        {"an order", {"SIPNO", "KODU"}, {{"SIPNO", 5.0}, {"KODU", "130"}}, {"siparis5"}},
        {"an order not numbered", {"SIPNO"}, {{"SIPNO", 0.0}}, {}},
        {"a stock card", {"STOKKOD"}, {{"STOKKOD", "ST1"}}, {"stok"}},
        {"a stock card without a code", {"STOKKOD"}, {{"STOKKOD", ""}}, {}},
        {"an account, with its quotations and orders", {"KODU", "YETSER"}, {{"KODU", "120"}, {"YETSER", ""}},
         {"cari", "teklif", "siparis21", "cihaz"}},
        {"a device of its account only", {"SISNO", "KODU"}, {{"SISNO", "SN1"}, {"KODU", "120"}}, {"cihaz"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto record = owner(c.owner);
        framework::TDokYonet panel(session());
        panel.DokMasterDataSet = record.get();
        panel.DokBelgeDataSetFields = c.keys;
        for (const auto &field : c.owner)
            panel.DokMasterDataSetFields << field.first;
        panel.Dokuman_Refresh();
        EXPECT_EQ(names(panel.DokDataSet()), c.listed);
    }

    // A panel set up wrongly says so and keeps what it listed.
    const auto record = owner({{"SIPNO", 5.0}});
    framework::TDokYonet panel(session());
    panel.DokMasterDataSet = record.get();
    panel.DokBelgeDataSetFields = {QStringLiteral("SIPNO")};
    panel.DokMasterDataSetFields = {QStringLiteral("SIPNO")};
    panel.Dokuman_Refresh();
    messages.clear();
    // One document field against two owner fields gives the first message. Then both lists are
    // emptied, which makes their lengths equal again and so needs a check of its own, giving the
    // second message.
    panel.DokMasterDataSetFields = {QStringLiteral("SIPNO"), QStringLiteral("KODU")};
    panel.Dokuman_Refresh();
    panel.DokBelgeDataSetFields.clear();
    panel.DokMasterDataSetFields.clear();
    panel.Dokuman_Refresh();
    EXPECT_EQ(messages.takeTexts(),
              (QStringList{QStringLiteral("Döküman yönetimi için tanımlanan alan adetleri birbirine eşit değil"),
                           QStringLiteral("Döküman yönetiminde alanlar tanımlı değil")}));
    EXPECT_EQ(names(panel.DokDataSet()), QStringList{QStringLiteral("siparis5")});
}

TEST_P(Documents, APanelAddsDeletesDescribesAndSavesItsDocumentsElsewhere)
{
    grant(QStringLiteral("M_GNL_DOKYONET"), {QStringLiteral("UPD")});
    const auto record = owner({{"STOKKOD", "ST1"}});
    framework::TDokYonet panel(session());
    panel.DokMasterDataSet = record.get();
    panel.DokBelgeDataSetFields = {QStringLiteral("STOKKOD")};
    panel.DokMasterDataSetFields = {QStringLiteral("STOKKOD")};
    panel.Dokuman_Refresh();

    // Three answers in the order the panel asks: the file to add, its title, then the folder. The
    // file and the folder are both path answers, so swapping them would break the test.
    dialogs.answerPath(source(QStringLiteral("resim.png"), "png"));
    dialogs.answerInput(QStringLiteral("Ön görünüş"));
    dialogs.answerPath(root);
    panel.sbDokEkleClick();
    EXPECT_EQ(names(panel.DokDataSet()), QStringList{QStringLiteral("resim.png")});
    EXPECT_EQ(panel.DokDataSet().fieldByName(QStringLiteral("DOCTITLE")).asString(), QStringLiteral("Ön görünüş"));
    EXPECT_EQ(contentOf(inRoot(QStringLiteral("resim.png"))), QByteArray("png"));

    // Save as: a file that exists is replaced only on Evet.
    const QString elsewhere = source(QStringLiteral("kopya.png"), "eski");
    // Hayir has to come first, while the target still holds its old content; after Evet a refusal
    // could no longer be told from a second copy.
    for (int answer : {Hayir, Evet}) {
        messages.clear();
        messages.answer(answer);
        dialogs.answerPath(elsewhere);
        panel.sbDokSaveClick();
        EXPECT_EQ(messages.lastText(), elsewhere + QStringLiteral("\r\n\r\ndosyası mevcuttur. Üzerine yazılsın mı"));
        EXPECT_EQ(contentOf(elsewhere), answer == Evet ? QByteArray("png") : QByteArray("eski"));
    }

    // The properties form edits the row; closing it lists the row again.
    panel.sbDokDuzeltClick();
    // The panel opens the form without handing out a pointer, so it is looked for among the
    // top-level windows by its type.
    framework::TfBelgeF *properties = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = dynamic_cast<framework::TfBelgeF *>(w))
            properties = form;
    ASSERT_NE(properties, nullptr);
    for (const char *field : {"DOCNAME", "DOCTITLE", "DOCSPECFOLD", "BELGEOKOD1"})
        EXPECT_NE(framework::EkranItemBul(*properties->TabGiris1, QLatin1String(field)), nullptr) << field;
    properties->dSet.fieldByName(QStringLiteral("DOCTITLE")).setValue(QStringLiteral("Yan görünüş"));
    properties->btnpostClick();
    properties->close();
    // Runs what closing the form has put into the event queue, so that the panel is read only
    // after it has reacted.
    QApplication::processEvents();
    EXPECT_EQ(panel.DokDataSet().fieldByName(QStringLiteral("DOCTITLE")).asString(), QStringLiteral("Yan görünüş"));

    // Deleting the row leaves the file in the store.
    messages.clear();
    messages.answer(Evet);
    panel.sbDokSilClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Bu dosyayı listeden silmek istediğinize emin misiniz"));
    EXPECT_EQ(names(panel.DokDataSet()), QStringList());
    EXPECT_TRUE(QFileInfo::exists(inRoot(QStringLiteral("resim.png"))));
}

TEST_P(Documents, TheStoreWideListTakesDroppedFilesIntoOneFolderAndStartsNewDocumentsFromTheMasters)
{
    ASSERT_TRUE(QDir().mkpath(inRoot(QStringLiteral("Ortak/Ocak"))));
    // The templates lie beside the root, so the master is not among the stored files counted
    // below.
    const QString templates = QDir(root).filePath(QStringLiteral("../sablon"));
    QDir().mkpath(templates);
    QFile master(QDir(templates).filePath(QStringLiteral("master.doc")));
    ASSERT_TRUE(master.open(QIODevice::WriteOnly));
    master.write("word");
    master.close();
    setParameter(QStringLiteral("SABLONPATH"), templates);
    insertDocument(1, QStringLiteral("maliyet.xls"), QStringLiteral("TEKLIFMALNO = 4"));
    insertDocument(2, QStringLiteral("eski.doc"));

    auto *list = new framework::Tfbelge(session());
    list->show();
    EXPECT_EQ(names(list->qBelge()), QStringList{QStringLiteral("eski.doc")}) << "a cost study's documents stay out";

    dialogs.answerPath(inRoot(QStringLiteral("Ortak/Ocak")));
    EXPECT_TRUE(vexa::testing::dropFiles(*list->cxGrid1,
                                         {source(QStringLiteral("bir.pdf"), "1"), source(QStringLiteral("iki.pdf"), "2")}));
    EXPECT_EQ(dialogs.dirLists().size(), 1) << "the folder is asked once";
    EXPECT_EQ(storedFiles(), (QStringList{QStringLiteral("Ortak/Ocak/bir.pdf"), QStringLiteral("Ortak/Ocak/iki.pdf")}));
    // After a drop the list stands on the last file stored.
    EXPECT_EQ(list->qBelge().fieldByName(QStringLiteral("DOCNAME")).asString(), QStringLiteral("iki.pdf"));
    EXPECT_EQ(list->qBelge().fieldByName(QStringLiteral("DOCSPECFOLD")).asString(), QStringLiteral("ortak\\ocak"));
    vexa::testing::saveScreenshot(*list, QStringLiteral("belge-list"));

    // A drop stops at the first file it cannot store.
    messages.clear();
    // The first path does not exist. The drop itself still counts as taken, but dort.pdf is not
    // tried: one message is shown and the store keeps its two files.
    EXPECT_TRUE(vexa::testing::dropFiles(
        *list->cxGrid1, {source(QStringLiteral("uc.pdf"), "3") + QStringLiteral(".yok"), source(QStringLiteral("dort.pdf"), "4")}));
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Dosya bulunamadı ve kayıt işlenemedi.")});
    EXPECT_EQ(storedFiles().size(), 2);

    vexa::testing::FileOpener opener;
    // Copies master.doc from the folder in SABLONPATH to a new name, adds its row and opens it,
    // which is how the test learns the generated name.
    list->wordbuttonClick();
    ASSERT_EQ(opener.opened.size(), 1);
    const QFileInfo created(opener.opened.first());
    EXPECT_EQ(created.absolutePath(), root) << "a new document lies in the root";
    EXPECT_TRUE(created.fileName().endsWith(QLatin1String(".DOC"))) << qPrintable(created.fileName());
    EXPECT_EQ(contentOf(created.filePath()), QByteArray("word"));
    EXPECT_EQ(list->qBelge().fieldByName(QStringLiteral("DOCNAME")).asString(), created.fileName());
    list->close();
}

TEST_P(Documents, TheStoreWideListDeletesAFileOnlyOnceItsRowIsGone)
{
    struct Case
    {
        const char *what;
        std::function<void()> prepare;
        // Given in the order asked, the row's question before the file's. A single Hayir is enough
        // for the second case, because the file is not asked about while its row stays.
        QList<int> answers;
        // Empty marks the case whose deletion fails; its last text is compared by start and end
        // only.
        QStringList shown;
        // Not looked at in the failing case, where there is no table left to count in.
        bool rowGone;
        bool fileGone;
    };
    const QString rowQuestion = QStringLiteral("Bu dosyayı listeden silmek istediğinize emin misiniz");
    const QString fileQuestion = QStringLiteral("Dosyayı bilgisayarınızdan kaldırmak istediğinize emin misiniz");
    // With the blank root, DOCPATH is cleared after the list is open. The row goes, but the file
    // is then looked for in the firm's own folder and not found, so a third message reports it and
    // sil.pdf stays in the old root.
    const Case cases[] = {
        {"both", {}, {Evet, Evet}, {rowQuestion, fileQuestion}, true, true},
        {"the row only", {}, {Evet, Hayir}, {rowQuestion, fileQuestion}, true, false},
        {"neither", {}, {Hayir}, {rowQuestion}, false, false},
        {"a blank root, the firm's own folder, which does not hold the file",
         [this] { setParameter(QStringLiteral("DOCPATH"), QString()); },
         {Evet, Evet},
         {rowQuestion, fileQuestion,
          QStringLiteral("Dosya bulunamadı veya dosya şu an kullanımda\r\n\r\nSilme işlemi başarısız")},
         true,
         false},
        // Last: the table is gone.
        {"a row that cannot be deleted",
         [this] { conn().exec(QStringLiteral("DROP TABLE BELGE")); },
         {Evet},
         {},
         false,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases leave rows, files and DOCPATH in different states, so all three are set up
        // anew. This statement needs the table, which is why the case that drops it can have no
        // successor.
        conn().exec(QStringLiteral("DELETE FROM BELGE"));
        insertDocument(1, QStringLiteral("sil.pdf"));
        writeStored(QStringLiteral("sil.pdf"), "x");
        setParameter(QStringLiteral("DOCPATH"), root);
        auto *list = new framework::Tfbelge(session());
        list->show();
        // Runs after the list has loaded its row, so the change meets a list already open: the
        // dropped table makes the deletion fail and not the opening.
        if (c.prepare)
            c.prepare();
        messages.clear();
        for (int answer : c.answers)
            messages.answer(answer);
        list->satir_iptalbuttonClick();
        const QStringList shown = messages.takeTexts();
        if (c.shown.isEmpty()) {
            // The question about the row and then the failure. No question about the file follows,
            // since its row was not deleted.
            ASSERT_EQ(shown.size(), 2);
            EXPECT_TRUE(shown.last().startsWith(QStringLiteral("İptal işlemi tamamlanamadı")))
                << qPrintable(shown.last());
            EXPECT_TRUE(shown.last().endsWith(QLatin1String("Dosya silinmedi")));
        } else {
            EXPECT_EQ(shown, c.shown);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGE")), c.rowGone ? 0 : 1);
        }
        EXPECT_EQ(!QFileInfo::exists(inRoot(QStringLiteral("sil.pdf"))), c.fileGone);
        list->close();
        QApplication::processEvents();
    }
}

TEST_P(Documents, TheChooserCompletesNamesRefusesTemplatesAndRegistersEachOutputOnce)
{
    setParameter(QStringLiteral("SABLONPATH"), root);
    // This template belongs to orders, not to the kinds tested here, and is there so that a
    // quotation can be refused its name.
    setParameter(QStringLiteral("SIPXLSSABLON"), QStringLiteral("siparis.xls"));
    setParameter(QStringLiteral("TEKDOCSABLON"), QStringLiteral("teklif.doc"));
    setParameter(QStringLiteral("TEKPDFFR3"), QStringLiteral("oto.fr3"));
    setParameter(QStringLiteral("TEKLIFPDFSABLON"), QStringLiteral("teklif.fr3"));
    insertDocument(1, QStringLiteral("Mevcut.doc"), QStringLiteral("TEKLIFNO = 9, DOCSPECFOLD = 'eski'"));

    const auto quotation = [](const char *ext) {
        framework::ChooserRequest r;
        r.senderKind = QStringLiteral("Tfteklif");
        r.cExt = QLatin1String(ext);
        r.nMasterFisNo = 9.0;
        return r;
    };
    struct Output
    {
        const char *what;
        framework::ChooserRequest request;
        const char *typed;
        // Null when the chooser has to refuse: it then stays rejected, and cDocPath stays empty.
        const char *path;
        const char *warning;
        int newRows;
        // Null when the parameter for that kind and extension is not set, as for the personnel
        // card; the template path is then empty, which does not stop the output.
        const char *templateName;
    };
    framework::ChooserRequest automatic = quotation("fr3");
    // Takes the template from TEKPDFFR3 in place of TEKLIFPDFSABLON, so oto.fr3 and not
    // teklif.fr3.
    automatic.lOtoTeklif = true;
    framework::ChooserRequest personnel;
    personnel.senderKind = QStringLiteral("Tfpers");
    personnel.cExt = QStringLiteral("doc");
    personnel.cpKodu = QStringLiteral("P01");
    // The typed name is trimmed and completed: " teklif 9 " becomes teklif 9.doc, and a report
    // gets .pdf although its request says fr3. An extension already there counts in any case, so
    // oto 9.PDF stays as typed. Siparis.XLS is refused for matching siparis.xls, and mevcut.doc
    // leads to the registered eski/Mevcut.doc without a second row.
    const Output outputs[] = {
        {"a Word name without extension", quotation("doc"), " teklif 9 ", "teklif 9.doc", nullptr, 1, "teklif.doc"},
        {"a report's output", quotation("fr3"), "teklif 9", "teklif 9.pdf", nullptr, 1, "teklif.fr3"},
        {"an automatic quotation's report", automatic, "oto 9.PDF", "oto 9.PDF", nullptr, 1, "oto.fr3"},
        {"the name of another kind's template", quotation("xls"), "Siparis.XLS", nullptr,
         "Dosya adı olarak bir şablon adı belirtilmiş", 0, nullptr},
        {"an existing document", quotation("doc"), "mevcut.doc", "eski/Mevcut.doc", nullptr, 0, "teklif.doc"},
        {"a personnel card's", personnel, "sozlesme", "sozlesme.doc", nullptr, 1, nullptr},
    };
    for (const Output &o : outputs) {
        SCOPED_TRACE(o.what);
        // The rows of earlier outputs remain, so the difference is compared and not the total.
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM BELGE"));
        messages.clear();
        framework::Tfbelgesec chooser(session(), o.request);
        chooser.show();
        EXPECT_EQ(chooser.templatePath(),
                  o.templateName ? QDir(root).filePath(QLatin1String(o.templateName)) : QString());
        chooser.Edit1->setText(QLatin1String(o.typed));
        chooser.TamamClick();
        EXPECT_EQ(chooser.result(), o.path ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(chooser.cDocPath, o.path ? inRoot(QLatin1String(o.path)) : QString());
        EXPECT_EQ(messages.lastText(), o.warning ? QString::fromUtf8(o.warning) : QString());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGE")), before + o.newRows);
    }
    auto personnelRow = belge(QStringLiteral("DOCNAME = 'sozlesme.doc'"));
    EXPECT_EQ(personnelRow->fieldByName(QStringLiteral("PKODU")).asString(), QStringLiteral("P01"));
    // A report's template is one of the program's form layouts.
    EXPECT_EQ(framework::DocumentChooser(session(), quotation("fr3")).templateFilter(),
              QStringLiteral("PDF Dosyaları (*.vfl *.VFL)"));
    // A second chooser for the same person lists the document registered in the loop and none of
    // the quotations', and picking the row puts its name into the edit field.
    framework::Tfbelgesec next(session(), personnel);
    next.show();
    EXPECT_EQ(names(next.qbelge()), QStringList{QStringLiteral("sozlesme.doc")});
    next.DosyaSecClick();
    EXPECT_EQ(next.Edit1->text(), QStringLiteral("sozlesme.doc"));
}

TEST_P(Documents, TheMailCentresDialogEndsOnlyWithAnAccountAndASubject)
{
    struct Case
    {
        const char *kodu;
        const char *konu;
        bool accepted;
    };
    // The subject holds a letter outside Latin-1 and is therefore converted from UTF-8, while the
    // account code is plain ASCII.
    for (const Case &c : {Case{"120", "", false}, Case{"", "Sipariş", false}, Case{"120", "Sipariş", true}}) {
        framework::Tfdocbilgi dialog(session());
        dialog.Edit1->setText(QLatin1String(c.kodu));
        dialog.Edit3->setText(QString::fromUtf8(c.konu));
        dialog.tbGonderAlClick();
        // A dialog that was never ended reports 0, the same as Rejected, so a refused click reads
        // as not accepted.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.kodu << " " << c.konu;
        // The subject is taken over even when the dialog refuses to end.
        EXPECT_EQ(dialog.cKonu, QString::fromUtf8(c.konu));
    }
    framework::Tfdocbilgi cancelled(session());
    cancelled.tbCikisClick();
    EXPECT_EQ(cancelled.nCikis, 2);
}

// TEST_P only describes the tests; this line creates them for the backends, and without it none of
// the tests above would run.
VEXA_INSTANTIATE_BACKENDS(Documents);

} // namespace

