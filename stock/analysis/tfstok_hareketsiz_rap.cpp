/*
 * Lists stock items that have not moved for a given number of days before a reference date,
 * optionally looking at sales or purchases alone. SorguAc checks the date and the day count, takes
 * the columns from the saved list design, builds the statement from both and opens it as the
 * window's query. The record count under the grid is renewed after each listing. The grid report
 * and the exports work from the list page.
 */
#include "stock/analysis/tfstok_hareketsiz_rap.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/lists/listlayout.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/tacalcedit.h"
#include "platform/abort.h"
#include "platform/data/querydataset.h"
#include "stock/analysis/depotlists.h"
#include "stock/analysis/depotlistsmessages.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using framework::ListReportButton;

const framework::ListReportDeclaration NonMovingWindow{
    .name = "fstok_hareketsiz_rap",
    .query = "STOK_HAREKETSIZ_RAP",
    .pageControl = "cxPageControl1",
    .buttons = {ListReportButton::list("tbListe"), {},
                {"tbRapor1", "Rapor", 10, &Tfstok_hareketsiz_rap::tbRapor1Click},
                ListReportButton::excel("tbRapor2", "Excel Dökümü"), ListReportButton::listDesign("tbdizayn"),
                ListReportButton::exit("tbCikis", "Çıkış")},
    .listDesign = "L_STOK_HARSIZ",
    .indicator = true,
};

} // namespace

// The label is a child of listPage(), which deletes it, so m_count is only a pointer for later
// updates.
Tfstok_hareketsiz_rap::Tfstok_hareketsiz_rap(core::Session &session, QWidget *parent)
    : ListReportWindow(session, NonMovingWindow, parent)
    , m_count(new QLabel(listPage()))
{
    m_count->setObjectName(u"lblKayitsay"_s);
    listLayout().addWidget(m_count);
    // Days are whole.
    conditionPage().control<framework::TaCalcEdit>(u"aCalcEdit1"_s).setDecimals(0);
}

NonMovingStockOptions Tfstok_hareketsiz_rap::options() const
{
    const framework::ConditionPage &page = conditionPage();
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)).trimmed(); };
    NonMovingStockOptions o;
    o.reference = page.date(u"aDateEdit1"_s);
    // Capped before the cast, because converting a double beyond the range of int is undefined.
    // The cap lies one above the limit, so an excessive entry still differs from one exactly at
    // the limit.
    o.days = static_cast<int>(std::min<double>(page.number(u"aCalcEdit1"_s), NonMovingMaxDays + 1.0));
    const int kind = page.index(u"cmbFisTuru"_s);
    // Index 1 means sales and 2 purchases; any other index falls through to all kinds.
    o.kind = kind == 1 ? NonMovingKind::Sales : kind == 2 ? NonMovingKind::Purchases : NonMovingKind::All;
    o.stockFrom = text("stok1");
    o.stockTo = text("stok2");
    o.group = text("sgrup");
    o.code1 = text("okod1");
    o.code2 = text("okod2");
    o.code3 = text("okod3");
    return o;
}

QLabel &Tfstok_hareketsiz_rap::lblKayitsay() const
{
    return *m_count;
}

void Tfstok_hareketsiz_rap::SorguAc()
{
    framework::ConditionPage &page = conditionPage();
    const NonMovingStockOptions o = options();
    // The date is checked first, then the days, so only one warning appears at a time. Either one
    // throws before the query is opened, which leaves the listed rows alone.
    if (!o.reference.isValid()) {
        core::UyariGoster(messages::NonMovingReferenceMissing);
        throw platform::Abort();
    }
    if (page.number(u"aCalcEdit1"_s) <= 0) {
        core::UyariGoster(messages::NonMovingDaysMissing);
        throw platform::Abort();
    }
    if (page.number(u"aCalcEdit1"_s) > NonMovingMaxDays)
        page.setNumber(u"aCalcEdit1"_s, NonMovingMaxDays);
    // The layout is read again on each listing, so a changed design reaches the statement the next
    // time the list is run.
    const QString columns = framework::readListLayout(session().DBConn, u"L_STOK_HARSIZ"_s, framework::ListGrid::View,
                                                      framework::HistoryColumns::Omit)
                                .columnList;
    const framework::SqlStatement statement = nonMovingStockStatement(o, columns);
    openQuery(statement.sql, statement.params);
    // Has to follow openQuery, since the count is that of the rows just read.
    m_count->setText(u"Kayıt sayısı : %1"_s.arg(query().recordCount()));
}

void Tfstok_hareketsiz_rap::tbRapor1Click()
{
    titledGridReportClick();
}

Tfstok_hareketsiz_rap *stok_hareketsiz_rapAc(core::Session &session)
{
    auto *form = new Tfstok_hareketsiz_rap(session);
    framework::openChildWindow(form);
    // Presets the conditions once the window has been handed to openChildWindow; the constructor
    // only limits the day field to whole numbers.
    form->FormShow();
    return form;
}

} // namespace vexa::stock
