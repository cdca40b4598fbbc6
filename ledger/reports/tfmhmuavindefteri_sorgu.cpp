/*
 * Takes the selection for the subsidiary ledger and goes from there straight to a print preview,
 * with no list page between. FormShow() presets the account fields, options() reads the
 * conditions, and SorguAc() fills the ledger and hands its rows to the page builder. The opener
 * has to set cHesapKodu before it calls FormShow(), because that is when the account reaches the
 * fields.
 */
#include "ledger/reports/tfmhmuavindefteri_sorgu.h"

#include "core/connection/connection.h"
#include "core/openers/openerarguments.h"
#include "framework/forms/windowhost.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "ledger/reports/subsidiaryledger.h"
#include "ledger/reports/subsidiaryledgerreport.h"
#include "platform/data/memorydataset.h"
#include "platform/db/turkishtext.h"
#include "platform/report/pagemodel.h"

#include <QDateTime>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

using framework::ListReportButton;

const framework::ListReportDeclaration SubsidiaryLedgerWindow{
    .name = "fmhMuavinDefteri_Sorgu",
    .query = "MHMUAVIN",
    .pageControl = nullptr,
    .listPage = nullptr,
    .buttons = {ListReportButton::list("btnTamam", "Ta&mam"), {}, ListReportButton::exit("btnCikis", "Çıkış")},
};

} // namespace

SubsidiaryLedgerOpening SubsidiaryLedgerOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(SubsidiaryLedgerOpening{.cHesapKodu = a.text(u"cHesapKodu"_s)});
}

TfmhMuavinDefteri_Sorgu::TfmhMuavinDefteri_Sorgu(core::Session &session, QWidget *parent)
    : ListReportWindow(session, SubsidiaryLedgerWindow, parent)
    , m_ledger(std::make_shared<SubsidiaryLedger>())
{
}

TfmhMuavinDefteri_Sorgu::~TfmhMuavinDefteri_Sorgu() = default;

void TfmhMuavinDefteri_Sorgu::FormShow()
{
    ListReportWindow::FormShow();
    framework::ConditionPage &page = conditionPage();
    QLineEdit &from = page.control<QLineEdit>(u"Edit1"_s);
    QLineEdit &to = page.control<QLineEdit>(u"Edit2"_s);
    // Connected before the preset below, so that the preset reaches the second field too. The copy
    // runs one way: after typing 100 and then 120 in the second field the range is 100 to 120, but
    // changing the first to 101 sets both to 101.
    connect(&from, &QLineEdit::textChanged, &to, &QLineEdit::setText);
    from.setText(cHesapKodu);
}

SubsidiaryLedgerOptions TfmhMuavinDefteri_Sorgu::options() const
{
    const framework::ConditionPage &page = conditionPage();
    SubsidiaryLedgerOptions o;
    o.from = page.date(u"aDateEdit1"_s);
    o.to = page.date(u"aDateEdit2"_s);
    o.fromCode = page.text(u"Edit1"_s).trimmed();
    o.toCode = page.text(u"Edit2"_s).trimmed();
    o.fromSpecial = page.text(u"Edit3"_s).trimmed();
    o.toSpecial = page.text(u"Edit4"_s).trimmed();
    // Only the currency is upper-cased, so usd and USD select alike; the codes are taken as typed
    // apart from outer blanks.
    o.currency = platform::turkish::toUpper(page.text(u"Edit5"_s).trimmed());
    return o;
}

const SubsidiaryLedger &TfmhMuavinDefteri_Sorgu::ledger() const
{
    return *m_ledger;
}

// The options are read once and serve both the query and the printed dates. The two check boxes go
// only into the print settings, so they change the pages and not the rows that are calculated.
void TfmhMuavinDefteri_Sorgu::SorguAc()
{
    const SubsidiaryLedgerOptions o = options();
    m_ledger->run(session(), o);
    const framework::ConditionPage &page = conditionPage();
    const SubsidiaryLedgerPrint print{.currency = page.isChecked(u"chkDovizli"_s),
                                      .pagePerAccount = page.isChecked(u"chkSayfa"_s),
                                      .from = o.from,
                                      .to = o.to,
                                      .firm = core::ServisAlanOku(session(), u"FIRMAADI"_s),
                                      .printed = QDateTime::currentDateTime()};
    framework::showReportPreview(subsidiaryLedgerPages(m_ledger->rows(), print), framework::PreviewMode::NonModal);
}

// The order matters: the account is stored first, because FormShow() copies it into the fields.
TfmhMuavinDefteri_Sorgu *mhMuavinDefteri_SorguAc(core::Session &session, const SubsidiaryLedgerOpening &opening)
{
    auto *form = new TfmhMuavinDefteri_Sorgu(session);
    form->cHesapKodu = opening.cHesapKodu;
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::ledger
