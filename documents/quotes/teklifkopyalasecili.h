#pragma once

#include "documents/quotes/quotationdraft.h"

#include <QList>
#include <QStringList>
#include <optional>

class QObject;

namespace vexa::core {
class Session;
}

namespace vexa::documents {

/// The lines a new quotation takes from quotations already saved.
struct QuotationLines
{
    /// The quotations (FISNO) whose lines are taken, in this order; the
    /// lines of each in key order. Package component lines stay behind: the
    /// new quotation's save writes its own.
    QList<double> quotations;
    /// Only the lines whose location (MAHAL) is one of these, the empty one
    /// standing for the lines without a location; none: every line.
    QStringList locations;
};

/// What the new lines' location (MAHAL) is.
enum class LineLocation {
    /// As on the line taken (a split).
    Kept,
    /// The subject (TEKLIFKONU) of the quotation the line comes from (a
    /// merge).
    SourceSubject,
};

/// The draft of a new quotation: every header value of quotation
/// `headerQuotation` but its key and date, with EVRAKNO "-", REVIZYON "H"
/// and REVNO empty, and the lines chosen. None when that quotation is gone.
std::optional<QuotationDraft> quotationDraft(core::Session &session, double headerQuotation, const QuotationLines &lines,
                                             LineLocation location);

/// Opens the quotation form on a new, unsaved sales quotation made of the
/// draft (teklifAc, on its entry page, dated the working date, `owner` the
/// sending form). Warns "Üst bilgilerin alınacağı teklif silinmiş, lütfen
/// yeni bir teklif seçiniz." when the header's quotation is gone, and "Yeni
/// teklif oluşturulamadı" when the opener brings up no form. A database
/// error throws.
void TeklifKopyalaSecili(core::Session &session, const QuotationLines &lines, QObject *owner, double headerQuotation,
                         LineLocation location);

} // namespace vexa::documents
