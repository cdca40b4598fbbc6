/*
 * Checks whether a waybill carries the shipment data a despatch advice needs. The sources are read
 * once, each absent or malformed item adds its Turkish label to a list, and the list is joined
 * into one warning after the waybill's key. The checks only collect, so the user sees all gaps
 * together.
 */
#include "edocuments/ewaybill/shipmentdata.h"

#include "edocuments/common/documentkey.h"
#include "edocuments/ewaybill/despatchadvice.h"
#include "edocuments/ewaybill/despatchsources.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

DriverName driverName(const QString &fullName)
{
    // Collapsing runs of whitespace and trimming the ends leaves single spaces between words, so
    // "A  B C " splits into "A B" and "C". A single word leaves the family name empty, which the
    // caller reports as missing.
    const QString name = fullName.simplified();
    const qsizetype blank = name.lastIndexOf(u' ');
    if (blank < 0)
        return {name, QString()};
    return {name.left(blank), name.mid(blank + 1)};
}

QStringList missingShipmentFields(const DespatchSources &sources)
{
    static const QRegularExpression identityNumber(u"^[0-9]{11}$"_s);
    // The first two digits must be a province from 01 to 81: 34710 passes, 00100 and 82000 do not.
    static const QRegularExpression postalCode(u"^((0[1-9])|([1-7][0-9])|(8[0-1]))[0-9]{3}$"_s);
    QStringList missing;
    if (sources.header.trimmed(u"PLAKA"_s).isEmpty())
        missing << u"plaka"_s;
    // Without a driver row only the driver is reported, not the name and identity number as well.
    if (sources.driver.isEmpty()) {
        missing << u"şoför (teslim eden)"_s;
    } else {
        const DriverName name = driverName(sources.driver.text(u"ADSOYAD"_s));
        if (name.first.isEmpty() || name.family.isEmpty())
            missing << u"şoförün adı ve soyadı"_s;
        if (!identityNumber.match(sources.driver.trimmed(u"KIMLIKNO"_s)).hasMatch())
            missing << u"şoförün T.C. kimlik no"_s;
    }
    const SourceRow &card = sources.account;
    if (card.trimmed(u"SEMT"_s).isEmpty())
        missing << u"teslim semti"_s;
    if (card.trimmed(u"SEHIR"_s).isEmpty())
        missing << u"teslim şehri"_s;
    if (card.trimmed(u"ULKE"_s).isEmpty())
        missing << u"teslim ülkesi"_s;
    if (!postalCode.match(card.text(u"POSKODU"_s)).hasMatch())
        missing << u"teslim posta kodu"_s;
    return missing;
}

std::optional<QString> missingShipmentData(core::Session &session, double fisno)
{
    const QStringList missing = missingShipmentFields(readDespatchSources(session, fisno));
    if (missing.isEmpty())
        return std::nullopt;
    return invoiceKey(fisno) + u" refnolu irsaliyede sevk bilgisi eksik: "_s + missing.join(u", "_s);
}

} // namespace vexa::edocuments
