#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QKeyEvent;
class QTabWidget;
class QToolBar;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {

class DataGrid;
class GridLevel;

/// The base of a form that edits one dataset directly in its grid: the
/// toolbar of the base forms with the module's rights on its buttons, the
/// grid, and an empty page control under it for the derived form's pages.
/// No transaction, history or lock: the derived form's dataset events do
/// what its table needs.
///
/// The rights are those of `cmodul`: without "UPD" (or "INS") editing (or a
/// new record) started from anywhere, the grid's keys included, is cancelled
/// silently; "İp&tal" deletes only with "DEL" and after the user's Evet.
/// The form sees every key before its controls (Enter moves on, Ctrl+B
/// back), and it is freed when it closes. Its opener shows it through
/// openChildWindow, sets `cmodul` and calls MasterShow.
///
/// A derived form takes over a handler by overriding it and calls the base
/// handler explicitly; the base's own calls between its handlers reach the
/// base's handlers.
class TFmastgrid : public QWidget
{
public:
    static constexpr int ToolBarHeight = 50;
    static constexpr int ButtonWidth = 66;
    static constexpr int ButtonHeight = 47;

    explicit TFmastgrid(core::Session &session, QWidget *parent = nullptr);
    ~TFmastgrid() override;

    core::Session &session() const;

    /// The module's right code, set by the opener before MasterShow.
    QString cmodul;

    /// Binds the data source and the grid to the derived form's level: the
    /// grid shows it, editable in place (Insert and Down on the last row
    /// start a new record, Ctrl+Delete deletes nothing), and the state
    /// changes of its dataset reach dsourceStateChange, the state it has now
    /// included. The level and its dataset must outlive the form.
    void setDataSource(GridLevel &level);
    /// The bound dataset, or nullptr.
    platform::Dataset *dsource() const;
    /// Gives the cell editor of the column bound to `fieldName` an ellipsis
    /// button; the button, and F6 in that column, run DBGrid1EditButtonClick.
    void showEllipsisButton(const QString &fieldName);
    bool hasEllipsisButton(const QString &fieldName) const;

    /// The content and grid colours, and the buttons the user's rights
    /// allow: "Dü&zelt" with "UPD", "İp&tal" with "DEL", "Ye&ni Kayıt" with
    /// "INS", "&Kaydet" and "&Vazgeç" with either of "UPD" and "INS".
    virtual void MasterShow();

    virtual void btnyeniClick();
    virtual void btniptalClick();
    virtual void btneditClick();
    virtual void btnpostClick();
    virtual void btncancelClick();
    virtual void btnCikisClick();
    /// Cancels editing without "UPD" and a new record without "INS";
    /// otherwise "&Kaydet" and "&Vazgeç" are enabled and "Dü&zelt" disabled
    /// while editing, and the reverse while browsing.
    virtual void dsourceStateChange();
    /// Runs for the ellipsis button of a column; nothing here.
    virtual void DBGrid1EditButtonClick();
    /// A key pressed in the grid, before the grid sees it; true when it is
    /// consumed. F6 in a column with an ellipsis button runs
    /// DBGrid1EditButtonClick; Ctrl+Delete is consumed.
    virtual bool DBGrid1KeyDown(QKeyEvent &key);
    /// A key pressed anywhere in the form, before the control sees it; true
    /// when it is consumed. Enter moves a data grid's current column one to
    /// the right (from the last back to the first) and elsewhere moves the
    /// focus to the next control; Ctrl+B moves it to the previous one.
    virtual bool FormKeyPress(QKeyEvent &key);
    /// The form is freed when it closes.
    virtual void FormClose(QCloseEvent &event);

    QToolBar *ToolBar1;
    QAction *btnyeni;
    QAction *btniptal;
    QAction *btnedit;
    QAction *btnpost;
    QAction *btncancel;
    QAction *btnRapor;
    QAction *btnCikis;
    DataGrid *DBGrid1;
    QTabWidget *PageControl1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
