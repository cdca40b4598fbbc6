/*
 * Moves HttpLimits to and from the installation's settings, in whole seconds and kilobytes. Both
 * directions build their keys through limit, so a value is read from where it was written; reading
 * starts from the given defaults and replaces only what is set above 0.
 */
#include "core/http/httplimits.h"

#include "core/session/installationsettings.h"

#include <algorithm>

namespace vexa::core {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 KilobyteBytes = 1024;

const QString ConnectTimeoutKey = u"/ConnectTimeout"_s;
const QString TotalTimeoutKey = u"/TotalTimeout"_s;
const QString MaxAnswerKey = u"/MaxAnswerKB"_s;

// The names carry their own slash: group Sms with TotalTimeoutKey gives Sms/TotalTimeout.
InstallationSetting limit(const QString &group, const QString &name)
{
    return {group + name, InstallationSetting::Kind::Number, 0};
}

/// The setting as a whole number above 0, or 0 for none. An int, so that
/// neither milliseconds nor bytes of it can overflow.
int positive(const InstallationSettings &settings, const QString &group, const QString &name)
{
    return std::max(settings.value(limit(group, name)).toInt(), 0);
}

} // namespace

HttpLimits readHttpLimits(const InstallationSettings &settings, const QString &group, HttpLimits defaults)
{
    HttpLimits limits = defaults;
    if (const int seconds = positive(settings, group, ConnectTimeoutKey))
        limits.connect = std::chrono::seconds(seconds);
    if (const int seconds = positive(settings, group, TotalTimeoutKey))
        limits.total = std::chrono::seconds(seconds);
    // A setting of 2048 gives 2,097,152 bytes; KilobyteBytes is a qint64, so the product is too.
    if (const int kilobytes = positive(settings, group, MaxAnswerKey))
        limits.answerBytes = kilobytes * KilobyteBytes;
    return limits;
}

void writeHttpLimits(InstallationSettings &settings, const QString &group, const HttpLimits &limits)
{
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    // The conversions cut off fractions: 1,500 ms is stored as 1, and anything under one unit as
    // 0, which reads back as not set.
    settings.setValue(limit(group, ConnectTimeoutKey), qlonglong(duration_cast<seconds>(limits.connect).count()));
    settings.setValue(limit(group, TotalTimeoutKey), qlonglong(duration_cast<seconds>(limits.total).count()));
    settings.setValue(limit(group, MaxAnswerKey), qlonglong(limits.answerBytes / KilobyteBytes));
}

} // namespace vexa::core
