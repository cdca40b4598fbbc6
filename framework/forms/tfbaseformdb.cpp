/*
 * Runs a window with a list page and an entry page under one toolbar. Clicks, keys and page
 * changes lead to the click handlers, which drive the bound dataset; its events go on to the
 * record editor, and its notices to dSourceStateChange, which sets the buttons and the key
 * controls. bindRecord, directly or through bindTable, has to come before anything that uses
 * record() or editor(), because both dereference what it sets. d->switching and d->shownPage keep
 * page changes made by showPage apart from the user's, and lClosing and lCancelWarn keep a
 * question already answered from being asked again.
 */
#include "framework/forms/tfbaseformdb.h"
#include "framework/forms/tfbaseformdb_p.h"

#include "framework/forms/formkeys.h"
#include "framework/forms/formtoolbar.h"
#include "framework/grid/datagrid.h"
#include "framework/skin/skin.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/datacontrol.h"
#include "framework/widgets/editorfactory.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/virtualfields.h"
#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/data/querydataset.h"
#include "platform/data/statementupdater.h"
#include "platform/db/sqldialect.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::framework {

using platform::Dataset;
using platform::SqlCondition;
using State = platform::Dataset::State;

namespace {

const QString Warning = QStringLiteral("Uyarı");
const QString Attention = QStringLiteral("Dikkat");
const QString SaveQuestion = QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?");

QFrame *panel(const char *name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

QToolButton *speedButton(const char *name, const QString &hint, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    // Shown when no icon set is installed.
    button->setText(text);
    button->setAutoRaise(true);
    button->setMinimumSize(28, 28);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

/// Whether a data control on `page` holds a text not yet written.
bool holdsTypedText(const QWidget &page)
{
    // The search takes in all descendants, so a control on an entry tab that is not showing counts
    // too. Widgets that are no data control give null and are passed over.
    const QList<QWidget *> controls = page.findChildren<QWidget *>();
    return std::any_of(controls.begin(), controls.end(), [](QWidget *w) {
        const DataControl *control = EditorFactory::dataControl(w);
        return control && control->hasPendingEdit();
    });
}

} // namespace

TfBaseFormDB::TfBaseFormDB(core::Session &session, FormKind kind, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>(session, kind))
{
    resize(800, 550);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = newFormToolBar(this, 50);
    const Skin &skin = session.slot<Skin>();
    const auto addButton = [this, &session](const char *name, const QString &caption, int image) {
        return addFormButton(ToolBar1, session, name, caption, image, QSize(60, 52));
    };
    btnyeni = addButton("btnyeni", QStringLiteral("Ye&ni Kayıt"), 0);
    btniptal = addButton("btniptal", QStringLiteral("İp&tal"), 1);
    btnedit = addButton("btnedit", QStringLiteral("Dü&zelt"), 2);
    btnpost = addButton("btnpost", QStringLiteral("&Kaydet"), 3);
    btncancel = addButton("btncancel", QStringLiteral("&Vazgeç"), 4);
    tbIslemler = addButton("tbIslemler", QStringLiteral("İşlemler"), 12);
    btnCikis = addButton("btnCikis", QStringLiteral("Çıkış"), 5);
    // Saving and cancelling show once MasterShow finds a right to edit or add.
    btnpost->setVisible(false);
    btncancel->setVisible(false);
    ppMenu = new QMenu(this);
    ppMenu->setObjectName(QStringLiteral("ppMenu"));
    layout->addWidget(ToolBar1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *listLayout = new QVBoxLayout(TabSheet2);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    DBGrid1 = new DataGrid(TabSheet2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    listLayout->addWidget(DBGrid1, 1);
    pn_ara = panel("pn_ara", TabSheet2);
    pn_ara->setFixedHeight(35);
    listLayout->addWidget(pn_ara);
    auto *searchLayout = new QHBoxLayout(pn_ara);
    searchLayout->setContentsMargins(4, 2, 4, 2);
    Pnl_ind = panel("Pnl_ind", pn_ara);
    // The design's width, or more when a column's caption in the index list
    // needs it: the list is as wide as its longest caption, the search box
    // takes the rest.
    Pnl_ind->setMinimumWidth(314);
    auto *indexLayout = new QHBoxLayout(Pnl_ind);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    lbl_index = new QLabel(QStringLiteral("İndex"), Pnl_ind);
    lbl_index->setObjectName(QStringLiteral("lbl_index"));
    indfields = new QComboBox(Pnl_ind);
    indfields->setObjectName(QStringLiteral("indfields"));
    indfields->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    edt_ara = new QLineEdit(Pnl_ind);
    edt_ara->setObjectName(QStringLiteral("edt_ara"));
    indfields2 = new QComboBox(Pnl_ind);
    indfields2->setObjectName(QStringLiteral("indfields2"));
    indfields2->setVisible(false);
    indexLayout->addWidget(lbl_index);
    indexLayout->addWidget(indfields);
    indexLayout->addWidget(edt_ara, 1);
    searchLayout->addWidget(Pnl_ind);
    pn_lst = panel("pn_lst", pn_ara);
    auto *buttonsLayout = new QHBoxLayout(pn_lst);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    const bool document = kind == FormKind::MasterDetail;
    // Held in d so that reportButton() finds it under either object name. SpeedButton1 stays null
    // in a document form, which is why its click is bound further down for the other kinds only.
    d->reportButton = speedButton(document ? "SpeedButton2" : "SpeedButton1", QStringLiteral("Rapor"), QStringLiteral("Rapor"), pn_lst);
    // A document form's SpeedButton1 deletes lines; it makes its own.
    SpeedButton1 = document ? nullptr : d->reportButton;
    sbExcelExport = speedButton("sbExcelExport", QStringLiteral("Excel'e Gönder"), QStringLiteral("Excel"), pn_lst);
    sbSorgu = speedButton("sbSorgu", QStringLiteral("Yeniden Sorgula"), QStringLiteral("Sorgu"), pn_lst);
    sbListDiz = speedButton("sbListDiz", QStringLiteral("Liste Dizaynı"), QStringLiteral("Dizayn"), pn_lst);
    lblKayitSay = new QLabel(QStringLiteral("Kayıt Sayısı :"), pn_lst);
    lblKayitSay->setObjectName(QStringLiteral("lblKayitSay"));
    QFont bold = lblKayitSay->font();
    bold.setBold(true);
    lblKayitSay->setFont(bold);
    for (QWidget *w : {static_cast<QWidget *>(d->reportButton), static_cast<QWidget *>(sbExcelExport),
                       static_cast<QWidget *>(sbSorgu), static_cast<QWidget *>(sbListDiz)})
        buttonsLayout->addWidget(w);
    buttonsLayout->addSpacing(10);
    buttonsLayout->addWidget(lblKayitSay, 1);
    searchLayout->addWidget(pn_lst, 1);
    // Has to be the first tab added: the page-change handler, listTabVisible and setListTabVisible
    // take the list for tab 0, and the handler takes the entry page for tab 1.
    PageControl1->addTab(TabSheet2, skin.icon16(52), QStringLiteral("&Liste"));

    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *entryLayout = new QVBoxLayout(TabSheet1);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    QWidget *entryHolder = TabSheet1;
    // A single-table form has one more frame between the tab and the entry pages. entryHolder
    // stands for whichever parent applies, and either one has its layout by the time PageGiris is
    // added to it.
    if (kind == FormKind::SingleTable) {
        auto *ground = panel("pnlArzGirisZemin", TabSheet1);
        entryLayout->addWidget(ground);
        auto *groundLayout = new QVBoxLayout(ground);
        groundLayout->setContentsMargins(0, 0, 0, 0);
        entryHolder = ground;
    }
    PageGiris = new QTabWidget(entryHolder);
    PageGiris->setObjectName(QStringLiteral("PageGiris"));
    PageGiris->setTabBarAutoHide(true);
    entryHolder->layout()->addWidget(PageGiris);
    TabGiris1 = new QWidget(PageGiris);
    TabGiris1->setObjectName(QStringLiteral("TabGiris1"));
    PageGiris->addTab(TabGiris1, QStringLiteral("Sayfa 1"));
    PageControl1->addTab(TabSheet1, skin.icon16(53), QStringLiteral("&Giriş"));
    TopLevelComponent = TabGiris1;

    // Connected after the tabs exist: adding the first tab already emits currentChanged, which
    // would otherwise run TabSheet2Show while the form is still being built.
    framework::onTriggered(btnyeni, this, &TfBaseFormDB::btnyeniClick);
    framework::onTriggered(btniptal, this, &TfBaseFormDB::btniptalClick);
    framework::onTriggered(btnedit, this, &TfBaseFormDB::btneditClick);
    framework::onTriggered(btnpost, this, &TfBaseFormDB::btnpostClick);
    framework::onTriggered(btncancel, this, &TfBaseFormDB::btncancelClick);
    framework::onTriggered(tbIslemler, this, &TfBaseFormDB::tbIslemlerClick);
    framework::onTriggered(btnCikis, this, &TfBaseFormDB::btnCikisClick);
    const auto bindButton = [this](QToolButton *button, void (TfBaseFormDB::*handler)()) {
        connect(button, &QToolButton::clicked, this, [this, handler] { runControlEvent([this, handler] { (this->*handler)(); }); });
    };
    if (!document)
        bindButton(SpeedButton1, &TfBaseFormDB::SpeedButton1Click);
    bindButton(sbExcelExport, &TfBaseFormDB::sbExcelExportClick);
    bindButton(sbSorgu, &TfBaseFormDB::sbSorguClick);
    bindButton(sbListDiz, &TfBaseFormDB::sbListDizClick);
    // activated comes only from a choice made by the user, so code may fill or set the index list
    // without running indfieldsSelect. textChanged of the search box, by contrast, also fires when
    // code sets the text.
    connect(indfields, &QComboBox::activated, this, [this] { runControlEvent([this] { indfieldsSelect(); }); });
    connect(edt_ara, &QLineEdit::textChanged, this, [this] { runControlEvent([this] { edt_araChange(); }); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // showPage switches tabs with this flag set, then records the page and runs its show
        // handler itself; without the return the handler would run twice.
        if (d->switching)
            return;
        // A page chosen by the user: the list page may refuse to be left.
        if (d->shownPage == 0 && index == 1 && !runControlEvent([this] {
                if (!PageControl1Changing())
                    throw platform::Abort();
            })) {
            // Blocked so that going back to the list does not come through this handler again and
            // run TabSheet2Show for a page that was never really left.
            const QSignalBlocker blocker(PageControl1);
            PageControl1->setCurrentIndex(0);
            return;
        }
        // Recorded before the show handler runs, because a handler may switch pages again through
        // showPage, which writes its own value here; assigning afterwards would overwrite it.
        d->shownPage = index;
        runControlEvent([this, index] { index == 0 ? TabSheet2Show() : TabSheet1Show(); });
    });
    connect(PageGiris, &QTabWidget::currentChanged, this, [this] { runControlEvent([this] { PageGirisChange(); }); });

    // On the application rather than the form, so that keys are seen before the focused control
    // gets them. eventFilter is therefore called for other windows' objects as well and relies on
    // previewedKey to sort them out.
    qApp->installEventFilter(this);
}

TfBaseFormDB::~TfBaseFormDB()
{
    // Taken off before the pages go, so that events sent while their widgets are being deleted no
    // longer reach eventFilter.
    qApp->removeEventFilter(this);
    destroyPages();
}

// The pages are children of the form, so left alone they would be deleted by the QWidget base,
// after this class's members. The pointer is nulled so that the destructor's call may follow an
// earlier one without deleting twice.
void TfBaseFormDB::destroyPages()
{
    // The grid and the entry controls go before the datasets they show.
    delete PageControl1;
    PageControl1 = nullptr;
}

// Makes `record` the form's record and puts the form between the dataset and its editor. The
// dataset is kept by address, so it must live as long as the form uses it. Binding the same
// dataset twice would stack the form's handlers on top of each other.
void TfBaseFormDB::bindRecord(Dataset &record, EditMode mode)
{
    d->record = &record;
    d->editor = std::make_unique<RecordEditor>(session(), record, mode);
    d->editor->focusField = [this](const platform::Field &field) { focusFieldControl(field.name()); };
    // The form's handlers, before whatever the derived form bound already.
    platform::DatasetEvents &events = record.events();
    const auto chain = [this](platform::DatasetEvents::Handler &slot, void (TfBaseFormDB::*handler)()) {
        // std::exchange moves the handler already in the slot into the new one, which calls it
        // after the form's. If the form's handler throws, the previous one does not run: a refused
        // edit never reaches a derived form's beforeEdit.
        slot = [this, handler, previous = std::exchange(slot, {})](Dataset &dataset) {
            (this->*handler)();
            if (previous)
                previous(dataset);
        };
    };
    chain(events.beforeEdit, &TfBaseFormDB::dSetBeforeEdit);
    chain(events.afterPost, &TfBaseFormDB::dSetAfterPost);
    chain(events.afterCancel, &TfBaseFormDB::dSetAfterCancel);
    chain(events.beforeDelete, &TfBaseFormDB::dSetBeforeDelete);
    chain(events.afterDelete, &TfBaseFormDB::dSetAfterDelete);
    d->recordNotices = record.subscribe([this, &record](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        if ((change.kind == Kind::StateChanged || change.kind == Kind::Reset) && record.state() != d->lastState) {
            // Updated before the call, because dSourceStateChange may cancel the record and so
            // change its state again. With Browse going to Edit and the edit refused, the way back
            // to Browse is compared with Edit and gets through; compared with the old Browse it
            // would be dropped.
            d->lastState = record.state();
            dSourceStateChange();
        } else if (change.kind == Kind::FieldChanged) {
            dSourceDataChange(change.field);
        }
    });
}

// Gives the name in upper case whether or not it has the prefix: " dbo.Stok " becomes "STOK",
// while "crm.Stok" becomes "CRM.STOK" and keeps its owner.
QString TfBaseFormDB::withoutOwner(const QString &name)
{
    const QString upper = name.trimmed().toUpper();
    return upper.startsWith(QLatin1String("DBO.")) ? upper.mid(4) : upper;
}

// Fills in only what the table lacks, so a form that has given it fields, a statement or an
// updater of its own keeps them.
void TfBaseFormDB::bindTable(platform::QueryDataset &table, const QString &tableName)
{
    // The table's fields are the dictionary's, so that they carry its types,
    // labels and formats, and the form's lookup fields may join them.
    if (table.fieldCount() == 0)
        core::AlanlariOlusturConn(session(), tableName, table, table.database());
    // The name becomes part of the statement's text, where no parameter can stand for it, hence
    // checkedIdentifier.
    if (table.sql().trimmed().isEmpty())
        table.setSql(QLatin1String("SELECT * FROM ") + platform::SqlDialect::checkedIdentifier(tableName));
    if (!table.updater())
        table.setUpdater(core::UpdateSQLOlusturConn(tableName, table.database()).updater());
    bindRecord(table, EditMode::InPlace);
}

// Passes on the objectName the form has at this moment, so the name must be set before the call.
// Dataset names are resolved through findDataset.
void TfBaseFormDB::createLookupFields()
{
    d->lookupFields.bind(core::SanalAlanOlustur(session(), objectName(), [this](const QString &name) { return findDataset(name); }));
}

// Only a single-table form answers here, and only to "dSet" in any case; other names and the other
// kinds get null.
Dataset *TfBaseFormDB::findDataset(const QString &componentName)
{
    if (d->kind == FormKind::SingleTable && componentName.compare(QLatin1String("dSet"), Qt::CaseInsensitive) == 0)
        return d->record;
    return nullptr;
}

Dataset &TfBaseFormDB::record() const
{
    return *d->record;
}

// Forces the page change, so that an empty list does not stand in the way, and starts a new record
// unless showing the page has already done so. The state is tested again before the value is
// written, because dSourceStateChange cancels an insert the user has no right to. An empty value
// leaves the field as the insert set it.
void TfBaseFormDB::openNewRecordWith(const QString &field, const QString &value)
{
    SayfaGec(TabSheet1, true);
    Dataset &data = record();
    if (data.state() != State::Insert)
        TfBaseFormDB::btnyeniClick();
    if (data.state() == State::Insert && !value.isEmpty())
        data.fieldByName(field).setText(value);
}

RecordEditor &TfBaseFormDB::editor() const
{
    return *d->editor;
}

platform::QueryDataset &TfBaseFormDB::qry() const
{
    return *d->qry;
}

GridLevel &TfBaseFormDB::listLevel() const
{
    return *d->level;
}

const ListStatement &TfBaseFormDB::listStatement() const
{
    return d->statement;
}

QString TfBaseFormDB::orderColumn() const
{
    return d->orderColumn;
}

const TfBaseFormDB::Setup &TfBaseFormDB::setup() const
{
    return d->setup;
}

QToolButton *TfBaseFormDB::reportButton() const
{
    return d->reportButton;
}

QString TfBaseFormDB::historyTable() const
{
    return d->setup.tableCode + QLatin1String("_LOG");
}

// Each key is followed by a semicolon, the last one too: the keys KOD and YIL give "KOD;YIL;", and
// no keys give an empty string.
QString TfBaseFormDB::apkey() const
{
    QString keys;
    for (const QString &key : d->editor->keys())
        keys += key + QLatin1Char(';');
    return keys;
}

// Takes the key values from the record as it stands, so it must be on the row whose history is
// wanted. A key KOD with value 5 adds its equality to the LOGTIP test; without keys that test is
// all there is, and rows of other records match as well.
SqlCondition TfBaseFormDB::historyCondition() const
{
    SqlCondition condition(QStringLiteral("LOGTIP <> 'R'"));
    for (const QString &key : d->editor->keys())
        condition = condition && SqlCondition::equals(d->editor->dictionary().sqlColumn(key), record().fieldByName(key).value());
    return condition;
}

void TfBaseFormDB::MasterShow()
{
}

// Refuses only when the list is open and has no rows. A list not yet made or not open does not
// hold the user back.
bool TfBaseFormDB::PageControl1Changing()
{
    return !(d->qry && d->qry->isActive() && d->qry->isEmpty());
}

// Guards the way off the list only. For the list page it answers true without switching anything,
// so going back to the list is done with showPage. `force` skips the check for an empty list.
bool TfBaseFormDB::SayfaGec(QWidget *page, bool force)
{
    if (page == TabSheet2)
        return true;
    if (!force && !TfBaseFormDB::PageControl1Changing())
        return false;
    showPage(page);
    return true;
}

// Does nothing when the page is already showing, so calling it again does not load the record a
// second time. The show handler runs outside runControlEvent here, unlike after a click on the
// tab, so what it throws reaches the caller and stops its remaining steps.
void TfBaseFormDB::showPage(QWidget *page)
{
    if (PageControl1->currentWidget() == page)
        return;
    d->switching = true;
    PageControl1->setCurrentWidget(page);
    d->switching = false;
    d->shownPage = PageControl1->currentIndex();
    page == TabSheet2 ? TabSheet2Show() : TabSheet1Show();
}

bool TfBaseFormDB::listTabVisible() const
{
    return PageControl1->isTabVisible(0);
}

void TfBaseFormDB::setListTabVisible(bool visible)
{
    PageControl1->setTabVisible(0, visible);
}

bool TfBaseFormDB::entryPageActive() const
{
    return PageControl1->currentWidget() == TabSheet1;
}

void TfBaseFormDB::TabSheet1Show()
{
    tbIslemler->setEnabled(true);
    btniptal->setEnabled(true);
    // Comes before the focus steps because it may throw. When it ends in loadTableRecord and the
    // row is gone, the list is already showing again, and the Abort keeps the lines below from
    // taking the focus away from it.
    loadEntryRecord();
    PageGiris->setCurrentWidget(TabGiris1);
    TfBaseFormDB::PageGirisChange();
    focusFirstControl(TabGiris1, false);
}

void TfBaseFormDB::TabSheet2Show()
{
    tbIslemler->setEnabled(false);
    btniptal->setEnabled(false);
    leaveEntryRecord();
    edt_ara->setFocus();
}

void TfBaseFormDB::PageGirisChange()
{
}

// Remembers the controls, as each state change asks for them. They are looked up again when one
// has been deleted, which nulls its QPointer, or when the names differ; keyControlsFound tells an
// empty result from a search not yet made. Names without a data control are left out. A control
// made later under one of the same names is not noticed until then.
const QList<QPointer<QWidget>> &TfBaseFormDB::Private::keyControlsOf(QWidget &form, const QString &aindex)
{
    const bool gone = std::any_of(keyControls.cbegin(), keyControls.cend(), [](const QPointer<QWidget> &c) { return !c; });
    if (gone || !keyControlsFound || keyControlNames != aindex) {
        keyControls.clear();
        for (const QString &name : entries(aindex)) {
            if (auto *control = form.findChild<QWidget *>(name); control && EditorFactory::dataControl(control))
                keyControls << control;
        }
        keyControlNames = aindex;
        keyControlsFound = true;
    }
    return keyControls;
}

void TfBaseFormDB::dSourceStateChange()
{
    Dataset &data = record();
    const State state = data.state();
    const RecordEditor &e = editor();
    // Rights are not asked while tempWorking is set. Otherwise each half reads "not in this state,
    // or the right is held": Edit needs UpdateRight, Insert needs InsertRight, and in Browse both
    // halves hold without asking.
    const bool allowed = e.tempWorking
                         || ((state != State::Edit || core::IslemYetkisi(session(), cmodul, UpdateRight, core::Notify::Silent))
                             && (state != State::Insert || core::IslemYetkisi(session(), cmodul, InsertRight, core::Notify::Silent)));
    if (!allowed) {
        // With lyeni set, a refused insert also ends the form. The first test was silent, so the
        // right is asked again with Notify::Show, after the form is hidden. In the other cases the
        // record is cancelled without a word.
        if (lyeni && state == State::Insert) {
            hide();
            core::IslemYetkisi(session(), cmodul, InsertRight, core::Notify::Show);
            data.cancel();
            // Not from inside the record's notice.
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        } else {
            data.cancel();
        }
        return;
    }
    const bool editing = data.isEditing();
    // In any other state, such as a closed dataset, the three buttons stay as they were.
    if (editing || state == State::Browse) {
        btnpost->setEnabled(editing);
        btncancel->setEnabled(editing);
        btnedit->setEnabled(!editing);
    }
    // The key can be typed only while the record is new; the key values are what finds a stored
    // row again, in its table and in its history.
    for (const QPointer<QWidget> &control : d->keyControlsOf(*this, aindex))
        control->setEnabled(state == State::Insert);
    if (state != State::Insert)
        return;
    // A document keeps the header page the user is on.
    if (d->kind != FormKind::MasterDetail)
        PageGiris->setCurrentWidget(TabGiris1);
    if (e.tempWorking)
        return;
    // Entries are "field~value", separated by semicolons. "DURUM~1;TARIH~" sets DURUM to the text
    // 1 and skips TARIH, whose value is blank. The field name is trimmed but the value is kept as
    // written; an unknown field is ignored. An entry with a second "~" is skipped whole, so a
    // value can hold neither separator.
    for (const QString &entry : aDefValue.split(QLatin1Char(';'))) {
        const QStringList parts = entry.split(QLatin1Char('~'));
        if (parts.size() != 2 || parts.at(0).trimmed().isEmpty() || parts.at(1).trimmed().isEmpty())
            continue;
        if (platform::Field *field = data.findField(parts.at(0).trimmed()))
            field->setText(parts.at(1));
    }
}

void TfBaseFormDB::dSourceDataChange(const platform::Field *)
{
}

void TfBaseFormDB::btnyeniClick()
{
    // An edit still open is saved first, without asking, and an exception from that save keeps the
    // new record from being started.
    if (record().isEditing())
        TfBaseFormDB::btnpostClick();
    startNewRecord();
    PageControl1->setCurrentWidget(TabSheet1);
    PageGiris->setCurrentWidget(TabGiris1);
    focusFirstControl(TopLevelComponent, true);
}

void TfBaseFormDB::btneditClick()
{
    // From the list, the entry page has to be reached first; on an empty list SayfaGec returns
    // false and the click does nothing.
    if (entryPageActive() || SayfaGec(TabSheet1, false))
        record().edit();
}

void TfBaseFormDB::startNewRecord()
{
    // The page comes before the insert, because showing it runs loadEntryRecord; in this order the
    // new record is the last thing put on the page.
    showPage(TabSheet1);
    if (!record().isActive())
        record().open();
    record().insert();
}

// prepareSave runs before the editor is involved, so throwing there means no save is begun. The
// first callback holds the form's checks, dSetBeforePostCheck ahead of BeforePostCalistir; in the
// second, recordSaved comes ahead of the list's refresh. Without a visible list nothing is
// refreshed.
void TfBaseFormDB::btnpostClick()
{
    prepareSave();
    editor().save(
        [this] {
            dSetBeforePostCheck();
            BeforePostCalistir();
        },
        [this] {
            recordSaved();
            // A card and a document leave the list on the row before the saved one.
            if (listTabVisible())
                refreshList(d->kind != FormKind::SingleTable);
        });
}

void TfBaseFormDB::prepareSave()
{
}

void TfBaseFormDB::recordSaved()
{
}

// Does not see a text still being typed in a control. Callers either run storeTypedValues first,
// as btnCikisClick and FormClose do, or ask holdsTypedText as well, as btncancelClick does.
bool TfBaseFormDB::hasChanges() const
{
    return record().isEditing() && record().isModified();
}

void TfBaseFormDB::storeTypedValues()
{
    if (record().isEditing())
        record().updateRecord();
}

void TfBaseFormDB::cancelEdit()
{
    record().cancel();
}

void TfBaseFormDB::controlKeyDown(QWidget &, QKeyEvent &, bool &)
{
}

void TfBaseFormDB::loadBufferedRecord(MissingRow missing)
{
    if (!d->qry->isActive())
        return;
    // The list's current row is taken into the record before edit() is called, so the values are
    // there to look at even when the edit is refused. Only Abort is caught; a database error goes
    // on to the caller.
    d->editor->Data2Temp(*d->qry, missing);
    try {
        record().edit();
    } catch (const platform::Abort &) {
        // Locked by someone else, or no right to change it: shown read-only.
    }
}

void TfBaseFormDB::loadTableRecord(platform::QueryDataset &table)
{
    // An empty list has no row to show: the entry page stays as it is.
    if (!table.isActive() || !d->qry->isActive() || d->qry->isEmpty())
        return;
    const QStringList &keys = d->editor->keys();
    QVariantList values;
    for (const QString &key : keys)
        values << d->qry->fieldByName(key).value();
    // The table was read when the form opened: a row added since is not in
    // it, one deleted since still is.
    if (!values.isEmpty() && !(table.locate(keys, values) && d->editor->keyExists())) {
        table.refresh();
        if (!table.locate(keys, values)) {
            core::UyariGoster(QStringLiteral("Kayıt bulunamadı; başka bir kullanıcı silmiş olabilir."));
            refreshList(false);
            showPage(TabSheet2);
            // Thrown although the user has been told, so that the caller does not carry on as if a
            // record had been loaded.
            throw platform::Abort();
        }
    }
    try {
        table.edit();
    } catch (const platform::Abort &) {
        // Locked by someone else, or no right to change it: shown read-only.
    }
}

void TfBaseFormDB::dSetBeforePostCheck()
{
}

void TfBaseFormDB::dSetBeforeDeleteCheck()
{
}

void TfBaseFormDB::BeforePostCalistir()
{
}

void TfBaseFormDB::btncancelClick()
{
    Dataset &data = record();
    // What is being typed counts as a change, but is not stored: a text its
    // field refuses must not stop the cancel that drops it.
    if (!lClosing && lCancelWarn && (holdsTypedText(*TabSheet1) || hasChanges())
        && core::MesajGoster(QStringLiteral("Vazgeçmek istediğinizden emin misiniz?"), Attention, core::MesajTipi::EvetHayir)
               != core::mesajSonucu::Evet)
        throw platform::Abort();
    // Read before the cancel, which takes the record out of Insert.
    const bool wasNew = data.state() == State::Insert;
    cancelEdit();
    // Without a list, a cancelled new record leaves nothing to show, so the form closes, unless a
    // close is already under way and closeForm would enter it again. With a list that is open but
    // empty, the entry page has no row either, and the list page is shown.
    if (!listTabVisible() && wasNew) {
        if (!lClosing)
            closeForm();
    } else if (d->qry->isActive() && d->qry->isEmpty()) {
        showPage(TabSheet2);
    }
}

void TfBaseFormDB::btniptalClick()
{
    const bool listVisible = listTabVisible();
    Dataset &data = record();
    const QString question = d->kind == FormKind::MasterDetail
                                 ? QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?")
                                 : QStringLiteral("Kayıt silinecek?");
    // Without a row there is nothing to confirm or check, but the editor's remove is still called.
    // Its answer decides whether the list is read again.
    if (data.isActive() && !data.isEmpty()) {
        if (core::MesajGoster(question, Attention, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
            throw platform::Abort();
        dSetBeforeDeleteCheck();
    }
    const bool deleted = editor().remove();
    if (!listVisible) {
        closeForm();
        return;
    }
    if (deleted)
        refreshList(true);
    showPage(TabSheet2);
}

void TfBaseFormDB::btnCikisClick()
{
    // Leaving takes two steps when there is a list: from the entry page back to the list, and from
    // the list out of the form. Closing directly skips the question here because FormClose asks
    // it.
    if (!listTabVisible() || !entryPageActive()) {
        closeForm();
        return;
    }
    // Before hasChanges, so that a text still in its control counts as a change.
    storeTypedValues();
    if (hasChanges()) {
        const int answer = core::MesajGoster(SaveQuestion, Warning, core::MesajTipi::EvetHayirIptal);
        if (answer == core::mesajSonucu::Iptal)
            throw platform::Abort();
        if (answer == core::mesajSonucu::Evet) {
            TfBaseFormDB::btnpostClick();
        } else {
            // The user has just chosen not to save, so the cancel must not ask once more. The flag
            // outlives this click and is therefore set again on both ways out; left false, later
            // cancels would drop changes without a question.
            lCancelWarn = false;
            try {
                TfBaseFormDB::btncancelClick();
            } catch (...) {
                lCancelWarn = true;
                throw;
            }
            lCancelWarn = true;
        }
    }
    showPage(TabSheet2);
}

// This handler and the four after it are chained into the record's events by bindRecord, so they
// run whichever code edits, posts, cancels or deletes, not just the buttons.
void TfBaseFormDB::dSetBeforeEdit()
{
    editor().beforeEdit();
}

void TfBaseFormDB::dSetAfterPost()
{
    editor().afterPost();
}

void TfBaseFormDB::dSetAfterCancel()
{
    editor().afterCancel();
}

void TfBaseFormDB::dSetBeforeDelete()
{
    editor().beforeDelete();
}

void TfBaseFormDB::dSetAfterDelete()
{
    editor().afterDelete();
}

void TfBaseFormDB::focusFirstControl(QWidget *container, bool dataControlsOnly)
{
    if (!container)
        return;
    // The focus chain is a ring through the whole window, so the loop ends when it comes round to
    // the container, and widgets outside it are passed over. isVisibleTo asks about visibility
    // within the container, which also works before the form itself is shown. If nothing fits, the
    // focus stays where it is.
    for (QWidget *w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain()) {
        if (!container->isAncestorOf(w))
            continue;
        if (w->isVisibleTo(container) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && (!dataControlsOnly || EditorFactory::dataControl(w))) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TfBaseFormDB::focusFieldControl(const QString &fieldName)
{
    for (QWidget *w : TabSheet1->findChildren<QWidget *>()) {
        const DataControl *control = EditorFactory::dataControl(w);
        // A control of another dataset may carry the same field name, so both the dataset and the
        // name have to match.
        if (!control || control->link().dataset() != d->record
            || control->link().fieldName().compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        // An entry page that is not shown hides its controls, which still count.
        int page = -1;
        for (int i = 0; i < PageGiris->count() && page < 0; ++i) {
            if (PageGiris->widget(i)->isAncestorOf(w))
                page = i;
        }
        // Visibility is measured from the control's own entry page, or from TabSheet1 when it lies
        // on none (page is -1). A control on an unselected page passes, while one hidden on
        // purpose is skipped and the search goes on to the next control of the same field.
        if (!w->isVisibleTo(page < 0 ? TabSheet1 : PageGiris->widget(page)))
            continue;
        // The page is brought up first, since a control on a hidden page cannot take the keyboard
        // focus.
        if (page >= 0)
            PageGiris->setCurrentIndex(page);
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void TfBaseFormDB::closeForm()
{
    close();
}

void TfBaseFormDB::FormKeyDown(QKeyEvent &key, bool &consumed)
{
    const bool listPage = PageControl1->currentWidget() == TabSheet2;
    // Keys of the numeric pad carry an extra modifier; without it, Alt+1 from either part of the
    // keyboard compares equal.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (listPage && isEnter(key)) {
        SayfaGec(TabSheet1, false);
        consumed = true;
    } else if (key.key() == Qt::Key_Escape) {
        consumed = true;
        TfBaseFormDB::btnCikisClick();
    } else if (listPage && key.key() == Qt::Key_S && modifiers == Qt::ControlModifier) {
        consumed = true;
        TfBaseFormDB::sbSorguClick();
    } else if (!listPage && modifiers == Qt::AltModifier && key.key() >= Qt::Key_1 && key.key() <= Qt::Key_9) {
        consumed = true;
        // Counts visible entry pages only. With page 1 hidden out of 0 to 3, Alt+2 starts at 1:
        // page 0 lowers it to 0, page 1 is skipped, and page 2 is chosen. With too few pages the
        // key is consumed and nothing changes.
        int wanted = key.key() - Qt::Key_1;
        for (int i = 0; i < PageGiris->count(); ++i) {
            if (!PageGiris->isTabVisible(i))
                continue;
            if (wanted-- == 0) {
                PageGiris->setCurrentIndex(i);
                break;
            }
        }
    } else if (!listPage && key.key() == Qt::Key_M && modifiers == Qt::ControlModifier) {
        consumed = true;
        TfBaseFormDB::tbIslemlerClick();
    } else if (!listPage && key.key() != 0) {
        // The menu's shortcuts are matched here by hand, and only on the entry page. The first
        // visible, enabled item with exactly this combination runs; an item without a shortcut is
        // passed over.
        const QKeySequence pressed(key.keyCombination());
        for (QAction *item : ppMenu->actions()) {
            if (item->isVisible() && item->isEnabled() && !item->shortcut().isEmpty() && item->shortcut() == pressed) {
                consumed = true;
                item->trigger();
                break;
            }
        }
    }
}

bool TfBaseFormDB::FormKeyPress(QKeyEvent &key)
{
    return moveOnByKey(*this, key);
}

void TfBaseFormDB::FormClose(QCloseEvent &event)
{
    // Stored first so that hasChanges sees what was still being typed. If a field refuses its text
    // here, the exception keeps the form open.
    if (entryPageActive())
        storeTypedValues();
    if (entryPageActive() && hasChanges()) {
        raise();
        const int answer = core::MesajGoster(SaveQuestion, Warning, core::MesajTipi::EvetHayirIptal);
        if (answer == core::mesajSonucu::Iptal) {
            event.ignore();
            throw platform::Abort();
        }
        if (answer == core::mesajSonucu::Evet) {
            // A save that fails keeps the form open.
            TfBaseFormDB::btnpostClick();
        } else {
            // Tells btncancelClick neither to ask again nor to call closeForm from inside this
            // close. It is reset on both ways out, because the form stays open when the cancel
            // throws.
            lClosing = true;
            try {
                TfBaseFormDB::btncancelClick();
            } catch (...) {
                lClosing = false;
                throw;
            }
            lClosing = false;
        }
    }
    // Reached only once the record is saved, cancelled or unchanged. The attribute is set this
    // late so that a close refused above leaves the form as it was; Qt deletes the form after an
    // accepted close.
    releaseRecord();
    setAttribute(Qt::WA_DeleteOnClose);
}

void TfBaseFormDB::FormResize()
{
}

bool TfBaseFormDB::eventFilter(QObject *watched, QEvent *event)
{
    QKeyEvent *key = previewedKey(*this, watched, event);
    if (!key)
        return false;
    bool consumed = false;
    // The key is offered in turn to the search box's handler, the form, the control's handler and
    // the keys that move on, each only if the one before left it. The cast needs `watched` to be a
    // widget, so previewedKey must return a key for widgets alone.
    const bool ran = runControlEvent([&] {
        if (watched == edt_ara)
            edt_araKeyDown(*key, consumed);
        if (!consumed)
            FormKeyDown(*key, consumed);
        if (!consumed)
            controlKeyDown(*static_cast<QWidget *>(watched), *key, consumed);
        if (!consumed)
            consumed = FormKeyPress(*key);
    });
    // A handler that threw counts as having used the key; otherwise the control would still
    // receive a key whose action was broken off.
    return consumed || !ran;
}

void TfBaseFormDB::closeEvent(QCloseEvent *event)
{
    // Accepted first, so that FormClose can still refuse through the event; an exception out of it
    // refuses the close as well.
    event->accept();
    if (!runControlEvent([this, event] { FormClose(*event); }))
        event->ignore();
}

void TfBaseFormDB::resizeEvent(QResizeEvent *event)
{
    TfBaseForm::resizeEvent(event);
    runControlEvent([this] { FormResize(); });
}

} // namespace vexa::framework
