#pragma once

#include "framework/lookups/lookupwindow.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

class DataGrid;
class OlderLookupList;

/// The older lookup list's window, a thin one over an OlderLookupList: a
/// plain grid whose search column leads in the selection colour, a search
/// box that locates as the user types, the search-field list; Enter,
/// "    Tamam    " or a double click confirm, Escape or "Çıkış" cancel.
/// Up, Down, Page Up and Page Down typed into the search box move the
/// grid's row; releasing the right button over the grid opens the table's
/// balance window.
class Tfu4listold : public LookupWindow
{
public:
    /// The list must outlive the window.
    Tfu4listold(core::Session &session, OlderLookupList &list, QWidget *parent = nullptr);
    ~Tfu4listold() override;

    /// Empties the search box, then gives it `text`, which locates it.
    void setSearchText(const QString &text);


    QToolBar *toolBar;
    QToolButton *tbTamam;
    QToolButton *tbCikis;
    DataGrid *tmpgrid;
    QLineEdit *aramatext;
    /// The search columns' captions; the list keeps their fields.
    QComboBox *indfields;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void indfieldsSelect(int index);
    void showGrid();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
