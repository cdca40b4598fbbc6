/*
 * Answers two unsupported actions alike: each ignores its arguments and hands a subject to
 * reportUnavailable, which shows the warning and returns false for the caller to pass on.
 */
#include "core/unavailable/unavailablefeatures.h"

#include "core/messages/messageservice.h"

namespace vexa::core {

namespace {

bool reportUnavailable(const QString &feature)
{
    UyariGoster(feature + QStringLiteral(" bu sistemde kullanılamaz"));
    return false;
}

} // namespace

bool DllKaydet(const QString &, LibraryRegistration)
{
    return reportUnavailable(QStringLiteral("Kitaplık kaydı"));
}

bool OutlookKisiEkle(const platform::Dataset &)
{
    return reportUnavailable(QStringLiteral("Kişi listesine aktarma"));
}

} // namespace vexa::core
