#pragma once

#include "platform/data/memorydataset.h"
#include "quotations/tools/sizing/sizingfigures.h"

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

class QuotationDocument;

/// The diversity sizing of one sales quotation, without its window: every
/// row of the catalogue (TEKLIFDM, every column) in `list`, where only
/// MIKTAR is entered and the work columns follow it (TOPLAMFIYAT, TGUC,
/// DUNITEF, M18 … S8, FRH02: the quantity times BIRIMFIYAT, GUC, DJOIN,
/// MK18 … SK8, FRH01); the filter, the figures of the rows it shows, the
/// transfer into the quotation and the store of the quantities. The
/// quotation is the document of the form that opened the sizing; what the
/// sizing writes into its header and lines reaches the database only
/// through the quotation's own save.
class DiversitySizing
{
public:
    /// The sizing of the quotation whose FISNO is `quotationKey`.
    DiversitySizing(core::Session &session, double quotationKey);
    ~DiversitySizing();
    DiversitySizing(const DiversitySizing &) = delete;
    DiversitySizing &operator=(const DiversitySizing &) = delete;

    platform::MemoryDataset list;

    double quotationKey() const { return m_quotationKey; }

    /// The catalogue in REFNO order, then the quotation's stored quantities
    /// (TEKLIFDH): each goes to the first row of its stock code, its
    /// TOPLAMFIYAT at the stock card's SATFIYAT of today, a code the
    /// catalogue no longer has skipped. With a stored row the rates take
    /// the header's DIVISKONTO and DIVBORUBEDEL; returns whether there was
    /// one (the window then shows the figures).
    bool load(const platform::Dataset &header);
    /// The catalogue again as it is stored, its own quantities included
    /// (what was entered since is gone); the first row current.
    void reloadCatalogue();

    /// "İskonto Oranı (%)" and "Bor. ve Mntj Bed. Oranı (%)"; none while
    /// the field is empty.
    std::optional<double> discountRate;
    std::optional<double> pipingRate;

    /// The filter of the group code (blanks ignored) and of the check box
    /// "İç/Dış Alanı Boş Olan Kayıtlardalar da Listelensin". Until it is
    /// first set every row is shown; then a row shows when its SGRUP1 is
    /// the group (any group when none is given) and, with the box cleared,
    /// its OK5 is not blank.
    void setFilter(const QString &group, bool withoutKind);
    /// Whether record `recNo` of `list` is shown.
    bool shown(int recNo) const;

    /// captionyaz over the shown rows, at the session's amount decimals.
    SizingFigures figures() const;

    /// Aktar ("Aktar"): each shown row with a quantity above 0 becomes a line of
    /// `quotation` in list order, its STOKKOD, MIKTAR, BIRIM, FIYAT
    /// (BIRIMFIYAT), TUTAR (TOPLAMFIYAT) and DOVKOD (the card's SATPCNS)
    /// set in that order through the quotation's line editing, and posted;
    /// with a piping amount above 0 and Evet to "Borulama Ve Montaj Bedeli
    /// Aktarılacak mı?" a line of the stock code DIVERSITE names at 1 × the
    /// amount follows; then the header's DIVERSITE, DIVISKONTO,
    /// DIVBORUBEDEL and DIVDISUNITE as the window shows them, and after
    /// Evet to "Kaydedilsin mi?" the store. The header goes into edit
    /// first (the quotation's lock) and the piping code is checked before
    /// a line is added: a code missing, a lock or a line refused leaves
    /// the quotation's lines as they were and ends in platform::Abort (the
    /// window stays open).
    void transfer(QuotationDocument &quotation);
    /// Kaydet ("Kaydet"): the header into edit (the quotation's lock), then the
    /// quotation's TEKLIFDH rows replaced in one transaction by the shown
    /// rows with a quantity above 0 (keys from "REFNOTEKLIFDH"), then the
    /// four header fields as the transfer writes them.
    void store(QuotationDocument &quotation);

private:
    void readCatalogue();
    /// The derived columns of the current record from its MIKTAR.
    void quantityChanged();
    /// The header into edit, refused when the quotation shown is another.
    void editHeader(QuotationDocument &quotation) const;
    void writeHeaderFields(QuotationDocument &quotation, const SizingFigures &figures) const;
    void postPending();

    core::Session &m_session;
    double m_quotationKey;
    bool m_filtered = false;
    QString m_group;
    bool m_withoutKind = true;
    bool m_loading = false;
};

} // namespace vexa::quotations
