/*
 * Turns a slip header into the account row that the invoice, cash and bank postings start from,
 * and decides the debit and credit sides. Both sides rest on the same GC test, so they stay
 * opposite; the callers add the side and, where needed, the key.
 */
#include "invoicing/postings/invoicerow.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QTime>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

QString text(const platform::Dataset &header, const QString &field)
{
    return header.fieldByName(field).asString();
}

bool goodsOut(const platform::Dataset &header)
{
    // Anything but "C", an empty GC included, counts as goods in.
    return text(header, u"GC"_s) == QLatin1String("C");
}

} // namespace

QString slipCurrency(core::Session &session, const platform::Dataset &header)
{
    const QString currency = text(header, u"DOVKOD"_s).trimmed();
    return currency.isEmpty() ? session.slot<core::Formats>().DovKod1 : currency;
}

QString invoiceSide(const platform::Dataset &header)
{
    return goodsOut(header) ? u"B"_s : u"A"_s;
}

QString settlingSide(const platform::Dataset &header)
{
    return goodsOut(header) ? u"A"_s : u"B"_s;
}

accounts::AccountMovement invoiceRow(core::Session &session, const platform::Dataset &header, const QString &prefix)
{
    accounts::AccountMovement m;
    const QDateTime date = header.fieldByName(u"TARIH"_s).asDateTime();
    // An invalid date is passed on as it is, since it has no day to set to midnight.
    m.HTARIH = date.isValid() ? QDateTime(date.date(), QTime(0, 0)) : date;
    m.KODU = text(header, u"KODU"_s);
    m.TUTAR = header.fieldByName(u"GENTOPC"_s).asFloat();
    m.TUTARTL = header.fieldByName(u"GENTOP"_s).asFloat();
    m.DOVKOD = slipCurrency(session, header);
    m.ICINSI = u"F"_s;
    // The slip keeps its special code in OK1.
    m.OZELKOD = text(header, u"OK1"_s);
    m.CEVRAK = text(header, u"EVRAKNO"_s);
    // The prefix opens the bracket that is closed here: "(" with "Satış" and "Mart" gives "(Satış)
    // Mart", and the cash prefix gives "(Kapalı Fatura - Satış) Mart".
    const QString description = prefix + text(header, u"FISTURU"_s).trimmed() + u") "_s + text(header, u"ACIKLAMA"_s).trimmed();
    // Cutting after joining means a long text loses its end, while the kind in front stays.
    m.CACIKLAMA = description.left(255);
    m.CVADE = header.fieldByName(u"FVADE"_s).asDateTime();
    return m;
}

} // namespace vexa::invoicing
