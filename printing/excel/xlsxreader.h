#pragma once

#include <QString>

namespace vexa::printing {

class WorkbookCells;

/// Reads the first worksheet of the .xlsx or .xlsm workbook at `path` (a
/// zip of XML parts) into `cells`: the first sheet of the workbook's list
/// that is a worksheet, through the workbook's relations. Returns why it
/// could not (one of the reasons of excelmessages.h), or an empty text.
QString readXlsx(const QString &path, WorkbookCells &cells);

} // namespace vexa::printing
