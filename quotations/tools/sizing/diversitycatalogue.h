#pragma once

#include "platform/data/querydataset.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

/// Which neighbour a catalogue row changes places with.
enum class CatalogueMove { Up, Down };

/// The sizing catalogue as its editor ("Tablo Oluştur") edits it, without
/// a window: TEKLIFDM in REFNO order in `teklifdm`, each posted row
/// written at once through the table's generated statements, a new row
/// keyed from the counter "REFNOTEKLIFDM". Shared by every user and kept
/// without record locks, as the sizing reads it afresh.
///
/// A stock code, chosen from the lookup or typed, must be a stock card:
/// a missing one is refused after KodKontrol's offer of a new card. One
/// that another row already lists is only warned about ("Stok Listede
/// Mevcut."). The row then takes the card's CINSI, ACIKLAMA, OK5, BIRIM,
/// SATFIYAT and SGRUP1 into ACIK1, ACIK2, OK5, BIRIM, BIRIMFIYAT and
/// SGRUP1.
class DiversityCatalogue
{
public:
    explicit DiversityCatalogue(core::Session &session);
    ~DiversityCatalogue();
    DiversityCatalogue(const DiversityCatalogue &) = delete;
    DiversityCatalogue &operator=(const DiversityCatalogue &) = delete;

    platform::QueryDataset teklifdm;

    /// The code chosen in the stock lookup for the current row, which is
    /// then posted.
    void stockChosen(const QString &code);

    /// A row being edited is posted; a new one nothing was typed into is
    /// dropped.
    void postPending();

    /// KayitTasi: the current row and its neighbour above or below swap
    /// their keys in one transaction, the row's own key negated while they
    /// do (no two moves share a temporary key); the table is read again
    /// with the moved row current. Nothing at the first row going up or the
    /// last going down, nor when either row is gone meanwhile (the table is
    /// then read again as it stands).
    void KayitTasi(CatalogueMove move);

private:
    /// The card's columns into the current row for `code`, after the
    /// warning of a code listed on another row.
    void takeStock(const QString &code);
    void stockCodeChanged();

    core::Session &m_session;
    bool m_choosing = false;
};

} // namespace vexa::quotations
