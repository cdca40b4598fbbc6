/*
 * Builds a board's detail panel over two queries: one feeds the value labels through their field
 * links, the other fills the grid through a table model. Rows are added with EkipDetayEkle before
 * setEkipMasDet docks the grid, because docking measures the labels to fix the grid's height.
 * layOut reuses that height at every resize. The colours live in the private state, from which new
 * labels and the grid's delegate read them.
 */
#include "framework/boards/tvexaekipdetay5.h"

#include "framework/boards/tvexaekip5.h"
#include "framework/skin/windowscolor.h"
#include "framework/widgets/dblabel.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/querydataset.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace vexa::framework {

namespace {

/// The detail grid's rows: the selected one sky blue while the grid is the
/// window's active control, the others in the panel's text colour.
class DetailRowDelegate : public QStyledItemDelegate
{
public:
    explicit DetailRowDelegate(TVexaEkipDetay5 &panel)
        : QStyledItemDelegate(&panel)
        , m_panel(panel)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const platform::QueryDataset &lines = m_panel.DataSetH();
        if (!lines.isActive() || lines.recordCount() == 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QTableView *grid = m_panel.EkipGrid();
        // Selection alone is not enough: once the focus leaves the grid, the selected row is
        // filled like the others.
        const bool selected = option.state.testFlag(QStyle::State_Selected) && grid->hasFocus()
            && QApplication::focusWidget() == grid;
        painter->save();
        painter->fillRect(option.rect, toQColor(selected ? BoardSelectedRowColour : m_panel.EkipYaziRenk()));
        painter->setPen(Qt::black);
        // Two pixels stay free on each side and the text is elided to what remains, so a 60-pixel
        // cell gives it 56.
        const QRect text = option.rect.adjusted(2, 0, -2, 0);
        painter->drawText(text, int(Qt::AlignLeft | Qt::AlignVCenter),
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }

private:
    TVexaEkipDetay5 &m_panel;
};

} // namespace

struct TVexaEkipDetay5::Private
{
    explicit Private(platform::Database &db)
        : dataset(db)
        , lines(db)
        , linesModel(lines)
    {
    }

    platform::QueryDataset dataset;
    platform::QueryDataset lines;
    // Refers to lines, so it is declared after it: built later and destroyed earlier.
    platform::DatasetModel linesModel;
    QTableView *grid = nullptr;
    double compNo = 0;
    quint32 colour = 0;
    quint32 textColour = 0;
    bool docked = false;
    // Set by setEkipMasDet, kept through later resizes and used only while docked holds.
    int dockedHeight = 0;
    QList<QLabel *> labels;
};

TVexaEkipDetay5::TVexaEkipDetay5(platform::Database &db, QWidget *parent)
    : BoardPanelFrame(BevelWidth, parent)
    , d(std::make_unique<Private>(db))
{
    resize(300, 150);
    d->grid = new QTableView(this);
    d->grid->setObjectName(u"FEkipGrid"_s);
    d->grid->setModel(&d->linesModel);
    d->grid->verticalHeader()->hide();
    d->grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->grid->setSelectionMode(QAbstractItemView::SingleSelection);
    d->grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->grid->setItemDelegate(new DetailRowDelegate(*this));
    QFont font = d->grid->font();
    font.setPointSize(10);
    d->grid->setFont(font);
    // Comes after the grid is made, since it places the grid and, through layOut, the caption
    // strip.
    setEkipMasDet(false);
}

TVexaEkipDetay5::~TVexaEkipDetay5()
{
    // The grid and the value labels use the model and dataset inside Private, which is destroyed
    // before the base class deletes its child widgets. They are deleted here while both still
    // exist; a deleted child leaves its parent's list, so nothing is deleted twice.
    delete d->grid;
    d->grid = nullptr;
    qDeleteAll(d->labels);
}

platform::QueryDataset &TVexaEkipDetay5::DataSet() const
{
    return d->dataset;
}

platform::QueryDataset &TVexaEkipDetay5::DataSetH() const
{
    return d->lines;
}

QTableView *TVexaEkipDetay5::EkipGrid() const
{
    return d->grid;
}

quint32 TVexaEkipDetay5::EkipRenk() const
{
    return d->colour;
}

void TVexaEkipDetay5::setEkipRenk(quint32 colour)
{
    d->colour = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(colour));
    setPalette(palette);
    QPalette grid = d->grid->palette();
    grid.setColor(QPalette::Base, toQColor(colour));
    grid.setColor(QPalette::Window, toQColor(colour));
    d->grid->setPalette(grid);
}

quint32 TVexaEkipDetay5::EkipYaziRenk() const
{
    return d->textColour;
}

void TVexaEkipDetay5::setEkipYaziRenk(quint32 colour)
{
    d->textColour = colour;
    // Rows added later take the stored colour in EkipDetayEkle, so the colour may be set before or
    // after them.
    for (QLabel *label : std::as_const(d->labels)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, toQColor(colour));
        label->setPalette(palette);
    }
    // The delegate asks for the colour while painting, so the rows need a repaint to show the new
    // one.
    d->grid->viewport()->update();
}

double TVexaEkipDetay5::EkipCompNo() const
{
    return d->compNo;
}

void TVexaEkipDetay5::setEkipCompNo(double key)
{
    d->compNo = key;
}

bool TVexaEkipDetay5::EkipMasDet() const
{
    return d->docked;
}

void TVexaEkipDetay5::setEkipMasDet(bool docked)
{
    d->docked = false;
    d->grid->setGeometry(BevelWidth, StripHeight + BevelWidth + 3, 2, 2);
    if (docked) {
        int lowest = 0;
        for (const QLabel *label : std::as_const(d->labels))
            lowest = std::max(lowest, label->y());
        d->docked = true;
        // Measured once, from the panel's present height: at height 300 with the lowest label at
        // 120, the grid gets 170 less the strip and the bevel. Rows added or sizes changed later
        // count only when this setter is called again. A panel too low for a grid gives 0.
        d->dockedHeight = std::max(0, height() - lowest - StripHeight - BevelWidth - 10);
    }
    layOut();
}

void TVexaEkipDetay5::EkipDetayEkle(int top, const QString &fieldName, const QString &caption)
{
    if (top <= 0)
        return;
    auto *label = new QLabel(caption, this);
    label->setObjectName(u"lbl"_s + fieldName);
    // The height is measured before the font turns bold, and the value beside it takes the same
    // height.
    label->setGeometry(5, top, 70, label->sizeHint().height());
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);

    auto *value = new DbLabel(this);
    // layOut finds the values to stretch by this name prefix.
    value->setObjectName(u"dblbl"_s + fieldName);
    value->setAutoFillBackground(false);
    value->move(80, top);
    value->link().bind(&d->dataset, fieldName);
    value->resize(std::max(0, width() - 85), label->height());
    d->labels << label << value;
    for (QLabel *shown : {label, static_cast<QLabel *>(value)}) {
        QPalette palette = shown->palette();
        palette.setColor(QPalette::WindowText, toQColor(d->textColour));
        shown->setPalette(palette);
        // A child added to a panel already on screen stays hidden until it is shown.
        shown->show();
    }
}

void TVexaEkipDetay5::layOut()
{
    captionStrip()->setGeometry(BevelWidth, BevelWidth, width() - 2 * BevelWidth, StripHeight);
    for (QLabel *label : std::as_const(d->labels))
        if (label->objectName().startsWith(u"dblbl"_s))
            label->resize(std::max(0, width() - label->x() - BevelWidth - 2), label->height());
    // The docked grid is anchored to the bottom edge, so a taller panel widens the gap above it,
    // not the grid. Undocked, it stands 10 pixels past the right edge, where the panel clips it;
    // the move is repeated here because a wider panel would otherwise uncover it.
    if (d->docked)
        d->grid->setGeometry(BevelWidth, height() - BevelWidth - d->dockedHeight, width() - 2 * BevelWidth, d->dockedHeight);
    else
        d->grid->move(width() + 10, d->grid->y());
}

void TVexaEkipDetay5::resizeEvent(QResizeEvent *event)
{
    BoardPanelFrame::resizeEvent(event);
    layOut();
}

void TVexaEkipDetay5::mousePressEvent(QMouseEvent *event)
{
    BoardPanelFrame::mousePressEvent(event);
    // The focus stays where it is only for a press on the border that the base class accepted.
    if (!event->isAccepted() || borderZoneAt(event->position().toPoint(), size(), BevelWidth) == BorderZone::Inside)
        d->grid->setFocus(Qt::MouseFocusReason);
}

} // namespace vexa::framework
