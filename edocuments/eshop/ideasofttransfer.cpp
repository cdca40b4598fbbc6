/*
 * Turns a transfer's tag into one call on the bridge's SOAP service and the call's end into one
 * line of the log. A table ties each tag to its operation and to the name a failure is reported
 * under, and both the tag test and the run look it up there. The batch switch checks the firm code
 * first, then takes the same run and reduces its outcome to an exit code.
 */
#include "edocuments/eshop/ideasofttransfer.h"

#include "edocuments/eshop/eshopmessages.h"
#include "edocuments/services/ideasoftentegrasyonsoap.h"

#include "core/files/monthlylog.h"
#include "core/session/session.h"
#include "core/session/workfolders.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments::eshop {

namespace {

using services::IdeaSoftEntegrasyonSoap;
using services::Sil_Bol_Result;

struct BridgeTransfer
{
    const char16_t *tag;
    /// The name the failure's prefix gives.
    const char16_t *method;
    // A pointer to member lets one run serve the whole table; a new transfer needs a row here and
    // an operation of this signature.
    Sil_Bol_Result (IdeaSoftEntegrasyonSoap::*operation)(const QString &) const;
};

constexpr BridgeTransfer BridgeTransfers[] = {
    {u"SB", u"sbAktar", &IdeaSoftEntegrasyonSoap::Stok_Bakiye_Transfer},
    {u"SK", u"skAktar", &IdeaSoftEntegrasyonSoap::Stok_Transfer},
    {u"SI", u"siAktar", &IdeaSoftEntegrasyonSoap::Siparis_Transfer},
};

// The comparison is exact, so "sb" or "SB " finds nothing and gives nullptr.
const BridgeTransfer *bridgeTransferOf(const QString &cfnTip)
{
    for (const BridgeTransfer &transfer : BridgeTransfers) {
        if (cfnTip == QStringView(transfer.tag))
            return &transfer;
    }
    return nullptr;
}

} // namespace

void IdeaSoftLogYaz(const QString &dataFolder, const QString &text)
{
    core::MonthlyLog(dataFolder, u"IdeaSoftLog"_s).write(text);
}

bool isIdeaSoftTransfer(const QString &cfnTip)
{
    return bridgeTransferOf(cfnTip) != nullptr;
}

IdeaSoftOutcome runIdeaSoftTransfer(const core::InstallationSettings &installation, const QString &dataFolder,
                                    const QString &cfnTip, const QString &cfKodu)
{
    const BridgeTransfer *transfer = bridgeTransferOf(cfnTip);
    // Thrown ahead of the try block, so an unknown tag leaves no line in the log.
    if (!transfer)
        throw platform::LogicError(u"Tanımsız e-ticaret aktarımı: "_s + cfnTip);
    const QString failed = u"Hata:("_s + QStringView(transfer->method) + u") "_s;
    IdeaSoftOutcome outcome;
    try {
        // The service is also obtained inside the try, so a UserError from either step becomes the
        // outcome's text. Other exceptions pass through unlogged.
        const Sil_Bol_Result result = (services::GetIdeaSoftEntegrasyonSoap(installation).*transfer->operation)(cfKodu);
        // Reached only when the call returned; after a UserError both flags keep their false.
        outcome.answered = true;
        outcome.succeeded = result.lRet;
        outcome.text = result.lRet ? QString(u"-"_s + QStringView(transfer->tag) + u" aktarım"_s)
                                   : QString(failed + result.cMsg.value_or(QString()));
    } catch (const platform::UserError &e) {
        outcome.text = failed + e.text();
    }
    IdeaSoftLogYaz(dataFolder, outcome.text);
    return outcome;
}

int ideaSoftBatch(core::Session &session, const QString &cfnTip, const QStringList &arguments)
{
    const QString dataFolder = core::dataFolder(session);
    // value(0) of an empty list is an empty string, so a missing and a blank argument end alike.
    const QString cfKodu = arguments.value(0).trimmed();
    if (cfKodu.isEmpty()) {
        IdeaSoftLogYaz(dataFolder, messages::FirmCodeMissingLog);
        return BatchFailed;
    }
    return runIdeaSoftTransfer(session.installation(), dataFolder, cfnTip, cfKodu).succeeded ? 0 : BatchFailed;
}

} // namespace vexa::edocuments::eshop
