#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The making of a new firm (its database and its alias), a part of the
/// application's registry: the subsystem that makes firms registers its
/// window, which the login opens with Ctrl+F11. Until one is registered
/// the answer is notYetAvailable().
class FirmCreation
{
public:
    /// Shows the firm-creation window modally over `parent`; the new
    /// firm's alias, or none when the window was left without one.
    using Creator = std::function<std::optional<QString>(core::Session &session, QWidget *parent)>;

    void registerCreator(Creator creator);
    std::optional<QString> create(core::Session &session, QWidget *parent) const;

private:
    Creator m_creator;
};

} // namespace vexa::shell
