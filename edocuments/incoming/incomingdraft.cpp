#include "edocuments/incoming/incomingdraft.h"

#include "platform/data/memorydataset.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

IncomingDraft::IncomingDraft()
    : qKart(std::make_unique<platform::MemoryDataset>())
    , qStkfis(std::make_unique<platform::MemoryDataset>())
    , qStokHar(std::make_unique<platform::MemoryDataset>())
{
}

IncomingDraft::~IncomingDraft() = default;
IncomingDraft::IncomingDraft(IncomingDraft &&) noexcept = default;
IncomingDraft &IncomingDraft::operator=(IncomingDraft &&) noexcept = default;

bool IncomingDraft::isRead() const
{
    return qStkfis && qStkfis->isActive() && qStkfis->recordCount() > 0;
}

QStringList receivedDocumentLines(ReceivedKind, const QByteArray &)
{
    throw platform::UserError(u"Bu bölüm henüz kullanılamıyor"_s);
}

IncomingDraft readReceivedDocument(core::Session &, ReceivedKind, const QByteArray &, const QString &,
                                   const QString &, const QString &)
{
    throw platform::UserError(u"Bu bölüm henüz kullanılamıyor"_s);
}

std::optional<QString> saveRefusal(const IncomingDraft &, const SaveRequest &)
{
    return std::nullopt;
}

QString saveQuestion(const IncomingDraft &, const SaveRequest &)
{
    return {};
}

double saveReceivedDocument(core::Session &, const IncomingDraft &, const SaveRequest &)
{
    throw platform::UserError(u"Bu bölüm henüz kullanılamıyor"_s);
}

QString storeReceivedCopy(const IncomingDraft &, const QString &)
{
    throw platform::UserError(u"Bu bölüm henüz kullanılamıyor"_s);
}

QString saveFailureText(ReceivedKind, const QString &error)
{
    return error;
}

QString savedNotice(const IncomingDraft &)
{
    return {};
}

QString copyFailureText(const IncomingDraft &, double, const QString &error)
{
    return error;
}

} // namespace vexa::edocuments
