/*
 * Checks the encoders that mail headers and attachments are built from: encoded words, display
 * names, file name parameters and Base64 lines. Short inputs are compared with their exact output.
 * Long ones are decoded again and compared with the source, and their pieces are measured, so the
 * exact places of the cuts stay free.
 */
#include "messaging/mimeencoding.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace vexa::messaging;

namespace {

// The text of a header made of encoded words, each checked to be whole UTF-8 on its own.
QString decodeWords(const QByteArray &header, bool &wordsWhole)
{
    // Matches Base64 words in UTF-8. Anything between the words, such as folding, is passed over
    // and does not reach the result.
    static const QRegularExpression word(QStringLiteral(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)"));
    QByteArray bytes;
    wordsWhole = true;
    for (const QRegularExpressionMatch &match : word.globalMatch(QString::fromLatin1(header))) {
        const QByteArray piece = QByteArray::fromBase64(match.captured(1).toLatin1());
        // A new decoder for each word keeps no state from the last one. If a character were cut
        // between two words, the second would begin with a continuation byte and be reported as an
        // error.
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The conversion to QString is what runs the decoder; with auto here, hasError() would be
        // asked before anything was decoded.
        const QString decoded = utf8(piece);
        // 75 characters is the longest an encoded word may be, delimiters included.
        wordsWhole = wordsWhole && !utf8.hasError() && match.capturedLength() <= 75;
        bytes += piece;
    }
    return QString::fromUtf8(bytes);
}

} // namespace

TEST(EncodedWords, PlainAsciiStaysAndEverythingElseRoundTripsInWholeWords)
{
    EXPECT_EQ(encodedWords(QStringLiteral("Cari Hesap Ekstresi")), QByteArray("Cari Hesap Ekstresi"));

    // The long text is 31 bytes twelve times over, 372 bytes. A word of 75 characters has 12 of
    // overhead and room for 60 of Base64, which is 45 bytes, so at least nine words are needed and
    // the cuts get tested.
    const QString cases[] = {
        QStringLiteral("Şirket Ünvanı Cari Hesap Ekstresi"),
        QStringLiteral("Fatura =?UTF-8?Q?x?= 12"), // looks like an encoded word: must be encoded itself
        QStringLiteral("Tab\there"),
        QString(QStringLiteral("ğüşıöç İĞÜŞÖÇ 😀 ")).repeated(12), // long, with characters of four bytes
    };
    for (const QString &text : cases) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray header = encodedWords(text);
        EXPECT_TRUE(header.startsWith("=?UTF-8?B?"));
        bool whole = false;
        EXPECT_EQ(decodeWords(header, whole), text);
        EXPECT_TRUE(whole);
        // The CR is still on the line and counts towards the 78.
        for (const QByteArray &line : header.split('\n'))
            EXPECT_LE(line.size(), 78);
    }
}

TEST(DisplayName, AtomsStayQuotedStringsEscapeAndOthersAreEncoded)
{
    // A comma would separate two addresses, so it forces quotes; inside them, quote and backslash
    // get a backslash. Gül is four bytes in UTF-8, which gives eight Base64 characters with two of
    // padding.
    const struct
    {
        const char *name;
        QByteArray expected;
    } cases[] = {
        {"Ali Veli", "Ali Veli"},
        {"Veli, Ali", "\"Veli, Ali\""},
        {"Ali \"Kasa\" \\ Veli", "\"Ali \\\"Kasa\\\" \\\\ Veli\""},
        {"Gül", "=?UTF-8?B?R8O8bA==?="},
    };
    for (const auto &c : cases)
        EXPECT_EQ(displayName(QString::fromUtf8(c.name)), c.expected) << c.name;
}

TEST(Rfc2231Parameter, SafeNamesQuotedOthersPercentEncodedAndContinued)
{
    EXPECT_EQ(rfc2231Parameter("filename", QStringLiteral("ekstre 2024.pdf")), QByteArray("filename=\"ekstre 2024.pdf\""));
    EXPECT_EQ(rfc2231Parameter("filename", QStringLiteral("Şubat \"ekstre\".pdf")),
              QByteArray("filename*=UTF-8''%C5%9Eubat%20%22ekstre%22.pdf"));

    const QString longName = QStringLiteral("Çağrı Özgür İşçi Ürünleri Cari Hesap Ekstresi Ocak Şubat Mart 2024.pdf");
    const QByteArray parameter = rfc2231Parameter("filename", longName);
    // Splitting at the semicolon is possible because the name contains none.
    const QByteArrayList pieces = parameter.split(';');
    ASSERT_GT(pieces.size(), 1);
    QByteArray joined;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QByteArray piece = pieces.at(i).trimmed();
        // The pieces are numbered from 0, and the character set stands in the first one alone:
        // filename*0*=UTF-8'' and then filename*1*=.
        const QByteArray prefix = "filename*" + QByteArray::number(i) + "*=" + (i == 0 ? "UTF-8''" : "");
        ASSERT_TRUE(piece.startsWith(prefix)) << piece.constData();
        piece = piece.mid(prefix.size());
        EXPECT_LE(piece.size(), 60);
        // No escape is cut between two pieces.
        EXPECT_FALSE(piece.right(1) == "%" || piece.right(2).startsWith('%')) << piece.constData();
        joined += piece;
    }
    // Decoded after joining, since the bytes of one letter may lie in two pieces as long as each
    // %XX is whole.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(joined)), longName);
}

TEST(Base64Lines, LinesOf76EndedByCrlfDecodeBack)
{
    QByteArray data;
    // The product is cut to one byte. As 7 and 256 have no common factor, the first 256 steps
    // produce every byte value once, zero and line breaks included.
    for (int i = 0; i < 300; ++i)
        data += char(i * 7);
    const QByteArray lines = base64Lines(data);
    const QByteArrayList split = lines.split('\n');
    ASSERT_EQ(split.size(), 7); // 400 characters: five full lines, one of 20, and the empty rest
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(split.at(i).size(), 77) << i; // 76 and the CR
    EXPECT_TRUE(lines.endsWith("\r\n"));
    EXPECT_EQ(QByteArray::fromBase64(QByteArray(lines).replace("\r\n", "")), data);
    // Empty input gives no line at all, not a lone CRLF.
    EXPECT_EQ(base64Lines(QByteArray()), QByteArray());
}
