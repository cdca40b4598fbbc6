/*
 * Appends to a quotation's approval chain the two rows that mark a new revision, both tied to the
 * same person's latest creation row.
 */
#include "quotations/revisions/revisionapproval.h"

#include "quotations/save/quotationgates.h"

#include "documents/approvals/approvalsteps.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

void writeRevisionRows(core::Session &session, double fisno, const QString &personnel)
{
    documents::ApprovalChain chain = approvalChain(session, fisno);
    // The highest REFNO wins when the person has several creation rows: 12 and 40 give 40.
    double own = 0;
    for (const documents::ApprovalRow &row : chain.rows())
        if (row.ONAYKOD == documents::steps::Created && row.PKODU.trimmed() == personnel.trimmed())
            own = std::max(own, row.REFNO);
    chain.KayitOnayEkle(QString(), personnel, u"Yeni Revizyon"_s, own);
    chain.KayitOnayEkle(documents::steps::Pending, personnel, QString(), own);
}

} // namespace vexa::quotations
