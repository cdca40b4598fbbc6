/*
 * Turns dictionary columns into dataset fields: the type letter picks the field type, and for
 * numbers the column's name, its key flag and the session's settings pick the display and edit
 * patterns. Field creation and displayedValue share that mapping and pattern choice, so a value
 * written as text matches what its field shows. The last two routines work on a dataset that
 * already has its fields: one stops a save at a blank required field, the other builds the
 * condition that finds the current row.
 */
#include "core/dictionary/fielddictionary.h"

#include "core/dictionary/columndecimals.h"
#include "core/dictionary/tabledictionary.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/displayformatter.h"

#include <optional>

namespace vexa::core {

using platform::FieldType;

namespace {

// Names are compared trimmed and in upper case, so "miktar " also takes StkMikDec. Quantity and
// rate columns are settled first, because they follow a session-wide setting whatever the table
// has registered.
int floatDecimals(const Session &session, const QString &table, const QString &column)
{
    const Formats &s = session.slot<Formats>();
    static const QStringList rates{QStringLiteral("DOVKUR"), QStringLiteral("EURODOVKUR"), QStringLiteral("USDDOVKUR"),
                                   QStringLiteral("STERLINDOVKUR"), QStringLiteral("YENDOVKUR")};
    const QString name = column.trimmed().toUpper();
    if (name == QLatin1String("MIKTAR"))
        return s.StkMikDec;
    if (rates.contains(name))
        return s.CarDovDec;
    // The entry holds pointers to members of Formats rather than numbers, so s.*own.price reads
    // the session's setting at the time of the call.
    const ColumnDecimals::Decimals own = session.registry().part<ColumnDecimals>().of(table);
    return name == QLatin1String("FIYAT") ? s.*own.price : s.*own.amount;
}

const NumberFormats WholeNumber{QStringLiteral("0"), QStringLiteral("#")};

/// The patterns of the field of a number column; none for other types.
NumberFormats columnFormats(const Session &session, const TableDictionary &dictionary, const QString &column,
                            FieldType type)
{
    if (type == FieldType::Float)
        return floatFormats(session, dictionary.table(), column, dictionary.isKey(column));
    if (type == FieldType::Integer)
        return WholeNumber;
    return {};
}

} // namespace

// The match is exact, so a lower-case letter gives none. TableDictionary::read upper-cases TIP
// beforehand, and the null QChar it stores for an empty TIP lands in the default branch.
std::optional<FieldType> fieldType(QChar tip)
{
    switch (tip.unicode()) {
    case 'V':
    case 'C':
        return FieldType::Text;
    case 'F':
        return FieldType::Float;
    case 'I':
        return FieldType::Integer;
    case 'D':
        return FieldType::DateTime;
    case 'T':
        return FieldType::Memo;
    case 'R':
        return FieldType::Blob;
    case 'B':
        return FieldType::Boolean;
    default:
        return std::nullopt;
    }
}

NumberFormats floatFormats(const Session &session, const QString &table, const QString &column, bool key)
{
    if (platform::DisplayFormatter::isWholeNumber(FieldType::Float, column, key))
        return WholeNumber;
    const int n = floatDecimals(session, table, column);
    // With n = 2 the patterns are ",0.00" and "#.##"; with n = 0 the point stays and they are
    // ",0." and "#.".
    return {QStringLiteral(",0.") + QString(n, QLatin1Char('0')), QStringLiteral("#.") + QString(n, QLatin1Char('#'))};
}

void AlanlariOlusturConn(const Session &session, const QString &table, platform::Dataset &dataset, platform::Database &db)
{
    // Closing comes before the dictionary is read, so a DbError from the read leaves the dataset
    // closed.
    dataset.close();
    const TableDictionary dictionary = TableDictionary::read(db, table);
    for (const TableDictionary::Column &c : dictionary.columns()) {
        const std::optional<FieldType> type = fieldType(c.tip);
        if (!type)
            continue;
        // Only text passes its BOY as the length; the other types pass 0 even where the dictionary
        // gives a size.
        platform::Field &f = dataset.addField(c.name, *type, *type == FieldType::Text ? c.size : 0);
        f.setLabel(c.label.trimmed().isEmpty() ? c.name : c.label);
        f.setRequired(c.required);
        f.setKey(dictionary.isKey(c.name));
        if (*type == FieldType::Float || *type == FieldType::Integer) {
            const NumberFormats formats = columnFormats(session, dictionary, c.name, *type);
            f.setDisplayFormat(formats.display);
            f.setEditFormat(formats.edit);
        }
    }
}

QString displayedValue(const Session &session, const TableDictionary &dictionary, const QString &column,
                       const QVariant &value)
{
    // A known column whose letter makes no field is shown as plain text too. Past the check below
    // c cannot be null, since a type is only set when the column was found.
    const TableDictionary::Column *c = dictionary.column(column);
    const std::optional<FieldType> type = c ? fieldType(c->tip) : std::nullopt;
    if (!type)
        return value.toString();
    return platform::DisplayFormatter::displayText(*type, columnFormats(session, dictionary, c->name, *type).display,
                                                   value);
}

void AlanlariOlustur(Session &session, const QString &table, platform::Dataset &dataset)
{
    AlanlariOlusturConn(session, table, dataset, session.DBConn);
}

void BosAlanKontrol(platform::Dataset &dataset, const SelectColumn &selectColumn)
{
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const platform::Field &f = dataset.field(i);
        // The text is trimmed before the test, so a required field holding only spaces counts as
        // blank.
        if (!f.isRequired() || !f.asString().trimmed().isEmpty())
            continue;
        if (selectColumn)
            selectColumn(f);
        UyariGoster(f.label() + QStringLiteral(" alanı boş geçilemez"));
        if (dataset.controlsDisabled())
            dataset.enableControls();
        // The user has already been warned at this point; the exception only stops the caller's
        // save.
        throw platform::Abort();
    }
}

// Joins the keys in dictionary order, starting from an empty condition. The dictionary is read
// anew on each call instead of through ofSession, and sqlColumn throws DbError if a key column is
// not among the table's columns.
platform::SqlCondition PkWhereAl(Session &session, const QString &table, const platform::Dataset &dataset)
{
    const TableDictionary dictionary = TableDictionary::read(session.DBConn, table);
    platform::SqlCondition condition;
    for (const QString &key : dictionary.keyColumns())
        condition = condition && platform::SqlCondition::equals(dictionary.sqlColumn(key), dataset.fieldByName(key).value());
    return condition;
}

} // namespace vexa::core
