// The accounting package's XML files: the six kinds against golden files
// (Latin-5 bytes, every element in order), the values the files write,
// and the export's one step of writing and marking, its failures and two
// workstations exporting the same records.
#include "edocuments/exchange/exportdocument.h"
#include "edocuments/exchange/exportkinds.h"
#include "edocuments/exchange/exportvalues.h"
#include "edocuments/exchange/lineaccounts.h"
#include "edocuments/exchange/xmlexport.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/edocuments/exchange/exportfixture.h"
#include "tests/schema/refusedrows.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::testing;
using namespace Qt::StringLiterals;
using edocuments::exportKind;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The element names of a document in order, and the texts of those named
/// `name`, read by Qt's XML reader (which knows ISO-8859-9).
struct Parsed
{
    QStringList elements;
    QStringList texts;
    QString error;
};

Parsed parse(const QByteArray &bytes, const QString &name = {})
{
    Parsed parsed;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            parsed.elements << reader.name().toString();
            if (reader.name() == name)
                parsed.texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (reader.hasError())
        parsed.error = reader.errorString();
    return parsed;
}

class XmlExport : public ExportFixture
{
protected:
    QByteArray document(int nIslem, bool listExported = false)
    {
        const auto list = listing(nIslem, listExported);
        QList<int> all;
        for (int r = 1; r <= list->recordCount(); ++r)
            all << r;
        return edocuments::exportDocument(session(), exportKind(nIslem), *list, all, at(2024, 12, 14, 9, 30, 15));
    }

    /// Exports the listing of `nIslem` with `keys` ticked into `name`.
    edocuments::ExportOutcome exported(int nIslem, const QStringList &keys, const QString &name, bool listExported = false)
    {
        const auto list = listing(nIslem, listExported);
        tick(*list, exportKind(nIslem), keys);
        return edocuments::exportFile(session(), exportKind(nIslem), folder(), name, *list);
    }

    QStringList files(const QString &sub = {}) const
    {
        return QDir(QDir(folder()).filePath(sub)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// Each kind's file byte for byte; VEXA_WRITE_GOLDEN=1 writes them anew.
TEST_P(XmlExport, EachKindWritesItsGoldenFile)
{
    const char *names[] = {"cari", "stok", "fsat", "fali", "isat", "iali"};
    const bool rewrite = qEnvironmentVariableIsSet("VEXA_WRITE_GOLDEN");
    for (int nIslem = 1; nIslem <= 6; ++nIslem) {
        SCOPED_TRACE(names[nIslem - 1]);
        const QByteArray bytes = document(nIslem);
        const QString golden = testPath("testSourceDir", u"exchange/golden/%1.xml"_s.arg(QLatin1String(names[nIslem - 1])));
        if (rewrite) {
            QFile file(golden);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        EXPECT_EQ(bytes, readFile(golden)) << "the golden file " << qPrintable(golden);
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\r\n"));
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "a line ended without CR";
        const Parsed parsed = parse(bytes);
        EXPECT_EQ(parsed.error, QString());
        EXPECT_EQ(parsed.elements.value(0), exportKind(nIslem).root);
    }
}

// What a reader takes from the files: the title with its markup, Turkish
// letters and a sign outside Latin-5; the line accounts; the amounts with
// the Turkish comma; the dates, the term and the groups the layouts name.
TEST_P(XmlExport, TheFilesCarryTheirValues)
{
    const QByteArray accounts = document(1);
    EXPECT_TRUE(accounts.contains("<TITLE>Ay &amp; Y\xFDld\xFDz &lt;Ltd.&gt; \xDE" "ti. \xF0 &#8364;</TITLE>"));
    EXPECT_EQ(parse(accounts, u"TITLE"_s).texts, (QStringList{u"Ay & Yıldız <Ltd.> Şti. ğ €"_s, u"Deniz Ticaret"_s}));
    EXPECT_EQ(parse(accounts, u"ADDRESS1"_s).texts.value(0), u"Sanayi Sokak 12\r\nKat 3"_s);
    struct Case
    {
        int nIslem;
        const char *element;
        QStringList texts;
    };
    const Case cases[] = {
        // The account created and never moved, then moved and updated;
        // never updated is the zero date.
        {1, "DATE_CREATED", {u"01.12.2024"_s, u"07.06.2024"_s}},
        {1, "HOUR_CREATED", {u"10"_s, u"08"_s}},
        {1, "DATE_MODIFIED", {u"30.12.1899"_s, u"12.11.2024"_s}},
        {1, "SEC_MODIFIED", {u"00"_s, u"15"_s}},
        {2, "VAT", {u"18"_s, u"20"_s}},
        // Only the accounts that are set, blanks left out.
        {2, "GLACC_CODE", {u"153.01"_s, u"600.01"_s, u"610.01"_s}},
        {2, "INFO_TYPE", {}},
        {3, "TOTAL_DISCOUNTED", {u"0,3"_s, u"0,3"_s, u"0,3"_s, u"0,3"_s}},
        {3, "TC_NET", {u"1234,56"_s, u"1234,56"_s}},
        {3, "PAYMENT_CODE", {u"30"_s, u"30"_s, u"0"_s, u"0"_s}},
        {3, "VAT_RATE", {u"20"_s, u"20"_s, u"10"_s, u"20"_s}},
        {3, "GL_CODE1", {u"600.01"_s, {}}},
        {3, "GL_CODE2", {u"391.20"_s, {}}},
        {3, "VAT_AMOUNT", {u"5"_s, u"185,184"_s}},
        {3, "DATE", {u"10.12.2024"_s, u"10.12.2024"_s, u"10.12.2024"_s, u"31.12.2024"_s, u"31.12.2024"_s,
                     u"31.12.2024"_s}},
        {3, "TIME", {u"09:30:15"_s, u"09:30:15"_s, u"09:30:15"_s, u"09:30:15"_s}},
        {3, "POST_FLAGS", {u"1000001"_s, u"1000002"_s}},
        {3, "ACCFICHEREF", {u"5000001"_s, u"5000001"_s, u"5000002"_s, u"5000002"_s}},
        {3, "MONTH", {u"12"_s, u"12"_s}},
        {3, "PREACCLINES", {}},
        {4, "GL_CODE1", {u"153.01"_s, {}}},
        {4, "GL_CODE2", {u"191.20"_s, u"191.20"_s}},
        {4, "QUANTITY", {u"4"_s, u"1"_s}},
        {5, "PREACCLINES", {}},
        {5, "TOTAL", {u"5"_s}},
        {6, "PREACCLINES", {{}, {}}},
        {6, "MASTER_CODE", {u"SOMUN"_s, u"VIDA"_s}},
        {6, "GL_CODE1", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.nIslem) + " " + c.element);
        const Parsed parsed = parse(document(c.nIslem), QLatin1String(c.element));
        EXPECT_EQ(parsed.error, QString());
        if (QLatin1String(c.element) != "INFO_TYPE"_L1) {
            EXPECT_EQ(parsed.texts, c.texts);
        }
    }
    // 28 links per item, in their order.
    const QStringList links = parse(document(2), u"INFO_TYPE"_s).texts;
    ASSERT_EQ(links.size(), 56);
    EXPECT_EQ(links.mid(0, 28).join(u' '),
              u"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 95 96 99 110 111 119 135 136 137 143"_s);
    // A document's lines stand in their own group, an invoice without lines
    // has it empty; each invoice holds one DISPATCHE.
    const Parsed invoices = parse(document(3));
    EXPECT_EQ(invoices.elements.count(u"INVOICE"_s), 2);
    EXPECT_EQ(invoices.elements.count(u"DISPATCHE"_s), 2);
    EXPECT_EQ(invoices.elements.count(u"TRANSACTIONS"_s), 2);
    EXPECT_EQ(invoices.elements.count(u"TRANSACTION"_s), 2);
}

TEST_P(XmlExport, TheValueFormsHoldWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::English));
    const struct
    {
        double value;
        const char *text;
    } numbers[] = {{1234.56, "1234,56"}, {1500, "1500"}, {0.1 + 0.2, "0,3"}, {-0.0, "0"}, {-12.5, "-12,5"},
                   {0.00001, "0,00001"}, {9999999999999.99, "9999999999999,99"}, {1e-20, "0"}};
    for (const auto &n : numbers)
        EXPECT_EQ(edocuments::exportNumber(n.value), QLatin1String(n.text)) << n.text;
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(edocuments::exportWhole(17.6), u"18"_s);
    // The program's whole rounding: an exact half goes towards zero.
    EXPECT_EQ(edocuments::exportWhole(17.5), u"17"_s);
    EXPECT_EQ(edocuments::wholeDaysAfter(at(2024, 12, 10), at(2024, 12, 10).addSecs(30 * 86400 + 43200)), 30);
    EXPECT_EQ(edocuments::wholeDaysAfter(at(2024, 12, 10), at(2024, 12, 9)), 0);
    EXPECT_EQ(edocuments::wholeDaysAfter(at(2024, 12, 10), {}), 0);
    EXPECT_EQ(edocuments::stmuhkodual(session(), u"VIDA"_s, u"1"_s), u"153.01"_s);
    EXPECT_EQ(edocuments::stmuhkodual(session(), u"VIDA"_s, u"8"_s), u"600.01"_s);
    EXPECT_EQ(edocuments::stmuhkodual(session(), u"YOK"_s, u"8"_s), QString());
    EXPECT_EQ(edocuments::stmuhkodualkdv(session(), u"8"_s, 20), u"391.20"_s);
    EXPECT_EQ(edocuments::stmuhkodualkdv(session(), u"8"_s, 10), QString());
}

// The listing: cards whatever the dates, documents of the kind on both end
// days; exported records only with "Evet".
TEST_P(XmlExport, TheListingTakesTheKindsRecords)
{
    const struct
    {
        int nIslem;
        bool listExported;
        QStringList keys;
    } cases[] = {
        {1, false, {u"120"_s, u"121"_s}}, {1, true, {u"120"_s, u"121"_s, u"122"_s}}, {2, false, {u"SOMUN"_s, u"VIDA"_s}},
        {3, false, {u"1"_s, u"2"_s}},     {4, false, {u"3"_s}},                       {5, false, {u"11"_s}},
        {6, false, {u"12"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nIslem);
        const auto list = listing(c.nIslem, c.listExported);
        QStringList keys;
        const int key = list->fieldByName(exportKind(c.nIslem).key).index();
        for (int r = 1; r <= list->recordCount(); ++r)
            keys << list->valueAt(r, key).toString();
        EXPECT_EQ(keys, c.keys);
    }
}

// Only the ticked records go into the file and are marked, after it is
// written; older files of the kind go to arsiv, unless their name is
// taken there.
TEST_P(XmlExport, TheTickedRecordsAreWrittenAndMarked)
{
    QDir(folder()).mkpath(u"arsiv"_s);
    for (const QString &old : {u"FSAT_240101000000.XML"_s, u"FSAT_240102000000.XML"_s, u"CARI_240101000000.XML"_s}) {
        QFile file(QDir(folder()).filePath(old));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("eski");
    }
    {
        QFile taken(QDir(folder()).filePath(u"arsiv/FSAT_240102000000.XML"_s));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("arsivdeki");
    }
    const edocuments::ExportOutcome outcome = exported(3, {u"2"_s}, u"FSAT_241214093015.XML"_s);
    EXPECT_EQ(outcome.written, 1);
    EXPECT_EQ(outcome.marked, 1);
    EXPECT_EQ(outcome.exportedMeanwhile, QStringList());
    EXPECT_EQ(marked(u"STKFIS"_s, u"FISNO"_s), QStringList{u"2"_s});
    EXPECT_EQ(files(), (QStringList{u"CARI_240101000000.XML"_s, u"FSAT_240102000000.XML"_s, u"FSAT_241214093015.XML"_s}));
    EXPECT_EQ(files(u"arsiv"_s), (QStringList{u"FSAT_240101000000.XML"_s, u"FSAT_240102000000.XML"_s}));
    EXPECT_EQ(readFile(QDir(folder()).filePath(u"arsiv/FSAT_240102000000.XML"_s)), "arsivdeki");
    const Parsed parsed = parse(readFile(QDir(folder()).filePath(u"FSAT_241214093015.XML"_s)), u"NUMBER"_s);
    EXPECT_EQ(parsed.texts, (QStringList{u"FS-0002"_s, u"FS-0002"_s}));

    // The next listing leaves the marked invoice out; with "Evet" it is
    // listed and exported again, and stays marked without counting.
    EXPECT_EQ(listing(3)->recordCount(), 1);
    const edocuments::ExportOutcome again = exported(3, {u"1"_s, u"2"_s}, u"FSAT_241214093016.XML"_s, true);
    EXPECT_EQ(again.written, 2);
    EXPECT_EQ(again.marked, 1);
    EXPECT_EQ(marked(u"STKFIS"_s, u"FISNO"_s), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(files(u"arsiv"_s), (QStringList{u"FSAT_240101000000.XML"_s, u"FSAT_240102000000.XML"_s,
                                             u"FSAT_241214093015.XML"_s}));
}

TEST_P(XmlExport, NothingTickedWritesTheRootAlone)
{
    const edocuments::ExportOutcome outcome = exported(1, {}, u"CARI_241214093015.XML"_s);
    EXPECT_EQ(outcome.written, 0);
    EXPECT_EQ(outcome.marked, 0);
    EXPECT_EQ(marked(u"KART"_s, u"KODU"_s), QStringList{u"122"_s});
    EXPECT_EQ(readFile(QDir(folder()).filePath(u"CARI_241214093015.XML"_s)),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\r\n<AR_APS>\r\n</AR_APS>\r\n");
}

// A file that cannot be written leaves no mark; a marking refused halfway
// leaves no file, no temporary file and no mark.
TEST_P(XmlExport, AFailureLeavesNeitherFileNorMark)
{
    // A folder stands where the file would.
    ASSERT_TRUE(QDir(folder()).mkpath(u"CARI_241214093015.XML"_s));
    EXPECT_THROW(exported(1, {u"120"_s, u"121"_s}, u"CARI_241214093015.XML"_s), platform::UserError);
    EXPECT_EQ(marked(u"KART"_s, u"KODU"_s), QStringList{u"122"_s});
    ASSERT_TRUE(QDir(folder()).rmdir(u"CARI_241214093015.XML"_s));

    refuseRows(db(), u"KART"_s, u"LAKTAR"_s, u"(%1 = 'E' AND KODU = '121')"_s, true);
    EXPECT_THROW(exported(1, {u"120"_s, u"121"_s}, u"CARI_241214093015.XML"_s), platform::DbError);
    EXPECT_EQ(marked(u"KART"_s, u"KODU"_s), QStringList{u"122"_s});
    EXPECT_EQ(files(), QStringList());
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// Two workstations export the same invoices at once: each invoice is
// marked once and written into one file; the other reports it.
TEST_P(XmlExport, TwoWorkstationsExportingTheSameRecordsMarkEachOnce)
{
    if (GetParam() != platform::Backend::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    QDir(folder()).mkpath(u"arsiv"_s);
    const auto first = listing(3);
    ASSERT_EQ(first->recordCount(), 2);
    const platform::ConnectionSettings settings = db().settings();
    const QString otherSettings = work.filePath(u"other.ini"_s);
    const QString otherFolder = folder();
    // The other workstation lists the same invoices, then exports once the
    // first holds the kind's lock: on a thread of its own, since a
    // connection belongs to the thread that opened it.
    std::promise<void> listed;
    std::promise<void> go;
    auto second = std::async(std::launch::async, [&, settings] {
        core::Session other(otherSettings);
        other.DBConn.open(settings);
        const edocuments::ExportListing l =
            edocuments::exportListing(exportKind(3), QDate(2024, 12, 1), QDate(2024, 12, 31), false);
        platform::QueryDataset list(other.DBConn);
        list.setSql(l.sql + u" ORDER BY 2"_s, l.params);
        list.open();
        const int count = list.recordCount();
        listed.set_value();
        go.get_future().wait();
        edocuments::ExportOutcome outcome = edocuments::exportFile(other, exportKind(3), otherFolder, u"FSAT_2.XML"_s, list);
        return std::pair{count, outcome};
    });
    listed.get_future().wait();
    edocuments::ExportOutcome one;
    {
        platform::Transaction held(session().DBConn);
        session().DBConn.lockUntilTransactionEnds(u"XMLAKTAR:STKFIS"_s);
        go.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        one = edocuments::exportFile(session(), exportKind(3), folder(), u"FSAT_1.XML"_s, *first);
        held.commit();
    }
    const auto [count, two] = second.get();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(one.marked, 2);
    EXPECT_EQ(two.marked, 0);
    EXPECT_EQ(two.written, 0);
    EXPECT_EQ(two.exportedMeanwhile, (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(marked(u"STKFIS"_s, u"FISNO"_s), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(parse(readFile(QDir(folder()).filePath(u"arsiv/FSAT_1.XML"_s))).elements.count(u"INVOICE"_s), 2);
    EXPECT_EQ(parse(readFile(QDir(folder()).filePath(u"FSAT_2.XML"_s))).elements.count(u"INVOICE"_s), 0);
}

VEXA_INSTANTIATE_BACKENDS(XmlExport);

} // namespace
