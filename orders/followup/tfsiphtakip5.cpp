/*
 * Two list windows that lead from an order to the documents tied to it: the slips made from its
 * lines, and the quotation it came from. Both bind the order number into their own SELECT in
 * FormShow, and on a double click both take FISNO from the current row to open the document. Slips
 * go straight to openInvoiceSlip, while quotations go through the FormOpeners part of the
 * registry.
 */
#include "orders/followup/tfsiphtakip5.h"

#include "core/dictionary/valuelookup.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "orders/followup/followupmessages.h"
#include "orders/followup/tfsiphtakip.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqlcondition.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {


Tfsiphtakip5::Tfsiphtakip5(core::Session &session, double sipno, QWidget *parent)
    : LinkedListWindow(session, u"fsiphtakip5"_s, u"Bağlı Fatura Bilgileri"_s, u"L_SIPDET6"_s, parent)
    , nSipNo(sipno)
{
}

// The order number leads to its lines in SIPH, the lines to their movements in STOKHAR by SIPHNO,
// and the movements to their slips by FISNO. Movements with FISNO 0 are left out. XFIRMA is a
// subquery and not a join, so a slip whose account has no card is still listed, with an empty
// name.
void Tfsiphtakip5::FormShow()
{
    // IN keeps a slip made of several of the order's lines to one row.
    readRows(u"SELECT STKFIS.*, (SELECT K.FIRMA FROM KART K WHERE K.KODU = STKFIS.KODU) AS XFIRMA FROM STKFIS "
             u"WHERE STKFIS.FISNO IN (SELECT H.FISNO FROM STOKHAR H WHERE H.FISNO <> 0 AND H.SIPHNO IN "
             u"(SELECT S.SIPHNO FROM SIPH S WHERE S.SIPNO = :SIPNO)) ORDER BY STKFIS.FISNO"_s,
             {{u"SIPNO"_s, nSipNo}}, true);
}

void Tfsiphtakip5::cxGrid1DBTableView1DblClick()
{
    if (!currentRowShows(u"FISNO"_s, messages::AddFisnoColumn))
        return;
    // The rows are the slips themselves.
    const platform::QueryDataset &slip = rows();
    const QString kind = slip.fieldByName(u"FISTURU"_s).asString().trimmed();
    // The kind is passed on to choose the slip form, so a slip with a blank FISTURU is not opened.
    if (!kind.isEmpty())
        openInvoiceSlip(session(), slip.fieldByName(u"FISNO"_s).asFloat(), kind,
                        slip.fieldByName(u"FISTURU2"_s).asString().trimmed(), this);
}

Tfsiphtakip5 *siphtakip5Ac(core::Session &session, double sipno)
{
    auto *window = new Tfsiphtakip5(session, sipno);
    framework::openLinkedList(window);
    return window;
}

Tfsiparis_teklif::Tfsiparis_teklif(core::Session &session, double sipno, QWidget *parent)
    : LinkedListWindow(session, u"fsiparis_teklif"_s, u"Bağlı Teklif Bilgileri"_s, u"L_SIPTEKLIF"_s, parent)
    , nSipNo(sipno)
{
}

// An order whose TEKREFNO is 0 has no quotation, and its list stays empty.
void Tfsiparis_teklif::FormShow()
{
    readRows(u"SELECT TEKLIF.*, (SELECT K.FIRMA FROM KART K WHERE K.KODU = TEKLIF.KODU) AS XFIRMA FROM TEKLIF "
             u"WHERE TEKLIF.FISNO IN (SELECT M.TEKREFNO FROM SIPM M WHERE M.SIPNO = :SIPNO AND M.TEKREFNO <> 0)"_s,
             {{u"SIPNO"_s, nSipNo}}, true);
}

void Tfsiparis_teklif::cxGrid1DBTableView1DblClick()
{
    if (!currentRowShows(u"FISNO"_s, messages::AddFisnoColumn))
        return;
    core::Session &s = session();
    // One condition serves twice: it tells the opener which quotation to show, and it finds that
    // quotation's FISTURU for the call.
    const platform::SqlCondition ofQuotation =
        platform::SqlCondition::equals(u"FISNO"_s, rows().fieldByName(u"FISNO"_s).asFloat());
    const core::OpenerCall call{.session = s,
                                .csorgu = ofQuotation,
                                .cActivePage = u"1"_s,
                                .sender = this,
                                .extras = {{u"cFisTuru"_s, core::DegerAl(s, u"TEKLIF"_s, u"FISTURU"_s, ofQuotation)}}};
    // The form is opened by its registered name, so this code needs no header of the quotation
    // window.
    s.registry().part<core::FormOpeners>().open(u"teklifAc"_s, call);
}

Tfsiparis_teklif *siparis_teklifAc(core::Session &session, double sipno)
{
    auto *window = new Tfsiparis_teklif(session, sipno);
    framework::openLinkedList(window);
    return window;
}

} // namespace vexa::orders
