/*
 * Builds TextContent values: each factory starts from a default object and sets the kind plus the
 * members passed to it, so the rest keep their header defaults. Literals and the three kinds
 * addressed by name share named(), which puts the literal or name in `text`.
 */
#include "platform/report/textcontent.h"

namespace vexa::platform::report {

namespace {

TextContent named(TextContent::Kind kind, const QString &name, const QString &format)
{
    TextContent c;
    c.kind = kind;
    c.text = name;
    c.format = format;
    return c;
}

} // namespace

TextContent TextContent::literal(const QString &text)
{
    return named(Kind::Literal, text, QString());
}

TextContent TextContent::field(const QString &name, const QString &format)
{
    return named(Kind::Field, name, format);
}

TextContent TextContent::variable(const QString &name, const QString &format)
{
    return named(Kind::Variable, name, format);
}

TextContent TextContent::aggregate(const QString &name, const QString &format)
{
    return named(Kind::Aggregate, name, format);
}

TextContent TextContent::pageNumber(const QString &pattern)
{
    // The argument goes into `pattern` and not `text`, so named() does not fit here.
    TextContent c;
    c.kind = Kind::PageNumber;
    c.pattern = pattern;
    return c;
}

TextContent TextContent::date(const QDateTime &value, const QString &format)
{
    TextContent c;
    c.kind = Kind::DateTime;
    c.dateTime = value;
    c.format = format;
    return c;
}

TextContent TextContent::computed(TextCallback callback)
{
    TextContent c;
    c.kind = Kind::Computed;
    c.callback = std::move(callback);
    return c;
}

// The source object stays unchanged. A second call replaces the first pattern; patterns do not
// nest.
TextContent TextContent::withPattern(const QString &pattern) const
{
    TextContent c = *this;
    c.pattern = pattern;
    return c;
}

} // namespace vexa::platform::report
