#pragma once

#include "platform/data/memorydataset.h"
#include "platform/db/sqlcondition.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

/// The longest monitoring period, in days after its first.
inline constexpr int MaxPlanDays = 120;

/// The refusal of a monitoring period ("İzleme aralığı giriniz" for a
/// missing date or an end before the start, "İzleme aralığı gün sayısı en
/// fazla 120 olabilir" for more than 120 days after the start); empty for a
/// period the board takes.
QString planPeriodRefusal(const QDate &from, const QDate &to);
/// The working table's field of `day`: "D" and yyyyMMdd.
QString planDayField(const QDate &day);

/// The workforce plan of the open projects (TEKPRJPLN, one row per project
/// and day): a working table with each project's columns, its progress
/// ratios and one whole-number column per day of the period, read in one
/// bound query for the whole period and saved in one transaction. A cell
/// above 0 is stored by an upsert on (TARIH, PRJNO); a cell of 0 or less
/// changes a stored day to it and never makes a row. Headless.
class WorkforcePlan
{
public:
    explicit WorkforcePlan(core::Session &session);
    ~WorkforcePlan();
    WorkforcePlan(const WorkforcePlan &) = delete;
    WorkforcePlan &operator=(const WorkforcePlan &) = delete;

    /// The projects listed (the filter dialog's condition and maximum);
    /// closed ones (KAPALI "E") never are.
    void setFilter(const platform::SqlCondition &where, std::optional<int> maxRecords);

    /// Builds the working table for a period planPeriodRefusal takes: the
    /// projects, then the stored plan of those days. The change mark stays
    /// as it was.
    void load(const QDate &from, const QDate &to);
    /// Writes the cells of the days that are both in `from`..`to` and among
    /// the loaded columns, in one transaction; clears the change mark.
    void save(const QDate &from, const QDate &to);

    platform::MemoryDataset &rows() { return m_rows; }
    const QList<QDate> &days() const { return m_days; }
    /// Set by an edit of a day cell; cleared only by a save.
    bool changed() const { return m_changed; }

private:
    core::Session &m_session;
    platform::SqlCondition m_where;
    std::optional<int> m_maxRecords;
    platform::MemoryDataset m_rows;
    platform::Dataset::Subscription m_watch;
    QList<QDate> m_days;
    bool m_loading = false;
    bool m_changed = false;
};

} // namespace vexa::quotations
