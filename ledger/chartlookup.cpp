/*
 * Lets the user pick an account of the chart, from a tree by code or a flat list by name. Both
 * pages share one query: choosing the search field switches the page and reopens the query with
 * other SQL, and typing in the search box moves the query's current row. OK, Enter and a double
 * click all end in Button_OKClick, which works out whether the current account is a leaf and lets
 * accountRefusal decide. After acceptance HesapPlaniListe reads the account from that same current
 * row.
 */
#include "ledger/chartlookup.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/grid/columnorder.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/datatree.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/recordtree.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/toolbuttons.h"
#include "ledger/ledgerparameters.h"
#include "platform/data/querydataset.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace vexa::ledger {

namespace {

const QString HesapKodu = QStringLiteral("HESAPKODU");
const QString HesapAdi = QStringLiteral("HESAPADI");

/// The amount columns (field, caption), shown only with parameter MUH_F6B "Evet".
constexpr std::pair<const char *, const char *> AmountColumns[] = {
    {"BORCTL", "Borç"}, {"ALACAKTL", "Alacak"}, {"BBAKIYE", "Borç Bakiye"}, {"ABAKIYE", "Alacak Bakiye"}};

} // namespace

AccountSelection accountSelection(const QString &mode)
{
    // The codes are compared exactly, without trimming, so an empty or unknown mode ends as Any,
    // the least strict selection.
    if (mode == QLatin1String("2"))
        return AccountSelection::Leaf;
    if (mode == QLatin1String("0"))
        return AccountSelection::CashLeaf;
    if (mode == QLatin1String("1"))
        return AccountSelection::NonCashLeaf;
    return AccountSelection::Any;
}

QString accountRefusal(AccountSelection selection, const QString &code, bool leaf, const QString &cashCode)
{
    const QString account = code.trimmed();
    if (account.isEmpty())
        return QStringLiteral("Lütfen bir hesap seçiniz");
    // Any leaves before the leaf and cash tests, so `leaf` and `cashCode` have no effect in this
    // mode.
    if (selection == AccountSelection::Any)
        return QString();
    if (!leaf)
        return QStringLiteral("Lütfen alt hesap seçiniz");
    // With cash code "100.01" the group is "100": "100.02.005" belongs to it, "120.01" does not.
    // With a blank cash code no account belongs, so CashLeaf refuses each leaf and NonCashLeaf
    // accepts each one.
    const bool cash = account.left(3) == cashCode.trimmed().left(3);
    if (selection == AccountSelection::CashLeaf && !cash)
        return QStringLiteral("Lütfen kasa hesabı seçiniz");
    if (selection == AccountSelection::NonCashLeaf && cash)
        return QStringLiteral("Lütfen kasa hesabı seçmeyiniz");
    return QString();
}

struct TfmhHesapList::Private
{
    Private(core::Session &session, platform::Database &db, AccountSelection selection)
        : session(session)
        , selection(selection)
        , qry(db)
        , level(QStringLiteral("cxGrid1DBBandedTableView1"), qry)
    {
    }

    core::Session &session;
    const AccountSelection selection;
    platform::QueryDataset qry;
    // Built on `qry`, so it must stay declared after it: members are initialised in order of
    // declaration.
    framework::GridLevel level;
    // Picks the view in openTree and the formatting in open, so it has to be set before the first
    // opening.
    bool amountsShown = false;
    QString cashCode;

    void open(const QString &sql)
    {
        // The same dataset serves both pages, so the previous result is closed before the SQL
        // changes.
        qry.close();
        qry.setSql(sql);
        framework::openListQuery(qry);
        if (amountsShown)
            framework::FormatAyarlaUni(qry, session);
    }

    /// The active accounts, with their amounts when they are shown; in code
    /// order, which the tree keeps among siblings.
    void openTree()
    {
        open(amountsShown ? QStringLiteral("select * from MHHESAPPLAN2VW where AKTIF='E' order by HESAPKODU")
                          : QStringLiteral("select * from MHHESAPPLANVIEW where AKTIF='E' order by HESAPKODU"));
    }

    /// Every account, inactive ones included, by name.
    void openByName() { open(QStringLiteral("select * from MHHESAPPLANVIEW where 1=1 order by HESAPADI")); }
};

TfmhHesapList::TfmhHesapList(core::Session &session, platform::Database &db, AccountSelection selection,
                             const QString &searchText, QWidget *parent)
    : framework::LookupWindow(session, parent)
    , d(std::make_unique<Private>(session, db, selection))
{
    setObjectName(QStringLiteral("TfmhHesapList"));
    setWindowTitle(QStringLiteral("Hesap Planı Listesi"));
    resize(720, 460);
    QToolBar *bar = framework::newToolBar(this, QStringLiteral("ToolBar1"));
    Button_OK = framework::addToolButton(bar, QStringLiteral("Button_OK"), QStringLiteral("    Tamam    "), QIcon());
    Button_Cancel = framework::addToolButton(bar, QStringLiteral("Button_Cancel"), QStringLiteral("Çıkış"), QIcon());
    pages = new QStackedWidget(this);
    cxHesapList = new framework::DataTree(pages);
    cxHesapList->setObjectName(QStringLiteral("cxHesapList"));
    takeContentColour(*cxHesapList);
    cxGrid1 = new framework::DataGrid(pages);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    pages->addWidget(cxHesapList);
    pages->addWidget(cxGrid1);
    aramatext = new QLineEdit(this);
    setSearchBox(aramatext);
    aramatext->setObjectName(QStringLiteral("aramatext"));
    indfields = new QComboBox(this);
    indfields->setObjectName(QStringLiteral("indfields"));
    indfields->addItem(QStringLiteral("Hesap Kodu"), HesapKodu);
    indfields->addItem(QStringLiteral("Hesap Adı"), HesapAdi);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(aramatext, 1);
    bottom->addWidget(indfields);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(bar);
    layout->addWidget(pages, 1);
    layout->addLayout(bottom);

    // Both parameters are read once, for the life of the window, and before indfieldsSelect below,
    // whose openTree already depends on amountsShown.
    d->amountsShown = parameters::ChartShowsAmounts.read(session);
    d->cashCode = parameters::CashAccount.read(session);

    cxHesapList->addColumn(HesapKodu, QStringLiteral("Hesap Kodu"), 150);
    cxHesapList->addColumn(HesapAdi, QStringLiteral("Hesap Adı"), 260);
    for (const auto &[field, caption] : AmountColumns)
        cxHesapList->addColumn(QLatin1String(field), QString::fromUtf8(caption), 90).visible = d->amountsShown;
    // The tree links each row's USTHESAPKODU to the HESAPKODU of its parent, over the dataset that
    // the grid's level uses too.
    cxHesapList->setDataset(&d->qry, HesapKodu, QStringLiteral("USTHESAPKODU"));

    framework::CxGridListeAyarla(session, nullptr, &d->level, QStringLiteral("L_MHHESAPPLAN"));
    // Replaces the view options after the layout call, so options set by that call do not last,
    // while its columns do.
    d->level.options() = framework::GridViewOptions{};
    // Without columns from the layout the list still gets the code and the name; indfieldsSelect
    // later moves the name to the front.
    if (d->level.columnCount() == 0) {
        d->level.addColumn(HesapKodu, QStringLiteral("Hesap Kodu"), 150);
        d->level.addColumn(HesapAdi, QStringLiteral("Hesap Adı"), 260);
    }
    cxGrid1->setLevel(&d->level);

    // The order of these three steps matters. The signal is connected first, so that setting the
    // initial text already searches; indfieldsSelect opens the query in between, because
    // aramatextChange does nothing while it is closed. An empty searchText changes nothing in the
    // box, so no search runs and the row stays where the opening left it.
    connect(aramatext, &QLineEdit::textChanged, this, &TfmhHesapList::aramatextChange);
    indfieldsSelect();
    aramatext->setText(searchText);

    connect(Button_OK, &QToolButton::clicked, this, &TfmhHesapList::Button_OKClick);
    connect(Button_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(cxHesapList, &framework::DataTree::recordDoubleClicked, this, &TfmhHesapList::Button_OKClick);
    connect(indfields, &QComboBox::currentIndexChanged, this, [this] {
        framework::runControlEvent([this] { indfieldsSelect(); });
        aramatext->setFocus();
    });
    // The filter serves the search box and the tree from here on; the grid's view gets it in
    // indfieldsSelect, each time the grid is rebuilt.
    aramatext->installEventFilter(this);
    cxHesapList->installEventFilter(this);
}

TfmhHesapList::~TfmhHesapList() = default;

QString TfmhHesapList::currentAccount() const
{
    // A closed or empty query has no current row to read; the empty text then makes accountRefusal
    // ask for an account.
    if (!d->qry.isActive() || d->qry.isEmpty())
        return QString();
    return d->qry.fieldByName(HesapKodu).asString().trimmed();
}

const platform::QueryDataset &TfmhHesapList::qry() const { return d->qry; }

framework::GridLevel &TfmhHesapList::gridLevel() const { return d->level; }

void TfmhHesapList::Button_OKClick()
{
    const QString account = currentAccount();
    bool leaf = false;
    if (!account.isEmpty()) {
        // The leaf test depends on the page. The tree knows the children of the current record
        // from its own shape; the flat list has no hierarchy, so there the view's ALT column
        // decides, "X" marking the lowest level.
        leaf = pages->currentWidget() == cxHesapList
                   ? !cxHesapList->shape().hasChildren(d->qry.recNo())
                   : d->qry.fieldByName(QStringLiteral("ALT")).asString().trimmed() == QLatin1String("X");
    }
    const QString refusal = accountRefusal(d->selection, account, leaf, d->cashCode);
    if (!refusal.isEmpty()) {
        core::UyariGoster(refusal);
        // The window stays open after the warning, so the user can move to another account and
        // confirm again.
        return;
    }
    accept();
}

void TfmhHesapList::indfieldsSelect()
{
    if (indfields->currentData().toString() == HesapAdi) {
        pages->setCurrentWidget(cxGrid1);
        // The column searched by is brought to the front before the rebuild, so that the new view
        // shows it first.
        moveColumnFirst(d->level, d->level.findColumn(HesapAdi, framework::GridLevel::NameMatch::IgnoreCase));
        cxGrid1->rebuild();
        // The grid builds its view anew, so it is wired again.
        if (QTableView *view = cxGrid1->view(d->level)) {
            view->installEventFilter(this);
            connect(view, &QAbstractItemView::doubleClicked, this, &TfmhHesapList::Button_OKClick);
        }
        d->openByName();
        return;
    }
    pages->setCurrentWidget(cxHesapList);
    d->openTree();
    // Expanding follows the opening, since the nodes come from the rows just read.
    cxHesapList->expandAll();
}

void TfmhHesapList::aramatextChange()
{
    const QString field = indfields->currentData().toString();
    // The search field must exist in the open result; otherwise the row stays where it is.
    if (!d->qry.isActive() || !d->qry.findField(field))
        return;
    // Searches the field of the current page, so "kasa" is matched with names in the list but with
    // codes in the tree. Letter case is ignored and part of the value is enough.
    d->qry.locate(field, aramatext->text(),
                  platform::LocateOption::CaseInsensitive | platform::LocateOption::PartialKey);
}

bool TfmhHesapList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Enter confirms from the search box, the tree and the grid alike; returning true keeps the
    // key from also reaching the watched widget.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Button_OKClick();
        return true;
    }
    QWidget *view = pages->currentWidget() == cxHesapList ? static_cast<QWidget *>(cxHesapList)
                                                          : cxGrid1->view(d->level);
    // Keys that move between rows go on to the visible page while the focus stays in the search
    // box, so the user can type and step through accounts without leaving it. Keys pressed in the
    // page itself take the normal path.
    if (watched == aramatext && view && movesRows(key->key())) {
        passKey(view, key->key(), key->modifiers());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

framework::LookupResult HesapPlaniListe(core::Session &session, AccountSelection selection,
                                        const QString &searchText, platform::Database &db)
{
    // The form lives on the stack, so the account is copied into the result before the form and
    // its query are destroyed.
    TfmhHesapList form(session, db, selection, searchText, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return QStringList{form.currentAccount()};
}

} // namespace vexa::ledger
