#pragma once

#include "framework/forms/tfbaseform.h"

#include <memory>

class QAction;
class QToolBar;

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {
class DataGrid;
}

namespace vexa::shell {

/// "Özel Kod Grupları": the groups of the code-list catalogue YOKOD, and the
/// lists of one group, each opened in its code-list card. Two states, told
/// apart by SecGrup: blank while the groups show, the open group's key while
/// its lists show; "Geri" goes back to the groups on the group that was open.
class Tfyokodm final : public framework::TfBaseForm
{
public:
    explicit Tfyokodm(core::Session &session, QWidget *parent = nullptr);
    ~Tfyokodm() override;

    void FormShow() override;
    /// A group: shows its lists; a list: opens its code-list card.
    void ToolButton2Click();
    /// Back to the groups from a group's lists, else closes the window.
    void ToolButton3Click();

    /// The key (GRUP) and caption of the open group; empty while the groups show.
    QString SecGrup;
    QString SecGrupAciklama;

    platform::QueryDataset &yokod() const;

    QToolBar *ToolBar1;
    QAction *ToolButton2;
    QAction *ToolButton3;
    framework::DataGrid *DBGrid1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    /// Reopens the query on the groups (a blank group) or on a group's
    /// lists, captioned `caption` in the grid's title and the window's.
    void showRows(const QString &group, const QString &caption);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::shell
