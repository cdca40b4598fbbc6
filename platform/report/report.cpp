/*
 * Appends groups, lists and aggregates to a report, returning each new entry so that the caller
 * can go on filling it in.
 */
#include "platform/report/report.h"

namespace vexa::platform::report {

Group &Report::addGroup(GroupKey key)
{
    // Growing the vector may move its elements, which ends earlier references.
    Group &group = groups.emplace_back();
    group.key = std::move(key);
    return group;
}

List &Report::addList(Dataset *rows)
{
    List &list = lists.emplace_back();
    // Only the pointer is kept, so the dataset must outlive its use here.
    list.dataset = rows;
    return list;
}

Aggregate &Report::addAggregate(const QString &name, AggregateKind kind, const QString &field, AggregateScope scope,
                                int group)
{
    Aggregate &aggregate = aggregates.emplace_back();
    aggregate.name = name;
    aggregate.kind = kind;
    aggregate.field = field;
    aggregate.scope = scope;
    aggregate.group = group;
    return aggregate;
}

} // namespace vexa::platform::report
