/*
 * Shows the orders that a slip's lines came from and opens one on a double click. FormShow loads
 * the rows by the slip's FISNO, and the double click reads its order number and kind from the
 * current row, so it depends on what that query selected.
 */
#include "invoicing/slipform/tffat_siparis.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqlcondition.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

Tffat_siparis::Tffat_siparis(core::Session &session, double fisno, QWidget *parent)
    : LinkedListWindow(session, u"ffat_siparis"_s, u"Bağlı Sipariş Bilgileri"_s, u"L_FATSIP"_s, parent)
    , FISNO(fisno)
{
}

void Tffat_siparis::FormShow()
{
    // Goes from the slip's lines through SIPHNO to the order lines and on to their orders. IN
    // keeps an order from repeating: three lines from orders 7, 7 and 9 list 7 and 9 once each.
    readRows(u"SELECT SIPM.*, (SELECT K.FIRMA FROM KART K WHERE K.KODU = SIPM.KODU) AS XFIRMA FROM SIPM "
             u"WHERE SIPM.SIPNO IN (SELECT S.SIPNO FROM SIPH S WHERE S.SIPHNO IN "
             u"(SELECT H.SIPHNO FROM STOKHAR H WHERE H.FISNO = :FISNO)) ORDER BY SIPM.SIPNO"_s,
             {{u"FISNO"_s, FISNO}}, FISNO != 0);
}

void Tffat_siparis::cxGrid1DBTableView1DblClick()
{
    // This check comes first because the order's SIPNO is read from the row below.
    if (!currentRowShows(u"SIPNO"_s, u"Liste dizaynından SIPNO alanını ekleyiniz"_s))
        return;
    core::Session &s = session();
    if (!core::IslemYetkisi(s, u"M_SIPARIS_TAK21"_s, u"SIPARIS_IZLE"_s, core::Notify::Show))
        return;
    const core::OpenerCall call{
        .session = s,
        .csorgu = platform::SqlCondition::equals(u"SIPNO"_s, rows().fieldByName(u"SIPNO"_s).value()),
        .cActivePage = u"1"_s,
        .sender = this,
        .extras = {{u"cFisTuru"_s, rows().fieldByName(u"FISTURU"_s).asString()}}};
    s.registry().part<core::FormOpeners>().open(u"siparisAc"_s, call);
}

Tffat_siparis *fat_siparisAc(core::Session &session, double fisno)
{
    auto *window = new Tffat_siparis(session, fisno);
    framework::openLinkedList(window);
    return window;
}

} // namespace vexa::invoicing
