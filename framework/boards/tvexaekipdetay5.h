#pragma once

#include "framework/boards/boardpanelframe.h"

#include <memory>

class QTableView;

namespace vexa::platform {
class Database;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::framework {

/// The detail panel of a board: a caption strip, label and value rows bound
/// to one record (`DataSet`) and an optional grid over a second query
/// (`DataSetH`), docked at the bottom under the lowest label while
/// `EkipMasDet` holds, else kept out of sight right of the panel. The
/// grid's selected row is drawn sky blue while it is the window's active
/// control; every other row, and the rows' text, in `EkipYaziRenk`.
class TVexaEkipDetay5 : public BoardPanelFrame
{
public:
    TVexaEkipDetay5(platform::Database &db, QWidget *parent);
    ~TVexaEkipDetay5() override;

    platform::QueryDataset &DataSet() const;
    platform::QueryDataset &DataSetH() const;
    QTableView *EkipGrid() const;

    /// The panel's and its grid's background.
    quint32 EkipRenk() const;
    void setEkipRenk(quint32 colour);
    /// The colour of every label and value on the panel, and of the grid's
    /// rows.
    quint32 EkipYaziRenk() const;
    void setEkipYaziRenk(quint32 colour);
    double EkipCompNo() const;
    void setEkipCompNo(double key);
    bool EkipMasDet() const;
    void setEkipMasDet(bool docked);

    /// Adds at vertical position `top` the bold right-aligned label
    /// "lbl" + `fieldName` (left 5, width 70) showing `caption` and the value
    /// "dblbl" + `fieldName` (left 80) bound to that field of DataSet;
    /// nothing when `top` is 0 or less.
    void EkipDetayEkle(int top, const QString &fieldName, const QString &caption);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void layOut();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
