/*
 * Shows the counter orders of one order line and opens the order, account or stock card behind the
 * current row. The constructor sets up the three actions, FormShow reads the rows built by
 * counterOrdersStatement, and the handlers take their keys from rows(), the dataset of the base
 * list window. Each handler tests the current row or the list before it reads a field.
 */
#include "orders/followup/tfsiphtakip4.h"

#include "orders/documents/siparisac.h"
#include "orders/followup/followupmessages.h"
#include "orders/followup/ordertransfer.h"
#include "orders/followup/tfsiphtakip.h"

#include "core/rights/rights.h"
#include "framework/widgets/actiontrigger.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace vexa::orders {

Tfsiphtakip4::Tfsiphtakip4(core::Session &session, double siphno, QWidget *parent)
    : LinkedListWindow(session, u"fsiphtakip4"_s, u"Karşı Siparişler"_s, u"L_SIPDET5"_s, parent)
    , cSipHno(siphno)
{
    resize(850, 450);
    tbSiparis = addLeadingButton("tbSiparis", u"Sipariş Fişi"_s, 10);
    tbCariKart = addLeadingButton("tbCariKart", u"Cari Kart"_s, 10);
    tbStokBilgi = addLeadingButton("tbStokBilgi", u"Stok Bilgi"_s, 10);
    tbSiparis->setShortcut(Qt::Key_F9);
    tbCariKart->setShortcut(Qt::Key_F5);
    tbStokBilgi->setShortcut(Qt::Key_F8);
    // The keys work only while the focus is in this window or one of its children, so the same F5,
    // F8 and F9 in another window do not become ambiguous with these.
    for (QAction *action : {tbSiparis, tbCariKart, tbStokBilgi})
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    framework::onTriggered(tbSiparis, this, &Tfsiphtakip4::Sipari1Click);
    framework::onTriggered(tbCariKart, this, &Tfsiphtakip4::CariKart1Click);
    framework::onTriggered(tbStokBilgi, this, &Tfsiphtakip4::StokBilgi1Click);
}

void Tfsiphtakip4::FormShow()
{
    const framework::SqlStatement statement = counterOrdersStatement(cSipHno);
    readRows(statement.sql, statement.params, true);
}

void Tfsiphtakip4::Sipari1Click()
{
    // The row is tested for SIPNO before the right is asked for, so no rights message appears when
    // there is no order to open.
    if (!currentRowShows(u"SIPNO"_s, messages::AddSipnoColumn))
        return;
    if (!core::IslemYetkisi(session(), u"M_SIPARIS_TAK21"_s, u"SIPARIS_IZLE"_s, core::Notify::Show))
        return;
    // The order kind comes from the row itself, as the listed lines need not be of the same kind
    // as the line they were ordered for.
    siparisAc(session(), {.SenderForm = this,
                          .nFisNo = rows().fieldByName(u"SIPNO"_s).asFloat(),
                          .cFisTuru = rows().fieldByName(u"FISTURU"_s).asString()});
}

void Tfsiphtakip4::CariKart1Click()
{
    if (currentRowShows(u"KODU"_s, messages::AddKoduColumn))
        openLineAccount(session(), rows().fieldByName(u"KODU"_s).asString(), this);
}

void Tfsiphtakip4::StokBilgi1Click()
{
    // Nothing happens on an empty list, where there is no STOKKOD to read.
    if (!rows().isEmpty())
        openLineStock(session(), rows().fieldByName(u"STOKKOD"_s).asString());
}

Tfsiphtakip4 *siphtakip4Ac(core::Session &session, double siphno)
{
    auto *form = new Tfsiphtakip4(session, siphno);
    framework::openLinkedList(form);
    return form;
}

} // namespace vexa::orders
