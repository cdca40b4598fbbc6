#include "framework/lists/printlist.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/lists/designseed.h"

namespace vexa::framework {

namespace {

PrintListOpener &registeredOpener()
{
    static PrintListOpener opener;
    return opener;
}

} // namespace

void setPrintListOpener(PrintListOpener opener)
{
    registeredOpener() = std::move(opener);
}

bool hasPrintListOpener()
{
    return bool(registeredOpener());
}

bool RaporListesiAc(core::Session &session, const PrintListRequest &request)
{
    // A copy, so that the opener may replace the registration while it runs.
    const PrintListOpener opener = registeredOpener();
    if (!opener) {
        core::UyariGoster(QStringLiteral("Rapor listesi kullanılamıyor"));
        return false;
    }
    const platform::SqlParams key{{QStringLiteral("RKODU"), request.FRkodu}, {QStringLiteral("SECDIZ"), request.FcSecDiz}};
    const int headers = session.DBConn
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM YRAPHAR WHERE RKODU = :RKODU AND "
                                                   "COALESCE(SECTIP, '') = 'M' AND SECDIZ = :SECDIZ"),
                                    key)
                            .toInt();
    if (headers == 0)
        RaporSatirAktar(session, platform::SqlCondition(QStringLiteral("RKODU = :RKODU AND SECDIZ = :SECDIZ"), key));
    opener(session, request);
    return true;
}

} // namespace vexa::framework
