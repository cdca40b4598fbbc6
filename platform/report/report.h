#pragma once

// The report layer: a Report declares bands over a dataset; layoutReport()
// (reportlayout.h) lays it out into a PageModel (pagemodel.h) of pages with
// positioned, resolved texts and lines; the renderers (pagerenderer.h) draw
// a PageModel onto any paint device: PDF, a printer, an image.
//
// Bands, in the order they print:
//   report title      once, at the head of the first page
//   page header       at the head of every page (after the title on page 1)
//   group header      before the first row of every group instance, outer first,
//                     and at the head of a page its rows go on to (reprintHeader)
//   detail            once per row of the dataset
//   group footer      after the last row of every group instance, inner first
//   summary           once, after the last row
//   lists             a list's header, then its band once per row of the
//                     list's own dataset, each list after the one before
//   page footer       at the foot of every page
// A band that does not fit above the page footer starts a new page (page
// footer at the foot, page header at the next head); a group header moves to
// the next page with its first detail row. A band taller than an empty page
// is placed anyway, at its head.
//
// Nothing a user typed is evaluated: variables are typed values given by the
// caller, per-row values and texts are C++ callbacks.

#include "platform/report/aggregate.h"
#include "platform/report/band.h"
#include "platform/report/group.h"
#include "platform/report/pagesetup.h"
#include "platform/report/reportcontext.h"
#include "platform/report/reportitems.h"
#include "platform/report/textcontent.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

namespace vexa::platform {
class Dataset;
}

namespace vexa::platform::report {

/// Rows of a dataset of their own printed after the summary, as a payment
/// plan's instalments below a document's lines. The header prints before
/// the first row, on the same page, and not at all when there is none.
struct List
{
    /// Not owned; fields and pictures of the list's bands read its rows.
    Dataset *dataset = nullptr;
    Band header;
    Band detail;
};

/// A report declared in code. The detail band walks `dataset` (not owned)
/// from its first row to its last; the layout disables the dataset's
/// controls meanwhile and returns it to the record it was on.
struct Report
{
    /// The report's name: the preview's caption and the PDF's title.
    QString name;
    PageSetup page;
    Dataset *dataset = nullptr;

    Band reportTitle;
    Band pageHeader;
    Band detail;
    Band summary;
    Band pageFooter;
    /// Outermost first.
    std::vector<Group> groups;
    /// In the order they print.
    std::vector<List> lists;
    std::vector<Aggregate> aggregates;
    /// Typed values the texts print by name (TextContent::variable).
    QHash<QString, QVariant> variables;

    /// Adds the innermost group so far; the reference holds until the next add.
    Group &addGroup(GroupKey key);
    /// Adds a list after those so far; the reference holds until the next add.
    List &addList(Dataset *rows);
    /// Adds an aggregate over a field (empty `field` with COUNT: the rows).
    Aggregate &addAggregate(const QString &name, AggregateKind kind, const QString &field,
                            AggregateScope scope = AggregateScope::Report, int group = 0);
    void setVariable(const QString &name, const QVariant &value) { variables.insert(name, value); }
};

} // namespace vexa::platform::report
