/*
 * Adapts the shared code-tree card to cost centres. The constructor hands the base the cost-centre
 * tree and hangs two report actions on the popup menu; the overrides supply the screen identity,
 * the default of a new record, the code check and the name column. Both reports start from the
 * current code, and the function at the end opens the card through the common card opener.
 */
#include "ledger/chart/tfmhmasrafmerkezi.h"

#include "framework/forms/cardopening.h"
#include "framework/widgets/actiontrigger.h"
#include "ledger/reports/tfmasrafekstresi.h"
#include "ledger/reports/tfmhhesapozeti.h"
#include "framework/forms/menuitems.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

TfmhMasrafMerkezi::TfmhMasrafMerkezi(core::Session &session, QWidget *parent)
    : CodeTreeCard(session, CodeTree::costCentres(), parent)
{
    setObjectName(u"fmhMasrafMerkezi"_s);
    setWindowTitle(u"Masraf Merkezi"_s);
    Ekstre1 = framework::addMenuItem(*this, *ppMenu, u"Ekstre"_s, u"Ekstre1"_s, {}, &TfmhMasrafMerkezi::Ekstre1Click,
                                     framework::ItemKey::InMenu);
    HesapOzeti1 = framework::addMenuItem(*this, *ppMenu, u"Hesap Özeti"_s, u"HesapOzeti1"_s, {},
                                         &TfmhMasrafMerkezi::HesapOzeti1Click, framework::ItemKey::InMenu);
}

void TfmhMasrafMerkezi::MasterShow()
{
    // Set before the base MasterShow runs, so that it works with this card's screen and right.
    objkod = u"1251"_s;
    cmodul = u"M_MUH_MASMER"_s;
    CodeTreeCard::MasterShow();
}

void TfmhMasrafMerkezi::Ekstre1Click()
{
    if (currentCode().isEmpty())
        return;
    TfMasrafEkstresi statement(session(), currentCode(), this);
    statement.exec();
}

void TfmhMasrafMerkezi::HesapOzeti1Click()
{
    if (!currentCode().isEmpty())
        mhMasrafHesapOzetiAc(session(), currentCode());
}

void TfmhMasrafMerkezi::newRecordDefaults()
{
    dSet.fieldByName(u"AKTIF"_s).setValue(u"E"_s);
}

void TfmhMasrafMerkezi::checkOwnFields()
{
    // This override returns nothing, so a refusal leaves as an exception: Abort stops the caller's
    // operation.
    if (!checkCostCentreCodes(session(), dSet.fieldByName(u"MASMEROK1"_s).asString().trimmed(),
                              dSet.fieldByName(u"YETKIKODU"_s).asString().trimmed()))
        throw platform::Abort();
}

QString TfmhMasrafMerkezi::nameColumn() const
{
    return u"MASMERADI"_s;
}

TfmhMasrafMerkezi *mhMasrafMerkeziAc(core::Session &session, const CodeTreeCardOpening &opening)
{
    return framework::openCard<TfmhMasrafMerkezi>(session, u"MHMASRAF"_s, u"Masraf Merkezi"_s, opening.lsorgu, opening.lyeni,
                                                  opening.csorgu, [&](TfmhMasrafMerkezi &form) {
                                                      // These two values are no parameters of openCard, so
                                                      // the callback copies them from the opening onto the
                                                      // form.
                                                      form.cActivePage = opening.cActivePage;
                                                      form.FDefDeger = opening.FDefDeger;
                                                  });
}

} // namespace vexa::ledger
