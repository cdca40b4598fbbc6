#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace vexa::core {
class Session;
}
namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::quotations {

/// One row of the summary's hours table: the estimate against the hours
/// worked (TAHSURE per ACIKLAMA) and against the hours planned (PLANSURE
/// per ACIKLAMA2).
struct ProjectHoursRow
{
    QVariant TAHSURE;
    QString ACIKLAMA;
    QVariant PLANSURE;
    QString ACIKLAMA2;
};

/// The two rows of project `prjNo`: the estimate, then the hours worked and
/// planned (null where none were booked or planned); the planned person-days
/// count the parameter's hours.
QList<ProjectHoursRow> projectHours(core::Session &session, double prjNo);

/// The pages of "Proje Özet" of project `prjNo` as read from the database: the title
/// PRJKOD, the block "Proje Bilgileri", the table "Proje Adımları" and the
/// two bar charts "Proje Çalışma Süresi" and "Planlanan Süre".
platform::report::PageModel projectSummaryPages(core::Session &session, double prjNo);

/// Shows the summary in the preview.
void showProjectSummary(core::Session &session, double prjNo);

} // namespace vexa::quotations
