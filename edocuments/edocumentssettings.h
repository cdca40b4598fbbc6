#pragma once

#include "core/session/installationsetting.h"

/// The installation's settings of the e-documents (docs/session.md,
/// "Installation settings"; docs/edocuments.md). The integrator account's
/// user name and password are the service credentials `EFUSER` and `EFPASS`,
/// its e-archive account's `EAUSER` and `EAPASS`
/// (core::InstallationSettings::serviceCredential), sealed like every secret.
namespace vexa::edocuments::settings {

using namespace Qt::StringLiterals;

/// The integrator's document-transfer service; the section's
/// ConnectTimeout, TotalTimeout and MaxAnswerKB limit every exchange with it
/// (core::readHttpLimits).
inline const QString TransferSection = u"EInvoice"_s;
inline const core::InstallationSetting TransferEndpoint{u"EInvoice/Endpoint"_s};
/// "E" while the endpoint is the integrator's test environment: the send
/// form shows "TEST ORTAMI".
inline const core::InstallationSetting TestEnvironment{u"EInvoice/TestEnvironment"_s, core::InstallationSetting::Kind::Plain,
                                                       u"H"_s};
/// The namespace of the service's messages.
inline const core::InstallationSetting ServiceNamespace{u"EInvoice/Namespace"_s};
/// The document type a transfer names; a peer that still wants another
/// member of its enumeration is set here.
inline const core::InstallationSetting DocumentType{u"EInvoice/DocumentType"_s, core::InstallationSetting::Kind::Plain,
                                                    u"UblTr"_s};
/// A file of certificates (PEM) the transfer service's certificate is verified
/// against in place of the system's, for an integrator whose authority the
/// system does not hold; empty: the system's.
inline const core::InstallationSetting TransferCaFile{u"EInvoice/CAFile"_s};
/// The integrator account (service credentials, never a firm's parameter).
inline const QString UserKey = u"EFUSER"_s;
inline const QString PasswordKey = u"EFPASS"_s;

/// The integrator's e-archive service (`IntegrationService`, SOAP 1.1); the
/// section's ConnectTimeout, TotalTimeout and MaxAnswerKB limit every
/// exchange with it (core::readHttpLimits).
inline const QString ArchiveSection = u"EArchive"_s;
/// The endpoint of the service: the integrator's test or production one.
inline const core::InstallationSetting ArchiveEndpoint{u"EArchive/Endpoint"_s};
/// "E" while the endpoint is the integrator's test environment: the
/// e-archive forms show "TEST ORTAMI".
inline const core::InstallationSetting ArchiveTestEnvironment{u"EArchive/TestEnvironment"_s,
                                                              core::InstallationSetting::Kind::Plain, u"H"_s};
/// The namespace of the service's messages.
inline const core::InstallationSetting ArchiveNamespace{u"EArchive/Namespace"_s};
/// The wire name of the service's fault element (its detail).
inline const core::InstallationSetting ArchiveFaultName{u"EArchive/FaultName"_s, core::InstallationSetting::Kind::Plain,
                                                        u"IntegrationServiceFault"_s};
/// A file of certificates (PEM) the service's certificate is verified
/// against in place of the system's; empty: the system's.
inline const core::InstallationSetting ArchiveCaFile{u"EArchive/CAFile"_s};
/// The e-archive account (service credentials, never a firm's parameter).
inline const QString ArchiveUserKey = u"EAUSER"_s;
inline const QString ArchivePasswordKey = u"EAPASS"_s;

/// The e-shop bridge service (`IdeaSoftEntegrasyon`): its base address, the
/// service lying at "/IdeaSoftEntegrasyon.asmx" under it; the section's
/// ConnectTimeout, TotalTimeout and MaxAnswerKB limit every call
/// (core::readHttpLimits).
inline const QString EShopSection = u"IdeaSoft"_s;
inline const core::InstallationSetting EShopAddress{u"IdeaSoft/Address"_s};
/// A file of certificates (PEM) the bridge's certificate is verified against
/// in place of the system's; empty: the system's.
inline const core::InstallationSetting EShopCaFile{u"IdeaSoft/CAFile"_s};

} // namespace vexa::edocuments::settings
