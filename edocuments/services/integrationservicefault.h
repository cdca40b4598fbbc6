#pragma once

#include "edocuments/services/soapfault.h"

namespace vexa::edocuments::services {

/// The e-archive service's own fault (its detail element, named as the
/// installation's settings give it): `FaultCode` and `FaultDescription`,
/// read from the two unqualified elements of the detail. Its text is the
/// fault's reason.
class IntegrationServiceFault : public SoapFault
{
public:
    IntegrationServiceFault(const SoapFault &fault, QString faultCode, QString faultDescription)
        : SoapFault(fault), FaultCode(std::move(faultCode)), FaultDescription(std::move(faultDescription))
    {
    }

    QString FaultCode;
    QString FaultDescription;
};

} // namespace vexa::edocuments::services
