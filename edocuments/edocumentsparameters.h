#pragma once

#include "core/parameters/flagparameter.h"
#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

#include <array>

/// The firm parameters the e-documents read (docs/conventions.md,
/// "Parameters"; docs/edocuments.md).
namespace vexa::edocuments::parameters {

using namespace Qt::StringLiterals;

/// The three-letter prefix of the e-invoice numbers and the counter of the
/// last one given; an export invoice's pair beside them.
inline const core::TextParameter InvoicePrefix{u"EFONTAKI"_s, core::StoredText::Trimmed};
inline const core::IntParameter InvoiceCounter{u"EFID"_s};
inline const core::TextParameter ExportInvoicePrefix{u"EFONTAKIH"_s, core::StoredText::Trimmed};
inline const core::IntParameter ExportInvoiceCounter{u"EFIDH"_s};
/// The folder under which the e-invoices' "paket", "arsiv" and "gelen" lie.
inline const core::TextParameter InvoiceFolder{u"EFPATHX"_s, core::StoredText::Trimmed};
/// The stylesheet files of the invoice designs 1 to 4 (`STKFIS.EFDNO`).
inline const std::array<core::TextParameter, 4> InvoiceStylesheets{{{u"EFXSLT"_s, core::StoredText::Trimmed},
                                                                    {u"EFXSLT2"_s, core::StoredText::Trimmed},
                                                                    {u"EFXSLT3"_s, core::StoredText::Trimmed},
                                                                    {u"EFXSLT4"_s, core::StoredText::Trimmed}}};
/// The invoice columns of the due date, the payment note and the payment
/// terms' note, and the line column of a line's note.
inline const core::TextParameter DueDateColumn{u"EFVADE"_s, core::StoredText::Trimmed};
inline const core::TextParameter PaymentNoteColumn{u"EFODMNOT"_s, core::StoredText::Trimmed};
inline const core::TextParameter TermsNoteColumn{u"EFNOT"_s, core::StoredText::Trimmed};
inline const core::TextParameter LineNoteColumn{u"EFLNNOT"_s, core::StoredText::Trimmed};
/// The three-letter prefix of the e-waybill numbers, the counter of the
/// last one given, and the folder of the e-waybills' "paket", "arsiv" and
/// "gelen".
inline const core::TextParameter WaybillPrefix{u"EIONTAKI"_s, core::StoredText::Trimmed};
inline const core::IntParameter WaybillCounter{u"EIID"_s};
inline const core::TextParameter WaybillFolder{u"EIPATHX"_s, core::StoredText::Trimmed};
/// The e-archive invoices' own stylesheets of the designs 1 to 4 and their
/// columns of the due date, the notes and a line's note, in place of the
/// e-invoices' above.
inline const std::array<core::TextParameter, 4> ArchiveStylesheets{{{u"EAXSLT"_s, core::StoredText::Trimmed},
                                                                    {u"EAXSLT2"_s, core::StoredText::Trimmed},
                                                                    {u"EAXSLT3"_s, core::StoredText::Trimmed},
                                                                    {u"EAXSLT4"_s, core::StoredText::Trimmed}}};
inline const core::TextParameter ArchiveDueDateColumn{u"EAVADE"_s, core::StoredText::Trimmed};
inline const core::TextParameter ArchivePaymentNoteColumn{u"EAODMNOT"_s, core::StoredText::Trimmed};
inline const core::TextParameter ArchiveTermsNoteColumn{u"EANOT"_s, core::StoredText::Trimmed};
inline const core::TextParameter ArchiveLineNoteColumn{u"EALNNOT"_s, core::StoredText::Trimmed};
/// Whether the e-waybills carry their goods' value and line prices ("E").
inline const core::FlagParameter WaybillPrices{u"EIFIYAT"_s, core::StoredText::Trimmed};
/// The stylesheet files of the e-waybill designs 1 to 4 (`IRSM.EIDNO`).
inline const std::array<core::TextParameter, 4> WaybillStylesheets{{{u"EIXSLT"_s, core::StoredText::Trimmed},
                                                                    {u"EIXSLT2"_s, core::StoredText::Trimmed},
                                                                    {u"EIXSLT3"_s, core::StoredText::Trimmed},
                                                                    {u"EIXSLT4"_s, core::StoredText::Trimmed}}};
/// The waybill columns of the due date, the payment note and the payment
/// terms' note, and the line column of a line's note.
inline const core::TextParameter WaybillDueDateColumn{u"EIVADE"_s, core::StoredText::Trimmed};
inline const core::TextParameter WaybillPaymentNoteColumn{u"EIODMNOT"_s, core::StoredText::Trimmed};
inline const core::TextParameter WaybillTermsNoteColumn{u"EINOT"_s, core::StoredText::Trimmed};
inline const core::TextParameter WaybillLineNoteColumn{u"EILNNOT"_s, core::StoredText::Trimmed};
/// The firm's code at the e-shop bridge, which the bridge's window sends.
inline const core::TextParameter EShopFirmCode{u"VEXACRMFKOD"_s, core::StoredText::Trimmed};

void declareEDocumentsParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::edocuments::parameters
