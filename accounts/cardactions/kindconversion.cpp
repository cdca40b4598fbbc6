/*
 * Words the confirmation question and switches a card's kind in its CKP field; asking the question
 * and posting the record are left to the caller.
 */
#include "accounts/cardactions/kindconversion.h"

#include "accounts/card/cardpagevisibility.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"

namespace vexa::accounts {

QString kindConversionQuestion(CardMenuItem item)
{
    // "Aday-Cari Geçiş" asks of "Aday/Cari".
    const QString caption = cardMenuCaption(item);
    // For "Aday-Cari Geçiş" indexOf gives 4 and left(4) keeps "Aday". A caption without "-Cari"
    // gives -1, and left then keeps it whole.
    return caption.left(caption.indexOf(QLatin1String("-Cari"))) + QStringLiteral("/Cari geçiş yapılacak. Devam edecekmisiniz?");
}

void convertKind(platform::Dataset &card, CardMenuItem item, const QDate &bugun)
{
    platform::Field &ckp = card.fieldByName(QStringLiteral("CKP"));
    if (ckp.asString() == QLatin1String("K")) {
        ckp.setValue(conversionKind(item));
        return;
    }
    ckp.setValue(QStringLiteral("K"));
    platform::Field &since = card.fieldByName(QStringLiteral("RECGECTAR"));
    // A date already there stays, so leaving K and returning does not move it.
    if (since.isNull())
        since.setValue(platform::civilDateTime(bugun));
}

} // namespace vexa::accounts
