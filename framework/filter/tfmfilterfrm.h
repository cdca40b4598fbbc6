#pragma once

#include "framework/filter/filterbuilder.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QSpinBox;
class QToolBar;
class QToolButton;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

class FilterDictionary;
struct FilterLine;

/// The filter dialog of a table's list: up to nine ticked fields of the
/// table's dictionary, each with an operator and one or two values, and the
/// row limit. OK builds `Fwhere` (buildFilter) and `Fmaxrec`; the user may
/// store the rows and get them back the next time (storedFilterPath).
///
/// The rows live in `Panel2`, one per ticked field in the order of the
/// field list: the label (named after the field) at left 10, top 13 + 23·k;
/// the operator box field + "_cmb" at 100, the first value editor field +
/// "_edt1" at 185 and the second field + "_edt2" at 350, 5 pixels higher;
/// the second editor shows only for "ARASINDA".
class TfmFilterFrm : public QDialog
{
public:
    explicit TfmFilterFrm(core::Session &session, QWidget *parent = nullptr);
    ~TfmFilterFrm() override;

    /// The table whose fields are offered; set before FormShow.
    QString FTblName;
    /// What OK built.
    platform::SqlCondition Fwhere;
    int Fmaxrec = DefaultMaxRecords;

    QToolBar *ToolBar1;
    QToolButton *ToolButton3; ///< "Ta&mam"
    QToolButton *ToolButton5; ///< "Sorgu &Kaydet"
    QToolButton *ToolButton6; ///< "&Saha Seç"
    QToolButton *ToolButton4; ///< "     &Vazgeç     "
    QWidget *Panel3;
    QLabel *Image1;
    QWidget *Panel2;
    QToolBar *ToolBar2;
    QLabel *Label1;
    QSpinBox *SpinEdit1;
    QWidget *Panel1;
    /// The field descriptions; each item keeps its field's name under
    /// Qt::UserRole.
    QListWidget *CheckListBox2;

    /// The fields offered, once FormShow has read them.
    const FilterDictionary &fields() const;

    /// Reads the table's fields and the user's stored filter for it and
    /// builds the stored rows. Run before the dialog shows, so that a
    /// database error reaches the caller. Throws DbError.
    void FormShow();
    void CheckListBox2ClickCheck(QListWidgetItem *item);
    void OprCBoxSelect(QComboBox *box);
    /// OK: builds Fwhere and Fmaxrec and closes; a refused row (UserError)
    /// leaves the dialog open.
    void ToolButton3Click();
    void ToolButton4Click();
    /// Stores the rows and the limit for the user and table ("Kayıt Tamam").
    void ToolButton5Click();
    /// Shows or hides the field list, the dialog growing or shrinking by it.
    void ToolButton6Click();
    /// Enter is OK and Esc is cancel, wherever the focus is.
    void FormKeyDown(QKeyEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Private;

    void KosulSatiriOlustur(int top, const FilterLine &line);
    /// The rows as text, in the order of their labels.
    QList<FilterLine> KosullariYaz() const;
    void rebuildRows();

    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
