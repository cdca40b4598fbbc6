// The published UBL-TR schemas and schematron rules the program ships: each
// file as its publisher's checksum says, invoices checked against the
// schema, and the rules run by Saxon once over a handful of documents.
#include "edocuments/ubl/schematroncheck.h"
#include "edocuments/ubl/xsdvalidator.h"

#include "platform/usererror.h"
#include "tests/support/testpaths.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa::edocuments;
using namespace Qt::StringLiterals;

namespace {

// Compares the shipped schema files with their listed checksums, then runs the schema validator
// and the schematron rules over good and damaged invoices. Both checkers return a list of faults,
// empty for a valid document. The damaged invoices come from one fixture by text replacement, and
// invoiceWith() fails the test when the text to replace is not there, so an edited fixture cannot
// silently turn a broken case into a valid one. No database is needed.
const QString Fixtures = vexa::testing::testPath("edocumentsFixtureDir");

// ASSERT cannot be used in a function that returns a value, so a file that does not open is
// reported and then read as empty bytes.
QByteArray read(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

/// The hand-made basic invoice with `from` replaced by `to`.
QByteArray invoiceWith(const QByteArray &from, const QByteArray &to)
{
    QByteArray text = read(Fixtures + u"/temelfatura.xml"_s);
    EXPECT_TRUE(text.contains(from)) << from.constData();
    // Replaces each occurrence, not only the first.
    return text.replace(from, to);
}

TEST(PublishedSchemas, EveryShippedFileHasItsListedChecksum)
{
    const QString folder = publishedSchemaFolder();
    const QString listing = QString::fromUtf8(read(folder + u"/SOURCE.md"_s));
    // A listing line is 64 lowercase hex digits, two spaces, then ./ and a path without blanks.
    // The multiline option lets ^ and $ match at each line, so other text in SOURCE.md is passed
    // over.
    static const QRegularExpression line(u"^([0-9a-f]{64})  \\./(\\S+)$"_s, QRegularExpression::MultilineOption);
    QHash<QString, QString> listed;
    for (const QRegularExpressionMatch &m : line.globalMatch(listing))
        listed.insert(m.captured(2), m.captured(1));
    // Stops here if the listing no longer parses, instead of reporting every shipped file as
    // wrong.
    ASSERT_GE(listed.size(), 20);
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    int shipped = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        // Relative to the folder and without the leading ./, which is the form the listing's keys
        // have.
        const QString name = QDir(folder).relativeFilePath(path);
        if (name == u"SOURCE.md"_s)
            continue;
        ++shipped;
        // A file that is not listed is compared with an empty text and fails, so additions are
        // caught as well as changes.
        EXPECT_EQ(QString::fromLatin1(QCryptographicHash::hash(read(path), QCryptographicHash::Sha256).toHex()),
                  listed.value(name))
            << qPrintable(name);
    }
    // The loop sees only files that exist. With 20 listed and 19 shipped, each of the 19 could
    // match and only this count would differ.
    EXPECT_EQ(shipped, listed.size()) << "a listed file is missing";
}

TEST(PublishedSchemas, TheInvoiceSchemaTellsValidFromBrokenInvoices)
{
    const XsdValidator &schema = invoiceValidator();
    for (const QString &published : {u"TemelFaturaOrnegi.xml"_s, u"TicariFaturaOrnegi.xml"_s, u"IHRACAT.xml"_s})
        EXPECT_EQ(schema.validateFile(Fixtures + u"/published/"_s + published), QStringList()) << qPrintable(published);
    EXPECT_EQ(schema.validate(read(Fixtures + u"/temelfatura.xml"_s)), QStringList());

    struct Broken
    {
        const char *name;
        QByteArray document;
        // A piece of text that the joined faults must contain, mostly the name of the element at
        // fault.
        const char *fault;
    };
    // The first four are well-formed XML that breaks a schema rule, and the fifth is an element
    // left open. The last two put a DTD before an otherwise valid invoice and must be refused for
    // the DTD itself.
    const Broken broken[] = {
        {"a required element missing", invoiceWith("<cbc:IssueDate>2024-03-05</cbc:IssueDate>\r\n", ""), "IssueDate"},
        {"a date that is none", invoiceWith("2024-03-05", "05.03.2024"), "IssueDate"},
        {"an amount with a decimal comma", invoiceWith("<cbc:PayableAmount currencyID=\"TRY\">120.00", "<cbc:PayableAmount currencyID=\"TRY\">120,00"),
         "PayableAmount"},
        {"an element out of its place", invoiceWith("<cbc:UBLVersionID>2.1</cbc:UBLVersionID>\r\n<cbc:CustomizationID>TR1.2</cbc:CustomizationID>",
                                                    "<cbc:CustomizationID>TR1.2</cbc:CustomizationID>\r\n<cbc:UBLVersionID>2.1</cbc:UBLVersionID>"),
         "CustomizationID"},
        {"no XML", QByteArray("<Invoice>"), "line"},
        {"a DTD with an entity", invoiceWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE Invoice [<!ENTITY x \"y\">]>"),
         "DTD"},
        {"an external entity", invoiceWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE Invoice SYSTEM \"http://127.0.0.1:9/x.dtd\">"),
         "DTD"},
    };
    for (const Broken &b : broken) {
        const QStringList faults = schema.validate(b.document);
        ASSERT_FALSE(faults.isEmpty()) << b.name;
        EXPECT_TRUE(faults.join(u'\n').contains(QLatin1String(b.fault))) << b.name << ": " << qPrintable(faults.join(u'\n'));
        EXPECT_TRUE(faults.first().startsWith(u"line "_s)) << b.name;
    }
    // A schema that does not exist fails when the validator is constructed, not at its first use.
    EXPECT_THROW(XsdValidator(publishedSchemaFolder() + u"/yok.xsd"_s), vexa::platform::UserError);
}

TEST(PublishedSchemas, TheSchematronRulesPassAValidInvoiceAndNameTheRuleABrokenOneFails)
{
    if (!SchematronCheck::available())
        GTEST_SKIP() << "Java and Saxon-HE are not installed (scripts/install.sh)";
    QTemporaryDir work;
    const QString broken = work.filePath(u"bozuk.xml"_s);
    {
        // The inner block closes the file, so its content is on disk before the rules read it by
        // path.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Two separate faults: the number shrinks from 16 characters to the 7 of VXA24-1, and the
        // customization becomes TR1.0. The second replace is not checked here; the count of 2
        // below shows that it took effect.
        file.write(invoiceWith("<cbc:ID>VXA2024000000001</cbc:ID>", "<cbc:ID>VXA24-1</cbc:ID>")
                       .replace("<cbc:CustomizationID>TR1.2</cbc:CustomizationID>", "<cbc:CustomizationID>TR1.0</cbc:CustomizationID>"));
    }
    const QString valid = Fixtures + u"/temelfatura.xml"_s;
    const QString published = Fixtures + u"/published/TemelFaturaOrnegi.xml"_s;
    const SchematronCheck rules(work.filePath(u"kurallar"_s));
    // One call for all three documents; the faults come back keyed by the path passed in.
    const QHash<QString, QStringList> faults = rules.check({valid, broken, published});

    EXPECT_EQ(faults.value(valid), QStringList());
    const QString brokenFaults = faults.value(broken).join(u'\n');
    EXPECT_EQ(faults.value(broken).size(), 2) << qPrintable(brokenFaults);
    EXPECT_TRUE(brokenFaults.contains(u"Geçersiz cbc:ID elemanı değeri"_s)) << qPrintable(brokenFaults);
    // A fault holds the failed rule's test expression as well as its message, which tells the
    // maintainer which rule fired.
    EXPECT_TRUE(brokenFaults.contains(u"matches(cbc:ID"_s)) << qPrintable(brokenFaults);
    EXPECT_TRUE(brokenFaults.contains(u"CustomizationID"_s)) << qPrintable(brokenFaults);
    // The 2014 sample predates two of the current rules: a 16-character
    // number of this century, and an 11-digit TCKN.
    const QString publishedFaults = faults.value(published).join(u'\n');
    // An exact count, so a further rule failing on the sample shows up here.
    EXPECT_EQ(faults.value(published).size(), 2) << qPrintable(publishedFaults);
    EXPECT_TRUE(publishedFaults.contains(u"'TCKN'"_s)) << qPrintable(publishedFaults);
}

} // namespace
