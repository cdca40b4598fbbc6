/*
 * Works out how far a zip part may inflate and overlays the default limits with the installation's
 * settings.
 */
#include "printing/office/packagelimits.h"

#include "core/session/installationsettings.h"
#include "printing/printingsettings.h"

#include <algorithm>

namespace vexa::printing {

namespace {

// 64 bits wide, so that a setting of 2048 megabytes or more does not overflow int when multiplied.
constexpr qint64 MegabyteBytes = 1024 * 1024;

/// The setting as a whole number above 0, or 0 for none.
int positive(const core::InstallationSettings &installation, const core::InstallationSetting &setting)
{
    return std::max(installation.value(setting).toInt(), 0);
}

} // namespace

qint64 PackageLimits::partAllowance(qint64 compressedBytes, qint64 readBytes) const
{
    // At the default ratio 10,000 compressed bytes allow 2,000,000; 1,000 bytes get SmallPartBytes
    // instead of 200,000.
    const qint64 byRatio = std::max(SmallPartBytes, qint64(inflation) * std::max<qint64>(compressedBytes, 0));
    // 0 once the package's total is used up, which leaves room for empty parts alone.
    return std::max<qint64>(std::min({partBytes, packageBytes - readBytes, byRatio}), 0);
}

PackageLimits readPackageLimits(const core::InstallationSettings &installation)
{
    PackageLimits limits;
    if (const int megabytes = positive(installation, settings::MaxPartMB))
        limits.partBytes = megabytes * MegabyteBytes;
    if (const int megabytes = positive(installation, settings::MaxPackageMB))
        limits.packageBytes = megabytes * MegabyteBytes;
    if (const int ratio = positive(installation, settings::MaxInflation))
        limits.inflation = ratio;
    return limits;
}

} // namespace vexa::printing
