/*
 * Reads a workbook cell in the form a dataset field takes. cellValue does not report a cell that
 * holds no number, so checkNumberCell has to run before it.
 */
#include "printing/excel/workbookfield.h"

#include "printing/excel/excelmessages.h"
#include "printing/excel/workbookreader.h"

#include "platform/usererror.h"

#include <QDateTime>

namespace vexa::printing {

bool takesNumber(platform::FieldType type)
{
    return type == platform::FieldType::Float || type == platform::FieldType::Integer
           || type == platform::FieldType::Boolean;
}

QVariant cellValue(const WorkbookReader &sheet, int row, int column, platform::FieldType type)
{
    if (takesNumber(type))
        return sheet.number(row, column);
    if (type == platform::FieldType::DateTime)
        return sheet.cell(row, column).dateTime();
    return sheet.text(row, column);
}

void checkNumberCell(const WorkbookReader &sheet, int row, int column, const QString &name)
{
    bool ok = true;
    sheet.number(row, column, &ok);
    // The text and the name go in with one call, so a "%3" within the cell's text is not replaced.
    if (!ok)
        throw platform::UserError(messages::CellNotNumber.arg(row).arg(sheet.text(row, column), name));
}

} // namespace vexa::printing
