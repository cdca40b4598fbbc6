#include "edocuments/exchange/tfxmlkdv.h"

#include "core/openers/plainopening.h"
#include "framework/forms/cardopening.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

Tfxmlkdv::Tfxmlkdv(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"fxmlkdv"_s);
    setWindowTitle(u"Xml Aktarım KDV Hesapları"_s);
}

void Tfxmlkdv::MasterShow()
{
    objkod = u"1685"_s;
    cmodul = u"M_GNL_XMLAKTAR"_s;
    cTblName = u"XMLKDV"_s;
    TfBaseFormDBM::MasterShow();
}

Tfxmlkdv *xmlkdvAc(core::Session &session)
{
    return framework::openPlainCard<Tfxmlkdv>(session, u"XMLKDV"_s, u"Xml Aktarım KDV Hesapları"_s,
                                              core::PlainOpening{});
}

} // namespace vexa::edocuments
