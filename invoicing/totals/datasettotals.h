#pragma once

#include <QString>
#include <QStringList>

namespace vexa::platform {
class Dataset;
}

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

struct TotalsFailure;

/// FisHesapla: prices a document held in its header and line datasets
/// (STKFIS and STOKHAR, IRSM and STOKHAR, SIPM and SIPH, a service
/// ticket and its materials) through documentTotals, with the session's
/// decimals and currencies and the parameter MASRAFKDV as they are at the
/// call. Every line is put into edit and posted with its amounts; the
/// header is put into edit when it is not already and left unposted, for
/// the caller's save to post; the type codes of leavesHeaderAlone() leave
/// it untouched. The lines' controls are held back meanwhile, and the line
/// dataset ends on the record it was on (one that is gone is passed over).
/// A header field the dataset lacks reads as 0 and is not written.
///
/// A document that cannot be totalled changes nothing: the refusal
/// (core::refuse) names the line ("3. satır (VIDA): Tutar çok büyük").
void FisHesapla(core::Session &session, platform::Dataset &header, platform::Dataset &lines, int defaultVat,
                const QString &typeCode);

/// The header fields FisHesapla reads: the expenses, the document's
/// discounts, the VAT differences, the withholding, the further taxes, the
/// currency and the total in it. A change of any of them changes the totals.
const QStringList &totalsHeaderInputs();

/// The message of a failure; `stockCode` is the line's, empty for none.
QString totalsFailureText(const TotalsFailure &failure, const QString &stockCode);
/// Where a message about a line puts it: "3. satır (VIDA)" for the line of
/// index 2 (from 0); without a stock code "3. satır".
QString linePlace(int line, const QString &stockCode);

} // namespace vexa::invoicing
