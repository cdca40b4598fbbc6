#pragma once

#include <optional>

namespace vexa::platform {
class Dataset;
}

namespace vexa::core {
class Session;
}

/// A quotation's totals on its open header (TEKLIF) and line (TEKHAR)
/// datasets, at the session's quotation decimals (CarDecTeklif) and with
/// the header's frozen rates (docs/quotations.md, "Totals").
namespace vexa::quotations {

/// What a totals run tells the form beyond the header's fields: whether
/// the turnover label beside the field KARTISKFLD names is to show (a
/// customer that is not a dealer), and the discount of the turnover band
/// the gross falls in, none when no band holds it.
struct QuotationTotalsRun
{
    bool turnoverLabel = false;
    std::optional<double> turnoverDiscount;
};

/// The current line's TUTAR (MIKTAR × FIYAT) and TUTARTL (TUTAR at the
/// frozen rate of its DOVKOD), the line put into edit when it is not and
/// left there (a line being entered stays in entry). A product beyond
/// 9999999999999 is refused ("2. satır (VIDA): Tutar çok büyük") and the
/// line stays as it was.
void setLineAmount(core::Session &session, platform::Dataset &header, platform::Dataset &lines);

/// The same, posted.
void stokharu_satirhes(core::Session &session, platform::Dataset &header, platform::Dataset &lines);

/// Every total of the header from the lines: the header is put into edit
/// when it is not and left unposted; the lines are only read where they
/// stand (the one being entered from its edit buffer), the cursor and their
/// state untouched. A line bringing a
/// third VAT rate is refused ("3. satır (VIDA): İkiden fazla KDV
/// uygulanamaz") and nothing is written, its KDV as entered.
QuotationTotalsRun stokharu_toplamal(core::Session &session, platform::Dataset &header, platform::Dataset &lines);

/// The discount of the turnover band (KARTISK) `gross` falls in:
/// ALTSINIRMUS ≤ gross < USTSINIRMUS; none when no band holds it.
std::optional<double> turnoverBandDiscount(core::Session &session, double gross);

/// The exit of the header's discount and FKDV edits: the totals when the
/// line dataset is open.
std::optional<QuotationTotalsRun> faturaHesapla(core::Session &session, platform::Dataset &header,
                                                platform::Dataset &lines);

/// The current line's net columns (INDIRIM, INDIRIMD, NETFIYAT, NETFIYATD,
/// NETTUTAR, NETTUTARD) with the header's discounts spread onto it, posted.
void SatirNetHesapla(core::Session &session, platform::Dataset &header, platform::Dataset &lines);

/// Every line's net columns as SatirNetHesapla computes them from the
/// header's totals as they stand, shown where they differ without putting a
/// line into edit or making it modified (Dataset::setFollowingValue): the
/// line being entered stays in entry and the save writes the nets it
/// computes itself. The document runs it after each totals run, so the
/// lines' net amounts follow their entry.
void showLineNets(core::Session &session, const platform::Dataset &header, platform::Dataset &lines);

/// GENTOPC from GENTOP in the header's DOVKOD (also the change handler of
/// DOVKOD); the header is put into edit when the value changes.
void GentopcGuncelle(core::Session &session, platform::Dataset &header);

/// The current line's unit price in the local currency (FIYATTL).
double FiyatTL(core::Session &session, const platform::Dataset &header, const platform::Dataset &lines);
/// The same of the line of record number `recNo`.
double FiyatTL(core::Session &session, const platform::Dataset &header, const platform::Dataset &lines, int recNo);

} // namespace vexa::quotations
