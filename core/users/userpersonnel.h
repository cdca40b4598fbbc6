#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace vexa::core {

class Session;

/// What the core and the subsystems built before the personnel register
/// read of the current user's personnel record. Braced, so that a record
/// written with designated initialisers may leave members out.
struct UserPersonnelRecord
{
    /// PKODU.
    QString code{};
    /// BOLGEKOD: the region the "BK" document-number formats take.
    QString region{};
    /// SEVKENGELONAY "E": the user may go on past an account's shipment block.
    bool mayOverrideShipmentBlock = false;
};

/// How the current user's personnel record is read, a part of the
/// application's registry: the subsystem that keeps the personnel register
/// (built after the core, the shell and the modules that ask) registers its
/// reader. Without a reader the user has no record.
class UserPersonnel
{
public:
    using Reader = std::function<std::optional<UserPersonnelRecord>(Session &)>;

    void setReader(Reader reader) { m_reader = std::move(reader); }
    /// The session user's record; none without one or without a reader.
    /// Database errors pass to the caller.
    std::optional<UserPersonnelRecord> of(Session &session) const
    {
        return m_reader ? m_reader(session) : std::nullopt;
    }

private:
    Reader m_reader;
};

} // namespace vexa::core
