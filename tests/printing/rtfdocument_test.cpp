/*
 * Tests the conversion between text documents and RTF in both directions. Documents are compared
 * through stretches(), which flattens them into one string per formatted fragment, so two
 * documents with different defaults can still prove equal in what they show. A golden file fixes
 * the stored form, while RTF from another writer and plain text cover the reading side.
 */
#include "printing/text/rtfdocument.h"
#include "printing/text/rtfreader.h"

#include "tests/printing/golden.h"
#include "tests/support/qtprinters.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using vexa::printing::documentToRtf;
using vexa::printing::rtfToDocument;

namespace {

/// Each stretch of the document with what it shows: its paragraph's
/// alignment, font, size, styles and colour, the defaults resolved.
QStringList stretches(const QTextDocument &document)
{
    QStringList out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The mask drops the vertical bits, leaving 1 for left and 4 for centred in the expected
        // strings.
        const QString alignment = QString::number(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
        // An empty paragraph has no fragments and would vanish from the comparison without its own
        // entry.
        if (block.begin().atEnd())
            out << QStringLiteral("¶%1 (empty)").arg(alignment);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            // A size that was not set resolves to the document's default, so typed text without a
            // size equals text read back with that size written out.
            const qreal size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                                          : document.defaultFont().pointSizeF();
            const QString styles = QString(f.fontWeight() >= QFont::DemiBold ? QStringLiteral("b") : QString())
                                   + (f.fontItalic() ? QStringLiteral("i") : QString())
                                   + (f.fontUnderline() ? QStringLiteral("u") : QString());
            // A brush without a style means no colour was set, which keeps the automatic colour
            // apart from an explicit black.
            const QString color = f.foreground().style() == Qt::NoBrush ? QStringLiteral("auto") : f.foreground().color().name();
            // The three strings fill %1 to %3 in one pass, then the size takes %4 and the last
            // pair %5 and %6. A fragment without styles leaves two spaces before its colour, as in
            // "Tahoma 8  auto".
            out << QStringLiteral("¶%1 \"%2\" %3 %4 %5 %6")
                       .arg(alignment, it.fragment().text(),
                            families.isEmpty() ? document.defaultFont().family() : families.first())
                       .arg(size)
                       .arg(styles, color);
        }
    }
    return out;
}

QString golden(const char *name)
{
    // Latin-1 maps each byte to the character of the same value, so no byte is lost before the
    // comparison.
    return QString::fromLatin1(vexa::testing::goldenFile(QLatin1String(name)));
}

} // namespace

// A description with bold Turkish letters, a colour, a size and a centred
// paragraph is stored as the golden file, and the golden file reads back as
// the same description and is stored again unchanged.
TEST(RtfDocument, ADescriptionIsStoredAndReadBackUnchanged)
{
    QTextDocument typed;
    typed.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor cursor(&typed);
    cursor.insertText(QStringLiteral("Teslimat: "), QTextCharFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("ŞİĞÜÖÇıİ"), bold);
    cursor.insertText(QStringLiteral(" "), QTextCharFormat());
    QTextCharFormat red;
    red.setForeground(QColor(0xC0, 0x00, 0x00));
    cursor.insertText(QStringLiteral("kırmızı {not}"), red);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred, QTextCharFormat());
    QTextCharFormat large;
    large.setFontFamilies({QStringLiteral("Courier New")});
    large.setFontPointSize(14);
    large.setFontItalic(true);
    large.setFontUnderline(true);
    cursor.insertText(QStringLiteral("İkinci satır\tson €"), large);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    // U+2028 breaks the line inside the paragraph, and ∑ does not exist in code page 1254, so a
    // single code page byte cannot hold it.
    cursor.insertText(QStringLiteral("Üçüncü\u2028 satır ∑"), QTextCharFormat());

    const QString stored = documentToRtf(typed);
    const QString expected = golden("description.rtf");
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(stored, expected);

    QTextDocument read;
    // These defaults differ from the typed document's, so the stretches match only if the RTF
    // itself carries Arial 10.
    read.setDefaultFont(QFont(QStringLiteral("Tahoma"), 8));
    rtfToDocument(expected, read);
    EXPECT_EQ(read.toPlainText(), typed.toPlainText());
    EXPECT_EQ(stretches(read), stretches(typed));
    EXPECT_EQ(documentToRtf(read), expected);
}

// Descriptions the older program stored (code page 1254 bytes, "\uN?"
// characters, its tables and generator) read as the text it showed.
TEST(RtfDocument, AnOlderProgramsDescriptionReadsAsTheSameText)
{
    const QString older = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}"
        "{\\f1\\fswiss\\fcharset162{\\*\\fname Arial;}Arial TUR;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
        "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\f0\\fs16 Montaj \\'fcr\\'fcn\\'fc "
        "de\\'f0i\\'feimi yap\\'fdld\\'fd.\\par\r\n"
        "\\b Dikkat:\\b0  \\cf1 m\\'fc\\'feteri\\cf0  \\u304?stanbul \\u350?ubesine\\tab\\cf2\\i\\'80 100\\i0\\cf0\\par\r\n"
        "\\pard\\qc\\f1\\fs20 \\'dd\\'c7 \\'d0\\'dc\\'d6\\'de\\par\r\n}\r\n");
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    rtfToDocument(older, document);
    const QString text = QStringLiteral("Montaj ürünü değişimi yapıldı.\n"
                                        "Dikkat: müşteri İstanbul Şubesine\t€ 100\n"
                                        "İÇ ĞÜÖŞ");
    EXPECT_EQ(document.toPlainText(), text);
    // Plain text separates paragraphs with CR LF where the document gives LF. The closing \par
    // adds no fourth, empty line to either.
    EXPECT_EQ(vexa::printing::rtfToPlainText(older), QString(text).replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    // The first space after \b0 only ends the control word; the second is text and forms the
    // unbold " " entry. The last font shows as Arial TUR, the table's main name, not the \fname
    // alternative.
    EXPECT_EQ(stretches(document),
              (QStringList{
                  QStringLiteral("¶1 \"Montaj ürünü değişimi yapıldı.\" Tahoma 8  auto"),
                  QStringLiteral("¶1 \"Dikkat:\" Tahoma 8 b auto"),
                  QStringLiteral("¶1 \" \" Tahoma 8  auto"),
                  QStringLiteral("¶1 \"müşteri\" Tahoma 8  #ff0000"),
                  QStringLiteral("¶1 \" İstanbul Şubesine\t\" Tahoma 8  auto"),
                  QStringLiteral("¶1 \"€ 100\" Tahoma 8 i #008000"),
                  QStringLiteral("¶4 \"İÇ ĞÜÖŞ\" Arial TUR 10  auto"),
              }));
    // Only viewed, it is stored again as the same description.
    QTextDocument again;
    // This document keeps Qt's own default font, so the fonts and sizes must come from the stored
    // text.
    rtfToDocument(documentToRtf(document), again);
    EXPECT_EQ(stretches(again), stretches(document));
}

// A description kept as plain text shows as it is, line by line.
TEST(RtfDocument, APlainDescriptionShowsAsItIs)
{
    QTextDocument document;
    // Without an RTF header the braces are ordinary characters, not groups.
    rtfToDocument(QStringLiteral("Birinci satır\r\nİkinci {satır}"), document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Birinci satır\nİkinci {satır}"));
    EXPECT_EQ(document.blockCount(), 2);
    // Empty input has to clear the text loaded above, and an empty document is stored as an empty
    // string, not as an RTF frame without content.
    rtfToDocument(QString(), document);
    EXPECT_TRUE(document.isEmpty());
    EXPECT_EQ(documentToRtf(document), QString());
}
