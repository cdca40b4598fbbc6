/*
 * Runs a board of panels that list shipment orders and turns clicks, drops and menu choices into
 * writes followed by reloads. The settings read by readParameters feed the colour menu, the panel
 * grids, the queries and the painting. The day and salesperson kept in the private part are the
 * filter shared by the panel queries; the two menus and a restored layout set it. A user action
 * takes the panel's current order, hands it to the shared writer and reloads the affected panels
 * only when the writer answers true. The order form reports back through the two Sip methods,
 * which reload just the panels concerned.
 */
#include "orders/shipment/tfsevkiyattakip.h"

#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/boards/colourmarkaction.h"
#include "framework/boards/screensets.h"
#include "framework/boards/stagechooser.h"
#include "framework/boards/tvexaekip5.h"
#include "framework/forms/windowhost.h"
#include "framework/report/reportpreview.h"
#include "framework/skin/windowscolor.h"
#include "framework/widgets/controlevent.h"
#include "orders/documents/siparisac.h"
#include "orders/shipment/shipmentlist.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/report/pagemodel.h"

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

// Serves both as the field that holds an order's working position and as the sort column under
// which SiraNumarala may renumber.
const QString Sequence = u"ISSIRANO"_s;
const QString Urgent = u"E"_s;
// Writes the day button's caption and parses it back in layoutRead, so a changed format would turn
// days in saved layouts into "all days".
const QString DayFormat = u"dd.MM.yyyy"_s;
const QString Received = u"Alınan"_s;

ShipmentTarget targetOf(const framework::TVexaEkip5 &panel)
{
    return {panel.EkipCompNo(), panel.EkipIslah()};
}

/// A record's value of a panel's rows, without moving its cursor.
QVariant valueAt(const platform::Dataset &rows, int recNo, const QString &field)
{
    // A field the query does not deliver gives a null value, which the callers turn into 0 or an
    // empty text instead of failing.
    const platform::Field *f = rows.findField(field);
    return f ? rows.valueAt(recNo, f->index()) : QVariant();
}

// `recNo` counts from 1. A null sequence number becomes 0, the same as an order never numbered.
ShipmentOrder orderAt(const platform::Dataset &rows, int recNo)
{
    return {valueAt(rows, recNo, u"SIPNO"_s).toDouble(), valueAt(rows, recNo, u"FISTURU"_s).toString(),
            valueAt(rows, recNo, u"FISTURU2"_s).toString(), int(valueAt(rows, recNo, Sequence).toDouble())};
}

// The lambda keeps its own copy of `work`, so callers must capture loop variables by value.
// Destroying `context` ends the connection.
template<typename Work>
void onTriggered(QAction *action, QObject *context, Work work)
{
    QObject::connect(action, &QAction::triggered, context, [work] { framework::runControlEvent(work); });
}

} // namespace

// Besides being a caption this is the stored form of "no filter": layoutLines saves it and
// layoutRead compares against it.
const QString TfSevkiyatTakip::Tamami = u"< Tamamı >"_s;

struct TfSevkiyatTakip::Private
{
    explicit Private(core::Session &session)
        : writes(session)
    {
    }

    ShipmentBoardWrites writes;
    // An invalid date means all days.
    QDate day;
    // No value means all salespeople; otherwise the code, not the menu caption.
    std::optional<QString> salesperson;
    QAction *marksSeparator = nullptr;
    QAction *workList = nullptr;
};

TfSevkiyatTakip::TfSevkiyatTakip(core::Session &session, QWidget *parent)
    : BoardWindow(session, shipmentBoardDescription(), parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fSevkiyatTakip"_s);
    // The shipment board keeps no standard arrangement.
    StdEkran1->setVisible(false);
    StandartEkran1->setVisible(false);
    StandartEkran1->setEnabled(false);

    PopupRandevu = new QMenu(this);
    PopupRandevu->setObjectName(u"PopupRandevu"_s);
    tbRandevuList = addMenuButton(u"tbRandevuList"_s, PopupRandevu);
    // Both buttons start with the caption that fits the unset filter, so a layout saved before any
    // choice reads back as "all".
    tbRandevuList->setText(Tamami);
    tbRandevuList->setToolTip(u"Sevk Tarihi"_s);
    PopupPers = new QMenu(this);
    PopupPers->setObjectName(u"PopupPers"_s);
    tbPers = addMenuButton(u"tbPers"_s, PopupPers);
    tbPers->setText(Tamami);
    tbPers->setToolTip(u"Satış Elemanı"_s);
    // The menus count the orders as they stand when opened.
    connect(PopupRandevu, &QMenu::aboutToShow, this, [this] { framework::runControlEvent([this] { GunMenuOlustur(); }); });
    connect(PopupPers, &QMenu::aboutToShow, this, [this] { framework::runControlEvent([this] { PersonelMenuOlustur(); }); });

    tbYukari = addToolButton(u"Yukarı"_s);
    tbAsagi = addToolButton(u"Aşağı"_s);
    tbYukari->setObjectName(u"tbYukari"_s);
    tbAsagi->setObjectName(u"tbAsagi"_s);
    tbCikis->setToolTip(u"Kaydetmeden çık"_s);
    onTriggered(tbYukari, this, [this] { SiraDegistir(false); });
    onTriggered(tbAsagi, this, [this] { SiraDegistir(true); });

    Acil1 = addPanelMenuItem(u"Acil"_s, QKeySequence(Qt::Key_Space));
    Acil1->setObjectName(u"Acil1"_s);
    // Qt flips the tick by itself on each trigger, so the tick is not used as state: it is
    // recomputed when the menu opens, and Acil1Click reads the field ACIL.
    Acil1->setCheckable(true);
    onTriggered(Acil1, this, [this] { Acil1Click(); });
    d->marksSeparator = EkipMenu->addSeparator();
    // "Acil" stands only for a panel's order, ticked while it is urgent.
    connect(EkipMenu, &QMenu::aboutToShow, this, [this] {
        framework::TVexaEkip5 *panel = focusedColumnPanel();
        const bool listed = panel && panel->DataSet().isActive() && !panel->DataSet().isEmpty();
        Acil1->setVisible(panel);
        Acil1->setChecked(listed && panel->DataSet().fieldByName(u"ACIL"_s).asString().trimmed() == Urgent);
        for (QAction *mark : std::as_const(SevkRenk))
            mark->setVisible(listed);
    });
    // Qt also disables a hidden action. Showing it again when the menu closes keeps the Space
    // shortcut alive after the menu was opened with no panel in focus.
    connect(EkipMenu, &QMenu::aboutToHide, this, [this] { Acil1->setVisible(true); });
}

// Defined here because the unique_ptr needs the complete Private to delete it, and the header only
// declares that type.
TfSevkiyatTakip::~TfSevkiyatTakip() = default;

ShipmentBoardWrites &TfSevkiyatTakip::writes() const
{
    return d->writes;
}

ShipmentFilter TfSevkiyatTakip::filter() const
{
    return {d->day, d->salesperson};
}

void TfSevkiyatTakip::readParameters()
{
    // The settings must be replaced before the colour menu is rebuilt, as the menu is made from
    // settings.marks.
    settings = ShipmentBoardSettings::read(session());
    nTasiDuyar = settings.step;
    RenkMenuOlustur();
}

void TfSevkiyatTakip::RenkMenuOlustur()
{
    // Deleting an action also takes it out of EkipMenu, so a repeated read of the parameters
    // leaves no doubled marks. The list is cleared next because its pointers are then dangling.
    qDeleteAll(SevkRenk);
    SevkRenk.clear();
    for (const ColourMark &mark : std::as_const(settings.marks)) {
        auto *item = new framework::ColourMarkAction(mark.caption, mark.colour, mark.captionColour(), EkipMenu);
        item->setObjectName(u"SevkRenk"_s + QString::number(mark.number));
        EkipMenu->addAction(item);
        // Copied because `mark` refers into settings.marks, which the next readParameters replaces
        // while the menu item still needs its colour.
        const quint32 colour = mark.colour;
        onTriggered(item, this, [this, colour] { SevkRenkClick(colour); });
        SevkRenk << item;
    }
    d->marksSeparator->setVisible(!SevkRenk.isEmpty());
}

// Reads the lines in the order layoutLines writes them: day, then salesperson. A missing line
// counts as empty, and an empty or unparsable day means all days, so an old or short layout still
// opens.
void TfSevkiyatTakip::layoutRead(const QStringList &lines)
{
    const QString day = lines.value(0).trimmed();
    const QDate chosen = QDate::fromString(day, DayFormat);
    d->day = day == Tamami ? QDate() : chosen;
    tbRandevuList->setText(d->day.isValid() ? day : Tamami);
    const QString person = lines.value(1).trimmed();
    if (person.isEmpty() || person == Tamami)
        d->salesperson.reset();
    else
        d->salesperson = person;
    tbPers->setText(d->salesperson ? *d->salesperson : Tamami);
}

// The button captions double as the saved form, which works because the salesperson button shows
// the code and the day button the fixed format.
QStringList TfSevkiyatTakip::layoutLines() const
{
    return {tbRandevuList->text(), tbPers->text()};
}

void TfSevkiyatTakip::columnPanelCreated(framework::TVexaEkip5 &panel, const framework::StageRow &row)
{
    // Trimmed so that a state of blanks counts as no state; other methods tell stage panels from
    // state panels by isEmpty().
    panel.setEkipIslah(row.value(u"ISLAH"_s).trimmed());
    panel.setEkipCompNo(row.EKIPNO);
    QList<framework::BoardGridColumn> columns;
    for (const ShipmentGridColumn &column : std::as_const(settings.columns))
        columns << framework::BoardGridColumn{column.field, QString::number(column.width)};
    panel.setGridColumns(columns);
    // A panel accepts drops from every panel but itself.
    panel.setOnEkipGridDragOver([](framework::TVexaEkip5 &target, framework::TVexaEkip5 &source) { return &target != &source; });
    panel.setOnEkipGridDragDrop(
        [this](framework::TVexaEkip5 &target, framework::TVexaEkip5 &source) { VexaEkipDragDrop(target, source); });
}

void TfSevkiyatTakip::columnPanelPersons(framework::TVexaEkip5 &panel, const framework::StageRow &)
{
    panel.setEkipTekn1(QString());
    panel.setEkipTekn2(QString());
}

// Builds the query afresh from the panel's stage and state, the chosen filter and the sort column,
// so a changed filter takes effect with the next reload. The numbering goes along as the
// follow-up, since it needs the reloaded rows.
void TfSevkiyatTakip::EkipRefresh(framework::TVexaEkip5 &panel)
{
    QStringList shown;
    for (const ShipmentGridColumn &column : std::as_const(settings.columns))
        shown << column.field;
    const framework::SqlStatement statement =
        shipmentColumnStatement({panel.EkipCompNo(), panel.EkipIslah()}, settings.codes, filter(), sortColumn(), shown);
    reloadColumnPanel(panel, statement.sql, statement.params, [this, &panel] { SiraNumarala(panel); });
}

void TfSevkiyatTakip::SiraNumarala(framework::TVexaEkip5 &panel)
{
    platform::QueryDataset &rows = panel.DataSet();
    // Under another sort the row positions say nothing about the working order, and numbering them
    // would overwrite the stored sequence.
    if (rows.isEmpty() || sortColumn().compare(Sequence, Qt::CaseInsensitive) != 0)
        return;
    const Busy busy(*this);
    QList<ShipmentOrder> listed;
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        listed << orderAt(rows, recNo);
    // The rows show the numbers now stored.
    platform::Field &sequence = rows.fieldByName(Sequence);
    // numberSequence answers with 0-based positions in `listed`, while records and sequence
    // numbers count from 1: position 2 is record 3 and gets the number 3. setFollowingValue
    // changes the row without moving the cursor or starting an edit.
    for (int index : d->writes.numberSequence(listed))
        rows.setFollowingValue(index + 1, sequence, index + 1);
}

ShipmentOrder TfSevkiyatTakip::currentOrder(framework::TVexaEkip5 &panel) const
{
    const platform::QueryDataset &rows = panel.DataSet();
    // A closed or empty panel gives a default order, so callers that must not write for it check
    // the rows first.
    if (!rows.isActive() || rows.isEmpty())
        return {};
    return orderAt(rows, rows.recNo());
}

// Moves the source's current order to the target's stage or state. The chosen day goes along and
// is invalid while all days are shown.
void TfSevkiyatTakip::VexaEkipDragDrop(framework::TVexaEkip5 &target, framework::TVexaEkip5 &source)
{
    if (!source.DataSet().isActive() || source.DataSet().isEmpty())
        return;
    {
        const Busy busy(*this);
        if (!d->writes.drop(currentOrder(source), targetOf(target), d->day))
            return;
        // Both panels are reloaded, as the order leaves one and appears in the other; a refused
        // drop reloads neither.
        EkipRefresh(source);
        EkipRefresh(target);
    }
    // Called after the inner block, so that Busy has already been released when the scroll
    // handling runs.
    VexaEkipDataSetAfterScroll(source);
}

// The callback reads the order before and after `step` moves the cursor, which yields the two
// neighbours whose numbers are to be exchanged.
void TfSevkiyatTakip::SiraDegistir(bool down)
{
    moveInWorkingOrder(down, [this](framework::TVexaEkip5 &panel, const std::function<void()> &step) {
        const ShipmentOrder a = currentOrder(panel);
        step();
        const ShipmentOrder b = currentOrder(panel);
        // With equal numbers, such as two unnumbered orders at 0 or a step that found no
        // neighbour, there is nothing to exchange and false is returned without a write.
        return a.issirano != b.issirano && d->writes.swapSequence(a, b);
    });
}

void TfSevkiyatTakip::Acil1Click()
{
    framework::TVexaEkip5 *panel = focusedColumnPanel();
    // The Space key can arrive with no panel in focus or with an empty one, hence the checks
    // before the field is read.
    if (!panel || !panel->DataSet().isActive() || panel->DataSet().isEmpty())
        return;
    const bool urgent = panel->DataSet().fieldByName(u"ACIL"_s).asString().trimmed() == Urgent;
    // The flag is turned from what the row shows: "E" becomes "H", and anything else, null
    // included, becomes "E".
    if (d->writes.setUrgent(currentOrder(*panel), urgent ? u"H"_s : Urgent))
        EkipRefresh(*panel);
}

void TfSevkiyatTakip::SevkRenkClick(quint32 colour)
{
    framework::TVexaEkip5 *panel = focusedColumnPanel();
    if (!panel || !panel->DataSet().isActive() || panel->DataSet().isEmpty())
        return;
    // The row's colour comes from the loaded field SEVKRENK, so the new mark shows only after this
    // reload.
    if (d->writes.setColourMark(currentOrder(*panel), colour))
        EkipRefresh(*panel);
}

void TfSevkiyatTakip::cellPaint(framework::TVexaEkip5 &panel, framework::BoardCell &cell)
{
    const platform::QueryDataset &rows = panel.DataSet();
    if (rows.isEmpty())
        return;
    // Values are read by record number, so painting never moves the panel's cursor. A row counts
    // as selected only if its cell is selected and focused in the active grid. SEVKRENK stays a
    // variant to keep null distinct from colour 0.
    const ShipmentRow row{cell.selected && cell.focused && cell.gridActive, valueAt(rows, cell.recNo, u"ACIL"_s).toString(),
                          valueAt(rows, cell.recNo, u"ISLAH"_s).toString(), valueAt(rows, cell.recNo, u"SEVKRENK"_s)};
    cell.background = framework::toQColor(shipmentRowColour(row, settings, panel.EkipBtnRenk()));
    cell.text = framework::toQColor(settings.textColour);
}

void TfSevkiyatTakip::GunMenuOlustur()
{
    // Clearing deletes the menu's own actions together with their connections, so each opening
    // starts from nothing.
    PopupRandevu->clear();
    QAction *all = PopupRandevu->addAction(Tamami);
    all->setCheckable(true);
    all->setChecked(!d->day.isValid());
    onTriggered(all, this, [this] { PopupRandevuClick(std::nullopt); });
    PopupRandevu->addSeparator();
    // The choices depend on the state codes alone: the chosen salesperson does not narrow the
    // days, nor the chosen day the salespeople.
    for (const CountedChoice &choice : shipmentDays(session(), settings.codes)) {
        QAction *item = PopupRandevu->addAction(choice.caption);
        const QDate day = choice.value.toDate();
        item->setCheckable(true);
        item->setChecked(day == d->day);
        onTriggered(item, this, [this, day] { PopupRandevuClick(day); });
    }
}

void TfSevkiyatTakip::PersonelMenuOlustur()
{
    PopupPers->clear();
    QAction *all = PopupPers->addAction(Tamami);
    all->setCheckable(true);
    all->setChecked(!d->salesperson);
    onTriggered(all, this, [this] { PopupPersClick(std::nullopt); });
    PopupPers->addSeparator();
    for (const CountedChoice &choice : shipmentSalespeople(session(), settings.codes)) {
        QAction *item = PopupPers->addAction(choice.caption);
        const QString code = choice.value.toString();
        item->setCheckable(true);
        // Compared by code, as captions need not equal it. A chosen code that is no longer listed
        // leaves the menu without a tick while the filter stays in force.
        item->setChecked(d->salesperson && *d->salesperson == code);
        onTriggered(item, this, [this, code] { PopupPersClick(code); });
    }
}

void TfSevkiyatTakip::PopupRandevuClick(const std::optional<QDate> &day)
{
    // The day must be set before EkipAc2, because the panels fetch it through filter() while they
    // reload.
    d->day = day ? *day : QDate();
    tbRandevuList->setText(d->day.isValid() ? d->day.toString(DayFormat) : Tamami);
    EkipAc2();
}

void TfSevkiyatTakip::PopupPersClick(const std::optional<QString> &salesperson)
{
    d->salesperson = salesperson;
    // The button shows the bare code, from which layoutRead can restore the filter.
    tbPers->setText(salesperson ? *salesperson : Tamami);
    EkipAc2();
}

void TfSevkiyatTakip::openRecord(framework::TVexaEkip5 &panel)
{
    if (!core::MenuYetkisi(session(), u"M_SIP_ESKI"_s, core::Notify::Show))
        return;
    const ShipmentOrder order = currentOrder(panel);
    OrderFormOpening opening;
    // Names this board as the sender, so the order form can report through OrderBoard what was
    // saved.
    opening.SenderForm = this;
    opening.nFisNo = order.sipno;
    opening.cFisTuru = order.fisTuru;
    opening.cFisTuru2 = order.fisTuru2.trimmed();
    siparisAc(session(), opening);
}

void TfSevkiyatTakip::newRecord()
{
    if (!core::IslemYetkisi(session(), u"M_SIP_ESKI"_s, u"INS"_s, core::Notify::Show))
        return;
    OrderFormOpening opening;
    opening.lyeni = true;
    opening.SenderForm = this;
    opening.cFisTuru = Received;
    siparisAc(session(), opening);
}

// A new order is looked up by its stored state, and only the first state panel with that state is
// reloaded. Stage panels have no state and are passed over; number 0 means there is no order to
// show.
void TfSevkiyatTakip::SipYeniKayitIsle(double sipno)
{
    if (sipno == 0)
        return;
    const QString state = d->writes.SiparisAlanAl(u"ISLAH"_s, sipno);
    for (framework::TVexaEkip5 *panel : columnPanels())
        if (!panel->EkipIslah().isEmpty() && panel->EkipIslah() == state) {
            EkipRefresh(*panel);
            return;
        }
}

void TfSevkiyatTakip::SipEskiKayitDuzelt(double oldSipno, double newSipno)
{
    const QString state = d->writes.SiparisAlanAl(u"ISLAH"_s, oldSipno);
    // Searched by the old number, because the panels still hold the rows from before the change.
    framework::TVexaEkip5 *listing = findPanelOf(u"SIPNO"_s, oldSipno);
    if (!listing)
        return;
    EkipRefresh(*listing);
    // The second reload is needed only where the order may have moved between state panels. On a
    // stage panel, without a valid new number or with a state outside the board's codes, the
    // reload of the listing panel is enough.
    if (!settings.codes.contains(state) || newSipno <= 0 || listing->EkipIslah().isEmpty())
        return;
    for (framework::TVexaEkip5 *panel : columnPanels())
        if (panel->EkipIslah() == state) {
            if (panel != listing)
                EkipRefresh(*panel);
            return;
        }
}

void TfSevkiyatTakip::chooserOpening(framework::StageChooser &chooser)
{
    d->workList = chooser.addButton(u"İş Dökümü"_s);
    d->workList->setObjectName(u"btnIsDokumu"_s);
    // The chooser is the connection's context, so the lambda cannot run after the chooser it
    // refers to is gone.
    connect(d->workList, &QAction::triggered, &chooser, [this, &chooser] {
        framework::runControlEvent([this, &chooser] {
            platform::QueryDataset &stage = chooser.stages();
            IsDokumu(stage.fieldByName(u"EKIPNO"_s).asFloat(), stage.fieldByName(u"EKIPADI"_s).asString());
        });
    });
    // Only a plain stage (no state, not the detail panel) has a shipment list.
    chooser.rowSelected = [this](framework::StageChooser &c) {
        platform::QueryDataset &stage = c.stages();
        d->workList->setEnabled(!stage.isEmpty() && stage.fieldByName(u"ISLAH"_s).asString().trimmed().isEmpty()
                                && stage.fieldByName(u"DETAY"_s).asString().trimmed() != u"E"_s);
    };
    // Selected once more now that the handler is set, so the button fits the row the chooser opens
    // with.
    chooser.selectRow(chooser.selectedRow());
}

void TfSevkiyatTakip::IsDokumu(double stage, const QString &title)
{
    platform::QueryDataset lines(session().DBConn);
    const framework::SqlStatement statement = shipmentListStatement(stage, settings.codes);
    lines.setSql(statement.sql, statement.params);
    lines.open();
    // The print time is the database server's, not the workstation's. The preview is modal and the
    // pages are built before it shows.
    framework::showReportPreview(shipmentListPages(lines, title, session().DBConn.serverNow()), framework::PreviewMode::Modal,
                                 this);
}

TfSevkiyatTakip *SevkiyatTakipAc(core::Session &session)
{
    auto *board = new TfSevkiyatTakip(session);
    framework::openChildWindow(board);
    return board;
}

} // namespace vexa::orders
