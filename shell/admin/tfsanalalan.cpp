/*
 * Gives the base card form the table, code and module for YDBLOOKUP, and fills the start values of
 * a new row through a dataset event.
 */
#include "shell/admin/tfsanalalan.h"

#include "core/counters/keys.h"
#include "framework/forms/cardopening.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

namespace vexa::shell {

namespace {

const QString Table = QStringLiteral("YDBLOOKUP");

} // namespace

TfSanalAlan::TfSanalAlan(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(QStringLiteral("fSanalAlan"));
    dSet.events().onNewRecord = [this](platform::Dataset &record) { dSetNewRecord(record); };
}

// The three fields are set first so that the base MasterShow finds them filled.
void TfSanalAlan::MasterShow()
{
    objkod = QStringLiteral("1700");
    cmodul = QStringLiteral("M_TNM_SANAL");
    cTblName = Table;
    TfBaseFormDBM::MasterShow();
}

void TfSanalAlan::dSetNewRecord(platform::Dataset &record)
{
    // The number is taken when the row is begun, not when it is saved, so the key is already there
    // while the user edits.
    const double refno = core::NoAl(session(), QStringLiteral("REFNO"), Table, QStringLiteral("REFNO"));
    record.fieldByName(QStringLiteral("REFNO")).setValue(refno);
    record.fieldByName(QStringLiteral("TIP")).setValue(QStringLiteral("S"));
    record.fieldByName(QStringLiteral("AKTIF")).setValue(QStringLiteral("H"));
}

TfSanalAlan *SanalAlanAc(core::Session &session, const core::PlainOpening &opening)
{
    return framework::openPlainCard<TfSanalAlan>(session, Table, QStringLiteral("Sanal Alanlar"), opening);
}

} // namespace vexa::shell
