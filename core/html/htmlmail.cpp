/*
 * Builds the HTML of a notification mail in fragments that are picked by name and meant to be
 * joined. HtmlMailParcaAl chooses the builder, which chains its lines on a Fragment and passes the
 * given texts through escaped. Table tags opened by one fragment are closed by a later one, so
 * they pair up in the order PAGEHEADER, PAGELOGO, PAGEHEAD, TABLEHEAD, the rows (TABLEADD,
 * TABLEADD5), TABLEFOOTER, PAGEFOOTER. Nothing about the mail is kept between calls, so that order
 * is the caller's to keep.
 */
#include "core/html/htmlmail.h"

#include <initializer_list>

namespace vexa::core {

namespace {

// The mail layout's own literals, spacing included: mail clients render the
// fragments as they are, and the notices have always been laid out so.
const QString rowOpen = QStringLiteral(R"(<tr style="height: 23px;">)");
const QString innerTable = QStringLiteral(R"(<table align="center" border="0" cellpadding="0" cellspacing="0">)");
const QString fontCell = QStringLiteral(R"(<td style="font-family: arial, sans-serif;">)");
const QString wideFontCell = QStringLiteral(R"(<td colspan="2" style="font-family: arial, sans-serif;">)");
const QString labelCell = QStringLiteral(
    R"(<td style="font-family: arial, sans-serif;  background-color: #f4f7f8; padding-left: 10px; height: 34px; width: 160px;">)");
const QString boldOpen = QStringLiteral(R"(<p><b><span style="font-size: 12px; color: #384047;">)");
const QString boldClose = QStringLiteral("</span></b></p>");

// Escapes for a double- or single-quoted attribute and, with `breaks`, for
// element content, where a line break (LF or CR LF) is written as <br>.
enum class LineBreaks { Kept, AsBr };

// Goes through the source once and appends to a separate result, so the ampersand a replacement
// brings in is not escaped again. A text that already holds an entity is escaped like any other
// and shows it literally, so texts are to be passed plain.
QString escaped(const QString &text, LineBreaks breaks = LineBreaks::AsBr)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (breaks == LineBreaks::AsBr && (c == u'\n' || c == u'\r')) {
            // Steps onto the LF of a pair so that the loop's own increment passes it: in a, CR,
            // LF, b the CR at index 1 moves i to 2, one break is written, and b at 3 is next.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            result += QLatin1String("<br>");
            continue;
        }
        switch (c.unicode()) {
        case u'&': result += QLatin1String("&amp;"); break;
        case u'<': result += QLatin1String("&lt;"); break;
        case u'>': result += QLatin1String("&gt;"); break;
        case u'"': result += QLatin1String("&quot;"); break;
        case u'\'': result += QLatin1String("&#39;"); break;
        default: result += c;
        }
    }
    return result;
}

/// Lines of a fragment, each indented and ended by CR LF.
class Fragment
{
public:
    // Adds the text as it is, so a value from outside has to go through escaped first. An empty
    // text still yields a line of indentation.
    Fragment &line(int indent, const QString &text)
    {
        m_text += QString(indent, u' ') + text + QLatin1String("\r\n");
        return *this;
    }

    // The picture cell, left out for a blank address; the address is kept
    // untrimmed.
    Fragment &picture(int indent, const QString &src)
    {
        // Line breaks are kept in the address because a break element inside the quoted attribute
        // would become part of it.
        if (!src.trimmed().isEmpty())
            line(indent, QLatin1String(R"(<td><img src=")") + escaped(src, LineBreaks::Kept) + QLatin1String(R"("></td>)"));
        return *this;
    }

    QString text() const { return m_text; }

private:
    QString m_text;
};

QString pageHeader()
{
    return Fragment()
        .line(0, QStringLiteral(R"(<meta http-equiv="Content-Type" content="text/html; charset=utf-8" />)"))
        .text();
}

// Leaves open the outer table and, in its second row, a cell with an inner table; pageHead
// continues inside that one. With a blank picture address the first row is still written, only
// without a cell.
QString pageLogo(const HtmlMailMetinleri &t)
{
    return Fragment()
        .line(0, QStringLiteral(R"(<table align="center" border="0" cellpadding="0" cellspacing="0" style="color: #384047; font-family: arial, sans-serif; background-color: #ffffff; width: 640px;">)"))
        .line(2, QStringLiteral("<tbody>"))
        .line(4, QStringLiteral("<tr>"))
        .picture(6, t.imageSrc)
        .line(4, QStringLiteral("</tr>"))
        .line(4, QStringLiteral("<tr>"))
        .line(6, fontCell)
        .line(8, innerTable)
        .text();
}

// Writes text1 as a full-width introduction row, then opens one more row and stops. tableHead puts
// its cell into that row and tableFooter ends it, so one PAGEHEAD has room for one run from
// TABLEHEAD to TABLEFOOTER.
QString pageHead(const HtmlMailMetinleri &t)
{
    return Fragment()
        .line(10, QStringLiteral("<tbody>"))
        .line(12, QStringLiteral("<tr>"))
        .line(14, QStringLiteral(R"(<td style="font-family: arial, sans-serif;  border: 1px solid #f0f0f0; padding: 13px 15px 10px;">)"))
        .line(16, innerTable)
        .line(18, QStringLiteral("<tbody>"))
        .line(20, QStringLiteral("<tr>"))
        .line(22, wideFontCell)
        .line(24, QStringLiteral(R"(<p style="margin: 5px 5px 15px;">)"))
        .line(28, QStringLiteral(R"(<span style="font-size: 12px; color: #384047;">)"))
        .line(28, escaped(t.text1))
        .line(28, QStringLiteral("</span>"))
        .line(24, QStringLiteral("</p>"))
        .line(22, QStringLiteral("</td>"))
        .line(20, QStringLiteral("</tr>"))
        .line(20, QStringLiteral("<tr>"))
        .text();
}

QString tableHead(const HtmlMailMetinleri &t)
{
    return Fragment()
        .line(22, wideFontCell)
        .line(24, QStringLiteral(R"(<table align="center" cellpadding="0" style="border: 1px solid #f0f0f0;">)"))
        .line(26, QStringLiteral("<tbody>"))
        .line(28, rowOpen)
        .line(32, QStringLiteral(R"(<td colspan="2" style="font-family: arial, sans-serif;  background-color: #8a97a0; padding-left: 10px; height: 40px;">)"))
        .line(36, QLatin1String(R"(<p><span style="font-size: 16px; color: #ffffff; letter-spacing: 0.5px;">)") + escaped(t.text1)
                      + QLatin1String("</span></p>"))
        .line(32, QStringLiteral("</td>"))
        .line(28, QStringLiteral("</tr>"))
        .text();
}

// A complete row that leaves nothing open, so it can be repeated between tableHead and
// tableFooter.
QString tableAdd(const HtmlMailMetinleri &t)
{
    return Fragment()
        .line(28, rowOpen)
        .line(32, labelCell)
        .line(36, boldOpen + escaped(t.text1) + boldClose)
        .line(32, QStringLiteral("</td>"))
        .line(32, QStringLiteral(R"(<td style="font-family: arial, sans-serif;  background-color: #f4f7f8; padding-left: 10px; height: 34px; width: 454px">)"))
        .line(36, QLatin1String(R"(<p><span style="font-size: 12px; color: #384047;">)") + escaped(t.text2)
                      + QLatin1String("</span></p>"))
        .line(32, QStringLiteral("</td>"))
        .line(28, QStringLiteral("</tr>"))
        .text();
}

// Keeps the two-column shape of tableAdd by nesting a one-row table in the value cell, where the
// four values take 25% each.
QString tableAdd5(const HtmlMailMetinleri &t)
{
    static const QString valueCell = QStringLiteral(
        R"(<td style="font-family: arial, sans-serif;  background-color: #f4f7f8; height: 34px; width: 25%; border-right: #ffffff 2px solid;">)");
    static const QString lastValueCell = QStringLiteral(
        R"(<td style="font-family: arial, sans-serif;  background-color: #f4f7f8; height: 34px; width: 25%;">)");
    Fragment f;
    f.line(28, rowOpen)
        .line(32, labelCell)
        .line(36, boldOpen + escaped(t.text1) + boldClose)
        .line(32, QStringLiteral("</td>"))
        .line(32, QStringLiteral(R"(<td style="font-family: arial, sans-serif;  background-color: #f4f7f8; padding-left: 7px; height: 34px; width: 454px;">)"))
        .line(35, QStringLiteral(R"(<table width="100%";><tr>)"));
    // Loops over pointers so that the last cell is recognised by its address, not its content:
    // with text2 equal to text5, only the text5 cell goes without the right border. An empty value
    // still gets its cell, which keeps the columns aligned.
    for (const QString *value : {&t.text2, &t.text3, &t.text4, &t.text5}) {
        f.line(32, value == &t.text5 ? lastValueCell : valueCell)
            .line(36, boldOpen + escaped(*value) + boldClose)
            .line(32, QStringLiteral("</td>"));
    }
    return f.line(35, QStringLiteral("</tr></table>"))
        .line(32, QStringLiteral("</td>"))
        .line(28, QStringLiteral("</tr>"))
        .text();
}

// After its own row, closes in reverse order what tableHead opened (body, table, cell) and then
// the row pageHead left open, so that pageFooter can begin a new one.
QString tableFooter()
{
    return Fragment()
        .line(28, rowOpen)
        .line(30, QStringLiteral(R"(<td colspan="2" style="font-family: arial, sans-serif;  padding: 10px 5px;">)"))
        .line(34, QStringLiteral("<p>"))
        .line(38, QStringLiteral(R"(<span style="font-size: 11px; color: #8a97a0; font-style: italic;">)"))
        .line(38, QStringLiteral("</span>"))
        .line(34, QStringLiteral("</p>"))
        .line(30, QStringLiteral("</td>"))
        .line(28, QStringLiteral("</tr>"))
        .line(26, QStringLiteral("</tbody>"))
        .line(24, QStringLiteral("</table>"))
        .line(22, QStringLiteral("</td>"))
        .line(20, QStringLiteral("</tr>"))
        .text();
}

// The closing lines run back from indent 18 to 0 and mirror what pageHead and pageLogo left open:
// a container added to either needs its end here.
QString pageFooter(const HtmlMailMetinleri &t)
{
    return Fragment()
        .line(20, QStringLiteral(R"(<tr style="height: 80px; vertical-align: bottom;">)"))
        .picture(24, t.imageSrc)
        .line(24, QStringLiteral(R"(<td style="font-family: arial, sans-serif;  padding: 10px 5px;">)"))
        .line(28, QStringLiteral(R"(<p style=" font-size: 14px; text-align: right;"><span>)"))
        .line(24, QStringLiteral("</td>"))
        .line(20, QStringLiteral("</tr>"))
        .line(18, QStringLiteral("</tbody>"))
        .line(16, QStringLiteral("</table>"))
        .line(14, QStringLiteral("</td>"))
        .line(12, QStringLiteral("</tr>"))
        .line(10, QStringLiteral("</tbody>"))
        .line(8, QStringLiteral("</table>"))
        .line(6, QStringLiteral("</td>"))
        .line(4, QStringLiteral("</tr>"))
        .line(2, QStringLiteral("</tbody>"))
        .line(0, QStringLiteral("</table>"))
        .text();
}

} // namespace

QString HtmlMailParcaAl(const QString &kind, const HtmlMailMetinleri &texts)
{
    if (kind == QLatin1String("PAGEHEADER"))
        return pageHeader();
    if (kind == QLatin1String("PAGELOGO"))
        return pageLogo(texts);
    if (kind == QLatin1String("PAGEHEAD"))
        return pageHead(texts);
    if (kind == QLatin1String("TABLEHEAD"))
        return tableHead(texts);
    if (kind == QLatin1String("TABLEADD"))
        return tableAdd(texts);
    if (kind == QLatin1String("TABLEADD5"))
        return tableAdd5(texts);
    if (kind == QLatin1String("TABLEFOOTER"))
        return tableFooter();
    if (kind == QLatin1String("PAGEFOOTER"))
        return pageFooter(texts);
    // A null QString, which adds nothing when it is appended to a mail.
    return QString();
}

} // namespace vexa::core
