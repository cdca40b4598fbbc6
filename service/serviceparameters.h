#pragma once

#include "core/parameters/flagparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters the service reads (docs/conventions.md,
/// "Parameters"). The start-up steps KARALST_GRP, BAKIMPASIF and SISDURUM
/// read theirs once the service runs them (StartupJobs).
namespace vexa::service::parameters {

using namespace Qt::StringLiterals;

/// The device lookup opens the older list ("Standart") in place of the
/// lookup list ("Arama").
inline const core::FlagParameter OlderDeviceLookupList{
    .key = u"U4LISTTIP_TEKN"_s, .text = core::StoredText::Trimmed, .on = u"Standart"_s, .off = u"Arama"_s};
/// The states a device gets under a maintenance or rental contract, under
/// warranty, and without either (CihazDurumGuncelle).
inline const core::TextParameter MaintenanceContractState{u"SISBAKKOD"_s};
inline const core::TextParameter RentalContractState{u"SISKIRKOD"_s};
inline const core::TextParameter PaidServiceState{u"SISUCRKOD"_s};
inline const core::TextParameter WarrantyState{u"SISGARKOD"_s};

void declareServiceParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::service::parameters
