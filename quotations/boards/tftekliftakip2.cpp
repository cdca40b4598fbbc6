/*
 * Runs the group board, where quotations are moved between groups and statuses, put in working
 * order and flagged urgent. User actions read the quotation from a panel's cursor row, describe
 * the receiving column through targetOf, write through GroupBoardWrites and then reload the panels
 * concerned. A reload can itself write, because EkipRefresh hands SiraNumarala over as the step
 * that runs once the rows are read. The status codes and colours from readParameters are shared by
 * the column statements, the cell painting and the work list, so they have to be read before a
 * panel loads.
 */
#include "quotations/boards/tftekliftakip2.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/boards/screensets.h"
#include "framework/boards/stagechooser.h"
#include "framework/boards/tvexaekip5.h"
#include "framework/forms/windowhost.h"
#include "framework/skin/windowscolor.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqlcondition.h"
#include "quotations/boards/boarddescriptions.h"
#include "quotations/boards/boardparameters.h"
#include "quotations/boards/worklist.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString Sequence = u"ISSIRANO"_s;
const QString Urgent = u"E"_s;

// Gathers what defines a column as the destination of a write: group number, status and both
// preparers. Drops, single assignments and the chooser's mass update all describe their target
// this way.
GroupTarget targetOf(const framework::TVexaEkip5 &panel)
{
    return {panel.EkipNo(), panel.EkipIslah(), panel.EkipTekn1(), panel.EkipTekn2()};
}

/// A record's text value of a panel's rows, without moving its cursor.
QString textAt(const platform::Dataset &rows, int recNo, const QString &field)
{
    // Takes the record number instead of using the cursor, since cellPaint asks about rows that
    // are not current. A field missing from the statement gives an empty text.
    const platform::Field *f = rows.findField(field);
    return f ? rows.valueAt(recNo, f->index()).toString() : QString();
}

} // namespace

// Keeps the write helper for the life of the board. The action pointer stays null until
// chooserOpening sets it, and is replaced at each later opening.
struct TfTeklifTakip2::Private
{
    explicit Private(core::Session &session)
        : writes(session)
    {
    }

    GroupBoardWrites writes;
    QAction *workList = nullptr;
};

// The description is built with "KODU" as display column because cEkipColName has not been read
// yet; readParameters later replaces the sort items with those for the configured column.
TfTeklifTakip2::TfTeklifTakip2(core::Session &session, QWidget *parent)
    : QuotationBoardWindow(session, groupBoardDescription(u"KODU"_s), parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fTeklifTakip2"_s);
    tbYukari = addToolButton(u"Yukarı"_s);
    tbAsagi = addToolButton(u"Aşağı"_s);
    tbIsPlani = addToolButton(u"İş Planı"_s);
    tbYukari->setObjectName(u"tbYukari"_s);
    tbAsagi->setObjectName(u"tbAsagi"_s);
    tbIsPlani->setObjectName(u"tbIsPlani"_s);
    connect(tbYukari, &QAction::triggered, this, [this] { framework::runControlEvent([this] { SiraDegistir(false); }); });
    connect(tbAsagi, &QAction::triggered, this, [this] { framework::runControlEvent([this] { SiraDegistir(true); }); });
    connect(tbIsPlani, &QAction::triggered, this, [this] { framework::runControlEvent([this] { IsPlani1Click(); }); });
    Acil1 = addPanelMenuItem(u"Acil"_s, QKeySequence(Qt::Key_Space));
    Acil1->setCheckable(true);
    connect(Acil1, &QAction::triggered, this, [this] { framework::runControlEvent([this] { Acil1Click(); }); });
    // "Acil" stands only for a column panel's quotation, ticked while it is urgent.
    connect(EkipMenu, &QMenu::aboutToShow, this, [this] {
        framework::TVexaEkip5 *panel = focusedColumnPanel();
        Acil1->setVisible(panel);
        Acil1->setChecked(panel && !panel->DataSet().isEmpty()
                          && panel->DataSet().fieldByName(u"ACIL"_s).asString().trimmed() == Urgent);
    });
    // Its key (Space) stays for a column panel's quotation once the menu is gone.
    connect(EkipMenu, &QMenu::aboutToHide, this, [this] { Acil1->setVisible(true); });
}

TfTeklifTakip2::~TfTeklifTakip2() = default;

// The method is const, yet it hands out a modifiable object, because the constness of the board
// does not extend through the d pointer.
GroupBoardWrites &TfTeklifTakip2::writes() const
{
    return d->writes;
}

void TfTeklifTakip2::readParameters()
{
    core::Session &s = session();
    codes = GroupStatusCodes::read(s);
    cEkipColName = parameters::GroupBoardColumn.read(s);
    nBtnFontRenk = quint32(parameters::GroupBoardTextColour.read(s));
    nBitisRenk = quint32(parameters::GroupBoardFinishedColour.read(s));
    nAcilRenk = quint32(parameters::GroupBoardUrgentColour.read(s));
    nTasiDuyar = parameters::boardStep(s, parameters::GroupBoardStep);
    nEkipSure = parameters::GroupBoardSeconds.read(s);
    boardDescription().sortItems = groupBoardDescription(cEkipColName).sortItems;
}

void TfTeklifTakip2::columnPanelCreated(framework::TVexaEkip5 &panel, const framework::StageRow &row)
{
    panel.setEkipIslah(row.value(u"ISLAH"_s));
    panel.setEkipCompNo(row.EKIPNO);
    // A board showing FISNO gets the account code beside it, with widths 40 and 60; another
    // display column stands alone with 100.
    if (cEkipColName == u"FISNO"_s)
        panel.setGridColumns({{u"FISNO"_s, u"40"_s}, {u"KODU"_s, u"60"_s}});
    else
        panel.setGridColumns({{cEkipColName, u"100"_s}});
    // A panel refuses its own rows, so a drop always has two different columns.
    panel.setOnEkipGridDragOver([](framework::TVexaEkip5 &target, framework::TVexaEkip5 &source) { return &target != &source; });
    panel.setOnEkipGridDragDrop(
        [this](framework::TVexaEkip5 &target, framework::TVexaEkip5 &source) { VexaEkipDragDrop(target, source); });
}

void TfTeklifTakip2::columnPanelPersons(framework::TVexaEkip5 &panel, const framework::StageRow &row)
{
    panel.setEkipTekn1(row.value(u"TEKN"_s));
    panel.setEkipTekn2(row.value(u"TEKN2"_s));
}

// The callback holds the panel by reference and runs after the rows are read but before the cursor
// returns to its quotation, so the renumbering works on the fresh rows.
void TfTeklifTakip2::EkipRefresh(framework::TVexaEkip5 &panel)
{
    const GroupColumn column{panel.EkipNo(), panel.EkipIslah()};
    reloadPanel(panel, groupColumnStatement(session(), column, codes, cEkipColName, sortColumn()),
                [this, &panel] { SiraNumarala(panel); });
}

// Does nothing unless the board is sorted by ISSIRANO, as the row order would otherwise not be the
// working order. numberSequence returns zero-based list positions, while records count from 1:
// position 2 is record 3, and that record is shown with sequence 3. The loop reads through
// valueAt, which leaves the cursor where it is.
void TfTeklifTakip2::SiraNumarala(framework::TVexaEkip5 &panel)
{
    platform::QueryDataset &rows = panel.DataSet();
    if (rows.isEmpty() || sortColumn().compare(Sequence, Qt::CaseInsensitive) != 0)
        return;
    const Busy busy(*this);
    const int fisno = rows.fieldByName(u"FISNO"_s).index();
    const int kind = rows.fieldByName(u"FISTURU"_s).index();
    platform::Field &sequence = rows.fieldByName(Sequence);
    QList<BoardQuotation> listed;
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        listed << BoardQuotation{rows.valueAt(recNo, fisno).toDouble(), rows.valueAt(recNo, kind).toString(),
                                 rows.valueAt(recNo, sequence.index()).toInt()};
    // The rows show the numbers now stored.
    for (int index : d->writes.numberSequence(listed))
        rows.setFollowingValue(index + 1, sequence, index + 1);
}

// Hands over a list of one to the same reassign call that chooserApplied uses for a whole column,
// and returns its result. It does not reload a panel.
bool TfTeklifTakip2::TeklifGrubaAta(framework::TVexaEkip5 &panel, const BoardQuotation &quotation)
{
    return d->writes.reassign({quotation}, targetOf(panel));
}

void TfTeklifTakip2::VexaEkipDragDrop(framework::TVexaEkip5 &target, framework::TVexaEkip5 &source)
{
    if (source.DataSet().isEmpty())
        return;
    {
        // The busy flag covers the write and both reloads, and the block ends it before
        // VexaEkipDataSetAfterScroll runs for the source. A drop that is not carried out returns
        // without reloading.
        const Busy busy(*this);
        if (!d->writes.drop(currentQuotation(source), targetOf(target)))
            return;
        EkipRefresh(source);
        EkipRefresh(target);
    }
    VexaEkipDataSetAfterScroll(source);
}

// The frame picks the panel and supplies the step to the neighbour; this callback reads the
// quotation before and after it. With sequences 3 and 2 the two are swapped. Equal numbers, as
// when the step did not leave the row, return false without a write.
void TfTeklifTakip2::SiraDegistir(bool down)
{
    moveInWorkingOrder(down, [this](framework::TVexaEkip5 &panel, const std::function<void()> &step) {
        const BoardQuotation a = currentQuotation(panel);
        step();
        const BoardQuotation b = currentQuotation(panel);
        return a.issirano != b.issirano && d->writes.swapSequence(a, b);
    });
}

void TfTeklifTakip2::Acil1Click()
{
    framework::TVexaEkip5 *panel = focusedColumnPanel();
    if (!panel || panel->DataSet().isEmpty())
        return;
    // An urgent quotation is set to "H"; anything else, a blank included, is set to "E". The panel
    // reloads just when the write succeeds.
    const bool urgent = panel->DataSet().fieldByName(u"ACIL"_s).asString().trimmed() == Urgent;
    if (d->writes.setUrgent(currentQuotation(*panel), urgent ? u"H"_s : Urgent))
        EkipRefresh(*panel);
}

void TfTeklifTakip2::IsPlani1Click()
{
    core::OpenerCall call{.session = session(), .sender = this};
    call.extras.insert(u"cMod"_s, u"A"_s);
    session().registry().part<core::FormOpeners>().open(u"EkipTakipPlanAc"_s, call);
}

void TfTeklifTakip2::cellPaint(framework::TVexaEkip5 &panel, framework::BoardCell &cell)
{
    const platform::QueryDataset &rows = panel.DataSet();
    if (rows.isEmpty())
        return;
    // The cases are tried in order of precedence: the focused selected cell of the active grid,
    // then urgent, then finished, then the panel's colour. An urgent quotation that is also
    // finished therefore shows the urgent colour.
    quint32 colour = panel.EkipBtnRenk();
    if (cell.selected && cell.focused && cell.gridActive)
        colour = framework::BoardSelectedRowColour;
    else if (textAt(rows, cell.recNo, u"ACIL"_s).trimmed() == Urgent)
        colour = nAcilRenk;
    else if (textAt(rows, cell.recNo, u"ISLAH"_s) == codes.bitKod)
        colour = nBitisRenk;
    cell.background = framework::toQColor(colour);
    cell.text = framework::toQColor(nBtnFontRenk);
}

void TfTeklifTakip2::newRecord()
{
    newQuotation(QString());
}

void TfTeklifTakip2::TeklifYeniKayitIsle2(double nAfis)
{
    if (nAfis == 0)
        return;
    // The status is read from the stored quotation, since the new one is not yet listed in a
    // panel. If no column has that status, nothing reloads.
    const QString status = d->writes.TeklifAlanAl(u"ISLAH"_s, nAfis);
    if (framework::TVexaEkip5 *panel = firstPanel([&](framework::TVexaEkip5 &p) { return p.EkipIslah() == status; }))
        EkipRefresh(*panel);
}

void TfTeklifTakip2::TeklifEskiKayitDuzelt2(double nEskiAfis, double nYeniAfis)
{
    // The status belongs to the quotation that was opened, not to the one shown at closing;
    // nYeniAfis is just tested for being above 0.
    const QString status = d->writes.TeklifAlanAl(u"ISLAH"_s, nEskiAfis);
    framework::TVexaEkip5 *listing = findPanelOf(u"FISNO"_s, nEskiAfis);
    if (!listing)
        return;
    EkipRefresh(*listing);
    // A group column lists its quotations in the three status codes, so reloading it is enough. A
    // column with EkipNo 0 goes on: if its quotation now has the finished code, the column of that
    // code reloads as well.
    if (!codes.contains(status) || nYeniAfis <= 0 || listing->EkipNo() != 0)
        return;
    framework::TVexaEkip5 *column = firstPanel([&](framework::TVexaEkip5 &p) { return p.EkipIslah() == status; });
    if (column && column != listing)
        EkipRefresh(*column);
}

void TfTeklifTakip2::chooserOpening(framework::StageChooser &chooser)
{
    d->workList = chooser.addButton(u"Teklif Listesi"_s);
    d->workList->setObjectName(u"btnTeklifListesi"_s);
    // The chooser is the context of the connection, so the lambda, which refers to it, is not
    // called once the chooser is gone.
    connect(d->workList, &QAction::triggered, &chooser, [this, &chooser] {
        framework::runControlEvent([this, &chooser] {
            const int row = chooser.selectedRow();
            const QList<framework::StageChooser::Row> rows = chooser.rows();
            // Without a valid selection the list is asked for group 0, which TeklifListesi reads
            // as the quotations of no group.
            TeklifListesi(row >= 0 && row < rows.size() ? rows[row].EKIPNO : 0);
        });
    });
    // A status column and the detail panel have no preparers.
    chooser.rowSelected = [this](framework::StageChooser &c) {
        // A row is plain when its status is blank and DETAY is not "E". Only then can preparers be
        // entered and the work list be printed.
        platform::QueryDataset &stage = c.stages();
        const bool plain = stage.fieldByName(u"ISLAH"_s).asString().trimmed().isEmpty()
            && stage.fieldByName(u"DETAY"_s).asString().trimmed() != u"E"_s;
        if (!plain) {
            for (const QString &person : {u"TEKN"_s, u"TEKN2"_s}) {
                platform::Field &field = stage.fieldByName(person);
                // Empty fields are passed over, so the stage row is put into edit mode only when
                // there is a preparer to remove.
                if (field.asString().isEmpty())
                    continue;
                if (!stage.isEditing())
                    stage.edit();
                field.setValue(QString());
            }
        }
        for (const QString &person : {u"TEKN"_s, u"TEKN2"_s})
            if (QWidget *edit = c.editOf(person))
                edit->setEnabled(plain);
        d->workList->setEnabled(plain);
    };
    // Selects the current row once more now that rowSelected is set, so the fields and the button
    // also suit the row the chooser starts on.
    chooser.selectRow(chooser.selectedRow());
}

// Reassigns a panel's quotations to the panel they already stand in, which carries its current
// preparers to them. The sequence is passed as 0 instead of being read from the rows. Painting of
// the grid is held back while the writes run.
void TfTeklifTakip2::chooserApplied(const QList<framework::TVexaEkip5 *> &panels)
{
    for (framework::TVexaEkip5 *panel : panels) {
        platform::QueryDataset &rows = panel->DataSet();
        const int fisno = rows.fieldByName(u"FISNO"_s).index();
        const int kind = rows.fieldByName(u"FISTURU"_s).index();
        QList<BoardQuotation> listed;
        for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
            listed << BoardQuotation{rows.valueAt(recNo, fisno).toDouble(), rows.valueAt(recNo, kind).toString(), 0};
        panel->EkipGrid()->setUpdatesEnabled(false);
        d->writes.reassign(listed, targetOf(*panel));
        panel->EkipGrid()->setUpdatesEnabled(true);
    }
}

void TfTeklifTakip2::TeklifListesi(double team)
{
    platform::QueryDataset quotations(session().DBConn);
    // An empty or null EKIPNO is compared as '0', so team 0 finds the quotations without a group.
    // The outer join keeps a quotation whose account has no KART row.
    QString sql = u"SELECT T.*, K.FIRMA, K.SEMT, K.SEHIR, K.ADRES, K.TELEFON FROM TEKLIF T LEFT OUTER JOIN KART K "
                  "ON T.KODU = K.KODU WHERE COALESCE(NULLIF(T.EKIPNO, ''), '0') = :EKIPNO "
                  "AND (T.ISLAH = :ARTKOD OR T.ISLAH = :BEKKOD OR T.ISLAH = :BITKOD)"_s;
    platform::SqlParams params{{u"EKIPNO"_s, teamText(team)},
                               {u"ARTKOD"_s, codes.artKod},
                               {u"BEKKOD"_s, codes.bekKod},
                               {u"BITKOD"_s, codes.bitKod}};
    const platform::SqlCondition rights = core::YetkiKoduFiltre(session(), u"T"_s);
    if (!rights.isEmpty()) {
        // The brackets keep the rights condition together, so an OR inside it cannot widen the
        // query past the group and status tests.
        sql += u" AND ("_s + rights.sql() + u')';
        params += rights.params();
    }
    // The display column's title is no column of the quotations.
    const QString sort = sortColumn() == u"FIRMA"_s ? u"K.FIRMA"_s : u"T."_s + sortColumn();
    // FISNO breaks ties to give a stable order. Sorted by KODU, the clause reads ORDER BY T.KODU,
    // T.FISNO.
    quotations.setSql(sql + u" ORDER BY "_s + sort + u", T.FISNO"_s, params);
    quotations.open();
    showWorkList(quotations, session().DBConn.serverNow(), this);
}

TfTeklifTakip2 *TeklifTakip2Ac(core::Session &session)
{
    auto *board = new TfTeklifTakip2(session);
    framework::openChildWindow(board);
    return board;
}

} // namespace vexa::quotations
