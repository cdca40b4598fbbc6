/*
 * Runs a board window: a toolbar, a host area holding column panels and a detail panel, and a
 * refresh timer. The text of tbEkran names the open screen set; EkranAc clears the host and builds
 * a panel per stage row through EkipOlustur. Scrolling in a column panel loads its record into the
 * detail panel, except while the busy flag is up, which also holds back the timer. Panels are kept
 * in no list but looked up among the children of EkipZemin. The first FormShow reads the saved
 * layout, and closing writes it.
 */
#include "framework/boards/boardwindow.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/boards/boardgeometry.h"
#include "framework/boards/boardlayoutfile.h"
#include "framework/boards/detailstatement.h"
#include "framework/boards/screensets.h"
#include "framework/boards/stagechooser.h"
#include "framework/boards/tvexaekip5.h"
#include "framework/boards/tvexaekipdetay5.h"
#include "framework/forms/menuitems.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/widgets/calculator.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::framework {

namespace {

// Starts a panel's object name; panelOf finds a panel by this prefix and its number.
const QString PanelPrefix = u"N_"_s;

/// A stage's number as a panel's name and the character jump print it.
QString numberText(double number)
{
    // Whole numbers print without a fraction, so 12.0 gives "12" and 12.5 gives "12.5". Creating
    // and finding a panel must use the same text.
    return number == double(qint64(number)) ? QString::number(qint64(number)) : QString::number(number, 'g', 15);
}

template<typename Work>
void connectAction(QAction *action, QObject *context, Work work)
{
    QObject::connect(action, &QAction::triggered, context, [work] { runControlEvent(work); });
}

} // namespace

struct BoardWindow::Private
{
    Private(core::Session &session, BoardDescription description)
        : board(std::move(description))
        , sets(session.DBConn, board)
    {
    }

    // Must stay declared before sets, which is constructed from it.
    BoardDescription board;
    ScreenSets sets;
    QString sortColumn;
    // Raised by Busy while panels are built, reloaded or searched; scroll handling and timer ticks
    // return at once when it is set.
    bool busy = false;
    // The detail panel belongs to EkipZemin, not to this pointer, so the pointer must be cleared
    // wherever that panel is deleted.
    TVexaEkipDetay5 *detail = nullptr;
    // Built when a detail panel is created and run again for each record shown in it.
    QString detailSql;
    QTimer *timer = nullptr;
    bool opened = false;
};

// Remembers the former state and puts it back at the end, so a guard inside another one's life
// leaves the flag raised for the outer work. Being a guard object, it also lowers the flag on an
// early return or an exception.
BoardWindow::Busy::Busy(BoardWindow &window)
    : m_window(window)
    , m_was(window.d->busy)
{
    window.d->busy = true;
}

BoardWindow::Busy::~Busy()
{
    m_window.d->busy = m_was;
}

BoardWindow::BoardWindow(core::Session &session, BoardDescription board, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>(session, std::move(board)))
{
    setWindowTitle(d->board.title);
    d->sortColumn = d->board.defaultSort;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    layout->addWidget(ToolBar1);
    EkipZemin = new QWidget(this);
    EkipZemin->setObjectName(u"EkipZemin"_s);
    layout->addWidget(EkipZemin, 1);
    buildPanelMenu();
    d->timer = new QTimer(this);
    d->timer->setObjectName(u"EkipTakipTimer"_s);
    connect(d->timer, &QTimer::timeout, this, [this] { runControlEvent([this] { timerTick(); }); });
    resize(1010, 680);
}

BoardWindow::~BoardWindow()
{
    // The panels are deleted here, while d still exists, because their callbacks reach into it.
    // Left to the base class, they would go after d was destroyed.
    d->timer->stop();
    d->detail = nullptr;
    qDeleteAll(panels());
}

void BoardWindow::buildToolbar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbAsama = ToolBar1->addAction(d->board.chooserButton);
    tbAsama->setObjectName(u"tbAsama"_s);
    connectAction(tbAsama, this, [this] { AsamaSecimi(); });

    PopupDiger = new QMenu(this);
    HesapMakinasi1 = PopupDiger->addAction(u"Hesap Makinası"_s);
    EkranDose1 = PopupDiger->addAction(u"Ekran Döşe"_s);
    StdEkran1 = PopupDiger->addAction(u"Std.Ekran"_s);
    connectAction(HesapMakinasi1, this, [this] { openCalculator(0, this); });
    connectAction(EkranDose1, this, [this] { EkranDose(); });
    connectAction(StdEkran1, this, [this] { StandartYerlesim(); });
    tbDiger = new QToolButton(ToolBar1);
    tbDiger->setObjectName(u"tbDiger"_s);
    tbDiger->setText(u"Diğer"_s);
    tbDiger->setMenu(PopupDiger);
    tbDiger->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->addWidget(tbDiger);

    PopupOrder = new QMenu(this);
    tbOrder = new QToolButton(ToolBar1);
    tbOrder->setObjectName(u"tbOrder"_s);
    tbOrder->setMenu(PopupOrder);
    tbOrder->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->addWidget(tbOrder);

    PopupEkran = new QMenu(this);
    tbEkran = new QToolButton(ToolBar1);
    tbEkran->setObjectName(u"tbEkran"_s);
    tbEkran->setMenu(PopupEkran);
    tbEkran->setPopupMode(QToolButton::InstantPopup);
    tbEkran->setMinimumWidth(80);
    ToolBar1->addWidget(tbEkran);

    tbKaydet = ToolBar1->addAction(u"Ekr.Kaydet"_s);
    tbKaydet->setObjectName(u"tbKaydet"_s);
    tbIptal = ToolBar1->addAction(u"Ekr.İptal"_s);
    tbIptal->setObjectName(u"tbIptal"_s);
    // Must exist before addToolButton or addMenuButton runs: both insert in front of it, which
    // keeps this button last.
    tbCikis = ToolBar1->addAction(u"Çıkış"_s);
    tbCikis->setObjectName(u"tbCikis"_s);
    connectAction(tbKaydet, this, [this] { EkranKaydet(); });
    connectAction(tbIptal, this, [this] { EkranIptal(); });
    connect(tbCikis, &QAction::triggered, this, &QWidget::close);
}

void BoardWindow::buildPanelMenu()
{
    EkipMenu = new QMenu(this);
    EkipMenu->setObjectName(u"EkipMenu"_s);
    YeniKayit1 = addPanelMenuItem(u"Yeni Kayıt"_s, QKeySequence(Qt::Key_F2));
    EkipIslem1 = addPanelMenuItem(d->board.chooserMenuItem, QKeySequence(Qt::Key_F4));
    Ara1 = addPanelMenuItem(d->board.searchMenuItem, QKeySequence(Qt::Key_F5));
    StandartEkran1 = addPanelMenuItem(u"Standart Ekran"_s, QKeySequence(Qt::CTRL | Qt::Key_Q));
    AracCubugu1 = addPanelMenuItem(u"Araç Çubuğu"_s, QKeySequence(Qt::CTRL | Qt::Key_R));
    AracCubugu1->setCheckable(true);
    AracCubugu1->setChecked(true);
    connectAction(YeniKayit1, this, [this] { newRecord(); });
    connectAction(EkipIslem1, this, [this] { AsamaSecimi(); });
    connectAction(Ara1, this, [this] { Ara(); });
    connectAction(StandartEkran1, this, [this] { StandartYerlesim(); });
    // Connected after the tick was set, so building the menu does not itself switch the toolbar.
    connect(AracCubugu1, &QAction::toggled, ToolBar1, &QWidget::setVisible);
}

QAction *BoardWindow::addPanelMenuItem(const QString &caption, const QKeySequence &shortcut)
{
    return addMenuItem(*this, *EkipMenu, caption, QString(), shortcut, {});
}

QAction *BoardWindow::addToolButton(const QString &caption)
{
    auto *action = new QAction(caption, ToolBar1);
    ToolBar1->insertAction(tbCikis, action);
    return action;
}

QToolButton *BoardWindow::addMenuButton(const QString &name, QMenu *menu)
{
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(name);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->insertWidget(tbCikis, button);
    return button;
}

const BoardDescription &BoardWindow::board() const
{
    return d->board;
}

// Changes to the sort items count if made by the end of readParameters, since FormShow builds the
// sort menu straight after it.
BoardDescription &BoardWindow::boardDescription()
{
    return d->board;
}

// The order matters: the parameters come first, then the menus, then the stored layout, and
// EkranAc last, because it opens whatever set name stands on tbEkran by then.
void BoardWindow::FormShow()
{
    TfBaseForm::FormShow();
    // A tab shown again (another window of the host closed) is no opening:
    // the board keeps the panels it stands with.
    if (d->opened)
        return;
    d->opened = true;
    readParameters();
    // The sort items may follow a parameter the board has just read.
    PopupOrder->clear();
    for (const BoardSortItem &item : std::as_const(d->board.sortItems)) {
        QAction *action = PopupOrder->addAction(item.caption);
        connectAction(action, this, [this, item] { chooseSort(item); });
    }
    EkranMenuOlustur();
    QString sort;
    QStringList lines;
    const QString layoutPath = boardLayoutPath(session(), d->board.layoutFileName);
    // A file saved with no set open holds a line such as ";COLUMN", which reads as a layout with
    // an empty set, so the board opens without panels. A file that exists but gives no layout also
    // opens nothing; the first screen set is chosen only where no file exists.
    if (const std::optional<BoardLayout> layout = readBoardLayout(layoutPath)) {
        setScreenSet(layout->screenSet);
        sort = layout->sortColumn;
        lines = layout->lines;
    } else if (!layoutPath.isEmpty() && !QFileInfo::exists(layoutPath)) {
        // A user's first opening: the firm's first screen set, so that the
        // board shows its stages before anyone has arranged it.
        if (const QStringList sets = d->sets.names(); !sets.isEmpty())
            setScreenSet(sets.first());
    }
    layoutRead(lines);
    d->sortColumn = acceptedSortColumn(d->board, sort);
    tbOrder->setText(sortCaptionOf(d->board, d->sortColumn));
    tbOrder->setToolTip(d->sortColumn);
    tbDiger->setVisible(std::any_of(PopupDiger->actions().begin(), PopupDiger->actions().end(),
                                    [](const QAction *item) { return item->isVisible(); }));
    EkranAc();
    startTimer();
}

void BoardWindow::startTimer()
{
    // Stopping first lets a changed period take hold, and a period of 0 or less leaves the timer
    // off.
    d->timer->stop();
    const int seconds = refreshSeconds();
    if (seconds <= 0)
        return;
    d->timer->setInterval(seconds * 1000);
    d->timer->start();
}

void BoardWindow::EkranMenuOlustur()
{
    PopupEkran->clear();
    for (const QString &name : d->sets.names()) {
        QAction *item = PopupEkran->addAction(name);
        // The name is captured by copy, as the list it comes from ends with the loop.
        connectAction(item, this, [this, name] { EkranSelect(name); });
    }
}

void BoardWindow::EkranSelect(const QString &name)
{
    setScreenSet(QString(name).remove(u'&'));
    EkranAc();
}

void BoardWindow::EkranAc()
{
    TVexaEkip5 *first = nullptr;
    {
        // The guard's block ends before the last step of this method, since the scroll handler
        // returns at once while the flag is up. Loading many panels thus causes one detail query
        // here rather than one per panel.
        const Busy busy(*this);
        // Clearing comes before the name is tested, so a blank set name leaves an empty host.
        EkipTemizle();
        const QString name = screenSet();
        if (name.trimmed().isEmpty())
            return;
        const QList<StageRow> rows = d->sets.open(name);
        for (const StageRow &row : rows)
            EkipOlustur(row);
        // Panels are hidden when made and appear together once the rows have been worked through.
        EkipGoster(true);
        // When the first row is the detail panel the cast gives null: no grid takes the focus and
        // no record is loaded into the detail panel here.
        if (!rows.isEmpty())
            first = dynamic_cast<TVexaEkip5 *>(panelOf(rows.first().EKIPNO));
        if (first)
            first->EkipGrid()->setFocus(Qt::OtherFocusReason);
    }
    // The focus came while the board was busy; the detail panel shows the
    // first panel's record.
    if (first)
        VexaEkipDataSetAfterScroll(*first);
}

void BoardWindow::EkipOlustur(const StageRow &row)
{
    // Builds the stage's panel or renews the one standing under the same number. A panel of the
    // other kind under that number is deleted first, since row.detail may have changed since it
    // was made.
    const QString name = PanelPrefix + numberText(row.EKIPNO);
    BoardPanelFrame *existing = panelOf(row.EKIPNO);
    if (row.detail) {
        if (existing && !dynamic_cast<TVexaEkipDetay5 *>(existing)) {
            delete existing;
            existing = nullptr;
        }
        createDetailPanel(row);
        return;
    }
    auto *panel = dynamic_cast<TVexaEkip5 *>(existing);
    if (existing && !panel) {
        // The pointer is cleared before the delete; otherwise the next scroll would write into a
        // destroyed panel.
        if (existing == d->detail)
            d->detail = nullptr;
        delete existing;
    }
    // A standing panel keeps its geometry, grid and callbacks; its caption, colours, persons and
    // rows are renewed below.
    if (!panel) {
        panel = new TVexaEkip5(session().DBConn, EkipZemin);
        panel->setObjectName(name);
        panel->setGeometry(row.place);
        // The request's position is in the coordinates of the widget that was clicked, so panel
        // and grid each map their own point to the screen.
        for (QWidget *target : {static_cast<QWidget *>(panel), static_cast<QWidget *>(panel->EkipGrid())}) {
            target->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(target, &QWidget::customContextMenuRequested, this,
                    [this, target](const QPoint &at) { EkipMenu->popup(target->mapToGlobal(at)); });
        }
        columnPanelCreated(*panel, row);
        panel->applyColumnWidths();
        // A double click on a closed or empty list opens nothing.
        panel->setOnEkipGridDblClick([this](TVexaEkip5 &p) {
            if (p.DataSet().isActive() && p.DataSet().recordCount() > 0)
                openRecord(p);
        });
        panel->setOnEkipGridDrawColumnCell([this](TVexaEkip5 &p, BoardCell &cell) { cellPaint(p, cell); });
        panel->setAfterScroll([this](TVexaEkip5 &p) { VexaEkipDataSetAfterScroll(p); });
        // Sends the grid's key presses through eventFilter to boardKey before the grid sees them.
        panel->EkipGrid()->installEventFilter(this);
    }
    panel->setEkipCaption(row.EKIPADI);
    panel->setEkipRenk(row.EKIPRENK);
    panel->setEkipBtnRenk(row.BTNRENK);
    columnPanelPersons(*panel, row);
    EkipRefresh(*panel);
}

void BoardWindow::createDetailPanel(const StageRow &row)
{
    auto *detail = dynamic_cast<TVexaEkipDetay5 *>(panelOf(row.EKIPNO));
    if (!detail) {
        detail = new TVexaEkipDetay5(session().DBConn, EkipZemin);
        detail->setObjectName(PanelPrefix + numberText(row.EKIPNO));
        detail->setGeometry(row.place);
        detail->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(detail, &QWidget::customContextMenuRequested, this,
                [this, detail](const QPoint &at) { EkipMenu->popup(detail->mapToGlobal(at)); });
        detail->setEkipCompNo(row.EKIPNO);
        // The statement is made once with the panel; its SQL is kept in d for the records shown
        // later, while its fields become the panel's lines.
        const DetailStatement statement = detailStatement(session().DBConn, d->board);
        int top = detail->EkipGrid() ? detail->EkipGrid()->y() + 2 : 30;
        // Lines stand 18 pixels apart: a grid at y 30 gives 32, 50, 68 and so on.
        for (const DetailField &field : statement.fields) {
            detail->EkipDetayEkle(top, field.column, field.caption);
            top += 18;
        }
        d->detailSql = statement.sql;
        // The flag is set when the board has SQL for detail lines, and the scroll handler reads it
        // to decide whether to load them.
        detail->setEkipMasDet(!d->board.detailLines.sql.isEmpty());
        detail->EkipGrid()->installEventFilter(this);
    }
    d->detail = detail;
    detail->setEkipCaption(row.EKIPADI);
    detail->setEkipRenk(row.EKIPRENK);
    detail->setEkipYaziRenk(row.BTNRENK);
}

void BoardWindow::VexaEkipDataSetAfterScroll(TVexaEkip5 &panel)
{
    // While busy the call is dropped, not put off, so code that wants the detail panel to follow
    // must call again after its guard has ended, as EkranAc and Ara do.
    if (d->busy || !d->detail)
        return;
    platform::QueryDataset &record = d->detail->DataSet();
    record.close();
    const platform::QueryDataset &source = panel.DataSet();
    const platform::Field *key = source.isActive() ? source.findField(d->board.recordKey) : nullptr;
    // A closed or empty list, or one without the key column, gives a null key. The detail query
    // still runs with it, so the former record does not stay on show.
    const QVariant value = key && !source.isEmpty() ? key->value() : QVariant();
    record.setSql(d->detailSql, {{d->board.recordKey, value}});
    record.open();
    if (d->detail->EkipMasDet())
        showDetailLines(value);
    d->detail->update();
}

// Reloads a panel's rows and goes back to the record it stood on. The flag is up throughout, so
// the cursor's movements do not load the detail panel.
void BoardWindow::reloadColumnPanel(TVexaEkip5 &panel, const QString &sql, const platform::SqlParams &params,
                                    const std::function<void()> &opened)
{
    const Busy busy(*this);
    platform::QueryDataset &rows = panel.DataSet();
    const QString &key = d->board.recordKey;
    // Taken before the close, since the key must come from the old rows.
    const QVariant remembered = rows.isActive() && !rows.isEmpty() ? rows.fieldByName(key).value() : QVariant();
    rows.close();
    rows.setSql(sql, params);
    rows.open();
    // The callback runs on the newly opened rows, before the cursor is placed.
    if (opened)
        opened();
    // The first row is the place to stand when there is no remembered record.
    rows.first();
    if (remembered.isValid() && !remembered.isNull())
        rows.locate(key, remembered);
}

void BoardWindow::moveInWorkingOrder(bool down,
                                     const std::function<bool(TVexaEkip5 &panel, const std::function<void()> &step)> &swap)
{
    // Trading numbers with the neighbour moves a record by one place only if the list is sorted by
    // those numbers.
    if (d->board.sequenceColumn.isEmpty() || sortColumn().compare(d->board.sequenceColumn, Qt::CaseInsensitive) != 0) {
        core::UyariGoster(u"Sıralama iş sıra no'ya göre olmalı"_s);
        return;
    }
    TVexaEkip5 *panel = focusedColumnPanel();
    if (!panel || panel->DataSet().recordCount() <= 1)
        return;
    const Busy busy(*this);
    platform::QueryDataset &rows = panel->DataSet();
    // The same step serves twice: swap can use it to reach the neighbour, and it runs again after
    // the refresh. Take A 1 and B 2 with A moved down: if swap leaves the cursor on B and the
    // refresh returns to B, now first, the step lands on A.
    const std::function<void()> step = [&rows, down] { down ? rows.next() : rows.prior(); };
    if (!swap(*panel, step))
        return;
    EkipRefresh(*panel);
    step();
}

void BoardWindow::showDetailLines(const QVariant &key)
{
    platform::QueryDataset &lines = d->detail->DataSetH();
    lines.close();
    lines.setSql(d->board.detailLines.sql, {{d->board.recordKey, key}});
    lines.open();
    QTableView *grid = d->detail->EkipGrid();
    // All columns are hidden first, and the loop below shows those the board describes, so a field
    // without a description stays out of sight.
    for (int c = 0; c < lines.fieldCount(); ++c)
        grid->setColumnHidden(c, true);
    QList<int> weights;
    QList<int> shown;
    for (const DetailLineColumn &column : d->board.detailLines.columns) {
        platform::Field *field = lines.findField(column.field);
        // A described column that the query lacks is left out of both lists, which keeps weights
        // and shown in step.
        if (!field)
            continue;
        field->setLabel(column.caption);
        if (!column.format.isEmpty())
            field->setDisplayFormat(column.format);
        grid->setColumnHidden(field->index(), false);
        weights << column.width;
        shown << field->index();
    }
    // Returns as many widths as weights even when they cannot be shared out, so indexing by shown
    // is valid.
    const QList<int> widths = boardColumnWidths(weights, grid->width());
    for (qsizetype i = 0; i < shown.size(); ++i)
        grid->setColumnWidth(shown[i], widths[i]);
}

void BoardWindow::EkipAc2()
{
    // Reloads the rows of the standing panels without rebuilding them, unlike EkranAc. They are
    // hidden meanwhile and shown together at the end.
    const Busy busy(*this);
    EkipGoster(false);
    for (TVexaEkip5 *panel : columnPanels())
        EkipRefresh(*panel);
    EkipGoster(true);
}

void BoardWindow::AsamaSecimi()
{
    if (screenSet().trimmed().isEmpty())
        return;
    // The numbers of the panels now on the board, handed to the chooser. Both kinds have a number,
    // but their common base does not offer it, hence the two casts.
    QSet<double> shown;
    for (BoardPanelFrame *panel : panels()) {
        if (auto *column = dynamic_cast<TVexaEkip5 *>(panel))
            shown.insert(column->EkipCompNo());
        else if (auto *detail = dynamic_cast<TVexaEkipDetay5 *>(panel))
            shown.insert(detail->EkipCompNo());
    }
    StageChooser chooser(session(), d->board, shown, this);
    chooserOpening(chooser);
    // Anything but acceptance leaves the panels and their data as they were.
    if (chooser.exec() != QDialog::Accepted)
        return;
    const Busy busy(*this);
    // Applied before the stages are read again below, so the panels are built after the chooser's
    // changes.
    chooser.applyChanges();
    EkipGoster(false);
    QList<TVexaEkip5 *> rebuilt;
    for (const StageChooser::Row &row : chooser.rows()) {
        if (row.ticked) {
            // A ticked stage for which the set gives no row is passed over. One that already has a
            // panel of the right kind is renewed in place, and it too counts as rebuilt.
            if (const std::optional<StageRow> stage = d->sets.stage(row.EKIPNO, screenSet())) {
                EkipOlustur(*stage);
                if (auto *panel = dynamic_cast<TVexaEkip5 *>(panelOf(row.EKIPNO)))
                    rebuilt << panel;
            }
            continue;
        }
        if (BoardPanelFrame *panel = panelOf(row.EKIPNO)) {
            // An unticked stage loses its panel, and the detail pointer has to go before the panel
            // does.
            if (panel == d->detail)
                d->detail = nullptr;
            delete panel;
        }
    }
    EkipGoster(true);
    chooserApplied(rebuilt);
}

void BoardWindow::EkranKaydet()
{
    QString name = screenSet();
    // An empty answer or a blank name ends here, before anything is stored.
    if (u4InputBox(u"Ekran düzeni kayıt"_s, u"Ekran düzeni adı"_s, name).isEmpty() || name.trimmed().isEmpty())
        return;
    QList<PanelPlace> places;
    for (BoardPanelFrame *panel : panels()) {
        double key = 0;
        if (auto *column = dynamic_cast<TVexaEkip5 *>(panel))
            key = column->EkipCompNo();
        else if (auto *detail = dynamic_cast<TVexaEkipDetay5 *>(panel))
            key = detail->EkipCompNo();
        // The panel's present geometry is stored, including what dragging, resizing or arranging
        // has made of it.
        places << PanelPlace{key, panel->geometry()};
    }
    d->sets.save(name, places);
    // The menu is built afresh, as the name may be a new one.
    EkranMenuOlustur();
    setScreenSet(name);
    core::UyariGoster(u"Kayıt tamam"_s);
}

void BoardWindow::EkranTamamla(const QString &name)
{
    d->sets.complete(name);
}

void BoardWindow::EkranSil(const QString &name)
{
    d->sets.remove(name);
    EkranMenuOlustur();
}

void BoardWindow::EkranIptal()
{
    const QString name = screenSet();
    if (name.trimmed().isEmpty()
        || core::MesajGoster(u"Seçili ekran ayarı silinecektir emin misiniz?"_s, u"Ekran Sil"_s, core::MesajTipi::EvetHayir)
            != core::mesajSonucu::Evet)
        return;
    EkranSil(name);
    // With a blank name AsamaSecimi, StandartYerlesim and EkranDose return at once until a set is
    // chosen or saved, and closing now stores an empty set.
    setScreenSet(QString());
    EkipTemizle();
}

void BoardWindow::EkipGoster(bool shown)
{
    for (BoardPanelFrame *panel : panels())
        panel->setVisible(shown);
}

void BoardWindow::EkipTemizle()
{
    // Cleared ahead of the deletion, so a callback running meanwhile finds no detail panel instead
    // of a dead one. panels() returns a separate list, so the shrinking child list does not
    // disturb the loop.
    d->detail = nullptr;
    qDeleteAll(panels());
}

void BoardWindow::StandartYerlesim()
{
    if (screenSet().trimmed().isEmpty())
        return;
    EkipGoster(false);
    const QSize host = EkipZemin->size();
    const StandardArrangement &rules = d->board.arrangement;
    for (BoardPanelFrame *panel : panels()) {
        if (auto *column = dynamic_cast<TVexaEkip5 *>(panel)) {
            // The board chooses which number its rules compare: the panel's EkipNo or its
            // EkipCompNo.
            const ArrangedPanel arranged{rules.key == StandardArrangement::Key::Team ? column->EkipNo() : column->EkipCompNo(),
                                         column->EkipIslah(), column->EkipDepoKodu()};
            // The present geometry goes in because a panel that no left rule matches keeps its x.
            column->setGeometry(standardColumnPlace(rules, arranged, column->geometry(), host));
        } else {
            panel->setGeometry(standardDetailPlace(host));
        }
    }
    EkipGoster(true);
}

void BoardWindow::EkranDose()
{
    const QList<BoardPanelFrame *> all = panels();
    if (screenSet().trimmed().isEmpty() || all.isEmpty())
        return;
    EkipGoster(false);
    // There is one rectangle per panel, in the order of panels(), so both lists share an index.
    const QList<QRect> places = tiledPanels(int(all.size()), EkipZemin->size());
    for (qsizetype i = 0; i < all.size(); ++i)
        all[i]->setGeometry(places[i]);
    EkipGoster(true);
}

void BoardWindow::Ara()
{
    // The last search text is offered again, and it is replaced only by an answer that is not
    // blank.
    QString text = cArananKod;
    if (u4InputBox(d->board.searchCaption, d->board.searchPrompt, text).isEmpty() || text.trimmed().isEmpty())
        return;
    cArananKod = text;
    TVexaEkip5 *found = findPanelOf(d->board.searchColumn, text);
    if (!found) {
        core::UyariGoster(u"Aradığınız kod bulunamadı"_s);
        return;
    }
    // The search ran busy; the detail panel shows what it found.
    VexaEkipDataSetAfterScroll(*found);
}

// Searches the column panels in turn and stops at the first hit, leaving that panel's cursor on
// the record and the focus in its grid. The flag is up during the search, so the detail panel does
// not follow by itself.
TVexaEkip5 *BoardWindow::findPanelOf(const QString &column, const QVariant &value)
{
    const Busy busy(*this);
    for (TVexaEkip5 *panel : columnPanels()) {
        platform::QueryDataset &rows = panel->DataSet();
        // A panel that is not open or lacks the column is skipped.
        if (!rows.isActive() || !rows.findField(column))
            continue;
        // Case is ignored and the beginning is enough: "ab" finds "AB120".
        if (rows.locate(column, value, platform::LocateOption::CaseInsensitive | platform::LocateOption::PartialKey)) {
            if (!panel->hasPanelFocus())
                panel->EkipGrid()->setFocus(Qt::OtherFocusReason);
            return panel;
        }
    }
    return nullptr;
}

void BoardWindow::chooseSort(const BoardSortItem &item)
{
    // The & marks of the menu caption are dropped from the button's text.
    tbOrder->setText(QString(item.caption).remove(u'&'));
    // Stored before the reload, so that sortColumn() already answers with the new column.
    d->sortColumn = item.column;
    tbOrder->setToolTip(item.column);
    EkipAc2();
}

void BoardWindow::timerTick()
{
    // A tick during other work is skipped; the timer keeps running and tries again a period later.
    if (d->busy)
        return;
    // Stopped for the reload and started after it, so the period counts from the end of the work
    // and a slow reload is not followed at once by the next.
    d->timer->stop();
    EkipAc2();
    d->timer->start();
}

// Answers true when the key was used up, and false to let the grid have it.
bool BoardWindow::boardKey(QWidget *focused, QKeyEvent &key)
{
    BoardPanelFrame *panel = nullptr;
    for (BoardPanelFrame *candidate : panels())
        if (focused && (candidate == focused || candidate->isAncestorOf(focused)))
            panel = candidate;
    if (!panel)
        return false;
    // Arrow keys may carry the keypad modifier, which would defeat the exact comparisons below.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const int code = key.key();
    const bool arrow = code == Qt::Key_Up || code == Qt::Key_Down || code == Qt::Key_Left || code == Qt::Key_Right;
    // Ctrl moves and Shift resizes; the comparison is exact, so Ctrl and Shift together do
    // neither.
    if (arrow && (modifiers == Qt::ControlModifier || modifiers == Qt::ShiftModifier)) {
        const bool move = modifiers == Qt::ControlModifier;
        PanelStep step = PanelStep::MoveUp;
        switch (code) {
        case Qt::Key_Up:
            step = move ? PanelStep::MoveUp : PanelStep::Shorter;
            break;
        case Qt::Key_Down:
            step = move ? PanelStep::MoveDown : PanelStep::Taller;
            break;
        case Qt::Key_Left:
            step = move ? PanelStep::MoveLeft : PanelStep::Narrower;
            break;
        default:
            step = move ? PanelStep::MoveRight : PanelStep::Wider;
            break;
        }
        // The step is nTasiDuyar pixels, and the result is kept inside the host.
        panel->setGeometry(steppedPanel(panel->geometry(), step, nTasiDuyar, EkipZemin->size()));
        return true;
    }
    // Plain left and right walk through the controls as Shift+Tab and Tab would, so they do not
    // move between the grid's columns.
    if ((code == Qt::Key_Left || code == Qt::Key_Right) && modifiers == Qt::NoModifier) {
        focusNextPrevChild(code == Qt::Key_Right);
        return true;
    }
    const QString typed = key.text();
    // One printable character is needed for a jump; other keys stay with the grid.
    if (typed.size() != 1 || !typed.front().isPrint() || typed.front().isSpace())
        return false;
    for (TVexaEkip5 *column : columnPanels()) {
        // The whole number is compared with one character: "3" reaches the panel numbered 3, while
        // a number such as 12 cannot match. The first fitting panel wins.
        const bool byNumber = numberText(column->EkipNo()) == typed;
        const bool byCode = d->board.jumpByCode && column->EkipIslah().compare(typed, Qt::CaseInsensitive) == 0;
        if (byNumber || byCode) {
            if (!column->hasPanelFocus())
                column->EkipGrid()->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

QString BoardWindow::screenSet() const
{
    // The button's text is the sole store of the open set's name; blank means that none is open.
    return tbEkran->text();
}

void BoardWindow::setScreenSet(const QString &name)
{
    tbEkran->setText(name);
}

QString BoardWindow::sortColumn() const
{
    return d->sortColumn;
}

bool BoardWindow::lEkipCalisiyor() const
{
    return d->busy;
}

QList<BoardPanelFrame *> BoardWindow::panels() const
{
    // The child list follows the stacking order, and entering a panel raises it to the end. The
    // order used for tiling, searching and jumping therefore changes with use.
    QList<BoardPanelFrame *> found;
    for (QObject *child : EkipZemin->children())
        if (auto *panel = dynamic_cast<BoardPanelFrame *>(child))
            found << panel;
    return found;
}

QList<TVexaEkip5 *> BoardWindow::columnPanels() const
{
    QList<TVexaEkip5 *> found;
    for (BoardPanelFrame *panel : panels())
        if (auto *column = dynamic_cast<TVexaEkip5 *>(panel))
            found << column;
    return found;
}

BoardPanelFrame *BoardWindow::panelOf(double ekipno) const
{
    const QString name = PanelPrefix + numberText(ekipno);
    for (BoardPanelFrame *panel : panels())
        if (panel->objectName() == name)
            return panel;
    return nullptr;
}

TVexaEkip5 *BoardWindow::focusedColumnPanel() const
{
    QWidget *focused = QApplication::focusWidget();
    TVexaEkip5 *panel = columnPanelOf(focused);
    // The focus may be in a panel that stands elsewhere, such as in another board, and that one
    // does not count.
    return panel && panel->parentWidget() == EkipZemin ? panel : nullptr;
}

TVexaEkipDetay5 *BoardWindow::FVexaEkipDetay() const
{
    return d->detail;
}

QTimer &BoardWindow::timer() const
{
    return *d->timer;
}

bool BoardWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Stays false unless boardKey reports the key as used; the event then goes on to the base
        // class and the grid.
        bool consumed = false;
        runControlEvent([&] { consumed = boardKey(qobject_cast<QWidget *>(watched), *static_cast<QKeyEvent *>(event)); });
        if (consumed)
            return true;
    }
    return TfBaseForm::eventFilter(watched, event);
}

void BoardWindow::closeEvent(QCloseEvent *event)
{
    // Stopped first, so no refresh starts while the window closes.
    d->timer->stop();
    // Written while the toolbar and d still hold the state. The result is not looked at, so a
    // failed write does not hold up the closing.
    writeBoardLayout(boardLayoutPath(session(), d->board.layoutFileName), {screenSet(), d->sortColumn, layoutLines()});
    TfBaseForm::closeEvent(event);
}

} // namespace vexa::framework
