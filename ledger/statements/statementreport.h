#pragma once

#include "platform/report/pagemodel.h"

#include <QDateTime>
#include <QString>

namespace vexa::ledger::statements {

struct StatementRun;

/// What sets the three statement windows apart.
struct StatementForm
{
    /// The templates' kind: "BL", "GL", "SM".
    QString kind;
    QString caption;
    /// The report's layout name and the title its pages print.
    QString layout;
    QString title;
    /// Whether a template of another kind is refused.
    bool kindChecked = false;
    /// Whether the window offers "Önceki Dönem".
    bool pastPeriod = false;
    /// The separator of the period's dates in the heading; empty: no dates.
    QString periodSeparator;
    /// The heading of the footnote's page; empty: none.
    QString footnoteHeading;
};

/// The form of `kind` ("BL", "GL", "SM").
const StatementForm &statementForm(const QString &kind);

/// A statement's pages, landscape: on every page the title, the time
/// `printed` and the heading texts (the period's dates and, from a past
/// period, its dates), "Önceki Dönem" over O1–O3 and "Cari Dönem" over
/// D1–D3; a row per result row shown (RAPGOSTER 1), shaded every other; each
/// side from a new page; the footnote, when there is one, on a page of its
/// own.
platform::report::PageModel statementPages(const StatementForm &form, const StatementRun &run, const QDateTime &printed);

} // namespace vexa::ledger::statements
