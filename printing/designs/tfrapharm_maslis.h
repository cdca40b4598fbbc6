#pragma once

#include "framework/lists/printlist.h"

#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QStatusBar;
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
} // namespace vexa::framework

namespace vexa::printing {

/// "Rapor Listesi": the firm's designs of one code and kind, one row per
/// master ("Def" the default's check mark, "Rapor Adı", "No"), limited to
/// the authorisation codes the user holds. Whoever opens it gives the firm
/// the shipped designs of the code first when it has none of them yet
/// (framework::seedDesigns: framework::RaporListesiAc, the design menus).
///
/// Double click or Enter uses a design: a form design prints the document
/// the list was opened with (dtForm; the list stays open), a list layout
/// opens its editor; "Düzelt" (F3) opens the editor of the kind, a form
/// design's after the action right YTK_FORMDIZAYN of M_YTK; F5 makes the
/// design the code's only default of its kind; "Farklı Kaydet" copies it
/// under a new two-digit number. Designs are never deleted here (Ctrl+Delete
/// does nothing); "Çıkış" and Esc close it. Every change is one
/// transaction of DesignStore.
class Tfrapharm_maslis final : public QDialog
{
public:
    explicit Tfrapharm_maslis(core::Session &session, QWidget *parent = nullptr);
    ~Tfrapharm_maslis() override;

    /// The design code and kind ("F", "R", "L").
    QString Rkodu;
    QString cSecdiz;
    /// The caption when not blank.
    QString dizname;

    /// Takes a document form's request.
    void setDocument(const framework::PrintListRequest &request);
    /// The document the list was given, for the engines and the editors.
    framework::PrintListRequest document() const;

    /// The colours, the caption, the shipped designs copied when the firm
    /// has none, the list.
    void FormShow();
    /// "Düzelt" (F3).
    void ToolButton1Click();
    /// "Farklı Kaydet".
    void ToolButton2Click();
    /// "Çıkış" (Esc).
    void ToolButton3Click();
    /// Double click or Enter on a row.
    void cxGrid1DBTableView1DblClick();
    /// F5: the current design becomes the default.
    void setDefaultDesign();

    platform::QueryDataset &raphar_mlist() const;

    QToolBar *ToolBar1;
    QAction *ToolButton1;
    QAction *ToolButton2;
    QAction *ToolButton3;
    framework::DataGrid *cxGrid1;
    QStatusBar *StatusBar1;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Reads the list again, on the design numbered `number` when given.
    void openList(const QString &number = QString());
    bool hasRows() const;
    QString current(const char *field) const;

    core::Session &m_session;
    /// The document the list prints (none from the design menus).
    framework::PrintListRequest m_document;
    struct Private;
    std::unique_ptr<Private> d;
};

/// The print list's opener (framework::PrintList): the list of the
/// request's designs, shown modally.
void rapharmMaslisAc(core::Session &session, const framework::PrintListRequest &request);

} // namespace vexa::printing
