/*
 * Asks the e-shop bridge to run its transfers and builds the client for it from the installation's
 * settings. The three public operations differ only in the name they hand to transfer, which
 * derives the action and the result element from it, makes the call and returns the bridge's
 * answer. GetIdeaSoftEntegrasyonSoap settles the address before it creates the client, so a
 * missing address is reported before any call is made.
 */
#include "edocuments/services/ideasoftentegrasyonsoap.h"

#include "edocuments/edocumentssettings.h"
#include "edocuments/services/servicemessages.h"

#include "core/session/installationsettings.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vexa::edocuments::services {

namespace {

/// The bridge answers only once its transfer is done, which for a whole
/// catalogue of stock cards takes minutes; the answer itself is a flag and
/// a message.
const core::HttpLimits EShopLimits{10s, 300s, qint64(1024) * 1024};

} // namespace

IdeaSoftEntegrasyonSoap::IdeaSoftEntegrasyonSoap(SoapClient client)
    : m_client(std::move(client))
{
}

// The operation name is used three times: for "Stok_Transfer" the action is
// "urn:IdeaSoftEntegrasyon/Stok_Transfer" and the result is looked for as "Stok_TransferResult". A
// misspelt name would therefore break both the request and the reading.
Sil_Bol_Result IdeaSoftEntegrasyonSoap::transfer(const QString &operation, const QString &cFirmaKod) const
{
    std::optional<Sil_Bol_Result> result;
    const QByteArray name = (operation + u"Result").toUtf8();
    m_client.call(
        operation, QLatin1String(Namespace) + u'/' + operation, [&](SoapWriter &w) { w("cFirmaKod", cFirmaKod); },
        [&](const SoapReader &response) { response(name.constData(), result); });
    // Being optional, the result tells a missing answer from one whose lRet is false. Only the
    // first raises here; a refused transfer is returned, and the caller has to check lRet.
    if (!result)
        throw platform::UserError(messages::UnreadableAnswer + QString::fromUtf8(name));
    return *result;
}

Sil_Bol_Result IdeaSoftEntegrasyonSoap::Siparis_Transfer(const QString &cFirmaKod) const
{
    return transfer(u"Siparis_Transfer"_s, cFirmaKod);
}

Sil_Bol_Result IdeaSoftEntegrasyonSoap::Stok_Transfer(const QString &cFirmaKod) const
{
    return transfer(u"Stok_Transfer"_s, cFirmaKod);
}

Sil_Bol_Result IdeaSoftEntegrasyonSoap::Stok_Bakiye_Transfer(const QString &cFirmaKod) const
{
    return transfer(u"Stok_Bakiye_Transfer"_s, cFirmaKod);
}

IdeaSoftEntegrasyonSoap GetIdeaSoftEntegrasyonSoap(const core::InstallationSettings &installation, const QString &cAddr)
{
    QString address = cAddr;
    // An address passed by the caller is used exactly as given, with no trimming and no
    // ServicePath added.
    if (address.isEmpty()) {
        QString base = installation.value(settings::EShopAddress).toString().trimmed();
        // ServicePath begins with a slash, so the base must not end in one: "host//" becomes
        // "host" and then "host/IdeaSoftEntegrasyon.asmx". A setting made up only of slashes ends
        // up empty and is reported as no address.
        while (base.endsWith(u'/'))
            base.chop(1);
        if (base.isEmpty())
            throw platform::UserError(messages::NoEShopAddress);
        address = base + QLatin1String(IdeaSoftEntegrasyonSoap::ServicePath);
    }
    SoapClient client(SoapVersion::Soap11, QLatin1String(IdeaSoftEntegrasyonSoap::Namespace),
                      core::readHttpLimits(installation, settings::EShopSection, EShopLimits));
    client.setEndpoint(address);
    client.setCaFile(installation.value(settings::EShopCaFile).toString().trimmed());
    return IdeaSoftEntegrasyonSoap(std::move(client));
}

} // namespace vexa::edocuments::services
