#pragma once

#include "framework/forms/liststatement.h"

#include <QList>
#include <QString>

class QObject;

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

/// The quotations chosen for a merge ("Teklif Birleştir"), without a
/// window: their keys in the order they were added (lstSecilen) and the
/// one whose header the merged quotation takes (nDefMasterFisNo, -1 for
/// none). What is "listed" is what the grid shows: the chosen quotations
/// that still exist, in the order they were added.
class QuotationMerge
{
public:
    explicit QuotationMerge(core::Session &session);

    const QList<double> &lstSecilen() const { return m_chosen; }
    double nDefMasterFisNo() const { return m_headerSource; }

    /// The grid's statement: `columns` (a list design's column list, empty
    /// for every column) of the chosen quotations, with their FISNO, in the
    /// order they were added; the keys are bound.
    framework::SqlStatement gridStatement(const QString &columns) const;
    /// The chosen quotations that still exist, in the order they were added.
    QList<double> listed() const;

    /// Adds a quotation; one already chosen is refused with "Belirttiğiniz
    /// teklif zaten eklenmiş" (false). When one quotation is listed then,
    /// it becomes the header source.
    bool add(double fisno);
    /// Takes a quotation out of the list; when it was the header source, the
    /// first listed one becomes it (none when none is left).
    void remove(double fisno);
    /// "Üst bilgilerin alınacağı teklif (F5)".
    void setHeaderSource(double fisno);

    /// "Birleştir": with fewer than two quotations listed "En az 2 teklif
    /// belirtmelisiniz" (false); otherwise a new sales quotation with the
    /// header source's header and the lines of every chosen quotation in the
    /// order they were added, each line's location the subject of its
    /// quotation, opened unsaved in the quotation form with `owner` as its
    /// sender (documents::TeklifKopyalaSecili).
    bool merge(QObject *owner) const;

private:
    core::Session &m_session;
    QList<double> m_chosen;
    double m_headerSource = -1;
};

} // namespace vexa::quotations
