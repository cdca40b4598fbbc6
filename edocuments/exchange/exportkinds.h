#pragma once

#include <QString>

namespace vexa::edocuments {

/// One of the six things the accounting package's XML export hands over:
/// which table it lists, how the file and its elements are named.
struct ExportKind
{
    /// 1 account cards, 2 stock cards, 3 sales and 4 purchase invoices, 5
    /// sales and 6 purchase waybills (the window's `nIslem`).
    int nIslem = 0;
    QString caption;
    /// The list layout of the selection grid.
    QString design;
    /// The file name's prefix (`cXmlName`).
    QString prefix;
    /// The table listed and marked, and its key.
    QString table;
    QString key;
    /// `FISTURU` of the documents listed; empty for the cards.
    QString documentKind;
    /// The root element (`cINVOICES`) and the element of one record.
    QString root;
    QString record;
    /// "8" sales, "1" purchase (`cTYPE`); empty for the cards.
    QString type;

    bool isCard() const { return nIslem <= 2; }
    bool isInvoice() const { return nIslem == 3 || nIslem == 4; }
    bool isWaybill() const { return nIslem >= 5; }
};

/// The kind `nIslem` (1 to 6); any other is a platform::LogicError.
const ExportKind &exportKind(int nIslem);

} // namespace vexa::edocuments
