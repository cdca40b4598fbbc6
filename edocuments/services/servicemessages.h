#pragma once

#include <QString>

/// The texts of the integrator's service clients (docs/edocuments.md, "The
/// integrator's services").
namespace vexa::edocuments::services::messages {

using namespace Qt::StringLiterals;

/// The login was refused: the action stops.
inline const QString NoConnection = u"Bağlantı yapılamadı"_s;
/// Followed by the element's name.
inline const QString UnreadableAnswer = u"Servisin yanıtı okunamadı: "_s;
inline const QString NotSoapAnswer = u"Servisin yanıtı bir SOAP mesajı değil"_s;
/// Credentials and sessions travel only over a verified TLS connection.
inline const QString SecureAddressNeeded = u"Servis adresi https ile başlamalı: "_s;
inline const QString NoServiceAddress = u"e-Fatura servis adresi tanımlı değil"_s;
inline const QString NoArchiveAddress = u"e-Arşiv servis adresi tanımlı değil"_s;
inline const QString NoEShopAddress = u"İdeasoft servis adresi tanımlı değil"_s;
/// Followed by the setting's value.
inline const QString UnknownDocumentType = u"Tanımsız e-Fatura belge türü: "_s;
/// Followed by the service's code and description.
inline const QString TransferFailed = u"Belge aktarılamadı: "_s;

} // namespace vexa::edocuments::services::messages
