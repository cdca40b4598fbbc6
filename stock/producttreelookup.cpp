/*
 * Shows the STOKAGAC rows as a tree in a modal dialog and hands back the stock code of the node
 * the user confirms. The constructor builds the widgets, opens the query and binds the tree to it.
 * From then on the dataset's current record is what the window works with: the search moves within
 * it, and both ways of confirming ask currentStockCode before they accept. StokAgacListe runs the
 * dialog and reads the code while the form and its dataset still exist.
 */
#include "stock/producttreelookup.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/grid/datatree.h"
#include "framework/lists/listquery.h"
#include "platform/data/querydataset.h"
#include "stock/stockmessages.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vexa::stock {

namespace {

// Used both as the column's starting width and as the share taken off in eventFilter, so the two
// stay in step when it changes.
constexpr int AciklamaWidth = 300;
constexpr int CinsiMargin = 30;

} // namespace

struct Tfu4liststokagac::Private
{
    explicit Private(platform::Database &db)
        : qry(db)
    {
    }

    platform::QueryDataset qry;
};

Tfu4liststokagac::Tfu4liststokagac(core::Session &session, platform::Database &db, QWidget *parent)
    : framework::LookupWindow(session, parent, Placement::Free)
    , d(std::make_unique<Private>(db))
{
    setObjectName(QStringLiteral("Tfu4liststokagac"));
    setWindowTitle(QStringLiteral("Ürün Ağacı"));
    resize(560, 420);

    cxStokAgac = new framework::DataTree(this);
    cxStokAgac->setObjectName(QStringLiteral("cxStokAgac"));
    cxStokAgac->setHeaderHidden(true);
    takeContentColour(*cxStokAgac);
    aramatext = new QLineEdit(this);
    aramatext->setObjectName(QStringLiteral("aramatext"));
    setSearchBox(aramatext);
    indfields = new QComboBox(this);
    indfields->setObjectName(QStringLiteral("indfields"));
    indfields->addItem(QStringLiteral("Stok Kodu"), QStringLiteral("STOKKOD"));
    BitBtn3 = new QPushButton(QStringLiteral("Tamam"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setDefault(true);
    BitBtn4 = new QPushButton(QStringLiteral("Çıkış"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(aramatext, 1);
    bottom->addWidget(indfields);
    bottom->addWidget(BitBtn3);
    bottom->addWidget(BitBtn4);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxStokAgac, 1);
    layout->addLayout(bottom);

    // CINSI comes from a subselect rather than a join, so a node whose STOKKOD matches no card
    // stays in the tree with a NULL kind. An inner join would drop such nodes and cut off the
    // branches below them.
    d->qry.setSql(QStringLiteral("select *,(select CINSI from STOK S where S.STOKKOD=A.STOKKOD) as CINSI "
                                 "from STOKAGAC A order by SIRANO"));
    framework::openListQuery(d->qry);
    cxStokAgac->addColumn(QStringLiteral("ACIKLAMA"), QString(), AciklamaWidth);
    cxStokAgac->addColumn(QStringLiteral("CINSI"));
    cxStokAgac->addColumn(QStringLiteral("UREFNO")).visible = false;
    cxStokAgac->setDataset(&d->qry, QStringLiteral("UREFNO"), QStringLiteral("USTUREFNO"));
    // Installed after the columns are added, because the filter addresses the CINSI column by its
    // index 1.
    cxStokAgac->installEventFilter(this);

    connect(aramatext, &QLineEdit::textChanged, this, &Tfu4liststokagac::aramatextChange);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfu4liststokagac::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxStokAgac, &framework::DataTree::recordDoubleClicked, this, &Tfu4liststokagac::cxStokAgacDblClick);
}

Tfu4liststokagac::~Tfu4liststokagac() = default;

QString Tfu4liststokagac::currentStockCode() const
{
    // Without a current record there is no field to read. Trimming makes a code of blanks count as
    // none, which both confirming handlers rely on.
    if (!d->qry.isActive() || d->qry.isEmpty())
        return QString();
    return d->qry.fieldByName(QStringLiteral("STOKKOD")).asString().trimmed();
}

const platform::QueryDataset &Tfu4liststokagac::qry() const { return d->qry; }

void Tfu4liststokagac::BitBtn3Click()
{
    if (currentStockCode().isEmpty()) {
        core::UyariGoster(messages::ChooseProduct);
        return;
    }
    accept();
}

void Tfu4liststokagac::cxStokAgacDblClick()
{
    // Unlike the button, a double click on a node without a code gives no warning.
    if (!currentStockCode().isEmpty())
        accept();
}

void Tfu4liststokagac::aramatextChange()
{
    // The column is fixed here and indfields is not read, so a second search field there would
    // need this call changed too.
    cxStokAgac->locate(QStringLiteral("STOKKOD"), aramatext->text());
}

void Tfu4liststokagac::showEvent(QShowEvent *event)
{
    framework::LookupWindow::showEvent(event);
    framework::ResimAta(session(), 2, BitBtn3);
    framework::ResimAta(session(), 0, BitBtn4);
}

bool Tfu4liststokagac::eventFilter(QObject *watched, QEvent *event)
{
    // CINSI takes the width the first column leaves: a tree 560 wide gives 560 - 300 - 30 = 230.
    // Below 330 the difference turns negative and the maximum holds the column at 0.
    if (watched == cxStokAgac && event->type() == QEvent::Resize)
        cxStokAgac->setColumnWidth(1, std::max(0, cxStokAgac->width() - AciklamaWidth - CinsiMargin));
    return QDialog::eventFilter(watched, event);
}

framework::LookupResult StokAgacListe(core::Session &session, platform::Database &db)
{
    Tfu4liststokagac form(session, db, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted dialog gives a list of exactly one code, a cancelled one no list at all.
    return QStringList{form.currentStockCode()};
}

} // namespace vexa::stock
