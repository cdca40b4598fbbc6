/*
 * Wires the documents' contributions into the registry's shared parts: parameter declarations,
 * history views, the entries of subsystems to come, and the ledger's voucher copying.
 */
#include "documents/documentsmodule.h"

#include "documents/copier/evrakaktar.h"
#include "documents/documentsparameters.h"
#include "documents/revisions/historyviews.h"
#include "documents/subsystemstocome.h"

#include "core/registry/registry.h"
#include "framework/logview/logviewextensions.h"
#include "ledger/vouchers/vouchercopy.h"

namespace vexa::documents {

namespace {

/// The copier's kind of a journal voucher with its lines.
constexpr int JournalVoucherCopyKind = 13;

} // namespace

void DocumentsModule::registerInto(core::Registry &registry)
{
    parameters::declareDocumentsParameters(registry.part<core::ParameterDeclarations>());
    registerHistoryViews(registry.part<framework::LogViewExtensions>());
    registerSubsystemsToCome(registry);
    // The ledger gets a function rather than a dependency on the copier. It captures nothing, so
    // each call works on the session it is given.
    registry.part<ledger::VoucherCopy>().set(
        [](core::Session &session, double fisNo) { return EvrakAktar(session, JournalVoucherCopyKind, fisNo); });
}

} // namespace vexa::documents
