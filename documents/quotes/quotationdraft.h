#pragma once

#include "documents/drafts/drafthandoff.h"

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
/// call's extra "taslak" (DraftHandoff).
class QuotationDraftHandoff : public DraftHandoff<QuotationDraft, QuotationDraftHandoff>
{
public:
    using DraftHandoff::DraftHandoff;

    /// The handoff an opener call carries, or null.
    static std::shared_ptr<QuotationDraftHandoff> of(const core::OpenerCall &call);
};

} // namespace vexa::documents

Q_DECLARE_METATYPE(std::shared_ptr<vexa::documents::QuotationDraftHandoff>)
