/*
 * Checks that the package readers refuse office files past their limits within bounded memory, and
 * still open large ordinary ones. A fixture writes an ordinary file, then replaceParts swaps parts
 * for ones made in memory and writeRawZip lays the zip out by hand, so a header can claim a size
 * its data does not have. The three readers stand behind one pair of functions, open and damaged,
 * so a test runs its cases over the same list. The limits read from the installation's settings
 * are tested on their own.
 */
#include "printing/office/packagelimits.h"

#include "core/session/installationsettings.h"
#include "platform/usererror.h"
#include "printing/excel/excelmessages.h"
#include "printing/excel/workbookreader.h"
#include "printing/excel/xlsxsheet.h"
#include "printing/word/docxdocument.h"
#include "printing/word/wordmessages.h"
#include "tests/printing/docxfixture.h"
#include "tests/printing/xlsxfixture.h"
#include "tests/support/peakmemory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using printing::PackageLimits;

namespace {

// A qint64, so that 2048 * Mebibyte below, which is 2^31, does not overflow an int.
constexpr qint64 Mebibyte = 1024 * 1024;

/// A part as it lies in the zip: its compressed bytes, the method they are
/// in, their check sum and the sizes the zip's headers declare.
struct RawPart
{
    QByteArray name;
    quint16 method = 0;
    QByteArray data;
    quint32 crc = 0;
    quint32 declaredSize = 0;
};

// Lowest byte first, as zip headers store numbers: 20 in two bytes gives 14 00 in hexadecimal.
// Bits above the bytes asked for are dropped, so 70000 in two bytes would become 4464.
QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray result;
    for (int i = 0; i < bytes; ++i)
        result += char((value >> (8 * i)) & 0xFF);
    return result;
}

/// Writes the parts as a zip by hand, so that its headers may declare what
/// they like.
void writeRawZip(const QString &path, const QList<RawPart> &parts)
{
    QByteArray file;
    QByteArray directory;
    for (const RawPart &p : parts) {
        // These 26 bytes stand alike in a part's local header and in its directory entry, from the
        // version needed to the lengths of name and extra field. The date 0x21 is 1 January 1980,
        // the earliest a zip can state; a zero would have no month or day.
        const QByteArray common = littleEndian(20, 2) + littleEndian(0, 2) + littleEndian(p.method, 2)
                                  + littleEndian(0, 2) + littleEndian(0x21, 2) + littleEndian(p.crc, 4)
                                  + littleEndian(quint32(p.data.size()), 4) + littleEndian(p.declaredSize, 4)
                                  + littleEndian(quint32(p.name.size()), 2) + littleEndian(0, 2);
        // The entry is made before the part is appended, because file.size() is at this point the
        // offset of the part's local header. For the first part it is 0.
        directory += littleEndian(0x02014b50, 4) + littleEndian(20, 2) + common + littleEndian(0, 2)
                     + littleEndian(0, 2) + littleEndian(0, 2) + littleEndian(0, 4)
                     + littleEndian(quint32(file.size()), 4) + p.name;
        file += littleEndian(0x04034b50, 4) + common + p.name + p.data;
    }
    // Taken before the directory is appended, since the end record needs the offset at which it
    // begins.
    const quint32 directoryAt = quint32(file.size());
    file += directory + littleEndian(0x06054b50, 4) + littleEndian(0, 4) + littleEndian(quint32(parts.size()), 2)
            + littleEndian(quint32(parts.size()), 2) + littleEndian(quint32(directory.size()), 4)
            + littleEndian(directoryAt, 4) + littleEndian(0, 2);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(out.write(file), file.size());
}

/// `bytes` deflated, as a zip's part.
RawPart deflatedPart(const QByteArray &name, const QByteArray &bytes, int level = Z_BEST_COMPRESSION)
{
    z_stream stream{};
    // Negative window bits give raw deflate data without zlib's header and trailer, which is the
    // form a zip holds.
    deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // deflateBound is the most the input can take, so the one call with Z_FINISH below has room to
    // end the stream.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
    return {name, Z_DEFLATED, out, crc, quint32(bytes.size())};
}

/// A deflated part that inflates to `mebibytes` of zeros, made in a moment:
/// one mebibyte deflated and flushed, so that its copies may follow one
/// another, then the last block.
RawPart zerosPart(const QByteArray &name, int mebibytes)
{
    const QByteArray zeros(Mebibyte, '\0');
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray block(64 * 1024, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
    stream.avail_in = uInt(zeros.size());
    stream.next_out = reinterpret_cast<Bytef *>(block.data());
    stream.avail_out = uInt(block.size());
    // A full flush ends on a byte boundary and forgets the window, so the block refers to nothing
    // before it and does not end the stream. That is what lets its copies stand one after another.
    deflate(&stream, Z_FULL_FLUSH);
    block.resize(block.size() - qsizetype(stream.avail_out));
    QByteArray last(64, Qt::Uninitialized);
    stream.next_out = reinterpret_cast<Bytef *>(last.data());
    stream.avail_out = uInt(last.size());
    // No input is left, so this writes just the final empty block that closes the stream after the
    // last copy.
    deflate(&stream, Z_FINISH);
    last.resize(last.size() - qsizetype(stream.avail_out));
    deflateEnd(&stream);

    // Multiplied in 64 bits and then narrowed: 1800 MiB is 1,887,436,800 and fits the 32-bit
    // field, while 4096 MiB would come out as 0.
    RawPart part{name, Z_DEFLATED, {}, 0, quint32(qint64(mebibytes) * Mebibyte)};
    part.data.reserve(block.size() * mebibytes + last.size());
    const uLong blockCrc = crc32(0, reinterpret_cast<const Bytef *>(zeros.constData()), uInt(zeros.size()));
    uLong crc = 0;
    for (int i = 0; i < mebibytes; ++i) {
        part.data += block;
        // Joins the check sums by length, so the whole part's value is found without running over
        // all its zeros. Starting from 0, the check sum of no bytes, two rounds give that of 2
        // MiB.
        crc = crc32_combine(crc, blockCrc, Mebibyte);
    }
    part.data += last;
    part.crc = quint32(crc);
    return part;
}

/// The zip at `path` written again with `replacements` in place of the
/// parts of their names (the others deflated as they were), those of names
/// it lacks last.
void replaceParts(const QString &path, QList<RawPart> replacements)
{
    // The list of replacements is a copy that is used up: a part found in the archive is taken out
    // of it, and what remains at the end names parts the archive lacks. The order of the archive's
    // own parts is kept.
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    ASSERT_TRUE(archive);
    QList<RawPart> parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const QByteArray name = zip_get_name(archive, zip_uint64_t(i), 0);
        const auto replacement
            = std::find_if(replacements.begin(), replacements.end(), [&](const RawPart &p) { return p.name == name; });
        if (replacement != replacements.end()) {
            parts << *replacement;
            replacements.erase(replacement);
            continue;
        }
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        parts << deflatedPart(name, bytes);
    }
    zip_discard(archive);
    writeRawZip(path, parts + replacements);
}

/// A part stored as it is.
RawPart storedPart(const QByteArray &name, const QByteArray &bytes)
{
    const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
    return {name, 0, bytes, crc, quint32(bytes.size())};
}

const QByteArray SheetPart = "xl/worksheets/sheet1.xml";
const QByteArray DocumentPart = "word/document.xml";

/// The readers of a package: what they say of a file they refuse (empty
/// for one they read), and what they say of a damaged one.
struct PackageReader
{
    const char *name;
    /// The kind of file it reads: its part that a case replaces.
    QByteArray part;
    std::function<QString(const QString &path, const PackageLimits &)> open;
    // A refusal for a limit is expected to equal this text, so the user is told of an unreadable
    // file in both cases.
    std::function<QString(const QString &path)> damaged;
};

// Turns a constructor that throws into the form the workbook reader has: the error's text, or
// empty when it opened. Exceptions other than UserError pass on and fail the test.
QString refusal(const std::function<void()> &open)
{
    try {
        open();
    } catch (const platform::UserError &e) {
        return e.text();
    }
    return {};
}

const QList<PackageReader> Readers{
    {"workbook reader", SheetPart,
     [](const QString &path, const PackageLimits &limits) { return printing::openWorkbook(path, limits).error; },
     [](const QString &path) -> QString {
         return printing::messages::WorkbookUnreadable + printing::messages::WorkbookCorrupt + u" ("_s
                + QDir::toNativeSeparators(path) + u")"_s;
     }},
    {"Excel template", SheetPart,
     [](const QString &path, const PackageLimits &limits) {
         return refusal([&] { printing::XlsxSheet sheet(path, limits); });
     },
     [](const QString &path) -> QString { return printing::messages::WorkbookUnreadable + path; }},
    {"Word template", DocumentPart,
     [](const QString &path, const PackageLimits &limits) {
         return refusal([&] { printing::DocxDocument document(path, limits); });
     },
     [](const QString &path) -> QString { return printing::messages::DocumentUnreadable + path; }},
};

class PackageLimitsTest : public ::testing::Test
{
protected:
    /// A workbook or a Word document of the reader's kind, as an office
    /// program saves it.
    QString ordinary(const PackageReader &reader, const QString &name)
    {
        const QString path = m_dir.filePath(name + (reader.part == DocumentPart ? u".docx"_s : u".xlsx"_s));
        if (reader.part == DocumentPart)
            vexa::testing::writeDocx(path, u"<w:p><w:r><w:t>Sayın müşterimiz</w:t></w:r></w:p>"_s);
        else
            vexa::testing::writeWorkbook(
                path, u"<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>STK</t></is></c></row></sheetData>"_s);
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(PackageLimitsTest, APartThatInflatesFarPastWhatAnOfficeProgramSavesIsRefusedWithinBoundedMemory)
{
    // 2,007 bytes, so the first case is small in all but its declared size: a reader that reserved
    // memory by the header would ask for 1.9 GB.
    const QByteArray smallXml = "<a>" + QByteArray(2000, 'x') + "</a>";
    struct Bomb
    {
        const char *what;
        std::function<RawPart(const QByteArray &part)> make;
    };
    const QList<Bomb> bombs{
        // A file of a few kilobytes whose directory claims 1.9 GB.
        {"declares 1.9 GB",
         [&](const QByteArray &part) {
             RawPart p = deflatedPart(part, smallXml);
             p.declaredSize = 1'900'000'000;
             return p;
         }},
        // Two megabytes that inflate to 1.8 GiB of zeros.
        {"inflates to 1.8 GiB", [](const QByteArray &part) { return zerosPart(part, 1800); }},
        // Some 600 KB that inflate to 600 MiB.
        {"inflates to 600 MiB", [](const QByteArray &part) { return zerosPart(part, 600); }},
        // The same, its directory claiming a size that passes every limit.
        {"inflates past its declared size",
         [](const QByteArray &part) {
             RawPart p = zerosPart(part, 600);
             // The header claims 1 MiB while the data gives 600, so checking the header alone lets
             // it by; the bytes have to be counted as they inflate.
             p.declaredSize = 1024 * 1024;
             return p;
         }},
    };
    int file = 0;
    for (const PackageReader &reader : Readers) {
        for (const Bomb &bomb : bombs) {
            SCOPED_TRACE(std::string(reader.name) + ": " + bomb.what);
            const QString path = ordinary(reader, u"bomba%1"_s.arg(++file));
            replaceParts(path, {bomb.make(reader.part)});
            ASSERT_LT(QFileInfo(path).size(), 3 * Mebibyte);

            // The reset comes after the file is built, or the memory that took could hide what the
            // open itself takes.
            ASSERT_TRUE(vexa::testing::resetPeakMemory());
            const qint64 before = vexa::testing::peakMemoryKilobytes();
            EXPECT_EQ(reader.open(path, PackageLimits()), reader.damaged(path));
            // 200 MiB is a third of 600 MiB, the smallest of the parts that really inflate, so a
            // reader that held one whole would fail.
            EXPECT_LT(vexa::testing::peakMemoryKilobytes() - before, 200 * 1024);
        }
    }
}

/// `bytes` of text that compresses as an office program's XML does: Turkish
/// words in a varying order.
QByteArray wordsText(QRandomGenerator &random, int bytes)
{
    static const char *words[] = {"vida", "somun", "çelik", "paslanmaz", "kablo", "boru", "dirsek", "vana",
                                  "conta", "pul", "rulman", "kayış", "motor", "pompa", "filtre", "şalter"};
    QByteArray text;
    while (text.size() < bytes)
        text += QByteArray(words[random.bounded(16)]) + ' ' + QByteArray::number(random.bounded(100000)) + ' ';
    return text.left(bytes);
}

TEST_F(PackageLimitsTest, OrdinaryWorkbooksAndTemplatesOfFiftyMegabytesStillOpen)
{
    QRandomGenerator random(20260305);
    // A picture does not compress.
    QByteArray picture(40 * Mebibyte, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32 *>(picture.data()), picture.size() / 4);
    // In the Word document, 100,000 paragraphs of 520 bytes of words and 33 of tags make some 55
    // million bytes, past the 50 MiB (52,428,800) asserted below.
    constexpr int Rows = 100'000;

    // Files by the part they carry: both Excel readers share one workbook, so three readers need
    // two builds.
    QHash<QByteArray, QString> files;
    for (const PackageReader &reader : Readers) {
        SCOPED_TRACE(reader.name);
        QString &path = files[reader.part];
        if (path.isEmpty()) {
            path = ordinary(reader, u"buyuk"_s);
            QByteArray xml;
            xml.reserve(60 * Mebibyte);
            if (reader.part == DocumentPart) {
                xml = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
                for (int p = 0; p < Rows; ++p)
                    xml += "<w:p><w:r><w:t>" + wordsText(random, 520) + "</w:t></w:r></w:p>";
                xml += "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"teklif__TEKLIFNO\"/><w:bookmarkEnd w:id=\"0\"/></w:p>"
                       "</w:body></w:document>";
            } else {
                xml = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
                for (int r = 1; r <= Rows; ++r) {
                    const QByteArray row = QByteArray::number(r);
                    xml += "<row r=\"" + row + "\"><c r=\"A" + row + "\" t=\"inlineStr\"><is><t>STK-" + row
                           + "</t></is></c><c r=\"B" + row + "\" t=\"inlineStr\"><is><t>" + wordsText(random, 360)
                           + "</t></is></c>";
                    for (const char *column : {"C", "D", "E", "F"})
                        xml += "<c r=\"" + QByteArray(column) + row + "\"><v>"
                               + QByteArray::number(random.bounded(1000000) / 100.0) + "</v></c>";
                    xml += "</row>";
                }
                xml += "</sheetData></worksheet>";
            }
            ASSERT_GT(xml.size(), 50 * Mebibyte);
            // Best speed keeps the build short, and the picture is stored because deflating random
            // bytes gains nothing. Beside its 40 MiB, the deflated XML has to bring about 10 more
            // for the size asserted next.
            replaceParts(path, {deflatedPart(reader.part, xml, Z_BEST_SPEED),
                                storedPart((reader.part == DocumentPart ? "word/" : "xl/") + QByteArray("media/image1.jpeg"),
                                           picture)});
            ASSERT_GT(QFileInfo(path).size(), 50 * Mebibyte);
        }
        EXPECT_EQ(reader.open(path, PackageLimits()), QString());
    }
}

TEST_F(PackageLimitsTest, APackagePastTheLimitsGivenIsRefusedAndOneWithinThemRead)
{
    QRandomGenerator random(7);
    const QByteArray words = wordsText(random, int(2 * Mebibyte));
    // Long runs and a few letters of their own: it deflates about a hundred times.
    QByteArray repeated;
    // A round is 1,013 bytes, 1,000 of them dashes; the six random letters keep the rounds from
    // being alike, which would deflate much further.
    while (repeated.size() < 4 * Mebibyte) {
        repeated += "<b>" + QByteArray(1000, '-');
        for (int i = 0; i < 6; ++i)
            repeated += char('a' + random.bounded(26));
        repeated += "</b>";
    }
    struct Case
    {
        const char *what;
        QByteArray xml;
        /// With a second part of 1 MiB that the reader reads too.
        bool second;
        PackageLimits refusing;
    };
    // In each case one limit is tight and the other two are wide, so the refusal can come from
    // that one alone: 2 MiB against 1.5 for a part, 2 and 1 MiB against 2.5 together, and about a
    // hundredfold against 50.
    const QList<Case> cases{
        {"a part of 2 MiB", words, false, {Mebibyte * 3 / 2, 512 * Mebibyte, 200}},
        {"a package of 3 MiB", words, true, {256 * Mebibyte, Mebibyte * 5 / 2, 200}},
        {"a part that inflates some 100 times", repeated, false, {256 * Mebibyte, 512 * Mebibyte, 50}},
    };
    int file = 0;
    for (const PackageReader &reader : Readers) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(reader.name) + ": " + c.what);
            const QString path = ordinary(reader, u"sinir%1"_s.arg(++file));
            // The bytes in a part of the reader's kind.
            const QByteArray xml
                = reader.part == DocumentPart
                      ? QByteArray("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                                   "<w:body><x>" + c.xml + "</x></w:body></w:document>")
                      : QByteArray("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                   "<sheetData/><x>" + c.xml + "</x></worksheet>");
            const RawPart part = deflatedPart(reader.part, xml);
            // The tight inflation case checks its own data: the ratio must lie above the limit
            // given and below the default, or one of the two expectations at the end would fail
            // for the wrong reason.
            if (c.refusing.inflation < PackageLimits().inflation) {
                const double inflation = double(xml.size()) / double(part.data.size());
                ASSERT_TRUE(inflation > c.refusing.inflation && inflation < PackageLimits().inflation) << inflation;
            }
            QList<RawPart> parts{part};
            if (c.second)
                parts << (reader.part == DocumentPart
                              ? storedPart("word/media/image1.jpeg", QByteArray(int(Mebibyte), 'x'))
                              : deflatedPart("xl/sharedStrings.xml",
                                             "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                             "<si><t>" + wordsText(random, int(Mebibyte)) + "</t></si></sst>"));
            replaceParts(path, parts);
            // The same file is read under the defaults first, which shows that the refusal after
            // it comes from the limits given and not from the file's content.
            EXPECT_EQ(reader.open(path, PackageLimits()), QString());
            EXPECT_EQ(reader.open(path, c.refusing), reader.damaged(path));
        }
    }
}

TEST(PackageLimitsSettings, TheInstallationSetsWhatItNamesAndKeepsTheDefaultsOfTheRest)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"vexa.ini"_s);
    const PackageLimits defaults;
    {
        const PackageLimits none = printing::readPackageLimits(core::InstallationSettings(ini));
        EXPECT_EQ(none.partBytes, defaults.partBytes);
        EXPECT_EQ(none.packageBytes, defaults.packageBytes);
        EXPECT_EQ(none.inflation, defaults.inflation);
    }
    {
        // The block ends the QSettings object, whose destructor writes the file; without it the
        // reader could find the old content.
        QSettings file(ini, QSettings::IniFormat);
        file.setValue(u"Office/MaxPartMB"_s, 64);
        // Zero is not a limit of nothing: it keeps the default, as do the negative number and the
        // text that is no number further down.
        file.setValue(u"Office/MaxPackageMB"_s, 0);
        file.setValue(u"Office/MaxInflation"_s, 500);
    }
    PackageLimits read = printing::readPackageLimits(core::InstallationSettings(ini));
    EXPECT_EQ(read.partBytes, 64 * Mebibyte);
    EXPECT_EQ(read.packageBytes, defaults.packageBytes);
    EXPECT_EQ(read.inflation, 500);
    {
        QSettings file(ini, QSettings::IniFormat);
        file.setValue(u"Office/MaxPartMB"_s, -5);
        // 2048 MiB are 2^31 bytes, one more than a 32-bit int holds, so the limit has to be
        // computed in 64 bits.
        file.setValue(u"Office/MaxPackageMB"_s, 2048);
        file.setValue(u"Office/MaxInflation"_s, u"çok"_s);
    }
    read = printing::readPackageLimits(core::InstallationSettings(ini));
    EXPECT_EQ(read.partBytes, defaults.partBytes);
    EXPECT_EQ(read.packageBytes, 2048 * Mebibyte);
    EXPECT_EQ(read.inflation, defaults.inflation);
}

} // namespace
