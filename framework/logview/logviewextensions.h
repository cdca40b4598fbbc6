#pragma once

#include "platform/data/fieldtype.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace vexa::framework {

class TfLogViewM;

/// A field the history viewer adds to a history row: `resultColumn` of the
/// row of `table` whose `keyColumn` equals the history row's `keyField` (and
/// whose `fixed` columns hold their texts). Read for each row shown, or once
/// for the whole table with `wholeTable`.
struct LogViewLookup
{
    QString name;
    QString label;
    int size = 0;
    platform::FieldType type = platform::FieldType::Text;
    QString keyField;
    QString table;
    QString keyColumn;
    QString resultColumn;
    QList<std::pair<QString, QString>> fixed;
    bool wholeTable = false;
};

/// Which line history rows stand under a header's history row, besides
/// those it logged: the rows whose `column` (NULL counting as 0) equals the
/// header row's `headerField`, or 0 when no field is named.
struct LogViewLineFilter
{
    QString column;
    QString headerField;
};

/// One more entry page of the viewer, built from the screen design `objkod`.
struct LogViewPage
{
    QString objectName;
    QString caption;
    QString objkod;
};

/// An item of the viewer's actions menu, shown on a history row whose
/// LOGTIP is one of `logTypes`, when `offered` (if given) agrees.
struct LogViewAction
{
    QString objectName;
    QString caption;
    QStringList logTypes;
    std::function<bool(const TfLogViewM &viewer)> offered;
    std::function<void(TfLogViewM &viewer)> run;
};

/// What the viewer of one history table shows beyond the row itself.
struct LogViewExtension
{
    QList<LogViewLookup> lookups;
    std::optional<LogViewLineFilter> lines;
    QList<LogViewPage> pages;
    QList<LogViewAction> actions;
    /// Keeps the screen's items whose fields the history table lacks
    /// (a screen that shows them from its own lookups).
    bool keepsForeignItems = false;
};

/// What the subsystems add to the record-history viewer, by history table
/// ("TEKLIF_LOG"), a part of the application's registry: the subsystem that
/// owns a table registers the lookups, line rules and actions of its
/// history, so that the viewer names no subsystem's table.
///
///     registry.part<LogViewExtensions>().extend("IRSM_LOG").lines = LogViewLineFilter{"IFISNO", "FISNO"};
class LogViewExtensions
{
public:
    /// The extension of `historyTable` (compared ignoring case), made empty
    /// on first use, for the caller to add to.
    LogViewExtension &extend(const QString &historyTable);
    /// What is registered for `historyTable`; empty when nothing is.
    LogViewExtension of(const QString &historyTable) const;

private:
    QHash<QString, LogViewExtension> m_extensions;
};

} // namespace vexa::framework
