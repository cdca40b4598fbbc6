#pragma once

#include <QString>

namespace vexa::printing {

class WorkbookCells;
struct PackageLimits;

/// Reads the first worksheet of the .xlsx or .xlsm workbook at `path` (a
/// zip of XML parts) into `cells`: the first sheet of the workbook's list
/// that is a worksheet, through the workbook's relations, each part read
/// within `limits` (a part past them is a damaged file). Returns why it
/// could not (one of the reasons of excelmessages.h), or an empty text.
QString readXlsx(const QString &path, const PackageLimits &limits, WorkbookCells &cells);

} // namespace vexa::printing
