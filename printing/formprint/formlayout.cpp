/*
 * Turns the text of a form layout into the bands and items of a report. loadFormLayout passes a
 * file's text to readFormLayout, which runs a LayoutReader over it line by line: words() splits
 * the line, statement() picks a handler by the first word, and the handler takes the other words
 * in order. The current band and font last from line to line, so a band statement must come before
 * its items and a font statement before the texts it is for. The report is filled along the way;
 * after a UserError it keeps what earlier lines added.
 */
#include "printing/formprint/formlayout.h"

#include "platform/report/report.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

namespace vexa::printing {

using namespace Qt::StringLiterals;
namespace report = platform::report;

namespace {

// Words separated by blanks; a word in double quotes may hold blanks, and
// two double quotes inside it stand for one.
QStringList words(const QString &line)
{
    QStringList out;
    QString word;
    bool quoted = false;
    // Kept apart from whether word is empty, so that "" yields an empty word: the opening quote
    // sets it, and the next blank or the line's end stores the word.
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // Tested before the closing quote: of a pair one is kept and ++i steps over the other,
            // so "a ""b""" comes out as a "b".
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                word += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == u'"') {
            quoted = true;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                out << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        out << word;
    return out;
}

// Holds references to the report and the lists, so both must outlive it. m_words and m_next form a
// cursor over the current line that the handlers share.
class LayoutReader
{
public:
    LayoutReader(const QString &folder, report::Report &report, const QList<framework::NamedDataset> &lists)
        : m_folder(folder)
        , m_report(report)
        , m_lists(lists)
    {
    }

    void read(const QString &text)
    {
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Counted from 1 over blank and comment lines too, so the number in an error message
            // is the one a text editor shows.
            m_lineNumber = int(i + 1);
            const QString line = lines.at(i).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            m_words = words(line);
            m_next = 1;
            // A trimmed line that is not empty gives at least one word, so first() has something
            // to return; m_next already stands behind this keyword.
            statement(m_words.first().toLower());
        }
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw platform::UserError(u"Form dizaynı, satır %1: %2"_s.arg(m_lineNumber).arg(what));
    }
    bool more() const { return m_next < m_words.size(); }
    QString word(const QString &what)
    {
        if (!more())
            fail(what + u" eksik"_s);
        return m_words.at(m_next++);
    }
    double millimetres(const QString &what)
    {
        const QString text = word(what);
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok)
            fail(u"sayı değil: "_s + text);
        return value;
    }
    double units(const QString &what) { return millimetres(what) * report::UnitsPerMm; }
    // Each value is read in a statement of its own because C++ does not fix the order in which a
    // call's arguments are evaluated, and each read uses up a word.
    QRectF box()
    {
        const double x = units(u"x"_s);
        const double y = units(u"y"_s);
        const double w = units(u"genişlik"_s);
        const double h = units(u"yükseklik"_s);
        return QRectF(x, y, w, h);
    }
    report::Band &band()
    {
        if (!m_band)
            fail(u"önce bir band tanımlanmalı"_s);
        return *m_band;
    }

    void statement(const QString &keyword)
    {
        if (keyword == u"page"_s)
            page();
        else if (keyword == u"font"_s)
            m_font = font();
        else if (keyword == u"band"_s)
            startBand();
        else if (keyword == u"text"_s)
            text();
        else if (keyword == u"line"_s)
            line();
        else if (keyword == u"frame"_s)
            frame();
        else if (keyword == u"picture"_s)
            picture();
        else
            fail(u"bilinmeyen satır: "_s + keyword);
        // A handler takes just the words it knows; a word left over makes the line an error. "band
        // detail 5 6" stops at the 6.
        if (more())
            fail(u"fazla söz: "_s + m_words.at(m_next));
    }

    // The paper size comes first, then options in any order. What no option names keeps the value
    // the report came with. Margins stay in millimetres, unlike the lengths read by units().
    void page()
    {
        const QString size = word(u"kağıt"_s).toUpper();
        if (size == u"A4"_s)
            m_report.page.size = QPageSize::A4;
        else if (size == u"A5"_s)
            m_report.page.size = QPageSize::A5;
        else if (size == u"LETTER"_s)
            m_report.page.size = QPageSize::Letter;
        else
            fail(u"bilinmeyen kağıt: "_s + size);
        while (more()) {
            const QString option = word(QString()).toLower();
            if (option == u"portrait"_s) {
                m_report.page.landscape = false;
            } else if (option == u"landscape"_s) {
                m_report.page.landscape = true;
            } else if (option == u"margins"_s) {
                m_report.page.leftMm = millimetres(u"sol kenar"_s);
                m_report.page.topMm = millimetres(u"üst kenar"_s);
                m_report.page.rightMm = millimetres(u"sağ kenar"_s);
                m_report.page.bottomMm = millimetres(u"alt kenar"_s);
            } else {
                fail(u"bilinmeyen kağıt seçeneği: "_s + option);
            }
        }
    }

    // Serves the font statement and the font option of a text, so it stops at the first word other
    // than bold or italic and leaves that to the caller: after "font Arial 10 bold align right"
    // text() goes on with align.
    QFont font()
    {
        QFont f(word(u"yazı tipi"_s));
        f.setPointSizeF(millimetres(u"punto"_s));
        while (more() && (m_words.at(m_next) == u"bold"_s || m_words.at(m_next) == u"italic"_s)) {
            if (word(QString()) == u"bold"_s)
                f.setBold(true);
            else
                f.setItalic(true);
        }
        return f;
    }

    // Naming a fixed band again returns to it and replaces its height, while each group or list
    // statement adds a new one. groupfooter and listheader go to the latest of these, so they must
    // follow it. "band group KODU 8" groups by the field KODU under a header 8 mm high.
    void startBand()
    {
        const QString name = word(u"band adı"_s).toLower();
        if (name == u"title"_s)
            m_band = &m_report.reportTitle;
        else if (name == u"header"_s)
            m_band = &m_report.pageHeader;
        else if (name == u"detail"_s)
            m_band = &m_report.detail;
        else if (name == u"summary"_s)
            m_band = &m_report.summary;
        else if (name == u"footer"_s)
            m_band = &m_report.pageFooter;
        else if (name == u"group"_s)
            m_band = &m_report.addGroup(report::GroupKey::byField(word(u"grup alanı"_s).toUpper())).header;
        else if (name == u"groupfooter"_s)
            m_band = &innermostGroup().footer;
        else if (name == u"list"_s)
            m_band = &m_report.addList(listRows(word(u"liste adı"_s))).detail;
        else if (name == u"listheader"_s)
            m_band = &lastList().header;
        else
            fail(u"bilinmeyen band: "_s + name);
        m_band->height = units(u"band yüksekliği"_s);
    }

    report::Group &innermostGroup()
    {
        if (m_report.groups.empty())
            fail(u"önce bir grup bandı tanımlanmalı"_s);
        return m_report.groups.back();
    }

    // The first entry with the name wins, in capitals or not. An entry without a dataset is passed
    // over, so its name is reported as unknown.
    platform::Dataset *listRows(const QString &name) const
    {
        for (const framework::NamedDataset &list : m_lists)
            if (list.dataset && list.name.compare(name, Qt::CaseInsensitive) == 0)
                return list.dataset;
        fail(u"bilinmeyen liste: "_s + name);
    }

    report::List &lastList()
    {
        if (m_report.lists.empty())
            fail(u"önce bir liste bandı tanımlanmalı"_s);
        return m_report.lists.back();
    }

    void text()
    {
        report::Band &b = band();
        const QRectF rect = box();
        const QString kind = word(u"içerik"_s).toLower();
        const QString what = word(u"içerik"_s);
        QString format;
        Qt::Alignment horizontal = Qt::AlignLeft;
        // A copy, so a font option changes this text alone and not the ones after it.
        QFont itemFont = m_font;
        bool wrap = false;
        bool stretch = false;
        bool framed = false;
        while (more()) {
            const QString option = word(QString()).toLower();
            if (option == u"format"_s) {
                format = word(u"biçim"_s);
            } else if (option == u"align"_s) {
                const QString side = word(u"hizalama"_s).toLower();
                if (side == u"left"_s)
                    horizontal = Qt::AlignLeft;
                else if (side == u"right"_s)
                    horizontal = Qt::AlignRight;
                else if (side == u"center"_s)
                    horizontal = Qt::AlignHCenter;
                else
                    fail(u"bilinmeyen hizalama: "_s + side);
            } else if (option == u"font"_s) {
                itemFont = font();
            } else if (option == u"wrap"_s) {
                wrap = true;
            } else if (option == u"stretch"_s) {
                stretch = true;
            } else if (option == u"frame"_s) {
                framed = true;
            } else {
                fail(u"bilinmeyen yazı seçeneği: "_s + option);
            }
        }
        // Made after the options because the content takes the format. An unknown content throws
        // before addText() is called, so no half-made item gets into the band.
        report::TextItem &item = b.addText(rect, content(kind, what, format));
        item.font = itemFont;
        item.alignment = horizontal | Qt::AlignVCenter;
        item.wordWrap = wrap;
        item.stretch = stretch;
        if (framed)
            item.frame.lines = report::Frame::All;
    }

    report::TextContent content(const QString &kind, const QString &what, const QString &format) const
    {
        if (kind == u"field"_s)
            return report::TextContent::field(what.toUpper(), format);
        if (kind == u"value"_s)
            return report::TextContent::variable(what.toUpper(), format);
        if (kind == u"literal"_s)
            return report::TextContent::literal(what);
        if (kind == u"page"_s)
            return report::TextContent::pageNumber(what);
        if (kind == u"total"_s) {
            // Only the totals the printing program declared before reading.
            const QString name = what.toUpper();
            // The name is in capitals by now and compared exactly, so an aggregate declared with
            // small letters is not found.
            for (const report::Aggregate &a : m_report.aggregates)
                if (a.name == name)
                    return report::TextContent::aggregate(name, format);
            fail(u"bilinmeyen toplam: "_s + what);
        }
        fail(u"bilinmeyen içerik: "_s + kind);
    }

    // Reads the optional ending "width n" of a line or frame. Without it the width is 1 report
    // unit, not 1 mm; with it n is in millimetres.
    double lineWidth()
    {
        if (!more())
            return 1;
        if (word(QString()).toLower() != u"width"_s)
            fail(u"beklenen: width"_s);
        return units(u"çizgi kalınlığı"_s);
    }

    void line()
    {
        report::Band &b = band();
        const double x1 = units(u"x1"_s);
        const double y1 = units(u"y1"_s);
        const double x2 = units(u"x2"_s);
        const double y2 = units(u"y2"_s);
        b.addLine(QLineF(x1, y1, x2, y2), lineWidth());
    }

    void frame()
    {
        report::Band &b = band();
        const QRectF r = box();
        // Read once for all four sides: a second lineWidth() call would find no words left and
        // return 1.
        const double width = lineWidth();
        b.addLine(QLineF(r.topLeft(), r.topRight()), width);
        b.addLine(QLineF(r.topRight(), r.bottomRight()), width);
        b.addLine(QLineF(r.bottomRight(), r.bottomLeft()), width);
        b.addLine(QLineF(r.bottomLeft(), r.topLeft()), width);
    }

    void picture()
    {
        report::Band &b = band();
        const QRectF rect = box();
        const QString file = word(u"resim dosyası"_s);
        // The word field in place of a file name binds the picture to the column named next, with
        // no image of its own yet.
        if (file.toLower() == u"field"_s) {
            b.addPicture(rect, QImage()).field = word(u"resim alanı"_s).toUpper();
            return;
        }
        // A missing picture prints nothing, as a null image does.
        b.addPicture(rect, QImage(QDir(m_folder).filePath(file)));
    }

    QString m_folder;
    report::Report &m_report;
    const QList<framework::NamedDataset> &m_lists;
    // Points into m_report. Each band statement sets it anew, so no pointer from before an
    // addGroup() or addList() call is used after it.
    report::Band *m_band = nullptr;
    QFont m_font{u"Arial"_s, 9};
    QStringList m_words;
    qsizetype m_next = 0;
    int m_lineNumber = 0;
};

} // namespace

void readFormLayout(const QString &text, const QString &folder, report::Report &report,
                    const QList<framework::NamedDataset> &lists)
{
    LayoutReader(folder, report, lists).read(text);
}

void loadFormLayout(const QString &path, report::Report &report, const QList<framework::NamedDataset> &lists)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw platform::UserError(u"Form dizaynı okunamadı: "_s + path);
    // The layout file's own folder is the base for picture names, so a layout and its pictures can
    // be moved together.
    readFormLayout(QString::fromUtf8(file.readAll()), QFileInfo(path).absolutePath(), report, lists);
}

} // namespace vexa::printing
