/*
 * Takes the listed documents one by one, gets each state through the kind's `fetch` and lets its
 * `loggedCode` decide whether an event row is written.
 */
#include "edocuments/status/statusupdate.h"

#include "edocuments/common/eventlog.h"
#include "edocuments/status/outgoingkind.h"

namespace vexa::edocuments {

int updateStatuses(core::Session &session, const OutgoingKind &kind, const services::TransferSession &transfer,
                   const QList<SentDocument> &documents)
{
    int logged = 0;
    for (const SentDocument &document : documents) {
        // Both pointers are called untested, so a kind that leaves them null, as the archive does,
        // must not come here.
        const std::optional<FetchedStatus> status = kind.fetch(transfer, document.uuid);
        if (!status)
            continue;
        const std::optional<int> code = kind.loggedCode(document.lastCode, *status);
        if (!code)
            continue;
        KayitOnayEFYaz(session, kind.table, *code, status->name, document.fisno, status->description, status->note,
                       status->verdict);
        ++logged;
    }
    return logged;
}

} // namespace vexa::edocuments
