#pragma once

class QObject;

namespace vexa::orders::requests {

/// The request list as the windows it opens see it: once they close, it
/// reads its rows again (SorguAc), keeping its ticks.
class RequestListRefresh
{
public:
    virtual ~RequestListRefresh() = default;
    virtual void SorguAc() = 0;
};

/// Tells `sender` to read its rows again when it is the request list; its
/// failure never stops the caller's close.
void refreshRequestList(QObject *sender);

} // namespace vexa::orders::requests
