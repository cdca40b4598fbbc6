/*
 * Sets up a card form over STOKBIRIMEF and its opener; the table work is left to the base class
 * and openPlainCard.
 */
#include "edocuments/mappings/tfstokbirimef.h"

#include "core/openers/plainopening.h"
#include "framework/forms/cardopening.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

Tfstokbirimef::Tfstokbirimef(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"fstokbirimef"_s);
    setWindowTitle(u"E-Fatura Stok Birim Dönüşüm Kodları"_s);
}

void Tfstokbirimef::MasterShow()
{
    // The base MasterShow runs last, so the screen number, right and table name are already set
    // when it starts.
    objkod = u"1640"_s;
    cmodul = u"M_EFSBRM"_s;
    cTblName = u"STOKBIRIMEF"_s;
    TfBaseFormDBM::MasterShow();
}

Tfstokbirimef *stokbirimefAc(core::Session &session, const core::PlainOpening &opening)
{
    return framework::openPlainCard<Tfstokbirimef>(session, u"STOKBIRIMEF"_s, u"E-Fatura Stok Birim Dönüşüm Kodları"_s,
                                                   opening);
}

} // namespace vexa::edocuments
