#pragma once

#include "shell/admin/renametarget.h"

#include <QDialog>

class QAction;
class QTableWidget;
class QToolBar;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// "Kod Değiştirme": the kinds of code that can be renamed, the fixed ones
/// and after an empty row every list of the code-list catalogue; choosing
/// one opens the rename dialog on it.
class Tfkodaktarm final : public QDialog
{
public:
    explicit Tfkodaktarm(core::Session &session, QWidget *parent = nullptr);
    ~Tfkodaktarm() override;

    void FormShow();
    /// Opens the rename dialog on the current row, when it names a table.
    void btnTamamClick();

    /// The kind of each row of the grid; the empty row's names no table.
    const QList<RenameTarget> &targets() const { return m_targets; }

    QToolBar *ToolBar1;
    QAction *btnTamam;
    QAction *btnCikis;
    QTableWidget *StringGrid1;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    core::Session &m_session;
    QList<RenameTarget> m_targets;
    bool m_shown = false;
};

} // namespace vexa::shell
