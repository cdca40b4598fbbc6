#pragma once

#include <QList>
#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::edocuments::services {
class TransferSession;
}

namespace vexa::edocuments {

struct OutgoingKind;

/// A listed document whose state is asked: its key, UUID and the code of
/// its latest logged event (`XONAYKOD`).
struct SentDocument
{
    double fisno = 0;
    QString uuid;
    QString lastCode;
};

/// "Durum Güncelle" without its window: asks the integrator for each
/// document's state in the list's order and logs it (KayitOnayEFYaz: the
/// code, name, description, the receiver's note and the verdict) when the
/// kind's rule says so, each row by itself, so that a fault, which is
/// thrown, keeps the rows logged before it. A document whose answer lacks
/// its status record is left as it is. Returns how many rows were logged.
int updateStatuses(core::Session &session, const OutgoingKind &kind, const services::TransferSession &transfer,
                   const QList<SentDocument> &documents);

} // namespace vexa::edocuments
