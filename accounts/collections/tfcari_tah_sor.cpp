/*
 * Shows the accounts of a collection or payment list and previews the report of their open items.
 * One CollectionList serves the whole window: SorguAc runs it with the conditions from the page,
 * the grid shows its accounts, and the report pages are built from the same object. cLisTur and
 * Firma_Kodu have to be set before FormShow, which takes the caption and the account range from
 * them.
 */
#include "accounts/collections/tfcari_tah_sor.h"

#include "accounts/collections/collectionlist.h"
#include "accounts/collections/collectionreport.h"
#include "accounts/collections/minimumbalance.h"
#include "core/session/session.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/memorydataset.h"
#include "platform/report/pagemodel.h"

namespace vexa::accounts {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ButtonRole;
using framework::ListReportButton;

const framework::ListReportDeclaration CollectionListWindow{
    .name = "fcari_tah_sor",
    .query = "CARI_TAH_SOR",
    .queryCaption = "Sorgu ",
    .listCaption = "Liste ",
    .buttons = {{"tbListe", "      Liste      ", 10, &Tfcari_tah_sor::tbListeClick, ButtonRole::List},
                {},
                {"tbRapor1", "   Rapor   ", 10, &Tfcari_tah_sor::tbRapor1Click},
                ListReportButton::excel("tbRapor2", "Excel Dökümü"),
                {},
                ListReportButton::exit("tbCikis", "Çı&kış")},
    .columns = {{"KODU", "Cari Hes.Kodu", 90},
                {"FIRMA", "Firma", 200},
                {"TELEFON", "Telefon", 100},
                {"BTUTARTL", "Borç", 100, true},
                {"ATUTARTL", "Alacak", 100, true},
                {"BBAKIYE", "Bakiye Borç", 100, true},
                {"ABAKIYE", "Bakiye Alacak", 100, true},
                {"TEMSILCI", "Temsilci", 80},
                {"SEMT", "Semt", 90},
                {"ILCE", "İlçe", 90},
                {"ADRES", "Adres", 250}},
};

} // namespace

Tfcari_tah_sor::Tfcari_tah_sor(core::Session &session, QWidget *parent)
    : ListReportWindow(session, CollectionListWindow, parent)
    , m_list(std::make_shared<CollectionList>())
{
    // The rows belong to the list object, so its shared pointer is handed over with them; m_list
    // itself is destroyed before the base window is.
    setRows(m_list->accounts(), m_list);
}

CollectionList &Tfcari_tah_sor::list() const
{
    return *m_list;
}

void Tfcari_tah_sor::FormShow()
{
    ListReportWindow::FormShow();
    // Both ends of the code range get the same account, so a window opened for one account lists
    // that one; an empty Firma_Kodu leaves both ends blank.
    conditionPage().setText(u"Edit1"_s, Firma_Kodu);
    conditionPage().setText(u"Edit2"_s, Firma_Kodu);
    setWindowTitle(balanceSideOf(cLisTur) == BalanceSide::Credit ? u"Ayrıntılı Ödeme Listesi"_s
                                                                 : u"Ayrıntılı Tahsilat Listesi"_s);
}

CollectionListOptions Tfcari_tah_sor::options() const
{
    const framework::ConditionPage &page = conditionPage();
    CollectionListOptions o;
    o.side = balanceSideOf(cLisTur);
    o.reportDate = page.date(u"edtRaporTar"_s);
    o.accounts.codeFrom = page.text(u"Edit1"_s).trimmed();
    o.accounts.codeTo = page.text(u"Edit2"_s).trimmed();
    o.accounts.specialCode = page.text(u"edtcokod1"_s).trimmed();
    o.accounts.representative = page.text(u"edtcokod2"_s).trimmed();
    o.minimum = page.number(u"aCalcEdit1"_s);
    return o;
}

void Tfcari_tah_sor::tbListeClick()
{
    // The list has to run first, because the report reads what the run left in m_list.
    listClick();
    tbRapor1Click();
}

void Tfcari_tah_sor::SorguAc()
{
    // The normalised minimum is written back before options() reads the page, so the run uses the
    // amount the user sees.
    conditionPage().setNumber(u"aCalcEdit1"_s, MinimumBalance::amountOf(conditionPage().number(u"aCalcEdit1"_s)));
    m_list->run(session(), options());
}

void Tfcari_tah_sor::tbRapor1Click()
{
    framework::showReportPreview(collectionReportPages(*m_list, windowTitle()), framework::PreviewMode::NonModal);
}

} // namespace vexa::accounts
