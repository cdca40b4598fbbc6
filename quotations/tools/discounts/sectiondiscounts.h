#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

class QuotationDocument;

/// One section of a quotation's lines (TEKHAR.TEKGRUP) and the discount
/// rate its lines take.
struct SectionDiscount
{
    QString section;
    double rate = 0;
};

/// The sections of `lines` in the order of their first lines, each at rate
/// 0; the lines without a section make the section with an empty name.
/// Sections are told apart as the database compares them (trimmed, Turkish
/// case folded). None without lines.
QList<SectionDiscount> quotationSections(const platform::Dataset &lines);

/// How the section discount writes the quotation it changed: `save` as the
/// window (or QuotationEditor) holding it saves, without the save's checks,
/// its number test and its history row (QuotationBinding::saveQuietly): the
/// lines and the header in one transaction, under the quotation's lock; a
/// failure has been told and ends in platform::Abort. `reload` reads the
/// quotation again as stored.
struct SectionDiscountWrite
{
    std::function<void()> save;
    std::function<void()> reload;
};

/// "Uygula": after Evet to "Iskonto uygulamasına devam edecek misiniz?",
/// the header into edit, every line's ISKONTO its section's rate (a section
/// at 0 clears it), then the totals (stokharu_toplamal) and each line's nets
/// at them (SatirNetHesapla), and the quotation written; "İşlem
/// tamamlanmıştır". A failed write leaves the stored quotation as it was and
/// the quotation is read again as stored. Returns whether it was written;
/// the caller has made sure the quotation holds no change not saved.
bool applySectionDiscounts(core::Session &session, QuotationDocument &document, const QList<SectionDiscount> &sections,
                           const SectionDiscountWrite &write);

} // namespace vexa::quotations
