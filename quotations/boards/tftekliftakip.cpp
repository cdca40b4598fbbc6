/*
 * Shows quotations in columns by approval state and reloads the affected columns when the
 * quotation window reports back. A stage row becomes a panel in two steps: columnPanelCreated
 * stores the code and the shipping block, columnPanelPersons the approver. From then on those
 * panel properties define the column: EkipRefresh builds its statement from them, and the two
 * callbacks match a quotation's ApprovalColumnKey against them. The parameters have to be read
 * before the panels are made, because cEkipColName goes into their grids and statements.
 */
#include "quotations/boards/tftekliftakip.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/boards/screensets.h"
#include "framework/boards/tvexaekip5.h"
#include "framework/forms/windowhost.h"
#include "framework/skin/windowscolor.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "quotations/boards/approvalboard.h"
#include "quotations/boards/boarddescriptions.h"
#include "quotations/boards/boardparameters.h"
#include "shell/admin/tfkodaktar.h"

#include <QAction>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

TfTeklifTakip::TfTeklifTakip(core::Session &session, QWidget *parent)
    : QuotationBoardWindow(session, approvalBoardDescription(), parent)
{
    setObjectName(u"fTeklifTakip"_s);
    timer().setObjectName(u"TeklifTakipTimer"_s);
    CariKartAra1 = addPanelMenuItem(u"Cari Kart Ara"_s, QKeySequence(Qt::Key_F3));
    KodDegistir1 = addPanelMenuItem(u"Kod Değiştir"_s, QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(CariKartAra1, &QAction::triggered, this, [this] { framework::runControlEvent([this] { CariKartAra1Click(); }); });
    connect(KodDegistir1, &QAction::triggered, this, [this] { framework::runControlEvent([this] { KodDegistir1Click(); }); });
}

TfTeklifTakip::~TfTeklifTakip() = default;

void TfTeklifTakip::readParameters()
{
    core::Session &s = session();
    cEkipColName = parameters::ApprovalBoardColumn.read(s);
    nBtnFontRenk = quint32(parameters::ApprovalBoardTextColour.read(s));
    nTasiDuyar = parameters::boardStep(s, parameters::ApprovalBoardStep);
    nEkipSure = parameters::ApprovalBoardSeconds.read(s);
}

void TfTeklifTakip::columnPanelCreated(framework::TVexaEkip5 &panel, const framework::StageRow &row)
{
    const QString code = row.value(u"ONAYKOD"_s);
    // The pending code is stored as an empty EkipIslah, which columnPanelPersons and EkipRefresh
    // then read back. The trim serves the comparison; another code is stored as it was read.
    panel.setEkipIslah(code.trimmed() == PendingApprovalCode ? QString() : code);
    panel.setEkipCompNo(row.EKIPNO);
    panel.setEkipDepoKodu(row.value(u"SEVKENGEL"_s));
    panel.setGridColumns({{cEkipColName, u"100"_s}});
}

// Reads EkipIslah, so columnPanelCreated must have run for this panel first. The hint stands on a
// pending column without an approver; a code column such as "GB" gets an empty text even when its
// approver is blank.
void TfTeklifTakip::columnPanelPersons(framework::TVexaEkip5 &panel, const framework::StageRow &row)
{
    const QString approver = row.value(u"PKODU"_s);
    panel.setEkipTekn1(approver);
    panel.setEkipSemt(panel.EkipIslah().isEmpty() && approver.trimmed().isEmpty() ? NoApproverHint : QString());
}

void TfTeklifTakip::EkipRefresh(framework::TVexaEkip5 &panel)
{
    // The shipping block counts as set for exactly "E"; a blank or another value gives false.
    const ApprovalColumn column{panel.EkipIslah(), panel.EkipTekn1(), panel.EkipDepoKodu() == u"E"_s};
    reloadPanel(panel, approvalColumnStatement(column, cEkipColName, sortColumn()));
}

void TfTeklifTakip::cellPaint(framework::TVexaEkip5 &panel, framework::BoardCell &cell)
{
    if (panel.DataSet().isEmpty())
        return;
    // A selected row in a grid that is not active keeps the panel's own colour, so the highlight
    // marks the grid in use.
    cell.background = framework::toQColor(cell.selected && cell.gridActive ? framework::BoardSelectedRowColour : panel.EkipBtnRenk());
    cell.text = framework::toQColor(nBtnFontRenk);
}

void TfTeklifTakip::newRecord()
{
    newQuotation(u"1"_s);
}

void TfTeklifTakip::TeklifYeniKayitIsle(double nFisNo)
{
    if (nFisNo == 0)
        return;
    const ApprovalColumnKey state = approvalColumnKeyOf(session(), nFisNo);
    if (framework::TVexaEkip5 *panel =
            firstPanel([&](framework::TVexaEkip5 &p) { return state.shownBy(p.EkipTekn1(), p.EkipIslah()); }))
        EkipRefresh(*panel);
}

void TfTeklifTakip::TeklifEskiKayitDuzelt(double nEskiFisNo, double nYeniFisNo)
{
    // With nYeniFisNo 0 the key stays empty, and the method ends after reloading the column that
    // listed the old quotation.
    const ApprovalColumnKey state = nYeniFisNo != 0 ? approvalColumnKeyOf(session(), nYeniFisNo) : ApprovalColumnKey{};
    framework::TVexaEkip5 *listing = findPanelOf(u"FISNO"_s, nEskiFisNo);
    // If no column lists the old quotation, nothing reloads, not even the column of the new one's
    // state.
    if (!listing)
        return;
    EkipRefresh(*listing);
    if (state.isEmpty())
        return;
    // The listing column was reloaded above and is skipped here, but it still counts as the match
    // that ends the loop. Example: if it is the first column showing the new state, no second
    // reload happens unless the code is PendingOrderCode.
    for (framework::TVexaEkip5 *panel : columnPanels()) {
        if (!state.shownBy(panel->EkipTekn1(), panel->EkipIslah()))
            continue;
        if (panel != listing)
            EkipRefresh(*panel);
        // An order pending stands in two columns, by the shipping block.
        if (state.code != PendingOrderCode)
            break;
    }
}

void TfTeklifTakip::CariKartAra1Click()
{
    session().registry().part<core::FormOpeners>().open(u"KartAraAc"_s, {.session = session(), .sender = this});
}

void TfTeklifTakip::KodDegistir1Click()
{
    framework::TVexaEkip5 *panel = focusedColumnPanel();
    // The right is checked before the empty test, so a user without it is notified even on an
    // empty column.
    if (!panel || !core::MenuYetkisi(session(), u"M_GNL_KODDEG"_s, core::Notify::Show) || panel->DataSet().isEmpty())
        return;
    shell::Tfkodaktar dialog(session(), this);
    dialog.target.caption = u"Cari Kod Değiştirme"_s;
    dialog.target.table = u"KART"_s;
    dialog.target.keyColumn = u"KODU"_s;
    dialog.FcDefDeger = panel->DataSet().fieldByName(u"KODU"_s).asString();
    dialog.exec();
    // The column reloads whatever way the dialog was closed, since its result is not looked at.
    EkipRefresh(*panel);
}

TfTeklifTakip *TeklifTakipAc(core::Session &session)
{
    auto *board = new TfTeklifTakip(session);
    framework::openChildWindow(board);
    return board;
}

} // namespace vexa::quotations
