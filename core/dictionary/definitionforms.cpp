/*
 * Keeps two independent maps from table name to callback and runs the one a request names.
 * TanimFormuAc() finds the shared DefinitionForms through the session's registry and calls open(),
 * while defaults() answers what a new record starts from without opening anything. A missing entry
 * is no error in either map.
 */
#include "core/dictionary/definitionforms.h"

#include "core/registry/registry.h"
#include "core/session/session.h"

namespace vexa::core {

void DefinitionForms::registerOpener(const QString &table, Opener opener)
{
    m_openers.insert(table, std::move(opener));
}

void DefinitionForms::unregisterOpener(const QString &table)
{
    m_openers.remove(table);
}

bool DefinitionForms::hasOpener(const QString &table) const
{
    return m_openers.contains(table);
}

QStringList DefinitionForms::tables() const
{
    QStringList tables = m_openers.keys();
    tables.sort();
    return tables;
}

void DefinitionForms::open(const DefinitionFormRequest &request) const
{
    const auto it = m_openers.constFind(request.table);
    if (it == m_openers.cend())
        return;
    // A copy: the opener may register or unregister openers itself.
    const Opener opener = it.value();
    opener(request);
}

void DefinitionForms::registerDefaults(const QString &table, Defaults defaults)
{
    m_defaults.insert(table, std::move(defaults));
}

std::optional<QStringList> DefinitionForms::defaults(const NewRecordRequest &request) const
{
    const auto it = m_defaults.constFind(request.table);
    if (it == m_defaults.cend())
        return QStringList{request.code};
    // Passes an empty optional on unchanged, so the caller can tell a stopped check from an empty
    // list. The function runs in place, without the copy open() makes, so it must not change
    // m_defaults meanwhile.
    return it.value()(request);
}

void TanimFormuAc(Session &session, const QString &table, const platform::SqlCondition &filter,
                  const QStringList &defaultValues, const QString &extraValue, QObject *sender)
{
    session.registry().part<DefinitionForms>().open({session, table, filter, defaultValues, extraValue, sender});
}

} // namespace vexa::core
