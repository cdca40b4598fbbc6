#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace vexa::core {

/// What a typed firm parameter (TextParameter, FlagParameter, …) says of
/// its PARL row: the key, the kind of value and, for a flag or a choice,
/// the texts it tells apart.
struct ParameterDeclaration
{
    enum class Kind { Text, Flag, Choice, Number };

    QString key;
    Kind kind = Kind::Text;
    /// A flag's text that switches it on, then the one that switches it
    /// off; a choice's items in order; empty for text and numbers.
    QStringList choices{};
    /// A blank value is refused (a number the work cannot go on without);
    /// otherwise it reads as the reader's own (off, none, 0).
    bool valueRequired = false;
};

/// Every firm parameter the program's code reads, as the subsystem that
/// reads it declares it (its parameters header). A part of the
/// application's registry, filled at start-up; a test checks each
/// declaration against the PARL rows the system-definition file ships.
///
///     registry.part<ParameterDeclarations>().declare(CardTakesUserRightCode, AccountCodeLength);
class ParameterDeclarations
{
public:
    template<typename... Parameters>
    void declare(const Parameters &...parameters)
    {
        (add(parameters), ...);
    }

    const QList<ParameterDeclaration> &all() const { return m_all; }

private:
    template<typename Parameter>
    void add(const Parameter &parameter)
    {
        m_all.append(parameter.declaration());
    }
    template<typename Parameter, std::size_t N>
    void add(const std::array<Parameter, N> &numbered)
    {
        for (const Parameter &parameter : numbered)
            add(parameter);
    }

    QList<ParameterDeclaration> m_all;
};

} // namespace vexa::core
