#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace vexa::platform {
class Dataset;
}

namespace vexa::platform::report {

/// What a callback of a report sees while a band is laid out.
class ReportContext
{
public:
    virtual ~ReportContext() = default;

    /// The report's dataset on the row being laid out: a detail band's own
    /// row, in a group footer the group's last row, in the summary the last
    /// row; in a list's bands the list's dataset on its row; nullptr for a
    /// report without a dataset.
    virtual const Dataset *dataset() const = 0;
    /// The page being filled, from 1.
    virtual int pageNumber() const = 0;
    /// True while the summary and the last page's footer are laid out.
    virtual bool atReportEnd() const = 0;
    /// A variable of the report; LogicError for a name it does not have.
    virtual QVariant variable(const QString &name) const = 0;
    /// An aggregate's value so far (see Aggregate); LogicError for a name
    /// the report does not have.
    virtual QVariant aggregate(const QString &name) const = 0;
};

/// A value computed in C++ from the dataset's current row: the values of an
/// aggregate, the key of a group. A null result leaves the row out of an
/// aggregate.
using ValueCallback = std::function<QVariant(const Dataset &)>;
/// A text computed in C++ while its band is laid out.
using TextCallback = std::function<QString(const ReportContext &)>;
/// Whether a band prints this time (a page header only after the first page,
/// a carried-forward footer only before the last).
using PrintCondition = std::function<bool(const ReportContext &)>;

} // namespace vexa::platform::report
