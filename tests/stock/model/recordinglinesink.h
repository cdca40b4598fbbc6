/*
 * Gives tests a document whose effects can be read back from two public lists: the lines as they
 * now stand, and a log of the calls that changed them. Appending a line or finding one moves a
 * shared index, and the setters and the number getter work on the line at that index, so one of
 * the two must come first. Finding a line and reading a number leave no entry in the log.
 */
#pragma once

#include "stock/lines/documentlinesink.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace vexa::testing {

/// A document that keeps its lines in memory and writes down every call
/// made to it, in order, as "append VIDA", "FIYAT=10", "post", "total 14".
/// A new code takes the defaults given for it (price 99, unit "XX" when
/// none). A posted line may be found again by its stock and unit.
class RecordingLineSink : public stock::DocumentLineSink
{
public:
    struct Line
    {
        QString STOKKOD;
        QString BIRIM = QStringLiteral("XX");
        QString DOVKOD;
        QString STBARKOD;
        double FIYAT = 99;
        double KDV = 0;
        double MIKTAR = 0;
        double BCARPAN = 1;
    };

    explicit RecordingLineSink(QString typeCode, ComponentFields fields = ComponentFields::PriceCurrencyQuantityUnit)
        : m_typeCode(std::move(typeCode))
        , m_fields(fields)
    {
    }

    QList<Line> lines;
    QStringList calls;

    void appendLine(const QString &stockCode) override
    {
        Line line;
        line.STOKKOD = stockCode;
        lines.append(line);
        m_current = int(lines.size()) - 1;
        calls << QStringLiteral("append ") + stockCode;
    }
    void setNumber(stock::LineNumber field, double value) override
    {
        // Indexed by the enumerator's value, so the names must stand in the order of the
        // enumerators.
        static const char *const names[] = {"FIYAT", "KDV", "MIKTAR", "BCARPAN"};
        number(field) = value;
        calls << QStringLiteral("%1=%2").arg(QLatin1String(names[int(field)])).arg(value);
    }
    void setText(stock::LineText field, const QString &value) override
    {
        static const char *const names[] = {"BIRIM", "DOVKOD", "STBARKOD"};
        QString *const values[] = {&current().BIRIM, &current().DOVKOD, &current().STBARKOD};
        *values[int(field)] = value;
        // The two-argument form fills both places in one pass, so a value that itself holds "%1"
        // is logged unchanged.
        calls << QStringLiteral("%1=%2").arg(QLatin1String(names[int(field)]), value);
    }
    // Casting const away selects the private overload that returns a reference; without the cast
    // this function would call itself endlessly.
    double number(stock::LineNumber field) const override { return const_cast<RecordingLineSink *>(this)->number(field); }
    void postLine() override { calls << QStringLiteral("post"); }
    bool findLine(const QString &stockCode, const QString &unit) override
    {
        // The first match wins, and without a match the current line stays where it was.
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].STOKKOD == stockCode && lines[i].BIRIM == unit) {
                m_current = i;
                return true;
            }
        return false;
    }
    void retotal() override { calls << QStringLiteral("total ") + m_typeCode; }
    ComponentFields componentFields() const override { return m_fields; }

private:
    Line &current() { return lines[m_current]; }
    double &number(stock::LineNumber field)
    {
        switch (field) {
        case stock::LineNumber::FIYAT:
            return current().FIYAT;
        case stock::LineNumber::KDV:
            return current().KDV;
        case stock::LineNumber::MIKTAR:
            return current().MIKTAR;
        case stock::LineNumber::BCARPAN:
            break;
        }
        return current().BCARPAN;
    }

    QString m_typeCode;
    ComponentFields m_fields;
    // Stays -1 until a line is appended or found; current() must not be called before that.
    int m_current = -1;
};

} // namespace vexa::testing
