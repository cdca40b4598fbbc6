#pragma once

#include "core/openers/formopeners.h"
#include "platform/db/sqlcondition.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vexa::core {

/// Reads the named arguments of one opener call for the opener's argument
/// struct, in its `fromCall`:
///
///     KoyOpening KoyOpening::fromCall(const core::OpenerCall &call)
///     {
///         core::OpenerArguments a(call);
///         return a.checked(KoyOpening{.lyeni = call.lyeni, .DefDeger = a.text(u"DefDeger"_s)});
///     }
///
/// A name the call leaves out reads as empty (text, list, condition), false,
/// 0 or an invalid date. A name the call gives and the struct never reads
/// (a misspelt one, one of another opener) is a program fault, never an
/// empty value: `checked` throws platform::LogicError naming the opener and
/// the name.
class OpenerArguments
{
public:
    explicit OpenerArguments(const OpenerCall &call);

    QString text(const QString &name);
    bool flag(const QString &name);
    template<typename Number = double>
    Number number(const QString &name)
    {
        return read(name).value<Number>();
    }
    QDate date(const QString &name);
    QStringList list(const QString &name);
    platform::SqlCondition condition(const QString &name);
    /// A value of a type of the program's own (a callback, a hand-over).
    template<typename T>
    T value(const QString &name)
    {
        return read(name).value<T>();
    }

    /// `arguments`, once every name of the call has been read.
    template<typename Arguments>
    Arguments checked(Arguments arguments) const
    {
        refuseUnread();
        return arguments;
    }
    /// Throws platform::LogicError for the first name (in sorted order) of
    /// the call that was not read.
    void refuseUnread() const;

private:
    QVariant read(const QString &name);

    const OpenerCall &m_call;
    QSet<QString> m_read;
};

} // namespace vexa::core
