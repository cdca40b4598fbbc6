#pragma once

#include <QHash>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

/// The codes a document's lines carry beside the firm's own words: the
/// e-document unit code of a line's unit and the buyer's own code of an
/// item, from the code mappings (STOKBIRIMEF, STOKDEFM/STOKDEFH). The
/// writer asks through this, so a send run hands it the mappings' lookups.
class InvoiceCodes
{
public:
    virtual ~InvoiceCodes() = default;
    /// The unit code (UN/ECE Rec. 20) of `unit`; empty when the unit has none.
    virtual QString unitCode(const QString &unit) = 0;
    /// The code under which account `account` knows our item `stockCode`
    /// (AliciStokKod); empty when it has none.
    virtual QString buyersItemCode(const QString &account, const QString &stockCode) = 0;
};

/// The code mappings' lookups (common/codemappings.h: BirimKodu,
/// AliciStokKod), each answer kept for the object's life (one document), so
/// a unit or an item that recurs is asked once.
class MappedInvoiceCodes : public InvoiceCodes
{
public:
    explicit MappedInvoiceCodes(core::Session &session) : m_session(session) {}
    QString unitCode(const QString &unit) override;
    QString buyersItemCode(const QString &account, const QString &stockCode) override;

private:
    core::Session &m_session;
    QHash<QString, QString> m_units;
    QHash<QString, QString> m_items;
};

} // namespace vexa::edocuments
