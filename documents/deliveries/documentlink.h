#pragma once

#include <QString>

namespace vexa::documents {

/// The column of a stock line (STOKHAR) that names the document it belongs to.
enum class DocumentLink {
    /// FISNO: a stock slip or invoice.
    Slip,
    /// IFISNO: a waybill.
    Waybill,
};

/// Whether a recomputation from a document's stock lines counts them.
enum class OwnLines {
    /// After the document was saved.
    Counted,
    /// Before the document's rows are deleted: they are left out, though
    /// they still say which order lines and requests to recompute.
    Excluded,
};

inline QString linkColumn(DocumentLink link)
{
    return link == DocumentLink::Slip ? QStringLiteral("FISNO") : QStringLiteral("IFISNO");
}

/// The order lines (SIPHNO) that the stock lines of the document whose key
/// is bound as :FISNO deliver, as a sub-select: a slip's lines that came
/// with a waybill deliver through the waybill.
inline QString deliveringOrderLines(DocumentLink link)
{
    QString lines = QStringLiteral("SELECT SIPHNO FROM STOKHAR WHERE %1 = :FISNO AND COALESCE(SIPHNO, 0) > 0")
                        .arg(linkColumn(link));
    if (link == DocumentLink::Slip)
        lines += QLatin1String(" AND COALESCE(IFISNO, 0) = 0");
    return lines;
}

} // namespace vexa::documents
