#pragma once

#include <QString>

namespace vexa::printing {

class WorkbookCells;

/// Reads the first worksheet of the old-format (.xls, BIFF) workbook at
/// `path` into `cells`, through libfreexl. Returns why it could not (one of
/// the reasons of excelmessages.h), or an empty text. A compound file that
/// holds an encrypted xlsx says so.
QString readXls(const QString &path, WorkbookCells &cells);

} // namespace vexa::printing
