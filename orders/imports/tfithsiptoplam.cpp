/*
 * Lists import orders in a report window whose rows come from one SQL statement. A listing runs
 * from the condition page through options() and importOrderListStatement to openQuery, and then
 * formats the columns and counts the rows. The buttons, query block and list design are given to
 * the base window as one declaration.
 */
#include "orders/imports/tfithsiptoplam.h"

#include "orders/imports/importorderlist.h"

#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/displayformats.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/displayformatter.h"
#include "platform/data/querydataset.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

using framework::ListReportButton;

const framework::ListReportDeclaration ImportOrderListWindow{
    .name = "fithsiptoplam",
    .query = "ITHSIPTOPLAM",
    .buttons = {ListReportButton::list("tbListe"), {}, ListReportButton::gridReport("tbRapor"),
                ListReportButton::listDesign("tbListeDizayn"), {}, ListReportButton::exit("tbCikis", "     Çıkış     ")},
    .listDesign = "L_ITHSIPL",
};

} // namespace

Tfithsiptoplam::Tfithsiptoplam(core::Session &session, QWidget *parent)
    : ListReportWindow(session, ImportOrderListWindow, parent)
{
    lblKayitSay = new QLabel(this);
    lblKayitSay->setObjectName(u"lblKayitSay"_s);
    listLayout().addWidget(lblKayitSay);
}

ImportOrderListOptions Tfithsiptoplam::options() const
{
    const framework::ConditionPage &page = conditionPage();
    // The fields are read by their names on the condition page, so renaming one there needs the
    // same change here. The numbers do not follow the order of use: Edit3 and Edit4 are the dates,
    // Edit1 and Edit2 the account range.
    return {.from = page.date(u"Edit3"_s),
            .to = page.date(u"Edit4"_s),
            .stockFrom = page.text(u"stkEdit1"_s),
            .stockTo = page.text(u"stkEdit2"_s),
            .accountFrom = page.text(u"Edit1"_s),
            .accountTo = page.text(u"Edit2"_s)};
}

void Tfithsiptoplam::SorguAc()
{
    const framework::SqlStatement statement = importOrderListStatement(options());
    openQuery(statement.sql, statement.params);
    // Formatting and counting work on the opened query, so both follow openQuery, and the count is
    // renewed with each listing.
    framework::FormatAyarlaUni(query(), session());
    lblKayitSay->setText(u"Kayıt Sayısı : "_s
                         + platform::DisplayFormatter::formatNumber(qint64(query().recordCount()), framework::numberFormat(0)));
}

Tfithsiptoplam *ithsiptoplamAc(core::Session &session)
{
    auto *form = new Tfithsiptoplam(session);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::orders
