/*
 * Holds the condition windows of two quotation analyses, one that feeds a pivot cube and one that
 * lists a ranking, and registers their openers. Both windows derive from ListReportWindow, read
 * the user's input from its condition page into a plain conditions struct, and do their query in
 * SorguAc. The first loads rows into its own QuotationAnalysis and hands them to the cube window;
 * the second opens its statement in the inherited list. The openers create a window, place it as a
 * child window and then call FormShow.
 */
#include "quotations/analyses/analysiswindows.h"

#include "quotations/analyses/activitylistwindow.h"
#include "quotations/analyses/productranking.h"
#include "quotations/analyses/quotationanalysis.h"
#include "quotations/quotationsmessages.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/gridlevel.h"
#include "framework/report/gridreport.h"
#include "framework/screens/conditionpage.h"
#include "platform/abort.h"
#include "platform/data/memorydataset.h"
#include "printing/pivot/tfcubeanaliz2.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

using framework::ListReportButton;

// No list page is named, because the result appears in the cube window and not in a grid here.
const framework::ListReportDeclaration AnalysisWindow{
    .name = "fteklifanalizsor",
    .query = "TEKLIFANALIZSOR",
    .pageControl = nullptr,
    .listPage = nullptr,
    .buttons = {ListReportButton::list("tbListe"), {}, ListReportButton::exit("tbCikis", "Çıkış")},
};

// Built per window and not kept as a constant, since the list design depends on the ranking mode.
framework::ListReportDeclaration rankingWindow(const RankingMode &mode)
{
    return {
        .name = "fencokteklif",
        .query = "ENCOKTEKLIF",
        .buttons = {ListReportButton::list("tbListe"),
                    {"tbRapor", "Rapor", 10, &Tfencokteklif::tbRaporClick, framework::ButtonRole::Result},
                    ListReportButton::excel("tbExcel"), {}, ListReportButton::exit("tbCikis", "Çıkış")},
        .listDesign = mode.listDesign,
        .indicator = true,
    };
}

} // namespace

// Only the exact text "Alınan" gives the purchase title; any other kind, an empty one included,
// gets the sales title. The kind also goes unchanged into the conditions of the query.
Tfteklifanalizsor::Tfteklifanalizsor(core::Session &session, const QString &kind, QWidget *parent)
    : ListReportWindow(session, AnalysisWindow, parent)
    , m_kind(kind)
    , m_analysis(std::make_unique<QuotationAnalysis>())
{
    setWindowTitle(kind == u"Alınan"_s ? u"Satınalma Teklif Analizi"_s : u"Satış Teklif Analizi"_s);
}

// Defined here, where QuotationAnalysis is a complete type, as the unique_ptr needs in order to
// delete it.
Tfteklifanalizsor::~Tfteklifanalizsor() = default;

// Reads the page afresh on each call, so SorguAc works with what the user sees at that moment.
QuotationAnalysisConditions Tfteklifanalizsor::conditions() const
{
    const framework::ConditionPage &page = conditionPage();
    return {.kind = m_kind,
            .accountFrom = page.text(u"Edit1"_s),
            .accountTo = page.text(u"Edit2"_s),
            .dateFrom = page.date(u"aDateEdit1"_s),
            .dateTo = page.date(u"aDateEdit2"_s),
            .preparedBy = page.text(u"Edit3"_s),
            .subject = page.text(u"Edit4"_s),
            .validFrom = page.date(u"aDateEdit3"_s),
            .validTo = page.date(u"aDateEdit4"_s),
            .specialCode = page.text(u"Edit5"_s)};
}

QuotationAnalysis &Tfteklifanalizsor::analysis() const
{
    return *m_analysis;
}

void Tfteklifanalizsor::SorguAc()
{
    // When no row is loaded, the user gets a message and Abort leaves the method, so no empty cube
    // opens.
    if (m_analysis->load(session(), conditions()) == 0) {
        core::UyariGoster(messages::NoMatchingRecord);
        throw platform::Abort();
    }
    const int type = conditionPage().index(u"cmbRaporTipi"_s);
    // Index 1 gives amounts and 2 gives both measures. Everything else falls to quantities,
    // including 0 and a negative index for no selection.
    const AnalysisReport report =
        type == 1 ? AnalysisReport::Amount : (type == 2 ? AnalysisReport::QuantityAndAmount : AnalysisReport::Quantity);
    const core::Formats &f = session().slot<core::Formats>();
    const AnalysisFields fields = analysisFields(report, f.DovAd2, f.DovAd3);
    // The names, captions, areas and summaries come from one AnalysisFields value, so they
    // describe the same chosen report.
    printing::pivot::cubeAnaliz2Ac(session(), m_analysis->rows(), windowTitle(), fields.names, fields.captions, fields.areas,
                                   fields.summaries);
}

Tfencokteklif::Tfencokteklif(core::Session &session, const RankingMode &mode, QWidget *parent)
    : ListReportWindow(session, rankingWindow(mode), parent)
    , m_mode(mode)
{
    setWindowTitle(QString::fromUtf8(mode.caption));
    const QString note = QString::fromUtf8(mode.note);
    conditionPage().control<QLabel>(u"lblNot"_s).setText(note);
    // A mode without a note hides the whole line, so no blank gap is left on the page.
    conditionPage().setLineVisible(u"lblNot"_s, !note.isEmpty());
    // The representative condition, which conditions() reads from Edit2, is offered only in mode
    // "0".
    conditionPage().setLineVisible(u"Edit2"_s, QLatin1String(mode.code) == u"0"_s);
}

// Presets the current month after the base class has done its own work. The end comes from
// daysInMonth, so February ends on the 28th or, in a leap year, on the 29th.
void Tfencokteklif::FormShow()
{
    ListReportWindow::FormShow();
    const QDate today = session().Bugun;
    conditionPage().setDate(u"aDateEdit1"_s, QDate(today.year(), today.month(), 1));
    conditionPage().setDate(u"aDateEdit2"_s, QDate(today.year(), today.month(), today.daysInMonth()));
}

RankingConditions Tfencokteklif::conditions() const
{
    const framework::ConditionPage &page = conditionPage();
    // The limit is at least 1. Text that is no number converts to 0 and so gives 1, as does -5,
    // while 25 stays 25.
    return {.dateFrom = page.date(u"aDateEdit1"_s),
            .dateTo = page.date(u"aDateEdit2"_s),
            .stockGroup = page.text(u"Edit1"_s),
            .representative = page.text(u"Edit2"_s),
            .limit = std::max(1, page.text(u"edtKayitSayisi"_s).toInt())};
}

// Puts the two dates in brackets after the window title. QDate formats an invalid date as an empty
// string, so such a date leaves only its place blank.
QString Tfencokteklif::reportTitle() const
{
    const RankingConditions c = conditions();
    return windowTitle() + u"  ("_s + c.dateFrom.toString(u"dd.MM.yyyy"_s) + u' ' + c.dateTo.toString(u"dd.MM.yyyy"_s)
           + u')';
}

void Tfencokteklif::tbRaporClick()
{
    framework::PrintCxGridReport(level(), reportTitle(), QString());
}

// The rows go into the inherited list, whose level tbRaporClick prints.
void Tfencokteklif::SorguAc()
{
    const framework::SqlStatement statement = rankingStatement(m_mode, conditions());
    openQuery(statement.sql, statement.params);
}

Tfteklifanalizsor *teklifanalizsorAc(core::Session &session, const QString &kind)
{
    auto *form = new Tfteklifanalizsor(session, kind);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

// An unknown mode code is turned away before a window exists, and the caller gets nullptr. Callers
// have to check for that.
Tfencokteklif *encokteklifAc(core::Session &session, const QString &mode)
{
    const RankingMode *known = rankingMode(mode);
    if (!known)
        return nullptr;
    auto *form = new Tfencokteklif(session, *known);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

void registerQuotationAnalyses(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(u"teklifanalizsorAc"_s, [](const core::OpenerCall &call) {
        // The arguments are read by name first. refuseUnread has to follow the last read, since an
        // argument not read by then counts as unread; a new argument must be read above it.
        core::OpenerArguments a(call);
        const QString kind = a.text(u"cFisTuru"_s);
        a.refuseUnread();
        teklifanalizsorAc(call.session, kind);
    });
    openers.registerOpener(u"encokteklifAc"_s, [](const core::OpenerCall &call) {
        core::OpenerArguments a(call);
        const QString mode = a.text(u"cMod"_s);
        a.refuseUnread();
        encokteklifAc(call.session, mode);
    });
    // The activity list has its own registration, called from here so that a single call covers
    // all three openers.
    registerActivityList(registry);
}

} // namespace vexa::quotations
