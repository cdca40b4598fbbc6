/*
 * Fetches the integrator's customer records over a transfer session and turns them into shortened
 * entries or into lines of text, which can be written to a file. A field missing from a record
 * becomes empty text, so the record itself is kept. Both fetches open their own session and return
 * nullopt when none opens, which a caller must tell apart from an empty directory.
 */
#include "edocuments/taxpayers/taxpayerdirectory.h"

#include "edocuments/services/transfersession.h"
#include "edocuments/taxpayers/taxpayermessages.h"
#include "platform/usererror.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace vexa::edocuments::taxpayers {

TaxpayerEntry TaxpayerEntry::of(const services::CustomerData &data)
{
    // Longer values are cut, so a title of 130 characters keeps its first 100. A record without a
    // document type counts as no despatch entry.
    return {data.IdentifierNumber.value_or(QString()).left(30), data.Title.value_or(QString()).left(100),
            data.Alias.value_or(QString()).left(100),
            data.DocumentType_.value_or(QString()).contains(u"Despatch"_s, Qt::CaseInsensitive)};
}

QList<TaxpayerEntry> taxpayerEntries(const QList<services::CustomerData> &directory)
{
    QList<TaxpayerEntry> entries;
    entries.reserve(directory.size());
    for (const services::CustomerData &data : directory)
        entries << TaxpayerEntry::of(data);
    return entries;
}

QStringList directoryLines(const QList<services::CustomerData> &directory)
{
    if (directory.isEmpty())
        return {messages::NoEntry};
    QStringList lines;
    // Five lines per record, the dash closing it: two records give ten lines.
    lines.reserve(directory.size() * 5);
    for (const services::CustomerData &data : directory)
        lines << data.IdentifierNumber.value_or(QString()) << data.Alias.value_or(QString())
              << data.Title.value_or(QString()) << data.Type_.value_or(QString()) << u"-"_s;
    return lines;
}

std::optional<QList<services::CustomerData>> fetchDirectory(core::InstallationSettings &installation)
{
    const std::optional<services::TransferSession> session = services::TransferSession::open(installation);
    if (!session)
        return std::nullopt;
    return session->service().GetAllCustomerList(session->id());
}

std::optional<QList<services::CustomerData>> fetchTaxpayer(core::InstallationSettings &installation,
                                                           const QString &number)
{
    const std::optional<services::TransferSession> session = services::TransferSession::open(installation);
    if (!session)
        return std::nullopt;
    return session->service().CheckIsThereCustomer(number, session->id());
}

QString writeTaxpayerList(const QString &folder, const QStringList &lines)
{
    QByteArray text;
    // The last line gets its line end too, and empty lines stay, which keeps the five-line rhythm.
    for (const QString &line : lines)
        text += line.toUtf8() + "\r\n";
    // QSaveFile replaces the target at commit, so a failed write leaves an earlier list untouched.
    QSaveFile file(QDir(folder).filePath(QLatin1String(TaxpayerListFile)));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw platform::UserError(messages::ListNotWritten + QDir::toNativeSeparators(file.fileName()) + u" "_s +
                                  file.errorString());
    return file.fileName();
}

} // namespace vexa::edocuments::taxpayers
