#pragma once

#include "framework/forms/tfbaseformdbmd.h"

namespace vexa::framework {

/// The document base with its lines in a data grid, `DBGrid2`: the grid is
/// editable only while the header is edited. In it F6 on a column with a
/// "..." button runs DBGrid2EditButtonClick, F6 on a floating-point column
/// opens the calculator ("Hesap Makinesi") on the line's value, and
/// Ctrl+Del deletes the line through SpeedButton1; none of them while the
/// lines are read-only. Enter moves to the next visible column, from the
/// last back to the first.
class Tfmastdet2 : public TfBaseFormDBMD
{
public:
    explicit Tfmastdet2(core::Session &session, QWidget *parent = nullptr);
    ~Tfmastdet2() override;

    DataGrid *DBGrid2;

    using TfBaseFormDBMD::hasEllipsisButton;
    using TfBaseFormDBMD::showEllipsisButton;

    /// The content colour, then the grid's colours.
    void FormShow() override;
    /// A key pressed in DBGrid2, after the form's keys.
    virtual void DBGrid2KeyDown(QKeyEvent &key, bool &consumed);
    /// A lines' column "..." button, or F6 on it; nothing here.
    virtual void DBGrid2EditButtonClick();

protected:
    void controlKeyDown(QWidget &control, QKeyEvent &key, bool &consumed) override;
    void detailButtonClick(const QString &fieldName, QObject *sender) override;
};

} // namespace vexa::framework
