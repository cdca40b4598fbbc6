#pragma once

namespace vexa::shell {

/// What the editors opened from a user card ask of it when they close: to
/// read its lists of the current row again.
class UserCardLists
{
public:
    /// Every list of the current row (codes, warehouses, shelves, groups,
    /// mail accounts).
    virtual void Detay_Refresh() = 0;
    /// The mail accounts only.
    virtual void MailAccountRefresh() = 0;

protected:
    ~UserCardLists() = default;
};

} // namespace vexa::shell
