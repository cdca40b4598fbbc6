/*
 * Shows a ProductTree in a two-column tree widget and turns menu choices into changes of it. Each
 * widget item carries the UREFNO of its node, and that key is the only link between the two: a
 * handler reads the focused key, changes the tree and then has rebuild() clear and refill the
 * widget from shownOrder(). The lock state is read once in the constructor and switches the
 * changing actions on or off for the window's whole life. Nothing reaches the database until the
 * save button's handler calls save().
 */
#include "stock/tree/tfstokagac.h"

#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/forms/formclasses.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/menuitems.h"
#include "framework/lookups/listedensec.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "platform/db/database.h"
#include "platform/db/sqlcondition.h"
#include "stock/cards/tfstok.h"
#include "stock/stockmessages.h"
#include "stock/tree/producttree.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

constexpr int AciklamaWidth = 300;
constexpr int CinsiMargin = 30;
// Column 0 of each item holds its node's UREFNO under this role; focused(), focusNode() and
// rebuild() read it back.
constexpr int KeyRole = Qt::UserRole;
const QString Uyari = u"Uyarı"_s;

} // namespace

// Constructing `tree` already loads the rows and tries the lock, so the window's constructor can
// ask for the result at once. The lock stays held until this object is destroyed, also after a
// save.
struct Tfstokagac::Private
{
    explicit Private(core::Session &session)
        : session(session)
        , tree(session)
    {
    }

    core::Session &session;
    ProductTree tree;
};

Tfstokagac::Tfstokagac(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fstokagac"_s);
    setWindowTitle(u"Ürün Ağacı"_s);
    resize(840, 620);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(80, 47);
    Button_OK = framework::addFormButton(ToolBar1, session, "Button_OK", u"    Kaydet    "_s, 2, button);
    ToolBar1->addSeparator();
    Button_Cancel = framework::addFormButton(ToolBar1, session, "Button_Cancel", u"Çıkış"_s, 0, button);
    framework::onTriggered(Button_OK, this, &Tfstokagac::Button_OKClick);
    connect(Button_Cancel, &QAction::triggered, this, &QWidget::close);
    layout->addWidget(ToolBar1);

    lblKilit = new QLabel(this);
    lblKilit->setObjectName(u"lblKilit"_s);
    lblKilit->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(lblKilit);

    cxStokAgac = new QTreeWidget(this);
    cxStokAgac->setObjectName(u"cxStokAgac"_s);
    cxStokAgac->setColumnCount(2);
    cxStokAgac->setHeaderHidden(true);
    // Captions change through BaslikDegistir1Click. Text typed straight into an item would alter
    // the widget alone, and the next rebuild() would lose it.
    cxStokAgac->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The focused node stays marked in the active caption's colour, the window focused or not.
    QPalette palette = cxStokAgac->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    cxStokAgac->setPalette(palette);
    cxStokAgac->setContextMenuPolicy(Qt::CustomContextMenu);
    // eventFilter() compares against cxStokAgac, which has no value before this constructor sets
    // it, so the filter goes on only after the widget exists.
    cxStokAgac->installEventFilter(this);
    layout->addWidget(cxStokAgac, 1);

    ppMenu = new QMenu(u"İşlemler"_s, this);
    ppMenu->setObjectName(u"ppMenu"_s);
    AnaGrupEkle1 = framework::addMenuItem(*this, *ppMenu, u"Ana Grup Ekle"_s, u"AnaGrupEkle1"_s, {},
                                          &Tfstokagac::AnaGrupEkle1Click);
    AltGrupEkle1 = framework::addMenuItem(*this, *ppMenu, u"Alt Grup Ekle"_s, u"AltGrupEkle1"_s, {},
                                          &Tfstokagac::AltGrupEkle1Click);
    AltStokEkle1 = framework::addMenuItem(*this, *ppMenu, u"Alt Cihaz Ekle"_s, u"AltStokEkle1"_s, {},
                                          &Tfstokagac::AltStokEkle1Click);
    Kopyalanan1 = framework::addMenuItem(*this, *ppMenu, u"Kopyalanan Cihazları Ekle"_s, u"Kopyalanan1"_s, {},
                                         &Tfstokagac::Kopyalanan1Click);
    YukariTasi1 = framework::addMenuItem(*this, *ppMenu, u"Yukarı Taşı"_s, u"YukariTasi1"_s,
                                         QKeySequence(Qt::CTRL | Qt::Key_Up), &Tfstokagac::YukariTasi1Click);
    AsagiTasi1 = framework::addMenuItem(*this, *ppMenu, u"Aşağı Taşı"_s, u"AsagiTasi1"_s,
                                        QKeySequence(Qt::CTRL | Qt::Key_Down), &Tfstokagac::AsagiTasi1Click);
    BaslikDegistir1 = framework::addMenuItem(*this, *ppMenu, u"Başlık Değiştir"_s, u"BaslikDegistir1"_s, {},
                                             &Tfstokagac::BaslikDegistir1Click);
    Sil1 = framework::addMenuItem(*this, *ppMenu, u"Sil"_s, u"Sil1"_s, QKeySequence(Qt::Key_Delete),
                                  &Tfstokagac::Sil1Click);

    connect(cxStokAgac, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QTreeWidgetItem *over = cxStokAgac->itemAt(at);
        // The menu handlers act on the focused node, so the node under the pointer has to become
        // the current one before the menu opens.
        if (over)
            cxStokAgac->setCurrentItem(over);
        ppMenuPopup(over != nullptr);
        // The requested position is in the coordinates of the viewport, not of the tree widget, so
        // the viewport has to map it.
        ppMenu->popup(cxStokAgac->viewport()->mapToGlobal(at));
    });
    // The items' shortcuts work only while the items are visible: once the
    // popup closes every item is visible again, so Delete and Ctrl+Up act on
    // the focused node after a popup over no node.
    connect(ppMenu, &QMenu::aboutToHide, this, [this] {
        for (QAction *action : ppMenu->actions())
            action->setVisible(true);
    });
    connect(cxStokAgac, &QTreeWidget::itemDoubleClicked, this,
            [this] { framework::runControlEvent([this] { cxStokAgacDblClick(); }); });

    // Read-only leaves browsing and the double click working; only saving and the actions that
    // change the tree are disabled.
    const bool editable = d->tree.editable();
    Button_OK->setEnabled(editable);
    for (QAction *change : {AnaGrupEkle1, AltGrupEkle1, AltStokEkle1, Kopyalanan1, YukariTasi1, AsagiTasi1, BaslikDegistir1, Sil1})
        change->setEnabled(editable);
    lblKilit->setVisible(!editable);
    if (!editable)
        lblKilit->setText(messages::TreeHeldBy + d->tree.holder());
    // The widget is still empty here, so every node starts expanded and the first main group gets
    // the focus.
    rebuild(0);
}

// Defined here because the header only declares Private, and unique_ptr needs the complete type to
// delete it.
Tfstokagac::~Tfstokagac() = default;

ProductTree &Tfstokagac::tree() const { return d->tree; }

double Tfstokagac::focused() const
{
    const QTreeWidgetItem *current = cxStokAgac->currentItem();
    return current ? current->data(0, KeyRole).toDouble() : 0;
}

void Tfstokagac::focusNode(double urefno)
{
    // A key that no item carries leaves the current item as it is.
    for (QTreeWidgetItemIterator it(cxStokAgac); *it; ++it)
        if ((*it)->data(0, KeyRole).toDouble() == urefno) {
            cxStokAgac->setCurrentItem(*it);
            return;
        }
}

void Tfstokagac::rebuild(double focus)
{
    // The expanded state is saved by key before clear() deletes the items. A node that was not
    // shown before has no entry and opens expanded.
    QHash<double, bool> expanded;
    for (QTreeWidgetItemIterator it(cxStokAgac); *it; ++it)
        expanded.insert((*it)->data(0, KeyRole).toDouble(), (*it)->isExpanded());
    cxStokAgac->clear();
    QHash<double, QTreeWidgetItem *> items;
    for (const TreeNode *node : d->tree.shownOrder()) {
        // shownOrder() puts each parent before its children, so the parent's item is already in
        // the map. A main group, or a node whose parent does not exist, finds nothing and becomes
        // a top-level item.
        QTreeWidgetItem *parent = items.value(node->USTUREFNO);
        auto *shown = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(cxStokAgac);
        shown->setText(0, node->ACIKLAMA);
        shown->setText(1, node->CINSI);
        shown->setData(0, KeyRole, node->UREFNO);
        items.insert(node->UREFNO, shown);
    }
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        it.value()->setExpanded(expanded.value(it.key(), true));
    // 0 means no particular node, as when remove() has emptied the tree; the first main group is
    // taken if there is one.
    if (focus != 0)
        focusNode(focus);
    else if (cxStokAgac->topLevelItemCount() > 0)
        cxStokAgac->setCurrentItem(cxStokAgac->topLevelItem(0));
}

void Tfstokagac::ppMenuPopup(bool overNode)
{
    // Kopyalanan1 is in neither group and stays visible both ways. Over no node the focus has not
    // moved, so it then adds under the node that was focused before.
    AnaGrupEkle1->setVisible(!overNode);
    for (QAction *onNode : {AltGrupEkle1, AltStokEkle1, YukariTasi1, AsagiTasi1, BaslikDegistir1, Sil1})
        onNode->setVisible(overNode);
}

void Tfstokagac::addGroup(double parent)
{
    QString caption;
    framework::u4InputBox(u"Başlık Ekleme"_s, u"Başlık giriniz"_s, caption);
    // A blank caption makes add() return 0, and the widget is left untouched.
    if (const double key = d->tree.add(parent, caption))
        rebuild(key);
}

void Tfstokagac::AnaGrupEkle1Click() { addGroup(0); }

// Without a focused node the key is 0, which add() takes as the root, so the new group becomes a
// main group.
void Tfstokagac::AltGrupEkle1Click() { addGroup(focused()); }

void Tfstokagac::AltStokEkle1Click()
{
    framework::LookupRequest request;
    request.table = u"STOK"_s;
    request.keyField = u"STOKKOD"_s;
    request.order = u"STOKKOD"_s;
    const framework::LookupResult chosen = framework::ListedenSec(d->session, request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString code = chosen->front();
    // The code serves as caption too. The second column stays blank for the new item until a save
    // reads the stock names.
    if (const double key = d->tree.add(focused(), code, code))
        rebuild(key);
}

void Tfstokagac::Kopyalanan1Click()
{
    // The clipboard text only fills the editor beforehand; what counts is the answer, one stock
    // code a line.
    QString lines = QApplication::clipboard()->text();
    const QString answer = framework::u4InputBox(u"Alt Cihazlar"_s, u"Eklenecek Alt Cihazlar"_s, lines,
                                                 framework::InputEditor::Memo, framework::InputEntry::Required);
    if (answer.trimmed().isEmpty())
        return;
    const double parent = focused();
    // The focus stays on the parent, so a second batch goes under the same node.
    if (d->tree.addLines(parent, answer) > 0)
        rebuild(parent);
}

void Tfstokagac::YukariTasi1Click()
{
    const double moved = focused();
    // move() returns false at either end of the siblings and for key 0, and then no redraw is
    // needed.
    if (d->tree.move(moved, ProductTree::Direction::Up))
        rebuild(moved);
}

void Tfstokagac::AsagiTasi1Click()
{
    const double moved = focused();
    if (d->tree.move(moved, ProductTree::Direction::Down))
        rebuild(moved);
}

void Tfstokagac::BaslikDegistir1Click()
{
    const TreeNode *node = d->tree.node(focused());
    if (!node)
        return;
    QString caption = node->ACIKLAMA;
    const QString answer = framework::u4InputBox(u"Başlık Değiştirme"_s, u"Başlık giriniz"_s, caption);
    // rename() changes the caption in place, so `node` stays valid. A blank answer is ignored
    // there, and the redraw then shows the old caption.
    const double key = node->UREFNO;
    d->tree.rename(key, answer);
    rebuild(key);
}

void Tfstokagac::Sil1Click()
{
    const double node = focused();
    // Key 0 is tested first, so the question is not asked when no node is focused.
    if (node == 0 || core::MesajGoster(messages::TreeDeleteQuestion, Uyari, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    // remove() returns the key to focus next, which rebuild() takes directly.
    rebuild(d->tree.remove(node));
}

void Tfstokagac::Button_OKClick()
{
    if (core::MesajGoster(messages::TreeSaveQuestion, Uyari, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    // The key has to be read before rebuild() clears the widget. It still fits after the save,
    // since save() writes the keys unchanged and loads them again. If save() throws, neither the
    // redraw nor the success message is reached.
    const double focus = focused();
    d->tree.save();
    rebuild(focus);
    core::MesajGoster(messages::TreeSaved, Uyari, core::MesajTipi::Tamam);
}

void Tfstokagac::cxStokAgacDblClick()
{
    const TreeNode *node = d->tree.node(focused());
    // A group has no stock code, so a double click on it opens no card.
    if (!node || node->STOKKOD.trimmed().isEmpty())
        return;
    stokKartAc(d->session, node->STOKKOD);
}

bool Tfstokagac::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxStokAgac && event->type() == QEvent::Resize) {
        cxStokAgac->setColumnWidth(0, AciklamaWidth);
        // The second column takes what is left of the width: a tree 840 wide gives it 840 - 300 -
        // 30 = 510. One 320 wide would give -10, which is raised to 0.
        cxStokAgac->setColumnWidth(1, std::max(0, cxStokAgac->width() - AciklamaWidth - CinsiMargin));
    }
    // The event is passed on instead of being consumed, so the tree still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void registerProductTree(core::Registry &registry)
{
    // Each window made here builds its own ProductTree and so tries the lock for itself, which is
    // how a second one ends up read-only.
    registry.part<framework::FormClasses>().registerClass(u"Tfstokagac"_s,
                                                          [](core::Session &session) { return new Tfstokagac(session); });
}

} // namespace vexa::stock
