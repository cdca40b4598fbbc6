#pragma once

#include "framework/forms/tfbaseformdbmd.h"

namespace vexa::framework {

/// The document base with its lines in a grid table view,
/// `cxGrid1DBTableView1` of `cxGrid1`: the view appends, deletes, edits and
/// inserts only while the header is edited. Delete in the view deletes
/// nothing (a line goes through SpeedButton1). Inside a cell editor the
/// keys of read-only lines are dropped, Ctrl+Del deletes the line through
/// SpeedButton1, F6 on a column with a "..." button runs its button click
/// (button 0), and Enter moves to the next visible, editable column to the
/// right, else the first; Enter in the view moves the same way.
class Tfmastdet2i : public TfBaseFormDBMD
{
public:
    explicit Tfmastdet2i(core::Session &session, QWidget *parent = nullptr);
    ~Tfmastdet2i() override;

    DataGrid *cxGrid1;

    using TfBaseFormDBMD::hasEllipsisButton;
    using TfBaseFormDBMD::showEllipsisButton;

    /// A key pressed in the view (not in a cell editor), after the form's.
    virtual void cxGrid1DBTableView1KeyDown(QKeyEvent &key, bool &consumed);
    /// A key pressed in a cell editor of the view, after the form's.
    virtual void cxGrid1DBTableView1EditKeyDown(QWidget &editor, QKeyEvent &key, bool &consumed);
    /// The "..." button of a lines' column, clicked or by F6; nothing here.
    virtual void cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *sender, int buttonIndex);

protected:
    /// What F6 in a button editor passes as the click's sender.
    enum class ButtonSender { Editor, View };
    Tfmastdet2i(core::Session &session, QWidget *parent, ButtonSender sender);

    void controlKeyDown(QWidget &control, QKeyEvent &key, bool &consumed) override;
    void detailButtonClick(const QString &fieldName, QObject *sender) override;

private:
    /// Moves to the next visible, editable column to the right, else to the
    /// first column; `edit` opens its cell editor.
    void moveToNextEditableColumn(bool edit);

    ButtonSender m_sender;
};

} // namespace vexa::framework
