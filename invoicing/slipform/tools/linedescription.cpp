/*
 * Edits the long text of a line in a panel laid over its STOKACIK cell, while the cell itself
 * shows just a mark. A mouse press on such a cell sets `editcontrol`; the change of the current
 * cell that follows opens the panel, if the lines may change. Moving to another column hides the
 * panel, while its button or a scroll of the grid posts the line as well. install needs the grid's
 * view and its columns to be there. The menu of stock texts at the end stands apart from the
 * panel.
 */
#include "invoicing/slipform/tools/linedescription.h"

#include "framework/forms/tfmastdet2.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/dbrichedit.h"
#include "framework/widgets/editorcolors.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "printing/text/rtfdocument.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

/// A long description's cell shows whether the line has one, as a mark in
/// its centre; the text is edited in the panel over the cell.
class DescriptionCell final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // initStyleOption has filled in the text and icon from the model. Clearing them leaves the
        // background and selection to be drawn, with the mark painted on top.
        cell.text.clear();
        cell.icon = QIcon();
        QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        // A text of spaces alone counts as no description.
        const bool filled = !index.data(Qt::EditRole).toString().trimmed().isEmpty();
        const QIcon mark = style->standardIcon(filled ? QStyle::SP_FileDialogDetailedView : QStyle::SP_FileIcon);
        // A row 20 high gives a mark of 16, and a row 14 high one of 12, so the mark stays within
        // low rows.
        const int side = qMin(16, option.rect.height() - 2);
        mark.paint(painter, QRect(option.rect.center() - QPoint(side / 2, side / 2), QSize(side, side)));
    }

    // With no editor from the delegate, the view cannot open one in the cell, and the panel
    // remains the place to edit.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
};

bool holdsLine(const platform::Dataset &lines)
{
    return lines.isActive() && !lines.isEmpty();
}

} // namespace

LineDescriptionEditor::LineDescriptionEditor(framework::Tfmastdet2 &form, platform::Dataset &lines)
    : QObject(&form)
    , m_form(form)
    , m_lines(lines)
{
    // A child of the form and not of the grid, so the panel can reach beyond the cell and the
    // grid's edge.
    richpanel = new QFrame(&form);
    richpanel->setObjectName(u"richpanel"_s);
    richpanel->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(richpanel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    dbRichEdit = new framework::DbRichEdit(printing::rtfCodec(), richpanel);
    dbRichEdit->setObjectName(u"dbRichEdit"_s);
    dbRichEdit->link().setColors(framework::EditorColors::fromSession(form.session()));
    // Bound to the dataset field, so the editor works on the dataset's current line and needs no
    // loading when the panel opens.
    dbRichEdit->link().bind(&lines, u"STOKACIK"_s);
    richbuton = new QToolButton(richpanel);
    richbuton->setObjectName(u"richbuton"_s);
    richbuton->setText(u"Kapat"_s);
    richbuton->setFixedHeight(20);
    richbuton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(dbRichEdit);
    layout->addWidget(richbuton);
    richpanel->hide();
    connect(richbuton, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { close(); }); });
}

void LineDescriptionEditor::install()
{
    QTableView *view = m_form.DBGrid2->view(m_form.detailLevel());
    if (!view)
        return;
    // An item view gets its mouse events on the viewport, so a filter on the view itself would
    // miss the clicks.
    view->viewport()->installEventFilter(this);
    // The view does not take ownership of a column's delegate; being its child, the delegate is
    // destroyed with it.
    if (const int column = framework::CxGridKolonBul(m_form.detailLevel(), u"STOKACIK"_s); column >= 0)
        view->setItemDelegateForColumn(column, new DescriptionCell(view));
    for (QScrollBar *bar : {view->verticalScrollBar(), view->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // A scroll with the panel closed must leave `editcontrol` alone, or a click that
            // scrolls its cell into view would lose the panel.
            if (richpanel->isHidden())
                return;
            // Once a scroll has closed the panel, it stays closed until a STOKACIK cell is clicked
            // again.
            editcontrol = false;
            framework::runControlEvent([this] { close(); });
        });
    // After the view has scrolled to the cell it went to, so the editor
    // stands over the cell and that scroll does not close it.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { followCell(); }); });
}

bool LineDescriptionEditor::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QTableView *view = m_form.DBGrid2->view(m_form.detailLevel());
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The mouse position is already in the viewport's coordinates, which is what indexAt
        // expects.
        const QModelIndex cell = view ? view->indexAt(mouse->position().toPoint()) : QModelIndex();
        if (const platform::Field *field = cell.isValid() ? m_form.detailLevel().fieldOf(cell.column()) : nullptr;
            field && field->name() == QLatin1String("STOKACIK"))
            editcontrol = true;
    }
    // The press is only noted; returning false lets the view handle it and move the current cell.
    return false;
}

void LineDescriptionEditor::followCell()
{
    QTableView *view = m_form.DBGrid2->view(m_form.detailLevel());
    const QModelIndex cell = view ? view->currentIndex() : QModelIndex();
    const platform::Field *field = cell.isValid() ? m_form.detailLevel().fieldOf(cell.column()) : nullptr;
    // Reaching the cell by keyboard opens the panel only if an earlier click has left
    // `editcontrol` set.
    if (!field || field->name() != QLatin1String("STOKACIK") || !editcontrol || !m_form.linesEditable()) {
        hide();
        return;
    }
    const QRect rect = view->visualRect(cell);
    const QPoint topLeft = view->viewport()->mapTo(&m_form, rect.topLeft());
    // Inside the window where the cell stands at its right edge.
    const int left = qMax(0, qMin(topLeft.x(), m_form.width() - 230));
    // In a form 1000 wide, a cell at x 900 puts the panel at 770, so its 230 end at the form's
    // edge; a form narrower than 230 gives 0. A row 20 high makes the panel 120 high and its text
    // 95.
    richpanel->setGeometry(left, topLeft.y(), 230, rect.height() + 100);
    dbRichEdit->setFixedHeight(rect.height() + 75);
    richpanel->show();
    richpanel->raise();
    dbRichEdit->setFocus();
}

void LineDescriptionEditor::close()
{
    // The post is skipped when the panel is already hidden, when there is no line or when the
    // lines may not change; the panel is hidden in each case.
    if (!richpanel->isHidden() && holdsLine(m_lines) && m_form.linesEditable()) {
        // The post takes the editor's text first.
        if (!m_lines.isEditing())
            m_lines.edit();
        m_lines.post();
    }
    hide();
}

void LineDescriptionEditor::hide()
{
    richpanel->hide();
}

QMenu *lineDescriptionMenu(QWidget &owner, const std::function<void(const QString &stockColumn)> &pick)
{
    // Each caption is paired with the STOK column whose text it brings.
    static const struct
    {
        const char16_t *caption;
        const char *field;
    } items[] = {{u"Stok adı ekle", "CINSI"},           {u"Kısa açıklama ekle", "ACIKLAMA"},
                 {u"Uzun açıklama ekle", "STOKDETAY"},  {u"Stok adı 2 ekle", "CINSI2"},
                 {u"Kısa açıklama 2 ekle", "ACIKLAMA2"}, {u"Uzun açıklama 2 ekle", "STOKDETAY2"}};
    auto *menu = new QMenu(&owner);
    menu->setObjectName(u"AciklamaMenu"_s);
    for (const auto &item : items) {
        const QString field = QLatin1String(item.field);
        QAction *action = menu->addAction(QString::fromUtf16(item.caption));
        action->setObjectName(u"Aciklama"_s + field);
        // `pick` and `field` are copied into the action, since both are out of scope by the time
        // an entry is chosen.
        QObject::connect(action, &QAction::triggered, menu,
                         [pick, field] { framework::runControlEvent([&] { pick(field); }); });
    }
    return menu;
}

} // namespace vexa::invoicing
