#pragma once

#include <QDialog>
#include <QStringList>
#include <tuple>
#include <memory>

class QAction;
class QGridLayout;
class QKeyEvent;
class QToolBar;
class QToolButton;

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class DataGrid;
class DbEdit;
class DbComboBox;
class GridLevel;
} // namespace vexa::framework

namespace vexa::printing {

class DesignMaster;

/// What the form and list design editors share: the modal window with the
/// toolbar "Yeni Kayıt", "İptal", "Düzelt", "Kaydet", "Vazgeç", the
/// editor's own buttons, "Çıkış"; the master panel of labelled editors
/// bound to the master's record; the grid of the design's rows with the
/// buttons beside it; the keys (Esc closes, F6 in the grid runs the lookup
/// of the current column, Ctrl+Delete in the grid deletes its row).
///
/// While the master is edited or inserted "Kaydet" and "Vazgeç" are enabled
/// and "Düzelt" is not, while it is browsed the other way round; the
/// number's editor takes input only while a new master is inserted.
/// Closing the window in any way runs closeEditor().
class DesignEditorWindow : public QDialog
{
public:
    ~DesignEditorWindow() override;

    core::Session &session() const { return m_session; }

    virtual void btnyeniClick() = 0;
    virtual void btniptalClick() = 0;
    virtual void btneditClick() = 0;
    virtual void btnpostClick() = 0;
    virtual void btncancelClick() = 0;
    /// Closes with the OK result.
    void btnCikisClick();

    QToolBar *ToolBar1;
    QAction *btnyeni;
    QAction *btniptal;
    QAction *btnedit;
    QAction *btnpost;
    QAction *btncancel;
    QAction *btnCikis;
    framework::DataGrid *cxGrid1;

protected:
    /// `extraButtons` come between "Vazgeç" and "Çıkış" (name, caption,
    /// image), reached by button(name).
    DesignEditorWindow(core::Session &session, const QString &name, const QString &caption,
                       const QList<std::tuple<const char *, QString, int>> &extraButtons, QWidget *parent);

    QAction *button(const char *name) const;
    /// Binds the panel and the buttons' states to `master`, whose record
    /// must outlive the window; call it before adding the panel's editors.
    void followMaster(DesignMaster &master);
    /// Adds an edit of the master's field `field` under `label` at the
    /// panel's cell (`row`, `column`); `digits` above 0 limits its text.
    framework::DbEdit *addEdit(int row, int column, const QString &label, const char *name, const QString &field,
                               int digits = 0);
    /// Adds a choice of `texts` standing for `values`.
    framework::DbComboBox *addChoice(int row, int column, const QString &label, const char *name, const QString &field,
                                     const QStringList &texts, const QStringList &values);
    /// Adds a widget of the editor's own under `label`.
    void addControl(int row, int column, const QString &label, QWidget *control);
    /// Adds a button beside the grid: `glyph` of the small images, `hint`.
    QToolButton *addRowButton(const char *name, const QString &hint, int glyph);
    /// Shows `level` in the grid, editable in place, with the lookup button
    /// in the cells of `lookupFields`; called again after the rows reopen.
    void showRows(framework::GridLevel &level, const QStringList &lookupFields);
    /// The master panel's layout.
    QGridLayout &panel() const;
    /// Deletes the grid and the panel, whose controls follow the derived
    /// window's datasets: its destructor calls it first.
    void destroyControls();

    /// The lookup of the grid's current column: its field's name and the
    /// open cell editor (or nullptr for F6).
    virtual void rowLookup(const QString &fieldName, QWidget *editor) = 0;
    /// Ctrl+Delete in the grid.
    virtual void rowDelete() = 0;
    /// The end of the window, however it closes.
    virtual void closeEditor() = 0;

    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    core::Session &m_session;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::printing
