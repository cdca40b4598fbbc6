#pragma once

#include <QString>
#include <QStringList>

namespace vexa::edocuments {

struct DespatchSources;

/// The driver's names from a person's "Adı Soyadı": the last word the
/// family name, the words before it the first name.
struct DriverName
{
    QString first;
    QString family;
};
DriverName driverName(const QString &fullName);

/// What the published rules require of a despatch advice that the waybill
/// lacks, in the order the document carries it: the plate, the driver (the
/// delivering person TEPKODU, with a first and a family name and an
/// 11-digit identity number), the delivery address's district, city,
/// country and postal code (five digits of a Turkish province). Empty when
/// nothing is missing.
QStringList missingShipmentFields(const DespatchSources &sources);

} // namespace vexa::edocuments
