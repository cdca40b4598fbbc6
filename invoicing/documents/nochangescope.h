#pragma once

#include <utility>

namespace vexa::invoicing {

/// Holds a document's NoChange set for a write of its own and gives it back
/// as it was.
class NoChangeScope
{
public:
    explicit NoChangeScope(bool &flag)
        : m_flag(flag)
        , m_was(std::exchange(flag, true))
    {
    }
    ~NoChangeScope() { m_flag = m_was; }
    NoChangeScope(const NoChangeScope &) = delete;
    NoChangeScope &operator=(const NoChangeScope &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

} // namespace vexa::invoicing
