#pragma once

#include "edocuments/services/transferrecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::core {
class InstallationSettings;
}

namespace vexa::edocuments::taxpayers {

/// One entry of the integrator's directory of registered taxpayers, as the
/// list keeps it (`dxMem`): the number, title and alias cut to 30, 100 and
/// 100 characters.
struct TaxpayerEntry
{
    QString ID;
    QString TITLE;
    QString ALIAS;
    /// Whether the entry's `DocumentType` names despatch advices: the alias
    /// receives e-waybills.
    bool despatch = false;

    static TaxpayerEntry of(const services::CustomerData &data);
};

QList<TaxpayerEntry> taxpayerEntries(const QList<services::CustomerData> &directory);

/// The directory as the list's text panel shows it: five lines an entry
/// (number, alias, title, type, "-"), or the one line "Kayıt bulunamadı".
QStringList directoryLines(const QList<services::CustomerData> &directory);

/// The whole directory (`GetAllCustomerList`), in a session of its own;
/// none when the login was refused. Faults and transport errors are thrown.
std::optional<QList<services::CustomerData>> fetchDirectory(core::InstallationSettings &installation);
/// The directory's entries of one tax or identity number
/// (`CheckIsThereCustomer`), likewise.
std::optional<QList<services::CustomerData>> fetchTaxpayer(core::InstallationSettings &installation,
                                                           const QString &number);

/// The name of the downloaded list's file.
inline constexpr auto TaxpayerListFile = "mukellef_listesi.txt";

/// Writes `lines` as `folder`/mukellef_listesi.txt, replacing an older
/// file only once all of it is written: UTF-8 without a byte-order mark,
/// every line ended by CR LF. Gives the file's path; UserError when it
/// cannot be written.
QString writeTaxpayerList(const QString &folder, const QStringList &lines);

} // namespace vexa::edocuments::taxpayers
