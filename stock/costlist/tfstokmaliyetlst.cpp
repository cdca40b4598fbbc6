/*
 * Shows the invoice cost list and passes it on to the cost calculator. SorguAc turns the condition
 * page into options, the options into a statement and the statement into the window's query
 * dataset, then updates the count. tbRapor1Click hands over that same dataset, so it works on the
 * open listing and not on conditions changed since. StokMaliyetLstAc creates and opens the window.
 */
#include "stock/costlist/tfstokmaliyetlst.h"

#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "stock/costcalculator/tfstokmaliyet.h"
#include "stock/costlist/costliststatement.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vexa::stock {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ButtonRole;
using framework::ListReportButton;

const framework::ListReportDeclaration CostListWindow{
    .name = "fStokMaliyetLst",
    .query = "STOKMALIYETLST",
    .buttons = {ListReportButton::list("tbListe"),
                {},
                {"tbRapor1", "Maliyet Listesi", 10, &TfStokMaliyetLst::tbRapor1Click, ButtonRole::Result},
                ListReportButton::excel("tbRapor2", "Excel Dökümü"),
                ListReportButton::listDesign("tbdizayn"),
                {},
                ListReportButton::exit("tbCikis", "Çı&kış")},
    .listDesign = "L_FATDET2",
    .indicator = true,
};

} // namespace

// The label is a child of the list page, which deletes it; m_count only points to it.
TfStokMaliyetLst::TfStokMaliyetLst(core::Session &session, QWidget *parent)
    : ListReportWindow(session, CostListWindow, parent)
    , m_count(new QLabel(u"Kayıt Sayısı: 0"_s, listPage()))
{
    m_count->setObjectName(u"lblKayitSayisi"_s);
    listLayout().addWidget(m_count);
}

QLabel &TfStokMaliyetLst::countLabel() const
{
    return *m_count;
}

// Reads the page's controls by name, so each name here must match its control on the condition
// page; trimming is left to costListStatement.
CostListOptions TfStokMaliyetLst::options() const
{
    const framework::ConditionPage &page = conditionPage();
    CostListOptions o;
    o.from = page.date(u"aDateEdit3"_s);
    o.to = page.date(u"aDateEdit4"_s);
    o.account = page.text(u"edCari1"_s);
    o.accountRepresentative = page.text(u"edCTemsilci"_s);
    o.invoiceRepresentative = page.text(u"edFTemsilci"_s);
    o.stock = page.text(u"Edit1"_s);
    o.stockGroup = page.text(u"Edit7"_s);
    o.stockCode1 = page.text(u"Edit8"_s);
    o.stockCode2 = page.text(u"Edit9"_s);
    o.stockCode3 = page.text(u"Edit10"_s);
    o.stockCode4 = page.text(u"Edit11"_s);
    return o;
}

void TfStokMaliyetLst::SorguAc()
{
    const framework::SqlStatement statement = costListStatement(options());
    openQuery(statement.sql, statement.params);
    // The lines' dates are days.
    platform::QueryDataset &rows = query();
    // The fields are known once the query is open. H.* brings in whatever date columns STOKHAR
    // has, so they are picked by type and not by name.
    for (int i = 0; i < rows.fieldCount(); ++i)
        if (rows.field(i).type() == platform::FieldType::DateTime)
            rows.field(i).setDisplayFormat(u"dd.MM.yyyy"_s);
    m_count->setText(u"Kayıt Sayısı: "_s + QString::number(query().recordCount()));
}

void TfStokMaliyetLst::tbRapor1Click()
{
    core::Session &s = session();
    if (!core::IslemYetkisi(s, u"M_FATURA_MALIYET"_s, u"STOK_MALIYETLST"_s, core::Notify::Show))
        return;
    platform::QueryDataset &lines = query();
    // The calculator's day is the TARIH of the row the dataset stands on, or the session's Bugun
    // when nothing is listed, as an empty dataset has no row to read.
    const QDate day = lines.isEmpty() ? s.Bugun : lines.fieldByName(u"TARIH"_s).asDateTime().date();
    stokmaliyetAc(s, lines, {.cBaslik = u"Stok Maliyet"_s, .lKurAl = true, .dTarih = day, .cGelYer = u"StokMaliyetLst"_s});
}

TfStokMaliyetLst *StokMaliyetLstAc(core::Session &session)
{
    auto *form = new TfStokMaliyetLst(session);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::stock
