#pragma once

#include "edocuments/services/soapclient.h"

#include <QString>
#include <optional>

namespace vexa::core {
class InstallationSettings;
}

namespace vexa::edocuments::services {

/// The answer of every operation of the e-shop bridge: whether the transfer
/// succeeded and the service's message, when it sent one.
struct Sil_Bol_Result
{
    bool lRet = false;
    std::optional<QString> cMsg;

    template <class R, class F>
    static void fields(R &record, F &&field)
    {
        field("lRet", record.lRet);
        field("cMsg", record.cMsg);
    }
};

/// The e-shop bridge service (`IdeaSoftEntegrasyon`), which does the
/// transfer work itself for the firm code it is given: SOAP 1.1, namespace
/// "urn:IdeaSoftEntegrasyon", the action "urn:IdeaSoftEntegrasyon/" and the
/// operation's name, each request holding `cFirmaKod`, each answer the
/// operation's name and "Result". An answer without its result is a
/// UserError, as are the exchange's failures and the service's faults.
class IdeaSoftEntegrasyonSoap
{
public:
    static constexpr const char *Namespace = "urn:IdeaSoftEntegrasyon";
    /// Where the service lies under its base address.
    static constexpr const char *ServicePath = "/IdeaSoftEntegrasyon.asmx";

    explicit IdeaSoftEntegrasyonSoap(SoapClient client);

    /// Orders from the e-shop.
    Sil_Bol_Result Siparis_Transfer(const QString &cFirmaKod) const;
    /// Stock cards to the e-shop.
    Sil_Bol_Result Stok_Transfer(const QString &cFirmaKod) const;
    /// Stock balances to the e-shop.
    Sil_Bol_Result Stok_Bakiye_Transfer(const QString &cFirmaKod) const;

private:
    Sil_Bol_Result transfer(const QString &operation, const QString &cFirmaKod) const;

    SoapClient m_client;
};

/// The installation's bridge (section "IdeaSoft", docs/edocuments.md): the
/// endpoint `cAddr` or, when it is empty, the service under the base address
/// the settings name; the limits and the trust anchors. UserError when no
/// address is set. The service description is never read: the endpoint is
/// named.
IdeaSoftEntegrasyonSoap GetIdeaSoftEntegrasyonSoap(const core::InstallationSettings &installation,
                                                   const QString &cAddr = QString());

} // namespace vexa::edocuments::services
