#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

/// A person as a message reaches them.
struct PersonnelContact
{
    QString name;
    QString mobile;
};

/// How the messaging layer reads a person of the personnel register, a part
/// of the application's registry: the subsystem that keeps the register
/// (built after this one) registers its reader, so that "Personel Ekle"
/// of the SMS window takes the person as that subsystem reads it.
class PersonnelContacts
{
public:
    using Finder = std::function<std::optional<PersonnelContact>(core::Session &, const QString &code)>;

    void setFinder(Finder finder) { m_finder = std::move(finder); }
    bool available() const { return bool(m_finder); }
    /// The person of `code`; none for an unknown code or without a reader.
    std::optional<PersonnelContact> find(core::Session &session, const QString &code) const
    {
        return m_finder ? m_finder(session, code) : std::nullopt;
    }

private:
    Finder m_finder;
};

} // namespace vexa::messaging
