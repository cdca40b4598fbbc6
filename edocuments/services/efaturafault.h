#pragma once

#include "edocuments/services/soapfault.h"

namespace vexa::edocuments::services {

/// The transfer service's own fault (the detail element `EFaturaFault`):
/// the service's `Code` and `Message_` (wire name "Message"), read from the
/// two unqualified elements of the detail. Its text is the fault's reason.
class EFaturaFault : public SoapFault
{
public:
    EFaturaFault(const SoapFault &fault, int code, QString message)
        : SoapFault(fault), Code(code), Message_(std::move(message))
    {
    }

    int Code;
    QString Message_;
};

} // namespace vexa::edocuments::services
