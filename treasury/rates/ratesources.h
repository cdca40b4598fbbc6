#pragma once

#include "core/http/httplimits.h"

#include <QString>

namespace vexa::core {
class InstallationSettings;
}

namespace vexa::treasury {

/// Where the day's exchange rates are fetched from: the series service and
/// its access key, the daily rate document, and the limits of both (short
/// time-outs for a job the user waits for at log-in; a rate document is a
/// few kilobytes). Settings of the installation (treasurysettings.h).
struct RateSources
{
    QString seriesUrl;
    QString seriesKey;
    QString dailyUrl;
    core::HttpLimits limits{std::chrono::seconds(5), std::chrono::seconds(20), 1024 * 1024};

    /// The sources, the access key deciphered; a key typed into the file by
    /// hand is sealed there at once.
    static RateSources read(core::InstallationSettings &installation);
    /// Stores the sources, sealing the access key.
    void write(core::InstallationSettings &installation) const;
};

} // namespace vexa::treasury
