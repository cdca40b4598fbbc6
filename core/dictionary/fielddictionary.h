#pragma once

#include "platform/db/sqlcondition.h"

#include "platform/data/fieldtype.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace vexa::platform {
class Database;
class Dataset;
class Field;
} // namespace vexa::platform

namespace vexa::core {

class Session;
class TableDictionary;

/// The dataset field type of a dictionary type letter (V C F I D T R B);
/// none for any other letter, which makes no field.
std::optional<platform::FieldType> fieldType(QChar tip);

/// The number patterns of a numeric field (see DisplayFormatter): what it
/// shows and the text its editors start from (see EditText).
struct NumberFormats
{
    QString display;
    QString edit;
};

/// The patterns of a floating-point column of `table`: a whole number
/// ("0" and "#") for a key column and a column named as a number or an
/// identity (DisplayFormatter::isWholeNumber), else MIKTAR StkMikDec, the rate columns CarDovDec,
/// FIYAT the table's price decimals and any other column its amount
/// decimals: those its subsystem registered (ColumnDecimals), else
/// BFiyatDec and CarDec. n decimals give ",0." and "#." followed by n "0"
/// and n "#".
NumberFormats floatFormats(const Session &session, const QString &table, const QString &column, bool key);

/// Closes `dataset` and adds one field per dictionary column of `table` in
/// YSAHA order: V and C text of size BOY, F float, I integer, D date-time,
/// T memo, R blob, B boolean; any other letter gives no field. Each takes
/// its label (SACIK, or the name), required flag (NOTNULL "E"), key flag and
/// number formats, display and edit (integers "0" and "#"). Fields already
/// there stay, so a second call fails on the duplicate names (UserError).
/// Database errors throw DbError.
void AlanlariOlusturConn(const Session &session, const QString &table, platform::Dataset &dataset, platform::Database &db);
/// The same on the session's connection.
void AlanlariOlustur(Session &session, const QString &table, platform::Dataset &dataset);

/// What the field AlanlariOlustur makes for `column` of the dictionary's
/// table shows for `value`, given as that field stores it (DisplayFormatter):
/// "1.500,00" for an amount in CarDec decimals, "05.03.2024" for a day. For
/// the texts written beside a form that name values as the form shows them,
/// such as an event's. A column the dictionary lacks gives the value's text.
QString displayedValue(const Session &session, const TableDictionary &dictionary, const QString &column,
                       const QVariant &value);

/// Makes a grid's column(s) bound to the field the selected one; the grid is
/// a widget of the framework, so the core only calls back.
using SelectColumn = std::function<void(const platform::Field &)>;

/// The required-field check of a save: the first required field whose text
/// is blank selects its grid column (when a grid is given), warns label +
/// " alanı boş geçilemez", re-enables the dataset's controls and throws
/// Abort. A field holding 0 is filled.
void BosAlanKontrol(platform::Dataset &dataset, const SelectColumn &selectColumn = {});

/// The key condition of the dataset's current row: each primary-key column
/// of `table` equal to the row's value (bound). Empty when the dictionary
/// gives the table no key.
platform::SqlCondition PkWhereAl(Session &session, const QString &table, const platform::Dataset &dataset);

} // namespace vexa::core
