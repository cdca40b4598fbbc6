/*
 * Reads an opener call's named extras and remembers which names were asked for, so that
 * refuseUnread can throw for one nobody read. It must therefore run after the last read. The call
 * is held by reference and has to outlive the reader.
 */
#include "core/openers/openerarguments.h"

#include "platform/logicerror.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::core {

OpenerArguments::OpenerArguments(const OpenerCall &call)
    : m_call(call)
{
}

QVariant OpenerArguments::read(const QString &name)
{
    // Recorded even when the call lacks the name: asking is what makes it known.
    m_read.insert(name);
    return m_call.extras.value(name);
}

QString OpenerArguments::text(const QString &name)
{
    return read(name).toString();
}

bool OpenerArguments::flag(const QString &name)
{
    return read(name).toBool();
}

QDate OpenerArguments::date(const QString &name)
{
    return read(name).toDate();
}

QStringList OpenerArguments::list(const QString &name)
{
    return read(name).toStringList();
}

platform::SqlCondition OpenerArguments::condition(const QString &name)
{
    return read(name).value<platform::SqlCondition>();
}

void OpenerArguments::refuseUnread() const
{
    QStringList unknown;
    for (auto it = m_call.extras.cbegin(); it != m_call.extras.cend(); ++it)
        if (!m_read.contains(it.key()))
            unknown << it.key();
    if (unknown.isEmpty())
        return;
    // Hash order is arbitrary; sorting makes the same call report the same name.
    std::sort(unknown.begin(), unknown.end());
    throw platform::LogicError(u"%1 açıcısının \"%2\" adlı bir bağımsız değişkeni yok"_s.arg(m_call.opener, unknown.first()));
}

} // namespace vexa::core
