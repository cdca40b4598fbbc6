/*
 * Offers the ledger modules in a centred grid and opens the link codes of the chosen one.
 * mastershow fills the rows from linkModules, with each module's code in a hidden column;
 * sg1DblClick reads the code back through moduleOf and passes it to mhBaglantiKodlariAc. The
 * toolbar's "Tamam" takes the same path as a double click.
 */
#include "ledger/posting/tfmhentegrebaglantikodlari.h"

#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "ledger/posting/linkmodules.h"
#include "ledger/posting/tfmhbaglantikodlari.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

constexpr int GridWidth = 400;

} // namespace

TfmhEntegreBaglantiKodlari::TfmhEntegreBaglantiKodlari(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
{
    setObjectName(u"fmhEntegreBaglantiKodlari"_s);
    setWindowTitle(u"Muhasebe Entegre Bağlanti Kodları"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    ToolButton1 = framework::addFormButton(ToolBar1, session, "ToolButton1", u"   Tamam   "_s, 44, QSize(90, 52));
    ToolButton3 = framework::addFormButton(ToolBar1, session, "ToolButton3", u"Çıkış"_s, 0, QSize(90, 52));
    connect(ToolButton1, &QAction::triggered, this, [this] { framework::runControlEvent([this] { ToolButton1Click(); }); });
    connect(ToolButton3, &QAction::triggered, this, [this] { framework::runControlEvent([this] { ToolButton3Click(); }); });
    layout->addWidget(ToolBar1);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(u"Panel1"_s);
    body->addWidget(Panel1);
    sg1 = new QTableWidget(this);
    sg1->setObjectName(u"sg1"_s);
    sg1->setColumnCount(2);
    // The fixed first row has no captions.
    sg1->setHorizontalHeaderLabels({QString(), QString()});
    sg1->verticalHeader()->hide();
    sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    sg1->setFixedWidth(GridWidth);
    connect(sg1, &QTableWidget::cellDoubleClicked, this, [this] { framework::runControlEvent([this] { sg1DblClick(); }); });
    body->addWidget(sg1);
    body->addStretch(1);
    layout->addLayout(body, 1);
}

void TfmhEntegreBaglantiKodlari::placeGrid()
{
    // Half of the free width goes to the left of the grid and the stretch after it takes the rest:
    // a form 800 wide gets a panel of (800 - 400) / 2 = 200. On a form narrower than the grid the
    // panel shrinks to 0 instead of going negative.
    Panel1->setFixedWidth(qMax(0, (width() - GridWidth) / 2));
    sg1->setColumnWidth(0, qMax(0, sg1->width() - 25));
    // Hidden but still filled, because moduleOf reads the module's code from it.
    sg1->setColumnHidden(1, true);
}

void TfmhEntegreBaglantiKodlari::resizeEvent(QResizeEvent *event)
{
    TfBaseForm::resizeEvent(event);
    placeGrid();
}

void TfmhEntegreBaglantiKodlari::mastershow()
{
    framework::paintInContentColour(session(), *this);
    framework::StringGridRenkAyarla(session(), sg1);
    placeGrid();
    const std::span<const LinkModule> modules = linkModules();
    // The rows must exist before setItem can fill them, so the blank ones are counted in advance:
    // 10 modules of which 3 start a group need 13 rows.
    const auto separators = std::count_if(modules.begin(), modules.end(), [](const LinkModule &m) { return m.startsGroup; });
    sg1->setRowCount(int(modules.size() + separators));
    int row = 0;
    const auto add = [&](const QString &caption, const QString &code) {
        sg1->setItem(row, 0, new QTableWidgetItem(caption));
        sg1->setItem(row, 1, new QTableWidgetItem(code));
        ++row;
    };
    for (const LinkModule &module : modules) {
        // The blank row gets an empty code, which is how sg1DblClick knows to open nothing for it.
        if (module.startsGroup)
            add(QString(36, u' '), QString());
        add(QString::fromUtf16(module.caption), QString::fromUtf16(module.code));
    }
    // Gives "Tamam" a current row from the start. If the first module starts a group, this is a
    // blank row and the button does nothing until another is chosen.
    sg1->setCurrentCell(0, 0);
    sg1->setFocus();
}

QString TfmhEntegreBaglantiKodlari::moduleOf(int row) const
{
    // currentRow() is -1 when no cell is current, so the range is checked before the item is asked
    // for; a missing item also gives an empty code.
    const QTableWidgetItem *code = row >= 0 && row < sg1->rowCount() ? sg1->item(row, 1) : nullptr;
    return code ? code->text() : QString();
}

void TfmhEntegreBaglantiKodlari::sg1DblClick()
{
    const QString module = moduleOf(sg1->currentRow());
    // The fields not named keep their defaults, so the module's rows are listed with no further
    // condition.
    if (!module.isEmpty())
        mhBaglantiKodlariAc(session(), {.cbaglantikodu = module});
}

void TfmhEntegreBaglantiKodlari::ToolButton1Click()
{
    sg1DblClick();
}

void TfmhEntegreBaglantiKodlari::ToolButton3Click()
{
    close();
}

TfmhEntegreBaglantiKodlari *mhEntegreBaglantiKodlariAc(core::Session &session)
{
    // The form deletes itself on close, so the caller does not own the pointer it gets back.
    auto *form = new TfmhEntegreBaglantiKodlari(session);
    framework::openChildWindow(form);
    form->mastershow();
    return form;
}

} // namespace vexa::ledger
