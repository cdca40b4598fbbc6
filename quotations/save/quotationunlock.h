#pragma once

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class RecordEditor;
}

namespace vexa::quotations {

class QuotationDocument;

/// "Teklif Kilidini Aç": with the approval workflow on, a user holding the
/// right TEKLIF_KILITAC of `module` who answers Evet to "Teklifin kilidini
/// açmak istediğinize emin misiniz?" reopens the quotation: KAPALI "H", and
/// the header saved through `editor` (its lock, its lines, components and
/// history in one transaction) without the save's checks. Without the right:
/// "Teklifin kilidini açmak için yetkiniz yok". A header holding changes not
/// saved is told "Önce kaydetmelisiniz". Nothing happens with the workflow
/// off. Returns whether the quotation was reopened; a failed save has told
/// its failure and ends in platform::Abort.
bool TeklifKilidiniAc(core::Session &session, const QString &module, QuotationDocument &document,
                      framework::RecordEditor &editor, bool linesModified);

} // namespace vexa::quotations
