/*
 * Shows a history table's rows without letting them be edited, each with its log details and,
 * where there is a line history table, the history of its lines. LogViewMAc runs the filter
 * dialog, fills the viewer's public fields and calls MasterShow, which reads the table's extension
 * and builds fields, list, pages and menu items from it. TabSheet1Show then works per row: it
 * re-reads the keyed lookups and the lines and decides which actions are visible. The pages and
 * the grid show the datasets, so they have to be destroyed first.
 */
#include "framework/logview/tflogviewm.h"

#include "framework/filter/sorguekraniac.h"
#include "framework/forms/lookupfields.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/logview/logviewextensions.h"
#include "framework/screens/screenbuilder.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/dblabel.h"
#include "framework/widgets/dbmemo.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/tabledictionary.h"
#include "core/dictionary/virtualfields.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqlcondition.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vexa::framework {

using platform::SqlCondition;

namespace {

const QString LogKey = QStringLiteral("LOGREFNO");
const QString HistorySuffix = QStringLiteral("_LOG");

/// The rows a lookup field reads: by the key value of the history row shown,
/// or once for the whole table.
struct LookupSource
{
    LogViewLookup lookup;
    /// The lookup's statement without its key condition, names checked.
    QString select;
    QString keyColumn;
    SqlCondition fixed;
    // Held by pointer so that the dataset keeps its address when the source moves into the vector;
    // the lookup field refers to it by that address.
    std::unique_ptr<platform::QueryDataset> rows;
};

} // namespace

struct TfLogViewM::Private
{
    std::unique_ptr<GridLevel> linesLevel;
    LogViewExtension extension;
    std::vector<LookupSource> lookups;
    // Declared after `lookups`, so it is destroyed before the datasets its fields read.
    LookupFields lookupFields;
    QList<std::pair<QAction *, LogViewAction>> actions;
};

// dSetH is a reference to a dataset that m_lines owns. The class declares dSetH before m_lines and
// m_lines before d, so the dataset exists when m_lines takes it, and the grid level in d is
// destroyed before it.
TfLogViewM::TfLogViewM(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , dSetH(*new platform::QueryDataset(session.DBConn))
    , m_lines(&dSetH)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("fLogViewM"));
    PageGiris->setTabText(PageGiris->indexOf(TabGiris1), QStringLiteral("Genel"));
    PageGiris->setTabBarAutoHide(false);

    TabLogBilgi = new QWidget(PageGiris);
    TabLogBilgi->setObjectName(QStringLiteral("TabLogBilgi"));
    auto *grid = new QGridLayout(TabLogBilgi);
    const EditorColors colors = EditorColors::fromSession(session);
    const auto caption = [this, grid](const QString &text, int row) {
        auto *label = new QLabel(text, TabLogBilgi);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        grid->addWidget(label, row, 0, Qt::AlignTop);
    };
    // The object name is more than a label here: MasterShow derives the bound field from it.
    const auto value = [&](const char *name, const QString &text, int row) {
        caption(text, row);
        auto *label = new DbLabel(TabLogBilgi);
        label->setObjectName(QLatin1String(name));
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, colors.readOnly);
        label->setPalette(palette);
        label->setMinimumWidth(150);
        grid->addWidget(label, row, 1);
        return label;
    };
    dblblLOGREFNO = value("dblblLOGREFNO", QStringLiteral("Log Ref.No"), 0);
    dblblLOGUSER = value("dblblLOGUSER", QStringLiteral("İşlemi Yapan"), 1);
    dblblLOGTARIH = value("dblblLOGTARIH", QStringLiteral("İşlem Tarihi"), 2);
    dblblLOGTIP = value("dblblLOGTIP", QStringLiteral("İşlem Tipi"), 3);
    caption(QStringLiteral("Log Açıklama"), 4);
    DBMemo1 = new DbMemo(TabLogBilgi);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->link().setReadOnly(true);
    grid->addWidget(DBMemo1, 4, 1);
    grid->setColumnStretch(2, 1);
    PageGiris->addTab(TabLogBilgi, QStringLiteral("Geçmiş Bilgisi"));

    // The entry page: the row's pages above, the lines' history below.
    QWidget *ground = PageGiris->parentWidget();
    Splitter1 = new QSplitter(Qt::Vertical, ground);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // The splitter takes the pages' place in the layout and becomes their parent, which is why
    // `ground` is fetched beforehand: from here on PageGiris->parentWidget() gives the splitter.
    ground->layout()->removeWidget(PageGiris);
    Splitter1->addWidget(PageGiris);
    pnlDetay = new QWidget(Splitter1);
    pnlDetay->setObjectName(QStringLiteral("pnlDetay"));
    auto *detailLayout = new QVBoxLayout(pnlDetay);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new DataGrid(pnlDetay);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    detailLayout->addWidget(cxGrid1);
    Splitter1->addWidget(pnlDetay);
    Splitter1->setChildrenCollapsible(false);
    ground->layout()->addWidget(Splitter1);
}

TfLogViewM::~TfLogViewM()
{
    // The grids and controls go before the datasets they show.
    destroyPages();
}

// Expects the opener to have set the table names, screen and conditions, and to call it once per
// viewer, since the pages and menu items are appended without clearing earlier ones. The
// connection is settled first, because the helpers below dereference `conn`; without one the
// session's is used.
void TfLogViewM::MasterShow()
{
    core::Session &s = session();
    platform::Database &connection = conn ? *conn : s.DBConn;
    conn = &connection;
    cTblName = cTblName.trimmed().toUpper();
    cTblNameH = cTblNameH.trimmed().toUpper();
    d->extension = s.registry().part<LogViewExtensions>().of(cTblName);
    // Worked out afresh from the line table's name: a blank name, or one the dictionary does not
    // know, hides the panel, and dSetH is then neither given fields nor opened.
    lDetay = !cTblNameH.isEmpty() && core::TableDictionary::read(connection, cTblNameH).isKnown();
    pnlDetay->setVisible(lDetay);

    // The table's own fields come first, since addLookups looks for each key field in dSet; the
    // list comes last, so that the lookup fields exist when it is built.
    core::AlanlariOlusturConn(s, cTblName, dSet, connection);
    createLookupFields();
    addLookups();
    // A history row is addressed by its own key, whatever the table's was.
    showList({cTblName, cTblName, cTblName, &connection, {LogKey}});

    const QList<QAction *> buttons = ToolBar1->actions();
    for (QAction *button : {btnyeni, btniptal, btnedit, btnpost, btncancel})
        button->setVisible(false);
    const qsizetype islemler = buttons.indexOf(tbIslemler);
    // An index above 0 covers both other cases at once: -1 when the button is not on the bar, and
    // 0 when nothing stands before it.
    if (islemler > 0 && buttons.at(islemler - 1)->isSeparator())
        buttons.at(islemler - 1)->setVisible(false);

    // Dropping the five letters "dblbl" leaves the field name, so dblblLOGTIP shows LOGTIP.
    // Renaming one of these labels changes the field it reads.
    for (DbLabel *label : {dblblLOGREFNO, dblblLOGUSER, dblblLOGTARIH, dblblLOGTIP})
        label->link().bind(&dSet, label->objectName().mid(5));
    DBMemo1->link().bind(&dSet, QStringLiteral("LOGACIK"));

    if (!d->extension.keepsForeignItems)
        removeForeignItems();
    addPages();
    addActions();
    if (lDetay)
        showLines();
}

// Gives dSet one lookup field for each registered lookup that can work here. A lookup that fails
// the check gets neither field nor source, so d->lookups may be shorter than the extension's list.
// A name dSet already has keeps its existing field.
void TfLogViewM::addLookups()
{
    platform::Database &connection = *conn;
    for (const LogViewLookup &lookup : d->extension.lookups) {
        const core::TableDictionary table = core::TableDictionary::read(connection, lookup.table);
        // A table that is not there yet, or a field the history lacks, shows nothing.
        if (!table.isKnown() || !table.column(lookup.keyColumn) || !table.column(lookup.resultColumn)
            || !dSet.findField(lookup.keyField) || dSet.findField(lookup.name))
            continue;
        LookupSource source;
        source.lookup = lookup;
        // The key column is selected beside the result because the lookup field matches the
        // history row's key against it.
        source.select = QStringLiteral("SELECT %1, %2 FROM %3")
                            .arg(table.sqlColumn(lookup.keyColumn), table.sqlColumn(lookup.resultColumn), table.sqlTable());
        source.keyColumn = table.sqlColumn(lookup.keyColumn);
        for (const auto &[column, text] : lookup.fixed)
            source.fixed = source.fixed && SqlCondition::equals(table.sqlColumn(column), text);
        source.rows = std::make_unique<platform::QueryDataset>(connection);
        // A whole-table lookup is read once, here. The others stay closed until TabSheet1Show adds
        // the key of the row shown.
        if (lookup.wholeTable) {
            source.rows->setSql(source.select + source.fixed.where(), source.fixed.params());
            source.rows->open();
        }
        core::LookupField field;
        field.dataset = &dSet;
        field.name = lookup.name;
        field.type = lookup.type;
        field.size = lookup.size;
        field.label = lookup.label;
        field.keyFields = {lookup.keyField};
        field.lookupDataset = source.rows.get();
        field.lookupKeyFields = {lookup.keyColumn};
        field.resultField = lookup.resultColumn;
        d->lookupFields.bind({field});
        // Moved only after the field took the address of `rows`; `source` must not be used below
        // this line.
        d->lookups.push_back(std::move(source));
    }
}

// Deletes the entry screen's controls bound to a field the history table lacks; children without a
// data control or a field name stay. The test asks the dictionary, not dSet, so a control showing
// a field from addLookups counts as foreign too, which is what keepsForeignItems is for.
void TfLogViewM::removeForeignItems()
{
    const core::TableDictionary history = core::TableDictionary::read(*conn, cTblName);
    // Only direct children are listed, so deleting one cannot take a later entry of the list with
    // it.
    for (QWidget *child : TopLevelComponent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        DataControl *control = EditorFactory::dataControl(child);
        if (control && !control->link().fieldName().isEmpty() && !history.column(control->link().fieldName()))
            delete child;
    }
}

void TfLogViewM::addPages()
{
    for (const LogViewPage &page : d->extension.pages) {
        auto *tab = new QWidget(PageGiris);
        tab->setObjectName(page.objectName);
        // The position is looked up anew for each page, so pages keep their registered order and
        // the history tab stays behind them: with that tab at 1, the first page goes to 1 and the
        // second to 2.
        PageGiris->insertTab(PageGiris->indexOf(TabLogBilgi), tab, page.caption);
        EkranItemleriOlustur(session(), *this, page.objkod, &dSet, *tab, FormRow::Ignore, ScreenSource::Firm);
    }
}

// Items start hidden, as no row is shown yet; TabSheet1Show decides on them for each row. The
// handler holds its own copy of `run`, so it does not depend on the extension's list.
void TfLogViewM::addActions()
{
    for (const LogViewAction &action : d->extension.actions) {
        QAction *item = ppMenu->addAction(action.caption);
        item->setObjectName(action.objectName);
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, run = action.run] { runControlEvent([this, &run] { run(*this); }); });
        d->actions.append({item, action});
    }
}

void TfLogViewM::showLines()
{
    core::AlanlariOlusturConn(session(), cTblNameH, dSetH, *conn);
    d->linesLevel = std::make_unique<GridLevel>(QStringLiteral("cxGrid1DBTableView1"), dSetH);
    // The lines use the list design of the live table: "TEKLIF_LOG" gives "L_TEKLIF". A name
    // without the suffix is used whole.
    const QString lineTable = cTblNameH.endsWith(HistorySuffix) ? cTblNameH.chopped(HistorySuffix.size()) : cTblNameH;
    CxGridListeAyarla(session(), d->linesLevel.get(), nullptr, QLatin1String("L_") + lineTable);
    GridViewOptions &options = d->linesLevel->options();
    // Must follow the layout call: it drops whatever options that call set and leaves the defaults
    // plus the row indicator.
    options = GridViewOptions();
    options.indicator = true;
    cxGrid1->setLevel(d->linesLevel.get());
    // Finds the top edge of the lowest control on the entry screen, from which the height of the
    // upper part is estimated.
    int lowest = 0;
    for (QWidget *child : TopLevelComponent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        lowest = std::max(lowest, child->y());
    const int height = PageGiris->tabBar()->sizeHint().height() + lowest + 50;
    // The pages keep their height as the window grows; the lines take the rest.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // With a tab bar of 30 and the lowest control at 200, the pages ask for 280. A splitter 700
    // high leaves 420 for the lines; one only 400 high would leave 120, so the lines ask for 280
    // as well and the splitter shares the space evenly.
    Splitter1->setSizes({height, std::max(height, Splitter1->height() - height)});
}

// Brings everything that depends on the current row up to date. The base call has to come first,
// because the lookups, the lines and the actions all take their values from dSet.
void TfLogViewM::TabSheet1Show()
{
    PageGiris->setCurrentWidget(TabGiris1);
    // The row is read by its key; its edit is refused, so it shows browsing.
    TfBaseFormDBM::TabSheet1Show();
    const bool shown = dSet.isActive() && !dSet.isEmpty();
    for (LookupSource &source : d->lookups) {
        if (source.lookup.wholeTable)
            continue;
        // Closed even when there is no row, so that the previous row's result does not linger.
        source.rows->close();
        if (!shown)
            continue;
        const SqlCondition condition = SqlCondition::equals(source.keyColumn, dSet.fieldByName(source.lookup.keyField).value())
                                       && source.fixed;
        source.rows->setSql(source.select + condition.where(), condition.params());
        source.rows->open();
    }
    if (lDetay)
        DetayAc();
    // LOGTIP must equal a listed type exactly, including case. `offered` is asked last, so it runs
    // only with a row shown and a matching type.
    for (auto &[item, action] : d->actions)
        item->setVisible(shown && action.logTypes.contains(logTip()) && (!action.offered || action.offered(*this)));
}

// Reads the line rows whose LOGREFNOUST is the key of the row shown; a registered line rule is
// joined to that with &&. For a rule of IFISNO and FISNO and a header whose FISNO is 125, it adds
// COALESCE(IFISNO, 0) = 125.
void TfLogViewM::DetayAc()
{
    dSetH.close();
    SqlCondition condition = SqlCondition::equals(QStringLiteral("LOGREFNOUST"), logRefNo());
    if (const std::optional<LogViewLineFilter> &filter = d->extension.lines) {
        // The column name is pasted into the SQL text, where it cannot be bound, so it is checked
        // as an identifier first.
        SqlCondition::checkIdentifier(filter->column);
        const QVariant header = filter->headerField.isEmpty() ? QVariant(0) : dSet.fieldByName(filter->headerField).value();
        // A NULL header value is bound as 0 to agree with COALESCE on the column side; comparing
        // with NULL would match no row.
        condition = condition
                    && SqlCondition(QStringLiteral("COALESCE(%1, 0) = :LINEKEY").arg(filter->column),
                                    {{QStringLiteral("LINEKEY"), header.isNull() ? QVariant(0) : header}});
    }
    SqlCondition::checkIdentifier(cTblNameH);
    dSetH.setSql(QStringLiteral("SELECT * FROM %1%2 ORDER BY LOGREFNO").arg(cTblNameH, condition.where()),
                 condition.params());
    dSetH.open();
}

void TfLogViewM::dSetBeforeEdit()
{
    // A history row is never changed: the edit ends before it begins, and
    // takes no lock.
    throw platform::Abort();
}

// Gives 0 when no row is shown, and DetayAc then searches with that 0.
double TfLogViewM::logRefNo() const
{
    return dSet.isActive() && !dSet.isEmpty() ? dSet.fieldByName(LogKey).asFloat() : 0;
}

// Trimmed because the action types are compared exactly; blank when no row is shown.
QString TfLogViewM::logTip() const
{
    return dSet.isActive() && !dSet.isEmpty() ? dSet.fieldByName(QStringLiteral("LOGTIP")).asString().trimmed() : QString();
}

// The dialog runs before the viewer is created, so cancelling leaves no window behind. All fields
// must be set before MasterShow, which reads the table names straight away. `conn` is not set
// here, so MasterShow chooses the connection.
TfLogViewM *LogViewMAc(core::Session &session, const QString &caption, const QString &historyTable,
                       const QString &lineHistoryTable, const QString &objkod, const SqlCondition &condition,
                       QObject *sender)
{
    const std::optional<FilterResult> filter = SorguEkraniAc(session, historyTable, caption);
    if (!filter)
        return nullptr;
    auto *viewer = new TfLogViewM(session);
    openChildWindow(viewer);
    viewer->cTblName = historyTable;
    viewer->cTblNameH = lineHistoryTable;
    viewer->objkod = objkod;
    viewer->csorgu = condition;
    viewer->SenderForm = sender;
    viewer->cmodul = QStringLiteral("M_GNL_LOGVIEW");
    viewer->lsorgu = true;
    viewer->cFltWhere = filter->where;
    viewer->cFltMaxRec = filter->maxRecords;
    viewer->MasterShow();
    // Set after MasterShow, so the caller's caption has the last word.
    viewer->setWindowTitle(caption);
    return viewer;
}

} // namespace vexa::framework
