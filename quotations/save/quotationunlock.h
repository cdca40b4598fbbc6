#pragma once

#include <QString>
#include <functional>

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

class QuotationDocument;

/// "Teklif Kilidini Aç": with the approval workflow on, a user holding the
/// right TEKLIF_KILITAC of `module` who answers Evet to "Teklifin kilidini
/// açmak istediğinize emin misiniz?" reopens the quotation: KAPALI "H", and
/// the header saved by `save` (its lock, its lines, components and history
/// in one transaction; QuotationBinding::unlock leaves out the save's
/// checks and its number test). Without the right:
/// "Teklifin kilidini açmak için yetkiniz yok". A header holding changes not
/// saved is told "Önce kaydetmelisiniz". Nothing happens with the workflow
/// off. Returns whether the quotation was reopened; a failed save has told
/// its failure and ends in platform::Abort.
bool TeklifKilidiniAc(core::Session &session, const QString &module, QuotationDocument &document, bool linesModified,
                      const std::function<void()> &save);

} // namespace vexa::quotations
