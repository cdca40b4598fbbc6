#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::documents {

/// A new sales quotation not saved yet, as the quotation form starts from
/// it: values by column name, each as a field of its dictionary type holds
/// it (null for none).
struct QuotationDraft
{
    /// TEKLIF columns; the new quotation's key and date are the form's.
    QVariantMap header;
    /// TEKHAR columns, one map per line, in the order the form shows them;
    /// each line's key and quotation are the form's.
    QList<QVariantMap> lines;
};

/// How a draft reaches the quotation opener "teklifAc": under the opener
/// call's extra "taslak". The opener takes the draft once its form holds
/// it, so that the sender knows a form came back.
class QuotationDraftHandoff
{
public:
    static constexpr const char *extraName = "taslak";

    explicit QuotationDraftHandoff(QuotationDraft draft)
        : m_draft(std::move(draft))
    {
    }

    /// The handoff an opener call carries, or null.
    static std::shared_ptr<QuotationDraftHandoff> of(const core::OpenerCall &call);

    /// The draft, for a form that now holds it.
    QuotationDraft take()
    {
        m_taken = true;
        return m_draft;
    }
    bool taken() const { return m_taken; }

private:
    QuotationDraft m_draft;
    bool m_taken = false;
};

} // namespace vexa::documents

Q_DECLARE_METATYPE(std::shared_ptr<vexa::documents::QuotationDraftHandoff>)
