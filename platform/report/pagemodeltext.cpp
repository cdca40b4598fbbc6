/*
 * Turns a laid-out model into plain text, one line per item and per line of text, so that two
 * layouts can be compared as strings. Within a page the fills, pictures, texts and lines follow in
 * the order the renderers draw them. The helpers each format one kind of value, and pageModelText
 * puts their results together; traits such as a frame, a background or clipping add words only
 * where present.
 */
#include "platform/report/pagemodeltext.h"

#include "platform/report/pagemodel.h"

#include <QStringList>

namespace vexa::platform::report {

namespace {

QString number(double value)
{
    // A small negative such as -0.04 rounds to "-0.0"; it is written as "0.0" so that noise around
    // zero does not change the text.
    const QString text = QString::number(value, 'f', 1);
    return text == QLatin1String("-0.0") ? QStringLiteral("0.0") : text;
}

QString point(QPointF p)
{
    return number(p.x()) + QLatin1Char(',') + number(p.y());
}

QString alignment(Qt::Alignment a)
{
    // Right is tested first and wins over centre; whatever is neither, justified text included,
    // reads as left.
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("centre");
    return QStringLiteral("left");
}

QString frame(const Frame &f)
{
    if (!f.lines)
        return QString();
    // The sides come in a fixed order whatever the flags' values: a full black frame of width 1
    // gives " frame=TBLR/1.0/#000000", its leading space letting the caller append it as it is.
    QString sides;
    if (f.lines & FrameLine::Top)
        sides += QLatin1Char('T');
    if (f.lines & FrameLine::Bottom)
        sides += QLatin1Char('B');
    if (f.lines & FrameLine::Left)
        sides += QLatin1Char('L');
    if (f.lines & FrameLine::Right)
        sides += QLatin1Char('R');
    return QStringLiteral(" frame=%1/%2/%3").arg(sides, number(f.width), f.color.name());
}

QString font(const QFont &f)
{
    // A font sized in pixels has no point size; Qt then reports -1, which prints as -1.0.
    QString text = QStringLiteral("\"%1\" %2").arg(f.family(), number(f.pointSizeF()));
    if (f.bold())
        text += QStringLiteral(" bold");
    if (f.italic())
        text += QStringLiteral(" italic");
    return text;
}

QString quoted(const QString &text)
{
    QString escaped = text;
    // Backslashes are doubled before the quotes are escaped; the other way round would double the
    // backslashes just put before the quotes.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

QString pageModelText(const PageModel &model)
{
    QStringList out;
    const QSizeF size = model.pageSize();
    for (int i = 0; i < model.pageCount(); ++i) {
        const Page &page = model.pages[std::size_t(i)];
        out << QStringLiteral("page %1 of %2 (%3 x %4)")
                   .arg(i + 1)
                   .arg(model.pageCount())
                   .arg(number(size.width()), number(size.height()));
        for (const PlacedFill &f : page.fills)
            out << QStringLiteral("  fill %1 %2x%3 %4")
                       .arg(point(f.rect.topLeft()), number(f.rect.width()), number(f.rect.height()), f.color.name());
        for (const PlacedPicture &p : page.pictures)
            out << QStringLiteral("  picture %1 %2x%3 of %4x%5")
                       .arg(point(p.rect.topLeft()), number(p.rect.width()), number(p.rect.height()))
                       .arg(p.image.width())
                       .arg(p.image.height());
        for (const PlacedText &t : page.texts) {
            QString head = QStringLiteral("  text %1 %2x%3 %4 %5 %6")
                               .arg(point(t.rect.topLeft()), number(t.rect.width()), number(t.rect.height()),
                                    font(t.font), t.color.name(), alignment(t.alignment));
            if (t.background.isValid())
                head += QStringLiteral(" fill=") + t.background.name();
            head += frame(t.frame);
            if (t.clip)
                head += QStringLiteral(" clip");
            out << head;
            // The strings go in through a single arg call, which substitutes them in one pass, so
            // a "%1" inside a report's text is left alone.
            for (const TextLine &line : t.lines)
                out << QStringLiteral("    %1 w=%2 %3").arg(point(line.origin), number(line.width), quoted(line.text));
        }
        for (const PlacedLine &l : page.lines)
            out << QStringLiteral("  line %1 -> %2 w=%3 %4")
                       .arg(point(l.line.p1()), point(l.line.p2()), number(l.width), l.color.name());
    }
    // Ends with a newline, which is all that a model without pages gives.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace vexa::platform::report
