#pragma once

#include "platform/data/fieldtype.h"

#include <QString>
#include <QVariant>

namespace vexa::printing {

class WorkbookReader;

/// Whether a dataset field of `type` takes a workbook cell as a number:
/// float, integer and boolean fields.
bool takesNumber(platform::FieldType type);

/// The cell at `row` and `column` as a field of `type` takes it: the number
/// for a field that takes one (0 for a cell that holds none), the day and
/// time for a date-time field, the text for any other.
QVariant cellValue(const WorkbookReader &sheet, int row, int column, platform::FieldType type);

/// Refuses a cell that holds no number for the field `name` that takes one
/// (platform::UserError: the row, the cell's text and the field's name), so
/// that an import checks its rows before it writes any.
void checkNumberCell(const WorkbookReader &sheet, int row, int column, const QString &name);

} // namespace vexa::printing
