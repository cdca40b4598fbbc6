#pragma once

#include "platform/report/band.h"
#include "platform/report/reportcontext.h"

namespace vexa::platform::report {

/// What rows of one group share: a field's value, or a value computed from
/// the row. A group ends where the next row's key differs; the dataset is
/// expected in the groups' order.
struct GroupKey
{
    QString field;
    ValueCallback value;

    static GroupKey byField(const QString &name);
    static GroupKey byValue(ValueCallback value);
};

/// A group of consecutive detail rows, with a header before its first row
/// and a footer after its last. Groups nest in the order the report lists
/// them; an outer group's change ends and starts every inner one.
struct Group
{
    GroupKey key;
    Band header;
    Band footer;
    /// Each instance but the first starts on a page of its own.
    bool startOnNewPage = false;
    /// The header prints again at the head of every page a group's rows go
    /// on to (its column titles stay over them).
    bool reprintHeader = false;
};

} // namespace vexa::platform::report
