/*
 * Checks the files that keep saved filters: a record limit on the first line, then rows of field,
 * operator and two values split by semicolons, in code page 1254. The fixture owns a temporary
 * folder and a four-field dictionary; raw bytes written there go through the reader, and the
 * writer's output is fetched back raw. Both directions are held against the same golden file. The
 * last tests cover the file's path and the code page conversion.
 */
#include "framework/filter/storedfilter.h"

#include "core/session/session.h"
#include "framework/filter/cp1254.h"
#include "framework/filter/filterdictionary.h"
#include "platform/db/dberror.h"
#include "platform/usererror.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;
using framework::FilterLine;
using framework::StoredFilter;

namespace vexa::framework {

// Lets gtest compare whole lists of lines; it stands in the type's own namespace because QList and
// gtest find it by argument-dependent lookup.
bool operator==(const FilterLine &a, const FilterLine &b)
{
    return a.field == b.field && a.op == b.op && a.first == b.first && a.second == b.second;
}

void PrintTo(const FilterLine &l, std::ostream *out)
{
    *out << qPrintable(QStringList({l.field, l.op, l.first, l.second}).join(QLatin1Char(';')));
}

} // namespace vexa::framework

namespace {

const QString GoldenFile
    = vexa::testing::testPath("testSourceDir", u"golden/filter/99FLTKART.flt");

framework::FilterField field(const char *name)
{
    return {QLatin1String(name), QString(), QStringLiteral("V"), QString(), QString(), QString()};
}

/// Files in a folder of their own, read against a table of ADI, TUTAR,
/// TARIH and NOTLAR.
class StoredFilters : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The bytes go in unconverted and replace what the file held, so cases in a loop can share one
    // name. A failed open ends only this helper, not the test that called it.
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    StoredFilter read(const QByteArray &bytes)
    {
        write(QStringLiteral("t.flt"), bytes);
        return framework::readStoredFilter(path(QStringLiteral("t.flt")), fields);
    }

    static QByteArray bytesOf(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const framework::FilterDictionary fields{QStringLiteral("FLTKART"),
                                             {field("ADI"), field("TUTAR"), field("TARIH"), field("NOTLAR")}};
    // Has to match the golden file in values and order: it covers letters outside Latin-1, an
    // operator with two values and rows whose second value is empty.
    const StoredFilter turkish{
        1500,
        {{"ADI", "İÇİNDE", "ğüşıöçİĞÜŞÖÇ", ""}, {"TUTAR", "ARASINDA", "0", "1.000"}, {"TARIH", "=", "31.01.2024", ""}}};

private:
    QTemporaryDir m_dir;
};

TEST_F(StoredFilters, WrittenBytesAreTheGoldenCodePage1254File)
{
    framework::writeStoredFilter(path(QStringLiteral("99FLTKART.flt")), turkish);
    const QByteArray golden = bytesOf(GoldenFile);
    // bytesOf() gives empty bytes for a file it cannot open, so without this a missing golden file
    // would look like a fault of the writer.
    ASSERT_FALSE(golden.isEmpty()) << qPrintable(GoldenFile);
    EXPECT_EQ(bytesOf(path(QStringLiteral("99FLTKART.flt"))), golden);
}

TEST_F(StoredFilters, GoldenFileReadsBackExactly)
{
    const StoredFilter back = framework::readStoredFilter(GoldenFile, fields);
    EXPECT_EQ(back.maxRecords, 1500);
    EXPECT_EQ(back.lines, turkish.lines);
}

TEST_F(StoredFilters, FilterRoundTripsThroughItsFile)
{
    // A limit of 0 is a value of its own and comes back as 0, not as the 1000 of a file without a
    // number.
    const StoredFilter mine{0, {{"NOTLAR", "<>", "a;b", "c;d"}, {"TUTAR", ">", "12.345", ""}}};
    framework::writeStoredFilter(path(QStringLiteral("r.flt")), mine);
    // Written again, the file is replaced, not added to.
    framework::writeStoredFilter(path(QStringLiteral("r.flt")), mine);
    const StoredFilter back = framework::readStoredFilter(path(QStringLiteral("r.flt")), fields);
    EXPECT_EQ(back.maxRecords, 0);
    // A reader splits at the first three ";": the first value loses its own.
    EXPECT_EQ(back.lines, QList<FilterLine>({{"NOTLAR", "<>", "a", "b;c;d"}, {"TUTAR", ">", "12.345", ""}}));
}

TEST_F(StoredFilters, ReaderKeepsOnlyWhatTheTableCanShow)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int limit;
        QList<FilterLine> lines;
    };
    // Names match ignoring case but come back in the dictionary's spelling. In the last case a
    // lone \n ends the limit and a lone \r ends the row adi;=, and the values those short rows
    // lack read as empty.
    const QList<Case> cases = {
        {"a limit after its first ;", "x;250\r\nADI;=;a;\r\n", 250, {{"ADI", "=", "a", ""}}},
        {"a limit line without a number", "bin\r\nADI;=;a;\r\n", 1000, {{"ADI", "=", "a", ""}}},
        {"an empty limit line", "\r\n", 1000, {}},
        {"an empty file", "", 1000, {}},
        {"a field the table lost", "10\r\nESKI;=;a;\r\nTUTAR;>;5;\r\n", 10, {{"TUTAR", ">", "5", ""}}},
        {"a field named twice", "10\r\nADI;=;a;\r\nadi;=;b;\r\n", 10, {{"ADI", "=", "a", ""}}},
        {"short lines and lone line ends", "10\nadi;=\rTUTAR\r\n", 10, {{"ADI", "=", "", ""}, {"TUTAR", "", "", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const StoredFilter f = read(c.bytes);
        EXPECT_EQ(f.maxRecords, c.limit);
        EXPECT_EQ(f.lines, c.lines);
    }
    EXPECT_EQ(framework::readStoredFilter(path(QStringLiteral("missing.flt")), fields).lines.size(), 0);
}

TEST_F(StoredFilters, ReaderTakesNoMoreThanNineRows)
{
    // All twelve names are in the dictionary, so only the row limit can drop rows; F9 in last
    // place shows that the first nine are kept.
    QList<framework::FilterField> many;
    QByteArray bytes = "10\r\n";
    for (int i = 1; i <= 12; ++i) {
        many << framework::FilterField{
            QStringLiteral("F%1").arg(i), QString(), QStringLiteral("V"), QString(), QString(), QString()};
        bytes += QStringLiteral("F%1;=;%1;\r\n").arg(i).toLatin1();
    }
    write(QStringLiteral("m.flt"), bytes);
    const StoredFilter f = framework::readStoredFilter(path(QStringLiteral("m.flt")), {QStringLiteral("T"), many});
    ASSERT_EQ(f.lines.size(), framework::MaxFilterFields);
    EXPECT_EQ(f.lines.last().field, QStringLiteral("F9"));
}

TEST_F(StoredFilters, FileIsNamedByTheCheckedUserAndTable)
{
    QTemporaryDir config;
    core::Session session(config.filePath(QStringLiteral("vexa.ini")));
    session.SistemYolu = path(QStringLiteral("system"));
    session.KullaniciKodu = QStringLiteral("99");
    EXPECT_EQ(framework::storedFilterPath(session, QStringLiteral("TEKLIF")),
              path(QStringLiteral("system/99TEKLIF.flt")));
    // Callers meet two exception types: a path in the table name raises DbError, a mere dot
    // UserError.
    EXPECT_THROW(framework::storedFilterPath(session, QStringLiteral("../TEKLIF")), platform::DbError);
    EXPECT_THROW(framework::storedFilterPath(session, QStringLiteral("X.TEKLIF")), platform::UserError);
    // The code becomes the start of the file name, so a separator or .. in it could lead out of
    // the folder.
    for (const char *user : {"../99", "a/b", "a\\b", ".."}) {
        session.KullaniciKodu = QLatin1String(user);
        EXPECT_THROW(framework::storedFilterPath(session, QStringLiteral("TEKLIF")), platform::UserError) << user;
    }
}

TEST(Cp1254, EveryDefinedByteRoundTrips)
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        const QString text = framework::fromCp1254(one);
        ASSERT_EQ(text.size(), 1);
        // Bytes without a character decode to U+FFFD, which has no byte to go back to.
        if (text[0] == QChar(0xFFFD))
            continue;
        EXPECT_EQ(framework::toCp1254(text), one) << b;
    }
    EXPECT_EQ(framework::fromCp1254("\x80\xFD\xDD\x81"), QStringLiteral("€ıİ\uFFFD"));
    // Latin-1 letters the Turkish page gave up for its own.
    EXPECT_EQ(framework::toCp1254(QStringLiteral("ÐÝÞðýþ✓")), QByteArray("???????"));
}

} // namespace
