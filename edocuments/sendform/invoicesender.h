#pragma once

#include "edocuments/einvoice/invoicexml.h"
#include "edocuments/sendform/sendkind.h"
#include "edocuments/services/transfersession.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

/// The steps of a kind's send that belong to its UBL-TR writer and the
/// integrator's client, and the registered-taxpayer question: the send form
/// does the rest (checks, staging files, the zip, the records, the archive).
/// Each action opens its own session with the integrator (Login, the
/// operation); the account, endpoint and limits are the installation's.
class InvoiceSender
{
public:
    virtual ~InvoiceSender() = default;
    /// The document of the document `fisno` (UTF-8, one byte-order mark,
    /// CR LF), with a new UUID, checked by the published schema. Throws
    /// UserError when it cannot be made or the schema refuses it.
    virtual InvoiceDocument build(core::Session &session, double fisno) = 0;
    /// Logs in and transfers the package (services::transferPackage). A
    /// fault or a transport error is thrown.
    virtual services::TransferOutcome transfer(core::Session &session, const services::PackageTransfer &package) = 0;
    /// Whether the tax number is a registered e-invoice user; nothing when
    /// the login was refused.
    virtual std::optional<bool> isRegisteredTaxpayer(core::Session &session, const QString &taxNumber) = 0;
    /// The last check before a send: what the document lacks that its
    /// published rules require, as a warning (the key first); none when
    /// complete.
    virtual std::optional<QString> missingData(core::Session &, double) { return std::nullopt; }
};

/// Makes the program's sender of each kind (a registry part the
/// e-documents' module fills, by the kind's name); without one the kind's
/// integrator steps are not available.
class InvoiceSenders
{
public:
    using Factory = std::function<std::unique_ptr<InvoiceSender>(core::Session &)>;
    void set(const SendKind &kind, Factory factory) { m_factories.insert(kind.name, std::move(factory)); }
    std::unique_ptr<InvoiceSender> make(const SendKind &kind, core::Session &session) const
    {
        const auto factory = m_factories.constFind(kind.name);
        return factory != m_factories.cend() && *factory ? (*factory)(session) : nullptr;
    }

private:
    QHash<QString, Factory> m_factories;
};

} // namespace vexa::edocuments
