#include "core/dictionary/definitionforms.h"

#include <QHash>

namespace vexa::core {

namespace {

QHash<QString, DefinitionForms::Opener> &openers()
{
    static QHash<QString, DefinitionForms::Opener> table;
    return table;
}

} // namespace

void DefinitionForms::registerOpener(const QString &table, Opener opener)
{
    openers().insert(table, std::move(opener));
}

void DefinitionForms::unregisterOpener(const QString &table)
{
    openers().remove(table);
}

bool DefinitionForms::hasOpener(const QString &table)
{
    return openers().contains(table);
}

void DefinitionForms::open(const DefinitionFormRequest &request)
{
    const auto it = openers().constFind(request.table);
    if (it == openers().cend())
        return;
    // A copy: the opener may register or unregister openers itself.
    const Opener opener = it.value();
    opener(request);
}

void TanimFormuAc(Session &session, const QString &table, const platform::SqlCondition &filter, const QString &defaultValue,
                  const QString &extraValue, QObject *sender)
{
    DefinitionForms::open({session, table, filter, defaultValue, extraValue, sender});
}

} // namespace vexa::core
