#pragma once

#include "printing/engine/formbasim.h"
#include "printing/excel/exceldokum.h"

namespace vexa::framework {
struct PrintListRequest;
}

namespace vexa::printing {

/// What prints the document a form hands the print list: its code's design
/// `number` (empty: the default design) from its datasets, the located one
/// on its key, the dialogs over its form, the destination asked.
FormBasimRequest documentPrint(const framework::PrintListRequest &document, const QString &number);
/// The same document written into an Excel template through design `number`.
ExcelDokumRequest excelDocument(const framework::PrintListRequest &document, const QString &number);

} // namespace vexa::printing
