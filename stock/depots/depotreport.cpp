/*
 * Lays out the depot balance report: finds the layout file, loads it, attaches the rows and
 * variables, and returns the finished pages.
 */
#include "stock/depots/depotreport.h"

#include "framework/documents/formlayoutfiles.h"
#include "platform/data/dataset.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/usererror.h"
#include "printing/formprint/formlayout.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

platform::report::PageModel depotReportPages(core::Session &session, platform::Dataset &rows, const QDateTime &printedAt)
{
    const QString path = framework::findFormLayout(session, QLatin1String(DepotReportLayout));
    if (path.isEmpty())
        throw platform::UserError(u"Belirtilen dosya bulunamadı"_s);
    platform::report::Report report;
    printing::loadFormLayout(path, report);
    // Set after loading, so this title stands whatever name the layout brought.
    report.name = u"Depo Bakiye Listesi"_s;
    // The report points at the caller's dataset, which must stay open during the layout.
    report.dataset = &rows;
    report.setVariable(u"ANLIK"_s, printedAt);
    report.setVariable(u"KAYITSAYISI"_s, rows.recordCount());
    return platform::report::layoutReport(report);
}

} // namespace vexa::stock
