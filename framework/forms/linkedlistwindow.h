#pragma once

#include "platform/db/sqlparam.h"

#include <QWidget>
#include <memory>

class QAction;
class QToolBar;

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {

class DataGrid;
class GridLevel;

/// A list of the documents linked to one record (the orders behind a slip,
/// the invoices or the quotation of an order): "Rapor", "Excel", "Liste
/// Dizaynı" and "Çıkış" over one read-only grid in the list design
/// `layout`. "Rapor" prints the grid under the window's caption, "Liste
/// Dizaynı" edits the design after the right M_TNM_LISTDIZ. A derived window
/// reads its rows (readRows), opens the current one on a double click and may
/// put buttons of its own in front of "Rapor". A tabbed child window that
/// frees itself when closed (openLinkedList).
class LinkedListWindow : public QWidget
{
public:
    LinkedListWindow(core::Session &session, const QString &objectName, const QString &caption, const QString &layout,
                     QWidget *parent = nullptr);
    ~LinkedListWindow() override;

    QToolBar *ToolBar1;
    QAction *tbRapor;
    QAction *tbExcel;
    QAction *tbListeDizayn;
    QAction *tbCikis;
    DataGrid *cxGrid1;

    core::Session &session() const;
    platform::QueryDataset &rows() const;
    GridLevel &cxGrid1DBTableView1() const;

    /// The layout applied and the rows read.
    virtual void FormShow() = 0;
    void tbRaporClick();
    void tbExcelClick();
    void tbListeDizaynClick();
    /// The current row opened; a double click on the grid runs it.
    virtual void cxGrid1DBTableView1DblClick() = 0;

protected:
    /// A button of the window's own, in front of "Rapor" and the separator
    /// the first one puts there.
    QAction *addLeadingButton(const char *name, const QString &caption, int image);
    /// The colours and the layout applied, then `sql` read when `read`.
    void readRows(const QString &sql, const platform::SqlParams &params, bool read);
    /// A current row whose `column` the design shows; else `missing` told
    /// (when there are rows) and false.
    bool currentRowShows(const QString &column, const QString &missing) const;

private:
    void applyLayout();

    struct Private;
    std::unique_ptr<Private> d;
};

/// `window` shown as a tabbed child and read (FormShow).
void openLinkedList(LinkedListWindow *window);

} // namespace vexa::framework
