/*
 * Turns one side of a record into a voucher line and hands it to the assembly, starting from what
 * the caller put in common.
 */
#include "ledger/posting/recordlines.h"

#include "ledger/posting/recordposting.h"

namespace vexa::ledger {

void RecordLines::add(int ba, const PostingSide &side, const PostedAmount &amount, const QString &text, const DocumentFields &fields,
                      double link, int satirNo)
{
    // A copy, so common stays as it was for the record's next line.
    PostingLine l = common;
    l.link = link;
    l.SATIRNO = satirNo;
    l.HESAPKODU = side.account;
    l.MASMERKOD = side.costCentre;
    l.ACIKLAMA = text;
    const QString currency = amount.DOVKOD.trimmed();
    // A blank currency counts as local. A foreign 100 worth 3250 gets rate 32.5; a zero amount
    // keeps rate 1, avoiding a division by zero.
    const bool local = currency.isEmpty() || currency == m_local;
    l.DOVKOD = local ? m_local : currency;
    // A foreign amount posts at the record's own rate.
    l.DOVKUR = !local && amount.TUTAR != 0 ? amount.TUTARTL / amount.TUTAR : 1;
    l.BA = ba;
    (ba == 0 ? l.BORC : l.ALACAK) = local ? amount.TUTARTL : amount.TUTAR;
    (ba == 0 ? l.BORCTL : l.ALACAKTL) = amount.TUTARTL;
    l.BELGETURU = fields.BELGETURU;
    l.BELGETURUACIK = fields.BELGETURUACIK;
    l.ODEMETURU = fields.ODEMETURU;
    m_assembly.addLine(l);
}

} // namespace vexa::ledger
