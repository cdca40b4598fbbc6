#pragma once

#include "core/session/installationsetting.h"

/// The installation's settings the treasury reads (docs/session.md,
/// "Installation settings").
namespace vexa::treasury::settings {

using namespace Qt::StringLiterals;

/// The rate series service, its access key and the daily rate document
/// (RateSources); the section's ConnectTimeout, TotalTimeout and
/// MaxAnswerKB limit both (core::readHttpLimits).
inline const QString RatesSection = u"Rates"_s;
inline const core::InstallationSetting SeriesUrl{u"Rates/SeriesUrl"_s};
inline const core::InstallationSetting SeriesKey{u"Rates/SeriesKey"_s, core::InstallationSetting::Kind::Secret};
inline const core::InstallationSetting DailyUrl{u"Rates/DailyUrl"_s};

} // namespace vexa::treasury::settings
