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

namespace vexa::printing {

/// The shipped designs of one kind, a tab of the main window: "Liste
/// Dizaynı" (class "Tflistdizmas", kind "L") or "Form Dizaynı"
/// ("TflistdizmasF", "F"). One read-only row per shipped master "01"
/// ("Liste Adı", "Liste Kodu"); "Düzelt", double click or Enter opens the
/// firm's designs of the row's code (Tfrapharm_maslis, without a document),
/// "Çıkış" and Esc close the tab.
class Tflistdizmas final : public framework::TfBaseForm
{
public:
    /// `kind` is "L" or "F".
    Tflistdizmas(core::Session &session, const QString &kind, QWidget *parent = nullptr);
    ~Tflistdizmas() override;

    /// The colours and the list.
    void FormShow() override;
    /// The design list of the current row's code.
    void ToolButton2Click();
    /// Closes the tab.
    void ToolButton3Click();

    const QString &kind() const { return m_kind; }
    platform::QueryDataset &yraphar() const;

    QToolBar *ToolBar1;
    QAction *ToolButton2;
    QAction *ToolButton3;
    framework::DataGrid *cxGrid1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_kind;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::printing
