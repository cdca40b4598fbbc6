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

/// A new order not saved yet, as another document hands it to the order
/// form: the values its header and each of its lines are given, by their
/// SIPM and SIPH column names, which the order form writes through its
/// line-adding call (SatirEkleSiparis) so that its reactions run.
struct OrderDraft
{
    /// What the order form does once the lines are in.
    enum class Ending {
        /// Totals the order and saves it as its save button does.
        Save,
        /// Totals the order and leaves it open for the user to complete.
        LeaveOpen,
    };

    /// SIPM columns (FISTURU, TARIH, KODU …); every line call repeats them.
    QVariantMap header;
    /// SIPH columns (STOKKOD, MIKTAR, BIRIM …), one map per line, in order.
    QList<QVariantMap> lines;
    Ending ending = Ending::Save;
};

/// How a draft reaches the order opener "siparisAc": under the opener
/// call's extra "taslak" (DraftHandoff), with the kind in "cFisTuru". The
/// order form tells here what became of the draft it took: the key of the
/// order it saved, or that it could not take the draft whole (a line or the
/// save refused; the order stays open on the screen).
class OrderDraftHandoff : public DraftHandoff<OrderDraft, OrderDraftHandoff>
{
public:
    using DraftHandoff::DraftHandoff;

    /// The handoff an opener call carries, or null.
    static std::shared_ptr<OrderDraftHandoff> of(const core::OpenerCall &call);

    void saved(double sipno) { m_savedKey = sipno; }
    void failed() { m_failed = true; }
    /// The key of the order saved from the draft; 0 for none.
    double savedKey() const { return m_savedKey; }
    /// Whether a line or the save refused.
    bool hasFailed() const { return m_failed; }

private:
    bool m_failed = false;
    double m_savedKey = 0;
};

} // namespace vexa::documents

Q_DECLARE_METATYPE(std::shared_ptr<vexa::documents::OrderDraftHandoff>)
