#pragma once

#include "edocuments/einvoice/invoicexml.h"
#include "edocuments/services/transfersession.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

/// The two steps of a send that belong to the UBL-TR writer and the
/// integrator's client, and the registered-taxpayer question: the send form
/// does the rest (checks, staging files, the zip, the records, the archive).
/// Each action opens its own session with the integrator (Login, the
/// operation); the account, endpoint and limits are the installation's.
class InvoiceSender
{
public:
    virtual ~InvoiceSender() = default;
    /// The document of the invoice `fisno` (UTF-8, one byte-order mark,
    /// CR LF), with a new UUID, checked by the published schema. Throws
    /// UserError when it cannot be made or the schema refuses it.
    virtual InvoiceDocument build(core::Session &session, double fisno) = 0;
    /// Logs in and transfers the package (services::transferPackage). A
    /// fault or a transport error is thrown.
    virtual services::TransferOutcome transfer(core::Session &session, const services::PackageTransfer &package) = 0;
    /// Whether the tax number is a registered e-invoice user; nothing when
    /// the login was refused.
    virtual std::optional<bool> isRegisteredTaxpayer(core::Session &session, const QString &taxNumber) = 0;
};

/// Makes the program's sender (a registry part the e-documents' module
/// fills); without one the send form's integrator steps are not available.
class InvoiceSenders
{
public:
    using Factory = std::function<std::unique_ptr<InvoiceSender>(core::Session &)>;
    void set(Factory factory) { m_factory = std::move(factory); }
    std::unique_ptr<InvoiceSender> make(core::Session &session) const
    {
        return m_factory ? m_factory(session) : nullptr;
    }

private:
    Factory m_factory;
};

} // namespace vexa::edocuments
