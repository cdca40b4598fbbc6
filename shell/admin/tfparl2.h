#pragma once

#include "framework/forms/tfbaseform.h"

#include <memory>

class QAction;
class QLineEdit;
class QTabWidget;
class QToolBar;

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {
class DataGrid;
class GridLevel;
}

namespace vexa::shell {

/// "Parametreler": the firm's parameter groups (PARL rows with PARSIRA
/// "00"), searched by caption, and the settings of one group, each edited in
/// the value dialog. Closing reloads the settings the session holds and
/// rewrites the currency table, so that a changed decimal or currency
/// setting holds at once.
class TfParl2 final : public framework::TfBaseForm
{
public:
    explicit TfParl2(core::Session &session, QWidget *parent = nullptr);
    ~TfParl2() override;

    void mastershow();
    /// Refills the groups, those whose caption holds `cxFilter` when it is
    /// not blank (matched as typed: "%" and "_" are no wildcards); the group
    /// current before stays current.
    void sorguac(const QString &cxFilter);
    /// Refills the settings of the current group.
    void sorguac2();

    /// Opens the current group's settings.
    void tbListeClick();
    /// Back to the groups from the settings, else closes the window.
    void tbCikisClick();
    /// Edits the current setting in the value dialog; a setting of kind "S"
    /// is not edited.
    void editSetting();

    /// Set by the value dialog after a save.
    bool lRefresh = false;

    platform::QueryDataset &qryParl() const;
    platform::QueryDataset &qryParl2() const;
    framework::GridLevel &groupsLevel() const;
    framework::GridLevel &settingsLevel() const;
    bool onSettingsPage() const;

    QToolBar *ToolBar1;
    QAction *tbListe;
    QAction *tbCikis;
    QTabWidget *PageControl1;
    QWidget *cxTabSheet1;
    QWidget *cxTabSheet2;
    QLineEdit *cxTextEdit1;
    framework::DataGrid *cxGrid2;
    framework::DataGrid *cxGrid1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showPage(QWidget *page);
    void setExitCaption(const QString &caption, int image);

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the parameter window as a child of the main window.
TfParl2 *parl2Ac(core::Session &session);

} // namespace vexa::shell
