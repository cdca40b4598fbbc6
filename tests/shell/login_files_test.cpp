/*
 * Checks how the text file of firm aliases is decoded, edited and written back, and how an alias
 * is picked from its lines. TextLines turns bytes into lines and remembers the encoding and line
 * break, so that toBytes() can give the same bytes again. FirmAliasList works on those lines
 * alone: choose() rearranges them, and the result goes back into a copy of the TextLines to be
 * compared with a golden file. FirmAlias splits a single line into its fields and judges whether
 * they suffice to connect.
 */
#include "shell/login/firmaliases.h"
#include "shell/login/textlines.h"
#include "shell/login/windows1254.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;
using shell::FirmAlias;
using shell::FirmAliasList;
using shell::TextLines;

namespace {

QString goldenPath(const char *name)
{
    return vexa::testing::testPath("testSourceDir", u"golden/login/") + QLatin1String(name);
}

// The check is an EXPECT because ASSERT cannot be used in a function that returns a value. A file
// that does not open gives empty bytes, and the calling test goes on and fails on its comparisons.
QByteArray golden(const char *name)
{
    QFile file(goldenPath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Written by another program (Python's codecs), so that what they hold
// does not rest on this program's own reading.
const QStringList GoldenLines = {
    QStringLiteral("ŞİRKET;sirket;192.168.1.10"),
    QStringLiteral("*GİZLİ;gizli_db;sunucu\\örnek"),
    QStringLiteral("Çağrı Merkezi;cagri.vexa;;sqlite"),
    QStringLiteral("ığüşöç ĞÜŞİÖÇ;x;y"),
};

TEST(LoginTextFiles, EachEncodingIsReadAndWrittenBackByteForByte)
{
    const struct
    {
        const char *file;
        TextLines::Encoding encoding;
    } cases[] = {
        {"firma-utf8.txt", TextLines::Encoding::Utf8},
        {"firma-utf8-mark.txt", TextLines::Encoding::Utf8WithMark},
        {"firma-utf16le.txt", TextLines::Encoding::Utf16LE},
        {"firma-utf16be.txt", TextLines::Encoding::Utf16BE},
        {"firma-cp1254.txt", TextLines::Encoding::Windows1254},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = golden(c.file);
        const TextLines file = TextLines::fromBytes(bytes);
        EXPECT_EQ(file.encoding, c.encoding) << c.file;
        EXPECT_EQ(file.lines, GoldenLines) << c.file;
        EXPECT_EQ(file.lineBreak, QStringLiteral("\r\n")) << c.file;
        // Comparing bytes and not lines also covers what the lines do not show, such as a leading
        // mark and the break after the last line.
        EXPECT_EQ(file.toBytes(), bytes) << c.file;

        // A changed list keeps the file's encoding.
        TextLines changed = file;
        // Moving a line keeps the Turkish letters in the file, so the encoding can still be
        // recognised from the changed bytes. The third line, index 2, becomes the first.
        changed.lines.move(2, 0);
        const TextLines reread = TextLines::fromBytes(changed.toBytes());
        EXPECT_EQ(reread.encoding, c.encoding) << c.file;
        EXPECT_EQ(reread.lines.first(), GoldenLines[2]) << c.file;
    }
}

TEST(LoginTextFiles, LineBreaksAndTheLastLineAreKeptAsWritten)
{
    // The lines alone do not tell whether the last one ended in a break: "a\nb" and "a\r\nb\r\n"
    // both give a and b. The second comparison below therefore checks that this is remembered
    // apart from the lines. A mark with nothing after it gives no lines, yet is written back,
    // while a single "\n" is one empty line.
    const struct
    {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"\xEF\xBB\xBF", {}},
        {"\n", {QString()}},
        {"a", {QStringLiteral("a")}},
        {"a\nb", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a\r\nb\r\n", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a\n\nb\n", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
    };
    for (const auto &c : cases) {
        const TextLines file = TextLines::fromBytes(c.bytes);
        EXPECT_EQ(file.lines, c.lines) << c.bytes.toStdString();
        EXPECT_EQ(file.toBytes(), c.bytes) << c.bytes.toStdString();
    }
}

TEST(LoginTextFiles, BytesThatAreNoUtf8AreWindows1254)
{
    // "İstanbul" in the Turkish code page: 0xDD is no UTF-8 lead byte.
    const TextLines file = TextLines::fromBytes("\xDDstanbul;ist;s\r\n");
    // The byte after 0xDD is "s", 0x73, which cannot continue a UTF-8 sequence, so the whole text
    // is read in the code page instead.
    EXPECT_EQ(file.encoding, TextLines::Encoding::Windows1254);
    EXPECT_EQ(file.lines, QStringList{QStringLiteral("İstanbul;ist;s")});

    // A new alias that the code page cannot hold keeps the file's encoding.
    TextLines changed = file;
    changed.lines.prepend(QStringLiteral("東京;t;s"));
    // Each of the two characters the code page lacks becomes one "?", and the new line takes the
    // file's "\r\n". The name is lost, but the lines already there keep their bytes.
    EXPECT_EQ(changed.toBytes(), QByteArray("??;t;s\r\n\xDDstanbul;ist;s\r\n"));
}

TEST(LoginTextFiles, ANewFileIsUtf8WithALineFeedAfterEachLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("firma.txt"));
    // Reading a path where no file exists gives an empty list and no failure, so a first start
    // needs no special case.
    TextLines file = TextLines::readFile(path);
    EXPECT_TRUE(file.lines.isEmpty());
    file.lines = QStringList{QStringLiteral("Şube;ş;s"), QStringLiteral("b;c;d")};
    file.writeFile(path);
    QFile written(path);
    // Opened without the Text flag, so a "\r\n" would not be turned into "\n" and would fail the
    // comparison.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QStringLiteral("Şube;ş;s\nb;c;d\n").toUtf8());
}

TEST(LoginTextFiles, Windows1254MapsEveryByteAndBack)
{
    QByteArray all;
    // An int counts, since a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = shell::windows1254::decode(all);
    // One character for each byte is required before going on, because the checks below use the
    // byte value as the index into the text.
    ASSERT_EQ(text.size(), 256);
    // Equality here also means that no two bytes decode to the same character, or one of them
    // could not come back.
    EXPECT_EQ(shell::windows1254::encode(text), all);
    // These six positions are where the upper range from 0xA0 on differs from Latin-1; 0x80 is the
    // euro sign, U+20AC.
    EXPECT_EQ(text.mid(0xD0, 1) + text.mid(0xDD, 2) + text.mid(0xF0, 1) + text.mid(0xFD, 2), QStringLiteral("ĞİŞğış"));
    EXPECT_EQ(text[0x80], QChar(0x20AC));

    // Where Qt converts the code page through ICU, both agree on every byte.
    QStringDecoder icu("windows-1254");
    // Placed after the checks of the own table, so those have run even where the comparison with
    // Qt is skipped.
    if (!icu.isValid())
        GTEST_SKIP() << "Qt converts no Windows-1254 here";
    EXPECT_EQ(QString(icu(all)), text);
}

/// firma-before.txt: an alias at the top with a fourth field, a blank line,
/// a hidden alias, a line without ";", a line of blanks, an SQLite alias.
TEST(LoginFirmAliases, TheChosenLineMovesToTheTopAsTyped)
{
    const struct
    {
        const char *typed;
        const char *after;
        FirmAlias chosen;
    } cases[] = {
        // Another letter case matches; blank lines go, the line without ";" stays.
        {"merkez", "firma-after-merkez.txt",
         {QStringLiteral("merkez"), QStringLiteral("merkez_db"), QStringLiteral("10.0.0.5"), QStringLiteral("postgres")}},
        // A hidden alias typed without its "*" is no longer hidden …
        {"gizli", "firma-after-gizli.txt",
         {QStringLiteral("gizli"), QStringLiteral("gizli_db"), QStringLiteral("10.0.0.6"), std::nullopt}},
        // … and typed with it, stays hidden.
        {"*gizli", "firma-after-hidden-gizli.txt",
         {QStringLiteral("*gizli"), QStringLiteral("gizli_db"), QStringLiteral("10.0.0.6"), std::nullopt}},
        {"ŞUBE", "firma-after-sube.txt",
         {QStringLiteral("ŞUBE"), QStringLiteral("sube.vexa"), QString(), QStringLiteral("sqlite")}},
    };
    const TextLines before = TextLines::fromBytes(golden("firma-before.txt"));
    // The visible names keep the order and spelling of the file; the hidden alias and the line
    // without ";" are left out.
    EXPECT_EQ(FirmAliasList(before.lines).visibleAliases(), (QStringList{QStringLiteral("MERKEZ"), QStringLiteral("Şube")}));
    for (const auto &c : cases) {
        // Built anew for each case, since choose() changes the list and a second choice would
        // start from the first one's order.
        FirmAliasList aliases(before.lines);
        const std::optional<FirmAlias> chosen = aliases.choose(QString::fromUtf8(c.typed));
        ASSERT_TRUE(chosen) << c.typed;
        // The chosen alias carries the name as typed, "merkez" and not the stored "MERKEZ", with
        // the other fields from the file.
        EXPECT_EQ(chosen->line(), c.chosen.line()) << c.typed;
        // Copying the file as read keeps its encoding and line break, so that only the lines can
        // differ from the golden file.
        TextLines after = before;
        after.lines = aliases.lines();
        EXPECT_EQ(after.toBytes(), golden(c.after)) << c.typed;
    }
}

TEST(LoginFirmAliases, ALineWithoutSemicolonOrAnotherAliasIsNeverChosen)
{
    FirmAliasList aliases(TextLines::fromBytes(golden("firma-before.txt")).lines);
    const QStringList lines = aliases.lines();
    // Only the whole first field counts as a name: neither the longer "MERKEZ2", nor "*" without a
    // name, nor a name with the next field attached is accepted.
    for (const char *typed : {"bozuk satır", "bozuk", "MERKEZ2", "*", "GİZLİ;gizli_db"})
        EXPECT_FALSE(aliases.choose(QString::fromUtf8(typed))) << typed;
    // A failed choice must leave the list as it was, with nothing moved or dropped.
    EXPECT_EQ(aliases.lines(), lines);
}

TEST(LoginFirmAliases, LetterCaseFollowsTurkishRules)
{
    const struct
    {
        const char *stored;
        const char *typed;
        bool matches;
    } cases[] = {
        {"İZMİR", "izmir", true},
        {"ISPARTA", "ısparta", true},
        {"ISPARTA", "isparta", false}, // I and ı, İ and i are the pairs
        {"Çorum", "ÇORUM", true},
    };
    for (const auto &c : cases) {
        FirmAliasList aliases({QString::fromUtf8(c.stored) + QStringLiteral(";db;s")});
        EXPECT_EQ(aliases.choose(QString::fromUtf8(c.typed)).has_value(), c.matches) << c.stored << " / " << c.typed;
    }
}

TEST(LoginFirmAliases, TheFourthFieldNamesTheServerKind)
{
    // A missing and an empty fourth field both mean no kind of its own, and the kind given to
    // isComplete() then applies. A kind the line names goes first: the SQLite lines are complete
    // without a server although Postgres is passed, while Postgres needs both database and server.
    // "mssql" is reported as unknown and still counts as complete, so hasUnknownKind() has to be
    // asked separately.
    const struct
    {
        const char *line;
        std::optional<platform::Backend> backend;
        bool unknown;
        bool completeOnPostgres;
    } cases[] = {
        {"A;firma;10.0.0.1", std::nullopt, false, true},
        {"A;firma;10.0.0.1;postgres", platform::Backend::Postgres, false, true},
        {"A;firma;;POSTGRES", platform::Backend::Postgres, false, false},
        {"A;firma.vexa;;sqlite", platform::Backend::Sqlite, false, true},
        {"A;firma.vexa; ; SQLite ", platform::Backend::Sqlite, false, true},
        {"A;;10.0.0.1;postgres", platform::Backend::Postgres, false, false},
        {"A;firma;10.0.0.1;mssql", std::nullopt, true, true},
        {"A;firma;10.0.0.1;", std::nullopt, false, true},
    };
    for (const auto &c : cases) {
        const std::optional<FirmAlias> alias = FirmAlias::parse(QString::fromUtf8(c.line));
        ASSERT_TRUE(alias) << c.line;
        EXPECT_EQ(alias->backend(), c.backend) << c.line;
        EXPECT_EQ(alias->hasUnknownKind(), c.unknown) << c.line;
        EXPECT_EQ(alias->isComplete(platform::Backend::Postgres), c.completeOnPostgres) << c.line;
        // Blanks and letter case are ignored only when the kind is read: " SQLite " means Sqlite,
        // but line() returns it with its blanks, and a trailing ";" stays too.
        EXPECT_EQ(alias->line(), QString::fromUtf8(c.line)) << "a line is written back as read";
    }
}

} // namespace
