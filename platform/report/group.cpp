/*
 * Builds a group key with one of its two sources set and the other empty.
 */
#include "platform/report/group.h"

namespace vexa::platform::report {

GroupKey GroupKey::byField(const QString &name)
{
    return GroupKey{name, {}};
}

GroupKey GroupKey::byValue(ValueCallback value)
{
    return GroupKey{QString(), std::move(value)};
}

} // namespace vexa::platform::report
