/*
 * Asks for a voucher type in a modal chooser and hands back the chosen type's constant.
 */
#include "ledger/vouchers/tfmhfisturusecimi.h"

#include "framework/dialogs/kindchooser.h"
#include "ledger/vouchers/journalvoucher.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

QString mhFisTuruSecimiAc(core::Session &session, QWidget *senderForm)
{
    namespace t = voucherType;
    // Each entry pairs the returned type with its caption. The letter after & is the access key,
    // and all seven differ: Tediye uses e because Tahsil has T, Kapanış uses p because Kur has K.
    framework::KindChooser chooser(session, senderForm,
                                   {{t::Opening, u"&Açılış Fişi"_s},
                                    {t::CashReceipt, u"&Tahsil Fişi"_s},
                                    {t::CashPayment, u"T&ediye Fişi"_s},
                                    {t::Journal, u"&Mahsup Fişi"_s},
                                    {t::Special, u"&Özel Fiş"_s},
                                    {t::ExchangeDifference, u"&Kur Farkı Fişi"_s},
                                    {t::Closing, u"Ka&panış Fiş"_s}});
    chooser.setObjectName(u"fmhFisTuruSecimi"_s);
    return chooser.choose();
}

} // namespace vexa::ledger
