/*
 * Appends worksheet lines to a quotation in record order and stops at the first one refused.
 * Columns are resolved to indexes once and values are read by record number, so the worksheet's
 * cursor is not moved. SatirEkleTeklif reports a refusal by exception; the code after the catch
 * blocks then removes what the refused line left, totals the remaining lines and shows the reason.
 * Both ways out retotal the document.
 */
#include "quotations/tools/worksheet/worksheettransfer.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/document/satirekleteklif.h"
#include "quotations/quotationsmessages.h"
#include "quotations/tools/worksheet/worksheetmessages.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "invoicing/totals/datasettotals.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/usererror.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

QString priceColumn(WorksheetPrice price)
{
    // The items count from 1 but the columns start without a number, so Fiyat2 reads SATFIYAT1.
    // Fiyat1 leaves the switch for the return below.
    switch (price) {
    case WorksheetPrice::Fiyat2:
        return u"SATFIYAT1"_s;
    case WorksheetPrice::Fiyat3:
        return u"SATFIYAT2"_s;
    case WorksheetPrice::Fiyat1:
        break;
    }
    return u"SATFIYAT"_s;
}

bool Teklif_Aktar(core::Session &session, const platform::Dataset &lines, WorksheetPrice price,
                  QuotationDocument &document)
{
    const QuotationHeaderValues header{.cFisturu = messages::Given, .dBelgeTarih = QDateTime(session.Bugun, QTime(0, 0))};
    const auto column = [&lines](const QString &name) { return lines.fieldByName(name).index(); };
    const int code = column(u"STOKKOD"_s), unit = column(u"BIRIM"_s), terms = column(u"RSTOKKOD1"_s),
              quantity = column(u"MIKTAR"_s), factor = column(u"BCARPAN"_s), priced = column(priceColumn(price));
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        const double miktar = lines.floatAt(recNo, quantity);
        // Written as a negation so that a quantity that is not a number is skipped too.
        if (!(miktar > 0))
            continue;
        const QuotationLineValues line{.cStokkod = lines.valueTextAt(recNo, code),
                                       .cBirim = lines.valueTextAt(recNo, unit),
                                       .cSartnameNo = lines.valueTextAt(recNo, terms),
                                       .nMiktar = miktar,
                                       .nFiyat = lines.floatAt(recNo, priced),
                                       .nBcarpan = lines.floatAt(recNo, factor)};
        // The quotation's lines before this one (an empty line being
        // entered goes with the first append).
        platform::Dataset &quoted = document.tekhar;
        // A line in entry is part of recordCount: with 3 records, the last still in entry, kept is
        // 2.
        const int kept = quoted.recordCount() - (quoted.state() == platform::Dataset::State::Insert ? 1 : 0);
        QString refusal;
        try {
            SatirEkleTeklif(session, document, header, line);
            // Success goes on to the next worksheet line, so everything after the catch blocks
            // handles a refusal.
            continue;
        } catch (const platform::UserError &e) {
            refusal = e.text();
        } catch (const platform::Abort &) {
            // The quotation told why.
            refusal = messages::WorksheetLineRefused;
        }
        // Cancelling comes before the count: a line still in entry goes this way, and only a
        // record that remains beyond kept needs deleting.
        if (quoted.isEditing())
            quoted.cancel();
        if (quoted.recordCount() > kept) {
            quoted.last();
            quoted.deleteRecord();
        }
        document.retotal();
        core::UyariGoster(invoicing::linePlace(recNo - 1, line.cStokkod.trimmed()) + u": "_s + refusal);
        return false;
    }
    document.retotal();
    return true;
}

} // namespace vexa::quotations
