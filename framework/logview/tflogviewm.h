#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <QPointer>
#include <QString>
#include <memory>

class QSplitter;

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {

class DataGrid;
class DbLabel;
class DbMemo;
class GridLevel;

/// The record-history viewer: the rows of a history table (<table>_LOG) in
/// a list, one row at a time on the entry page with its history details and,
/// for a document, its lines' history rows below. Nothing in it is edited:
/// an edit is refused silently. What a history table shows beyond its own
/// columns (lookup fields, line rules, pages, actions) comes from the
/// registry's LogViewExtensions.
class TfLogViewM final : public TfBaseFormDBM
{
public:
    explicit TfLogViewM(core::Session &session, QWidget *parent = nullptr);
    ~TfLogViewM() override;

    /// The line history table; blank when the rows have no lines.
    QString cTblNameH;
    /// Whether the lines are shown: set by the opener, kept only when the
    /// dictionary knows the line history table.
    bool lDetay = false;
    /// The form that opened the viewer.
    QPointer<QObject> SenderForm;

    void MasterShow() override;
    void TabSheet1Show() override;
    void dSetBeforeEdit() override;

    /// The key and the kind (LOGTIP) of the history row shown.
    double logRefNo() const;
    QString logTip() const;

    /// The line history rows of the row shown.
    platform::QueryDataset &dSetH;

    QWidget *TabLogBilgi;
    QSplitter *Splitter1;
    QWidget *pnlDetay;
    DataGrid *cxGrid1;
    DbLabel *dblblLOGREFNO;
    DbLabel *dblblLOGUSER;
    DbLabel *dblblLOGTARIH;
    DbLabel *dblblLOGTIP;
    DbMemo *DBMemo1;

private:
    /// Re-reads the line history rows of the row shown.
    void DetayAc();
    void addLookups();
    void removeForeignItems();
    void addPages();
    void addActions();
    void showLines();

    std::unique_ptr<platform::QueryDataset> m_lines;
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the history viewer of `historyTable` (with the lines of
/// `lineHistoryTable`, blank for none) on the rows `condition` selects:
/// the filter dialog first (cancelled: nothing opens, nullptr), then the
/// viewer with the entry screen `objkod`, captioned `caption`. `sender` is
/// the form that asked.
TfLogViewM *LogViewMAc(core::Session &session, const QString &caption, const QString &historyTable,
                       const QString &lineHistoryTable, const QString &objkod, const platform::SqlCondition &condition,
                       QObject *sender);

} // namespace vexa::framework
