#pragma once

#include "schema/schemaupgrade.h"

#include <QDialog>

class QPlainTextEdit;
class QToolBar;
class QToolButton;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// "Güncelleme yapılacak tablolar": the tables the schema phase would
/// rebuild, one a line, for the administrator to drop, add or reorder
/// before the rebuild ("/VERS" on the command line). Memo2 keeps the
/// proposed list, "Default" brings it back; "&Devam" and "Çı&kış" ask first.
class Tfverstable : public QDialog
{
public:
    explicit Tfverstable(core::Session &session, QWidget *parent = nullptr);

    /// The chooser SchemaUpgrade takes: the window over the proposed list,
    /// shown modally; Çıkış cancels the run by throwing UserError.
    static schema::SchemaUpgrade::TableChooser chooser(core::Session &session, QWidget *parent = nullptr);

    void ToolButton3Click();
    void ToolButton4Click();
    void ToolButton5Click();

    QToolBar *ToolBar1;
    QToolButton *ToolButton3;
    QToolButton *ToolButton4;
    QToolButton *ToolButton5;
    QPlainTextEdit *Memo1;
    QPlainTextEdit *Memo2;

    /// Esc and the title bar's close button ask as "Çı&kış" does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
};

} // namespace vexa::shell
