#pragma once

#include "platform/report/reportcontext.h"

#include <QString>

namespace vexa::platform::report {

enum class AggregateKind { Sum, Count, Min, Max, Avg };

/// Where an aggregate starts again from nothing.
enum class AggregateScope {
    Report, ///< never: the whole report
    Page,   ///< at the head of every page
    Group,  ///< at the head of every instance of its group
};

/// A value gathered over the detail rows. A row counts when its detail band
/// is placed, on the page it is placed on, so what an aggregate shows is its
/// value so far:
/// - in a detail band, the running total up to and with that row;
/// - in a group footer (group scope), the group's total; in the summary
///   (report scope), the report's;
/// - in a page footer, the total carried forward (the rows of this and the
///   earlier pages); in the next page header, the same total brought
///   forward; page scope gives the page's own total.
///
/// Values come from `field`, or from `value` when given; null values are
/// left out (COUNT counts the values that are not null). Without either,
/// COUNT counts the rows. SUM of no values is 0; MIN, MAX and AVG of none
/// are null and print empty.
struct Aggregate
{
    QString name;
    AggregateKind kind = AggregateKind::Sum;
    QString field;
    ValueCallback value;
    AggregateScope scope = AggregateScope::Report;
    /// For group scope: the group's level, 0 the outermost.
    int group = 0;
    /// The number pattern its texts use when they give none (default: the
    /// field's display format).
    QString format;
};

} // namespace vexa::platform::report
