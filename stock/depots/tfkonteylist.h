#pragma once

#include <QDialog>
#include <memory>

class QAction;
class QCheckBox;
class QToolBar;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class DataGrid;
class GridLevel;
} // namespace vexa::framework

namespace vexa::stock {

class ContainerPickList;

/// "Konteyner Listesi": the containers of the lines with what came in on
/// purchases, went out on sales in the depots that bought them and on
/// production issues, and the balance (ContainerPickList); those with a
/// balance of 0 only with "Bakiyesizler". "Tamam" or a double click
/// chooses the current container (cKonteyNo) and closes the dialog
/// accepted; "Çıkış" and Escape close it cancelled.
class Tfkonteylist final : public QDialog
{
public:
    explicit Tfkonteylist(core::Session &session, QWidget *parent = nullptr);
    ~Tfkonteylist() override;

    /// The chosen container; empty until one is chosen.
    QString cKonteyNo;

    /// Reads the containers into the grid, in the session's grid colours.
    void FormShow();
    /// "Bakiyesizler" ticked or not.
    void CheckBox1Click();
    /// A double click on a row: as "Tamam".
    void DBGrid1DblClick();
    /// "Konteyner Liste": the grid's report under the window's caption.
    void ToolButton3Click();
    /// "Tamam": the current row's container, the dialog accepted; nothing
    /// without a row.
    void ToolButton7Click();
    void btnCikisClick();

    ContainerPickList &list() const;
    framework::GridLevel &level() const;

    QToolBar *ToolBar1;
    QAction *ToolButton3;
    QAction *ToolButton7;
    QAction *btnCikis;
    QCheckBox *CheckBox1;
    framework::DataGrid *DBGrid1;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Shows the container list modally over `parent` (`konteylistAc`): the
/// chosen container, or empty when the list was left without one.
QString konteylistAc(core::Session &session, QWidget *parent = nullptr);

} // namespace vexa::stock
