#pragma once

#include <QObject>

#include <functional>

class QFrame;
class QMenu;
class QToolButton;
class QWidget;

namespace vexa::framework {
class DbRichEdit;
class Tfmastdet2;
} // namespace vexa::framework
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// The long description (STOKACIK, rich text) of a document's lines, shown
/// in its cell as a mark in the centre (one for a text, another for none)
/// and edited in a panel over the cell: when the current cell is STOKACIK
/// and `editcontrol` is set, `richpanel` opens there, 230 pixels wide and
/// the cell's height + 100 high, the editor the cell's height + 75 and
/// "Kapat" 20. Any other cell closes it; a click on a STOKACIK cell sets
/// `editcontrol`; a scroll of the grid while it is open closes it, posts
/// the line and clears `editcontrol`. "Kapat" posts the line (put into edit
/// first) and closes it. The slip, the waybill and the order forms have it.
class LineDescriptionEditor final : public QObject
{
public:
    LineDescriptionEditor(framework::Tfmastdet2 &form, platform::Dataset &lines);

    /// Once the form has laid out its grid: the cell's marks, the scroll and
    /// the current cell followed.
    void install();
    /// "Kapat": the line posted, the panel hidden.
    void close();
    void hide();

    QFrame *richpanel;
    framework::DbRichEdit *dbRichEdit;
    QToolButton *richbuton;
    /// The panel may open on the focused STOKACIK cell.
    bool editcontrol = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followCell();

    framework::Tfmastdet2 &m_form;
    platform::Dataset &m_lines;
};

/// The description menu of a document's lines (objects "Aciklama" + the
/// stock column): "Stok adı ekle", "Kısa açıklama ekle", "Uzun açıklama
/// ekle" and their "2" forms, each running `pick` with the stock card's
/// column it writes (CINSI, ACIKLAMA, STOKDETAY, CINSI2, ACIKLAMA2,
/// STOKDETAY2) through the control-event guard.
QMenu *lineDescriptionMenu(QWidget &owner, const std::function<void(const QString &stockColumn)> &pick);

} // namespace vexa::invoicing
