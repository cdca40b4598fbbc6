/*
 * Provides the entry card of the cargo shipments. kargoAc opens it as a plain card, MasterShow
 * names its table, right and screen, and the dataset's new-record event fills the defaults.
 */
#include "orders/imports/tfkargo.h"

#include "core/counters/keys.h"
#include "core/openers/plainopening.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

const QString Kargo = u"KARGO"_s;
const QString Title = u"Kargo Takibi"_s;

} // namespace

TfKargo::TfKargo(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"fKargo"_s);
    setWindowTitle(Title);
    // dSetNewRecord is not virtual in this class; this handler is what makes it run for a new row.
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
}

void TfKargo::MasterShow()
{
    // Set before the base MasterShow, so that the card is shown with its own table, right and
    // screen.
    cTblName = Kargo;
    cmodul = u"M_KARGO"_s;
    objkod = u"0986"_s;
    TfBaseFormDBM::MasterShow();
}

void TfKargo::dSetNewRecord()
{
    // The key is taken from the counter when the row is begun, not at its save.
    const auto set = [this](const char16_t *field, const QVariant &value) {
        dSet.fieldByName(QString::fromUtf16(field)).setValue(value);
    };
    set(u"REFNO", core::NoAl(session(), u"KARGOREFNO"_s, Kargo, u"REFNO"_s));
    set(u"TARIH", platform::civilDateTime(session().Bugun));
    set(u"FISTURU", u"Gönderilen Kargo"_s);
    set(u"ODEME", u"Peşin Ödeme"_s);
    set(u"KAPALI", u"H"_s);
    set(u"ODENDIMI", u"H"_s);
}

TfKargo *kargoAc(core::Session &session, const core::PlainOpening &opening)
{
    return framework::openPlainCard<TfKargo>(session, Kargo, Title, opening);
}

} // namespace vexa::orders
