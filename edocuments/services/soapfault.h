#pragma once

#include "platform/usererror.h"

#include <QByteArray>
#include <QString>

namespace vexa::edocuments::services {

/// A fault a SOAP service answered with: the fault's code (its value, as
/// the answer wrote it) and its reason, which is the text the user reads.
/// The detail's element, when there is one, is kept for the service's
/// client to raise its own fault type from (EFaturaFault).
class SoapFault : public platform::UserError
{
public:
    SoapFault(QString code, const QString &reason, QByteArray detail = QByteArray())
        : UserError(reason), m_code(std::move(code)), m_detail(std::move(detail))
    {
    }

    const QString &code() const { return m_code; }
    /// The detail's first element as an XML document of its own; empty
    /// when the fault has no detail.
    const QByteArray &detail() const { return m_detail; }

private:
    QString m_code;
    QByteArray m_detail;
};

} // namespace vexa::edocuments::services
