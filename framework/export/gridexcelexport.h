#pragma once

#include <QString>

namespace vexa::framework {

class GridLevel;

/// What the export says when the workbook is written, before the file's path.
inline const QString ExcelExportDone = QStringLiteral("Excele aktarım işlemi tamamlanmıştır.");

/// Writes the rows of a plain data grid's dataset into a new .xlsx file the
/// user names ("Excel (*.xlsx)"; ".xlsx" is added unless the name ends so,
/// in any case), says where it was written and opens it. Row 1 holds the
/// titles of the visible columns; each record fills a row beneath, one cell
/// per visible column: a number field's value as a number in the field's
/// display format, any other in text format ("@") holding the field's text
/// ("00123", "05.03.2024"), empty for a null. An existing file is
/// replaced only after "Dosya silinsin mi?" is answered Yes, and only once
/// the new one is complete. A sheet holds 1048575 records under its
/// titles: beyond that the user is asked first and the rest is left out.
/// While the rows are read the dataset's controls are held back; the
/// dataset's cursor ends where it was (a pending edit is posted first, as
/// any move does). `caption` titles the save dialog.
void ExportGridToExcel(const GridLevel &grid, const QString &caption);

} // namespace vexa::framework
