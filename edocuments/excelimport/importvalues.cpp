/*
 * Turns a cell's text into the value its column takes, chosen by the column's type letter. Two
 * kinds of nothing must be kept apart: a null QVariant is a valid blank, while an empty optional
 * means the text does not fit. expectedValue supplies the word for what such a cell should have
 * held.
 */
#include "edocuments/excelimport/importvalues.h"

#include "core/text/textroutines.h"
#include "edocuments/excelimport/importmessages.h"
#include "platform/data/edittext.h"

#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

bool isTelephoneColumn(const QString &column)
{
    static const QSet<QString> columns{u"TELEFON"_s, u"TELEFON2"_s, u"CEPTEL"_s, u"CEPTEL2"_s, u"FAX"_s};
    return columns.contains(column);
}

} // namespace

std::optional<QVariant> importedValue(const core::TableDictionary::Column &column, const QString &text)
{
    const QChar tip = column.tip;
    if (tip == u'F' || tip == u'I' || tip == u'D') {
        // Blank is null only for numbers and dates; text columns keep it as text.
        if (text.trimmed().isEmpty())
            return QVariant();
        if (tip == u'D') {
            const std::optional<QDateTime> date = platform::EditText::dateTime(text.trimmed());
            return date ? std::optional<QVariant>(*date) : std::nullopt;
        }
        const std::optional<double> number = platform::EditText::number(text.trimmed());
        if (!number)
            return std::nullopt;
        if (tip == u'F')
            return QVariant(*number);
        // Refuses fractions, so 12.5 fails and 12.0 becomes 12. The bound lies below 2^53, where a
        // double still holds every whole number exactly, and well inside qlonglong.
        if (*number != std::trunc(*number) || std::abs(*number) > 9e15)
            return std::nullopt;
        return QVariant(qlonglong(*number));
    }
    if (tip == u'C' || tip == u'V') {
        // A size of zero or less means no cut.
        const QString cut = column.size > 0 ? text.left(column.size) : text;
        return QVariant(isTelephoneColumn(column.name) ? core::TelefonFormatla(cut) : cut);
    }
    return QVariant(text);
}

QString expectedValue(QChar tip)
{
    if (tip == u'D')
        return messages::ADate;
    if (tip == u'I')
        return messages::AnInteger;
    return messages::ANumber;
}

} // namespace vexa::edocuments
