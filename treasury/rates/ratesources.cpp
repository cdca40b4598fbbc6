/*
 * Carries the rate sources between the installation's settings and a plain struct, which a caller
 * can change and store again with write.
 */
#include "treasury/rates/ratesources.h"

#include "treasury/treasurysettings.h"

#include "core/session/installationsettings.h"

namespace vexa::treasury {

RateSources RateSources::read(core::InstallationSettings &installation)
{
    RateSources r;
    r.seriesUrl = installation.value(settings::SeriesUrl).toString();
    r.dailyUrl = installation.value(settings::DailyUrl).toString();
    // The limits declared in the struct are handed in here, so r.limits must still hold those
    // initial values at this point.
    r.limits = core::readHttpLimits(installation, settings::RatesSection, r.limits);
    r.seriesKey = installation.secret(settings::SeriesKey);
    return r;
}

void RateSources::write(core::InstallationSettings &installation) const
{
    installation.setValue(settings::SeriesUrl, seriesUrl);
    installation.setValue(settings::SeriesKey, seriesKey);
    installation.setValue(settings::DailyUrl, dailyUrl);
    core::writeHttpLimits(installation, settings::RatesSection, limits);
}

} // namespace vexa::treasury
