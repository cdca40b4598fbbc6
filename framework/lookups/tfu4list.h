#pragma once

#include "framework/lookups/lookuprequest.h"

#include "framework/lookups/lookupwindow.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
}

namespace vexa::framework {

class DataGrid;
class LookupList;

/// The modal lookup list: a thin window over a LookupList. The user narrows
/// the rows by typing into the search box (search as you type, F3 or
/// "Sonrakini Bul" for the next match, "*text*" to read only the rows that
/// contain the text), picks another search field, and confirms a row with
/// Enter, "      Tamam      " or a double click; Escape or "Çıkış" cancel.
/// The window sees every key before its controls; Up, Down, Page Up and
/// Page Down typed into the search box move the grid's row.
class Tfu4list : public LookupWindow
{
public:
    /// The list must outlive the window.
    Tfu4list(core::Session &session, LookupList &list, QWidget *parent = nullptr);
    ~Tfu4list() override;

    /// Empties the search box, then gives it `text` when that is not blank,
    /// which searches for it.
    void setSearchText(const QString &text);


    QToolBar *ToolBar1;
    QToolButton *ToolButton3;
    QToolButton *ToolButton4;
    DataGrid *TmpGrid;
    QComboBox *indfields;
    QComboBox *indfields2;
    QLineEdit *aramatext;
    QCheckBox *chkFindAll;
    QPushButton *btnSonrakiniBul;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void aramatextChange(const QString &text);
    void indfieldsSelect(int index);
    void chkFindAllClick(bool checked);
    void btnSonrakiniBulClick();
    void showLevels();

    struct Private;
    std::unique_ptr<Private> d;
};

/// The lookup list for a request: the window over the list of its table,
/// shown modally once the table's check before showing ran. The values of
/// the confirmed row, or none when the user cancelled (or the list is
/// empty). Statement errors reach the caller.
LookupResult showLookupList(core::Session &session, const LookupRequest &request, platform::Database &db);

} // namespace vexa::framework
