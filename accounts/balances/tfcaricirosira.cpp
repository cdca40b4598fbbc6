/*
 * Runs the turnover ranking window. The declaration describes its buttons and grid columns to the
 * base window, and a listing goes from the condition page through options() into a statement,
 * whose result fills the query behind the grid. The conditions are read afresh for each listing,
 * so no copy of them is kept in the form.
 */
#include "accounts/balances/tfcaricirosira.h"

#include "accounts/balances/turnoverranking.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/displayformats.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/querydataset.h"

namespace vexa::accounts {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ListReportButton;

// The columns are fixed here. The "Rapor" button names a member function of the form, which must
// stay public because its address is taken outside the class.
const framework::ListReportDeclaration TurnoverRankingWindow{
    .name = "fcaricirosira",
    .query = "CARICIROSIRA",
    .pageControl = "cxPageControl1",
    .buttons = {ListReportButton::list("tbListe"), {}, {"tbRapor1", "Rapor", 10, &Tfcaricirosira::tbRapor1Click},
                ListReportButton::excel("tbRapor2", "Excel Dökümü"), ListReportButton::exit("tbCikis", "         Çıkış        ")},
    .columns = {{"KODU", "Cari Kod", 100},
                {"FIRMA", "Firma", 250},
                {"SEHIR", "Şehir", 100},
                {"SEMT", "Semt", 100},
                {"BOLGEKOD", "Bölge Kodu", 90},
                {"GENTOP", "Toplam Tutar", 110}},
    .indicator = true,
};

} // namespace

Tfcaricirosira::Tfcaricirosira(core::Session &session, QWidget *parent)
    : ListReportWindow(session, TurnoverRankingWindow, parent)
{
}

// Controls are looked up by their names on the page, so a control renamed there must be renamed
// here too. Edtop's text is turned into a number by rankingSize, and cbCkp is read through value()
// where the other choices use text().
TurnoverOptions Tfcaricirosira::options() const
{
    const framework::ConditionPage &page = conditionPage();
    TurnoverOptions o;
    o.count = rankingSize(page.text(u"Edtop"_s));
    o.documentType = page.text(u"cbEdit"_s);
    o.from = page.date(u"aDateEdit1"_s);
    o.to = page.date(u"aDateEdit2"_s);
    o.region = page.text(u"edtbolge"_s);
    o.city = page.text(u"edtsehir"_s);
    o.district = page.text(u"edtsemt"_s);
    o.kind = page.value(u"cbCkp"_s);
    o.group = page.text(u"cbGrKod"_s);
    o.representative = page.text(u"edtPkodu"_s);
    return o;
}

// The condition values travel as parameters beside the SQL text. The display formats are applied
// after the query is opened, and again at every listing.
void Tfcaricirosira::SorguAc()
{
    const framework::SqlStatement statement = turnoverRankingStatement(session(), options());
    openQuery(statement.sql, statement.params);
    framework::FormatAyarlaUni(query(), session());
}

void Tfcaricirosira::tbRapor1Click()
{
    titledGridReportClick();
}

// The window goes to the host before FormShow runs. The returned pointer lets the caller go on
// working with the opened form.
Tfcaricirosira *caricirosiraAc(core::Session &session)
{
    auto *form = new Tfcaricirosira(session);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::accounts
