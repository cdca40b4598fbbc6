/*
 * Lists the cheques or notes of the portfolio in a grid, either to pick items for a voucher window
 * or to browse them and open an item's card; Fcgelyer decides which. The openers ask for the menu
 * right when browsing, build the window and call MasterShow, which reads the rows, lays out the
 * grid and binds the view's events. While picking, a double click or Enter works on the marks in
 * the rows, the panel is computed again from them, and the button hands the rows to the sender.
 */
#include "treasury/cheques/tfcekkart.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/skin/skin.h"
#include "framework/skin/windowscolor.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "treasury/cheques/portfoliowindows.h"
#include "treasury/cheques/tfcekmkart.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

const QString FromVoucher = u"S"_s;

constexpr PortfolioWindowFamilies ListTexts{{u"Çek Kart Bilgileri", u"L_CEKKART"},
                                            {u"Senet Kart Bilgileri", u"L_SENKART"}};

// Adds a caption and an empty value label to the row and returns the value label, whose text
// ckchoihes sets later.
QLabel *panelLabel(QHBoxLayout *row, QWidget *panel, const QString &caption, const QString &name)
{
    row->addWidget(new QLabel(caption, panel));
    auto *value = new QLabel(panel);
    value->setObjectName(name);
    value->setMinimumWidth(90);
    row->addWidget(value);
    return value;
}

} // namespace

PortfolioListOpening PortfolioListOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(PortfolioListOpening{
        .cGelYer = a.text(u"cGelYer"_s), .dBordroTar = a.date(u"dBordroTar"_s), .SenderForm = call.sender});
}

struct Tfcekkart::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , level(u"cxGrid1DBTableView1"_s, rows)
    {
    }

    core::Session &session;
    // Declared before level, whose constructor takes it: members are built in the order of
    // declaration and destroyed in reverse.
    platform::MemoryDataset rows;
    framework::GridLevel level;
    // The view bindView has bound last. It turns null by itself when that view is destroyed.
    QPointer<QTableView> view;
    // Kept so that bindView can cut the double click of an earlier view before it binds another.
    QMetaObject::Connection rowAction;
    QWidget *panel = nullptr;
};

Tfcekkart::Tfcekkart(core::Session &session, const PortfolioListOpening &opening, QWidget *parent)
    : Tfcekkart(session, PortfolioFamily::Cheque, opening, parent)
{
}

// Builds the widgets only; no row is read before MasterShow. The opening must already carry the
// mode, since the button's caption and the panel's visibility are fixed here from picking().
Tfcekkart::Tfcekkart(core::Session &session, PortfolioFamily family, const PortfolioListOpening &opening,
                     QWidget *parent)
    : QWidget(parent)
    , Fcgelyer(opening.cGelYer)
    , FdBordroTar(opening.dBordroTar)
    , FSenderForm(opening.SenderForm)
    , m_family(family)
    , d(std::make_unique<Private>(session))
{
    setObjectName(family == PortfolioFamily::Cheque ? u"fcekkart"_s : u"fsenkart"_s);
    setWindowTitle(ListTexts.title(family));
    resize(1000, 520);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    btnAktar = framework::addFormButton(ToolBar1, session, "btnAktar",
                                        picking() ? u"     &Aktar     "_s : u"   &Detay   "_s, 26, button);
    ToolBar1->addSeparator();
    btnCikis = addPortfolioExitButton(ToolBar1, session, this);
    framework::onTriggered(btnAktar, this, &Tfcekkart::btnAktarClick);
    layout->addWidget(ToolBar1);

    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1, 1);

    d->panel = new QWidget(this);
    d->panel->setObjectName(u"pnlToplam"_s);
    auto *row = new QHBoxLayout(d->panel);
    lblAdet = panelLabel(row, d->panel, u"Adet:"_s, u"lblAdet"_s);
    lblGun = panelLabel(row, d->panel, u"Gün:"_s, u"lblGun"_s);
    lblOrtVade = panelLabel(row, d->panel, u"Ort.Vade:"_s, u"lblOrtVade"_s);
    lblTutar = panelLabel(row, d->panel, u"Tutar:"_s, u"lblTutar"_s);
    row->addStretch(1);
    d->panel->setVisible(picking());
    layout->addWidget(d->panel);
}

// Left to QWidget, the grid would be deleted after d, because a base class destructor runs once
// the members are gone.
Tfcekkart::~Tfcekkart()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::MemoryDataset &Tfcekkart::rows() const
{
    return d->rows;
}

framework::GridLevel &Tfcekkart::level() const
{
    return d->level;
}

bool Tfcekkart::picking() const
{
    return Fcgelyer == FromVoucher;
}

void Tfcekkart::MasterShow()
{
    core::Session &s = d->session;
    framework::paintInContentColour(s, *this);
    PortfolioPickRequest request;
    request.family = m_family;
    if (picking()) {
        // A sender that is gone, or is no PortfolioPickTarget, makes the cast give null. The list
        // is then read with a request that names just the family.
        if (auto *target = dynamic_cast<PortfolioPickTarget *>(FSenderForm.data()))
            request = target->pickRequest();
        // A date brought by the opening wins; the voucher's date only fills the gap. ckchoihes
        // computes the panel with it.
        if (!FdBordroTar.isValid())
            FdBordroTar = request.date;
    }
    readPortfolioList(s, d->rows, m_family, picking() ? PortfolioListMode::Pick : PortfolioListMode::Browse, request);
    framework::GridLevel &l = d->level;
    layOutReadOnlyRows(s, d->rows, l, ListTexts.layout(m_family));
    const QColor marked = framework::toQColor(s.slot<framework::Skin>().OzelRenk8);
    // The mark is looked up on each call, so a mark set later counts the next time the colours are
    // asked for. A row whose OKUNDU is not "E", or a dataset without that field, gets no colours
    // of its own. The marked colour itself is the skin's at the time of MasterShow.
    l.rowColours = [this, marked](int recNo) -> std::optional<framework::GridLevel::RowColours> {
        const platform::Field *mark = d->rows.findField(u"OKUNDU"_s);
        if (!mark || d->rows.valueAt(recNo, mark->index()).toString() != u"E"_s)
            return std::nullopt;
        return framework::GridLevel::RowColours{marked, QColor(Qt::black)};
    };
    cxGrid1->setLevel(&l);
    bindView();
    if (picking())
        ckchoihes();
}

// May be called repeatedly: a view that is already bound is left as it is, so neither the event
// filter nor the double click is attached twice.
void Tfcekkart::bindView()
{
    framework::GridRenkAyarla(d->session, cxGrid1);
    QTableView *view = cxGrid1->view(d->level);
    if (!view || view == d->view)
        return;
    disconnect(d->rowAction);
    if (d->view)
        d->view->removeEventFilter(this);
    d->view = view;
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->installEventFilter(this);
    // Queued: a card opened or a mark set must not run inside the view's
    // own click handling.
    d->rowAction = connect(view, &QAbstractItemView::doubleClicked, this,
                           [this] { framework::runControlEvent([this] { cxGrid1DblClick(); }); }, Qt::QueuedConnection);
}

bool Tfcekkart::eventFilter(QObject *watched, QEvent *event)
{
    // The kind first: the view's events come here while it is destroyed
    // too, when it is no longer a table view to compare with.
    if (event->type() == QEvent::KeyPress && watched == d->view) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            framework::runControlEvent([this] { cxGrid1DblClick(); });
            // True ends the key press here, so the table view does not handle Return or Enter a
            // second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tfcekkart::cxGrid1DblClick()
{
    if (!picking()) {
        btnAktarClick();
        return;
    }
    if (cksecim(d->rows))
        ckchoihes();
}

void Tfcekkart::ckchoihes()
{
    // Qualified, because the plain name would find this method, which takes no arguments.
    m_panel = treasury::ckchoihes(d->rows, FdBordroTar);
    lblAdet->setText(QString::number(m_panel.count));
    // Days and total are shown without decimals, a total of 1234.6 as 1235, while m_panel keeps
    // the values as computed.
    lblGun->setText(QString::number(m_panel.days, 'f', 0));
    lblOrtVade->setText(m_panel.averageDue.toString(u"dd/MM/yy"_s));
    lblTutar->setText(QString::number(m_panel.total, 'f', 0));
}

void Tfcekkart::btnAktarClick()
{
    if (!picking()) {
        // With no rows read, or an empty list, there is no current item and the button does
        // nothing.
        if (d->rows.isActive() && !d->rows.isEmpty()) {
            const PortfolioItemOpening item{.EREFNO = d->rows.fieldByName(u"EREFNO"_s).asFloat()};
            m_family == PortfolioFamily::Cheque ? cekmkartAc(d->session, item) : senmkartAc(d->session, item);
        }
        return;
    }
    // The window stays open when the transfer returns false. A sender closed in the meantime
    // reaches it as null.
    if (cekkart_aktar(d->rows, m_family, dynamic_cast<PortfolioPickTarget *>(FSenderForm.data())))
        close();
}

Tfsenkart::Tfsenkart(core::Session &session, const PortfolioListOpening &opening, QWidget *parent)
    : Tfcekkart(session, PortfolioFamily::Note, opening, parent)
{
}

namespace {

template<typename Window>
Tfcekkart *openList(core::Session &session, PortfolioFamily family, const PortfolioListOpening &opening)
{
    // Any cGelYer other than "S" counts as a call from the menu, an empty one too, and needs the
    // menu right.
    return openPortfolioWindow(session, family, opening.cGelYer != FromVoucher,
                               [&]() -> Tfcekkart * { return new Window(session, opening); });
}

} // namespace

Tfcekkart *cekkartAc(core::Session &session, const PortfolioListOpening &opening)
{
    return openList<Tfcekkart>(session, PortfolioFamily::Cheque, opening);
}

Tfcekkart *senkartAc(core::Session &session, const PortfolioListOpening &opening)
{
    return openList<Tfsenkart>(session, PortfolioFamily::Note, opening);
}

} // namespace vexa::treasury
