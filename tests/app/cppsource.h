#pragma once

// C++ sources read as far as the checks of the program's sources need them:
// the string literals, and the code around them without comments.

#include <QList>
#include <QString>
#include <QStringView>

namespace vexa::testing::cppsource {

/// One string literal of a C++ source, the line it starts on and where its
/// opening and closing quotes stand in the text.
struct Literal
{
    int line;
    QString text;
    qsizetype open = 0;
    qsizetype close = 0;
};

/// A C++ source lexed: its string literals, and its text with every
/// comment, #include line and the inside of every character and string
/// literal blanked (line breaks kept, so offsets and lines stay as they
/// were), so that what is left is code.
struct Source
{
    QString code;
    QList<Literal> literals;
};

/// Lexes C++ source `text`; a raw string is one literal, whatever it spans.
inline Source lex(const QString &text)
{
    Source source{text, {}};
    QString &code = source.code;
    const auto blank = [&code](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < code.size(); ++k)
            if (code.at(k) != QLatin1Char('\n'))
                code[k] = QLatin1Char(' ');
    };
    int line = 1;
    const qsizetype n = text.size();
    const auto identifierChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            ++line;
        } else if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('/')) {
            const qsizetype from = i;
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
            blank(from, i);
            --i;
        } else if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QStringView(u"*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            line += int(QStringView(text).mid(i, stop - i).count(QLatin1Char('\n')));
            blank(i, stop);
            i = stop - 1;
        } else if (c == QLatin1Char('#') && (i == 0 || text.at(i - 1) == QLatin1Char('\n'))
                   && QStringView(text).mid(i).startsWith(u"#include")) {
            const qsizetype from = i;
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
            blank(from, i);
            --i;
        } else if (c == QLatin1Char('\'') && (i == 0 || !identifierChar(text.at(i - 1)))) {
            const qsizetype from = i + 1;
            for (++i; i < n && text.at(i) != QLatin1Char('\''); ++i)
                if (text.at(i) == QLatin1Char('\\'))
                    ++i;
            blank(from, i);
        } else if (c == QLatin1Char('"')) {
            const bool raw = i > 0 && text.at(i - 1) == QLatin1Char('R');
            const int start = line;
            const qsizetype open = i;
            QString literal;
            if (raw) {
                const qsizetype parenthesis = text.indexOf(QLatin1Char('('), i);
                const QString closing = QLatin1Char(')') + text.mid(i + 1, parenthesis - i - 1) + QLatin1Char('"');
                const qsizetype end = text.indexOf(closing, parenthesis);
                const qsizetype stop = end < 0 ? n : end;
                literal = text.mid(parenthesis + 1, stop - parenthesis - 1);
                line += int(literal.count(QLatin1Char('\n')));
                i = end < 0 ? n : end + closing.size() - 1;
            } else {
                for (++i; i < n && text.at(i) != QLatin1Char('"') && text.at(i) != QLatin1Char('\n'); ++i) {
                    if (text.at(i) == QLatin1Char('\\') && i + 1 < n)
                        literal += text.at(i++);
                    literal += text.at(i);
                }
            }
            blank(open + 1, i);
            source.literals.append({start, literal, open, i});
        }
    }
    return source;
}

} // namespace vexa::testing::cppsource
