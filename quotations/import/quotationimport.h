#pragma once

#include "quotations/import/importparameters.h"

#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}
namespace vexa::printing {
class WorkbookReader;
}

namespace vexa::quotations {

class QuotationDocument;

/// What the firm's parameters say of the import.
struct QuotationImportSettings
{
    /// TEKEAKTARPAR: one field name per column, the first for column A.
    QString layout;
    /// TEKSTOKKAYIT.
    parameters::MissingCards missingCards = parameters::MissingCards::Left;
    /// TEKSTOKUPD "Evet".
    bool updateCards = false;
};

QuotationImportSettings quotationImportSettings(core::Session &session);

enum class ImportOutcome {
    /// The lines were appended (none for a sheet without rows) and totalled.
    Imported,
    /// A code has no stock card and the settings refuse such a sheet;
    /// nothing was written.
    Refused,
};

/// Appends a line for every row after the heading of `sheet` whose stock
/// code is not blank, "0" or "-", its columns named by the settings'
/// layout, after the stock-card pass has opened or refreshed the cards the
/// settings ask for (in one transaction); then the totals. The layout's
/// names and every row are checked before anything is written: a name that
/// is neither STOKKOD, a stock-card column nor a line field, a layout
/// without STOKKOD, or a cell a number field cannot take throws
/// platform::UserError; with "İşlemi İptal Et" a code without a card warns
/// and gives Refused. The header is put into edit and left there.
ImportOutcome importQuotationLines(core::Session &session, QuotationDocument &document,
                                   const printing::WorkbookReader &sheet, const QuotationImportSettings &settings);

} // namespace vexa::quotations
