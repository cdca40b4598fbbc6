/*
 * Pins the HTML that HtmlMailParcaAl returns for eight kinds of mail fragment, and the rules it
 * applies to the values put into them. The golden tests pass a kind with its texts or picture
 * address and compare the whole result with a raw string that golden() has brought to the same
 * line endings. The later tests search for short pieces instead, to check escaping, line breaks,
 * blank picture addresses, unknown kinds and empty cells. Read in file order, the golden fragments
 * also show how one leaves elements open for a following one to fill or close.
 */
#include "core/html/htmlmail.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace vexa::core;

namespace {

// The expected fragment as written below: the leading line break dropped,
// every line ended by CR LF as the mail body needs.
QString golden(const char *utf8)
{
    // The step past the first character is unconditional, so a literal passed in must begin with
    // its line break right after the opening parenthesis; an empty one would be read past its end.
    // Decoding as UTF-8 keeps the Turkish letters of the expected texts.
    QString text = QString::fromUtf8(utf8 + 1);
    // A raw string holds bare LF, so "<b>\n" becomes "<b>\r\n" here. An expected text must not
    // contain CR LF already, since it would come out as CR CR LF.
    return text.replace(u'\n', QLatin1String("\r\n"));
}

} // namespace

TEST(HtmlMailParcaAl, PageHeaderGolden)
{
    // This fragment takes no values, so the second argument is left out and its default is used.
    EXPECT_EQ(HtmlMailParcaAl(QStringLiteral("PAGEHEADER")),
              golden(R"html(
<meta http-equiv="Content-Type" content="text/html; charset=utf-8" />
)html"));
}

// The fragment stops inside an inner table that is still open; the tbody at the start of PAGEHEAD
// goes into it, and PAGEFOOTER closes both tables.
TEST(HtmlMailParcaAl, PageLogoGolden)
{
    // A picture address is kept untrimmed.
    EXPECT_EQ(HtmlMailParcaAl(QStringLiteral("PAGELOGO"),
                    {.imageSrc = QStringLiteral(" https://example.com/logo.png")}),
              golden(R"html(
<table align="center" border="0" cellpadding="0" cellspacing="0" style="color: #384047; font-family: arial, sans-serif; background-color: #ffffff; width: 640px;">
  <tbody>
    <tr>
      <td><img src=" https://example.com/logo.png"></td>
    </tr>
    <tr>
      <td style="font-family: arial, sans-serif;">
        <table align="center" border="0" cellpadding="0" cellspacing="0">
)html"));
}

// The text stands on an indented line of its own, with its Turkish letters written as they are and
// not as entities. The fragment ends with an open row, which the cell that begins TABLEHEAD fills.
TEST(HtmlMailParcaAl, PageHeadGolden)
{
    EXPECT_EQ(HtmlMailParcaAl(QStringLiteral("PAGEHEAD"),
                    {.text1 = QStringLiteral("Sayın Ayşe Hanım, teklifiniz hazırlandı.")}),
              golden(R"html(
          <tbody>
            <tr>
              <td style="font-family: arial, sans-serif;  border: 1px solid #f0f0f0; padding: 13px 15px 10px;">
                <table align="center" border="0" cellpadding="0" cellspacing="0">
                  <tbody>
                    <tr>
                      <td colspan="2" style="font-family: arial, sans-serif;">
                        <p style="margin: 5px 5px 15px;">
                            <span style="font-size: 12px; color: #384047;">
                            Sayın Ayşe Hanım, teklifiniz hazırlandı.
                            </span>
                        </p>
                      </td>
                    </tr>
                    <tr>
)html"));
}

// The title cell spans two columns because the rows that TABLEADD and TABLEADD5 put below it have
// two cells each. The table and tbody opened here stay open until TABLEFOOTER.
TEST(HtmlMailParcaAl, TableHeadGolden)
{
    EXPECT_EQ(HtmlMailParcaAl(QStringLiteral("TABLEHEAD"),
                    {.text1 = QStringLiteral("Teklif Bilgileri")}),
              golden(R"html(
                      <td colspan="2" style="font-family: arial, sans-serif;">
                        <table align="center" cellpadding="0" style="border: 1px solid #f0f0f0;">
                          <tbody>
                            <tr style="height: 23px;">
                                <td colspan="2" style="font-family: arial, sans-serif;  background-color: #8a97a0; padding-left: 10px; height: 40px;">
                                    <p><span style="font-size: 16px; color: #ffffff; letter-spacing: 0.5px;">Teklif Bilgileri</span></p>
                                </td>
                            </tr>
)html"));
}

// The first text is the bold label in the narrow cell, the second the plain value in the wide one.
// The row closes everything it opens, so it can be repeated between TABLEHEAD and TABLEFOOTER.
TEST(HtmlMailParcaAl, TableAddGolden)
{
    EXPECT_EQ(HtmlMailParcaAl(QStringLiteral("TABLEADD"),
                    {.text1 = QStringLiteral("Müşteri"), .text2 = QStringLiteral("Örnek Ticaret Ltd.")}),
              golden(R"html(
                            <tr style="height: 23px;">
                                <td style="font-family: arial, sans-serif;  background-color: #f4f7f8; padding-left: 10px; height: 34px; width: 160px;">
                                    <p><b><span style="font-size: 12px; color: #384047;">Müşteri</span></b></p>
                                </td>
                                <td style="font-family: arial, sans-serif;  background-color: #f4f7f8; padding-left: 10px; height: 34px; width: 454px">
                                    <p><span style="font-size: 12px; color: #384047;">Örnek Ticaret Ltd.</span></p>
                                </td>
                            </tr>
)html"));
}

// The first text is again the label; the second to fifth share the wide cell through an inner
// table of four cells at 25% each. The first three have a white line on their right, the last has
// none, so a change to the cell markup has to keep the last one different.
TEST(HtmlMailParcaAl, TableAdd5Golden)
{
    EXPECT_EQ(HtmlMailParcaAl(QStringLiteral("TABLEADD5"),
                    {.text1 = QStringLiteral("Tutarlar"), .text2 = QStringLiteral("100,00"), .text3 = QStringLiteral("18,00"),
                    .text4 = QStringLiteral("118,00"), .text5 = QStringLiteral("TL")}),
              golden(R"html(
                            <tr style="height: 23px;">
                                <td style="font-family: arial, sans-serif;  background-color: #f4f7f8; padding-left: 10px; height: 34px; width: 160px;">
                                    <p><b><span style="font-size: 12px; color: #384047;">Tutarlar</span></b></p>
                                </td>
                                <td style="font-family: arial, sans-serif;  background-color: #f4f7f8; padding-left: 7px; height: 34px; width: 454px;">
                                   <table width="100%";><tr>
                                <td style="font-family: arial, sans-serif;  background-color: #f4f7f8; height: 34px; width: 25%; border-right: #ffffff 2px solid;">
                                    <p><b><span style="font-size: 12px; color: #384047;">100,00</span></b></p>
                                </td>
                                <td style="font-family: arial, sans-serif;  background-color: #f4f7f8; height: 34px; width: 25%; border-right: #ffffff 2px solid;">
                                    <p><b><span style="font-size: 12px; color: #384047;">18,00</span></b></p>
                                </td>
                                <td style="font-family: arial, sans-serif;  background-color: #f4f7f8; height: 34px; width: 25%; border-right: #ffffff 2px solid;">
                                    <p><b><span style="font-size: 12px; color: #384047;">118,00</span></b></p>
                                </td>
                                <td style="font-family: arial, sans-serif;  background-color: #f4f7f8; height: 34px; width: 25%;">
                                    <p><b><span style="font-size: 12px; color: #384047;">TL</span></b></p>
                                </td>
                                   </tr></table>
                                </td>
                            </tr>
)html"));
}

// After an empty note row this closes the table that TABLEHEAD opened, then its cell and the outer
// row that PAGEHEAD opened. The next fragment must therefore start with a row of its own, as
// PAGEFOOTER does.
TEST(HtmlMailParcaAl, TableFooterGolden)
{
    EXPECT_EQ(HtmlMailParcaAl(QStringLiteral("TABLEFOOTER")),
              golden(R"html(
                            <tr style="height: 23px;">
                              <td colspan="2" style="font-family: arial, sans-serif;  padding: 10px 5px;">
                                  <p>
                                      <span style="font-size: 11px; color: #8a97a0; font-style: italic;">
                                      </span>
                                  </p>
                              </td>
                            </tr>
                          </tbody>
                        </table>
                      </td>
                    </tr>
)html"));
}

// Closes, from the inside out, the table opened by PAGEHEAD and the two opened by PAGELOGO, so it
// has to come last. A cid: address, which names a picture carried in the mail itself, is written
// like any other address.
TEST(HtmlMailParcaAl, PageFooterGolden)
{
    EXPECT_EQ(HtmlMailParcaAl(QStringLiteral("PAGEFOOTER"),
                    {.imageSrc = QStringLiteral("cid:imza")}),
              golden(R"html(
                    <tr style="height: 80px; vertical-align: bottom;">
                        <td><img src="cid:imza"></td>
                        <td style="font-family: arial, sans-serif;  padding: 10px 5px;">
                            <p style=" font-size: 14px; text-align: right;"><span>
                        </td>
                    </tr>
                  </tbody>
                </table>
              </td>
            </tr>
          </tbody>
        </table>
      </td>
    </tr>
  </tbody>
</table>
)html"));
}

TEST(HtmlMailParcaAl, TextsAndPictureAddressesAreEscaped)
{
    // The two values together hold the five characters that get a replacement: less-than,
    // greater-than, ampersand, apostrophe and double quote.
    const QString tableAdd = HtmlMailParcaAl(QStringLiteral("TABLEADD"),
                                             {.text1 = QStringLiteral("<script>&"), .text2 = QStringLiteral("O'Neil \"A&B\"")});
    // The closing bracket before and the span end after the text pin the whole cell content, so
    // escaping twice, which would give "&amp;lt;", fails as surely as not escaping.
    EXPECT_TRUE(tableAdd.contains(QLatin1String(">&lt;script&gt;&amp;</span>"))) << tableAdd.toStdString();
    // The apostrophe must become "&#39;" too, which Qt's toHtmlEscaped does not do by itself.
    EXPECT_TRUE(tableAdd.contains(QLatin1String(">O&#39;Neil &quot;A&amp;B&quot;</span>"))) << tableAdd.toStdString();
    EXPECT_FALSE(tableAdd.contains(QLatin1String("<script>")));

    const QString head = HtmlMailParcaAl(QStringLiteral("PAGEHEAD"), {.text1 = QStringLiteral("<script>&")});
    // In PAGEHEAD no tag touches the text, so the match takes in the line ends and the 28 spaces
    // of indent instead.
    EXPECT_TRUE(head.contains(QLatin1String("\r\n                            &lt;script&gt;&amp;\r\n")));

    // The address stands inside a quoted attribute: a bare double quote would end src there and
    // turn the rest into further attributes. Escaped, the whole string stays one value.
    const QString logo = HtmlMailParcaAl(QStringLiteral("PAGELOGO"),
                                         {.imageSrc = QStringLiteral("x.png\" onerror=\"alert(1)&a=<b>")});
    EXPECT_TRUE(logo.contains(QLatin1String(R"(<td><img src="x.png&quot; onerror=&quot;alert(1)&amp;a=&lt;b&gt;"></td>)")))
        << logo.toStdString();
}

// A value of several lines keeps them: each break, LF, CR or CR LF, is one
// <br>, escaped text around it; a picture address keeps its characters.
TEST(HtmlMailParcaAl, LineBreaksInTextsBecomeBr)
{
    // Breaks have to be replaced after escaping, or the inserted <br> would itself be shown as
    // text.
    const QString cells = HtmlMailParcaAl(QStringLiteral("TABLEADD5"), {.text2 = QStringLiteral("VIDA\nÇelik <M8>"),
                                                                        .text3 = QStringLiteral("a\r\nb\rc\n\nd")});
    EXPECT_TRUE(cells.contains(QStringLiteral(">VIDA<br>Çelik &lt;M8&gt;</span>"))) << cells.toStdString();
    // In "a\r\nb\rc\n\nd" the CR LF counts once, the lone CR once and the two LFs once each, which
    // makes four <br> in all.
    EXPECT_TRUE(cells.contains(QLatin1String(">a<br>b<br>c<br><br>d</span>"))) << cells.toStdString();
    const QString logo = HtmlMailParcaAl(QStringLiteral("PAGELOGO"), {.imageSrc = QStringLiteral("a\nb.png")});
    // In an address the LF stays a bare LF: it becomes neither <br> nor CR LF.
    EXPECT_TRUE(logo.contains(QLatin1String("<img src=\"a\nb.png\">"))) << logo.toStdString();
}

TEST(HtmlMailParcaAl, BlankPictureAddressLeavesThePictureCellOut)
{
    for (const QString &kind : {QStringLiteral("PAGELOGO"), QStringLiteral("PAGEFOOTER")}) {
        // The expected text is the output for a real address with the picture line cut out, its
        // indent and line end included. The row around the cell must therefore stay, and no empty
        // line may be left behind.
        const QString withoutPictureLine = HtmlMailParcaAl(kind, {.imageSrc = QStringLiteral("logo.png")})
                                               .remove(QRegularExpression(QStringLiteral(" *<td><img src=\"logo.png\"></td>\r\n")));
        // A null string and one of spaces and a tab both count as blank, although an address that
        // is not blank keeps its spaces.
        for (const QString &blank : {QString(), QStringLiteral("  \t")})
            EXPECT_EQ(HtmlMailParcaAl(kind, {.imageSrc = blank}), withoutPictureLine) << kind.toStdString();
    }
}

TEST(HtmlMailParcaAl, UnknownKindsGiveNothingAndEveryLineEndsInCrLf)
{
    // Kinds are matched exactly: lower or mixed case and a trailing space make a name unknown. An
    // unknown kind gives an empty string, not an error, so a mistyped name just leaves its
    // fragment out of the mail.
    for (const char *kind : {"", "pageheader", "TableAdd", "TABLEADD ", "BODY"})
        EXPECT_EQ(HtmlMailParcaAl(QLatin1String(kind), {.text1 = QStringLiteral("x")}), QString()) << kind;

    EXPECT_EQ(HtmlMailParcaAl(QStringLiteral("PAGEHEADER")).count(u'\n'), 1);
    for (const char *kind : {"PAGEHEADER", "PAGELOGO", "PAGEHEAD", "TABLEHEAD", "TABLEADD", "TABLEADD5", "TABLEFOOTER", "PAGEFOOTER"}) {
        // The values hold no line breaks, so the breaks counted below come from the fragment's own
        // markup.
        const QString fragment = HtmlMailParcaAl(QLatin1String(kind), {.text1 = QStringLiteral("x"), .imageSrc = QStringLiteral("y")});
        EXPECT_TRUE(fragment.endsWith(QLatin1String("\r\n"))) << kind;
        // As many LFs as CR LF pairs means that no LF stands alone; "a\r\nb\n" would have two LFs
        // but one pair. The next check does the same for CR.
        EXPECT_EQ(fragment.count(u'\n'), fragment.count(QLatin1String("\r\n"))) << kind;
        EXPECT_EQ(fragment.count(u'\r'), fragment.count(QLatin1String("\r\n"))) << kind;
    }
}

TEST(HtmlMailParcaAl, TableAdd5KeepsAllFourValueCellsWhenValuesAreBlank)
{
    // Unlike a blank picture, a blank value keeps its cell, so the columns of one row stay in line
    // with those of the next.
    const QString row = HtmlMailParcaAl(QStringLiteral("TABLEADD5"), {.text1 = QStringLiteral("Tutarlar")});
    // The label cell is sized in pixels and the inner table by an attribute, so this text counts
    // the value cells alone.
    EXPECT_EQ(row.count(QLatin1String("width: 25%;")), 4);
    // The label has the same bold span but is not empty, which leaves the four value cells to be
    // counted.
    EXPECT_EQ(row.count(QLatin1String("<p><b><span style=\"font-size: 12px; color: #384047;\"></span></b></p>")), 4);
    // The row takes 4 lines up to the end of the label cell, 2 to open the value cell and inner
    // table, 4 times 3 for the values and 3 to close: 21.
    EXPECT_EQ(row.count(QLatin1String("\r\n")), 21);
}
