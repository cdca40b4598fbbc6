#pragma once

#include "platform/report/reportcontext.h"

#include <QDateTime>
#include <QString>

namespace vexa::platform::report {

/// What a text item prints. Nothing here is evaluated: a literal prints as
/// given, names address a field, a variable or an aggregate of the report,
/// and computed texts are C++ callbacks.
///
/// Field, variable, aggregate and page-number values are set into `pattern`
/// ("%1" the value; for page numbers "%1" the page and "%2" the page count)
/// in one pass, so a value that itself holds "%1" prints as it is; any other
/// "%" stays as written. Numbers
/// follow `format`, a number pattern of DisplayFormatter (",0.00" gives
/// "1.234,50"); an empty format takes the field's display format (for an
/// aggregate over a field, that field's; else the aggregate's own) and
/// without one the plain value text ("1234,5"). Date-times follow `format`
/// as a Qt date-time pattern.
struct TextContent
{
    enum class Kind { Literal, Field, Variable, Aggregate, PageNumber, DateTime, Computed };

    Kind kind = Kind::Literal;
    /// Literal: the text. Field, Variable, Aggregate: the name.
    QString text;
    QString format;
    QString pattern = QStringLiteral("%1");
    /// DateTime: the moment printed (the caller's, e.g. the working date).
    QDateTime dateTime;
    /// Computed: the callback.
    TextCallback callback;

    static TextContent literal(const QString &text);
    static TextContent field(const QString &name, const QString &format = QString());
    static TextContent variable(const QString &name, const QString &format = QString());
    static TextContent aggregate(const QString &name, const QString &format = QString());
    /// "Sayfa %1 / %2" prints "Sayfa 1 / 3".
    static TextContent pageNumber(const QString &pattern = QStringLiteral("%1"));
    static TextContent date(const QDateTime &value, const QString &format = QStringLiteral("dd.MM.yyyy"));
    static TextContent computed(TextCallback callback);

    /// A copy printed inside `pattern`: aggregate("ADET").withPattern("Kayıt sayısı : %1").
    TextContent withPattern(const QString &pattern) const;
};

} // namespace vexa::platform::report
