/*
 * Turns a stored, approved quotation into a new order. SiparisGec2 runs the checks under a record
 * lock, reads the quotation afresh into a QuotationOrderSource, has quotationOrderDraft map it to
 * an order draft, and hands that to the order form. The form's answer comes back through the
 * shared handoff object. The mapping functions work only on the source they are given, so whatever
 * they need from the database or session must be read beforehand.
 */
#include "quotations/conversion/quotationorder.h"

#include "quotations/conversion/conversionmessages.h"
#include "quotations/quotationsmessages.h"
#include "quotations/records/quotationrecords.h"
#include "quotations/save/quotationgates.h"

#include "accounts/checks/accountchecks.h"
#include "core/dictionary/valuelookup.h"
#include "core/locks/recordkeylock.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "printing/text/rtfreader.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

// The quotation's own EVRAKNO moves to ISSIPNOT while the order's EVRAKNO starts empty. TEKREFNO
// keeps the quotation's key, the column SiparisGec2 counts to find earlier orders. FVADE is the
// working date plus the account's term: 10 March with 30 days gives 9 April.
QVariantMap orderHeader(const QuotationOrderSource &source)
{
    const TeklifRow &q = source.quotation;
    QVariantMap h{
        {u"FISTURU"_s, orderKindOfQuotation(q.FISTURU)},
        {u"TARIH"_s, platform::civilDateTime(source.today)},
        {u"SEVKTAR"_s, QDateTime()},
        {u"TESLIMTAR"_s, q.TESLIMTAR},
        {u"FVADE"_s, platform::civilDateTime(source.today.addDays(source.accountTerm))},
        {u"EVRAKNO"_s, QString()},
        {u"TAKIPREFNO"_s, q.TAKIPREFNO},
        {u"KODU"_s, q.KODU},
        {u"ADRESKOD"_s, QString()},
        {u"SIPALAN"_s, q.HAZIRLAYAN},
        {u"ODEMESEKLI"_s, q.ODEMESEKLI},
        {u"ISSIPNOT"_s, q.EVRAKNO},
        {u"GORUSNO"_s, 0},
        {u"ACIKLAMA"_s, q.ACIKLAMA},
        {u"ACIKLAMA2"_s, q.HAZIRLAYA2},
        {u"DOVKOD"_s, q.DOVKOD},
        {u"SEVKSEKLI"_s, q.SEVKSEKLI},
        {u"AMBALAJ"_s, q.AMBALAJ},
        {u"SISNO"_s, q.SISNO},
        {u"SIPACIK"_s, source.note},
        {u"TEKREFNO"_s, q.FISNO},
        {u"FKDV"_s, q.FKDV},
        {u"KKDV"_s, q.KKDV},
        {u"FISKONTO"_s, q.FISKONTO},
        {u"SISKONTO"_s, q.SISKONTO},
        {u"FISKONTO2"_s, q.FISKONTO2},
        {u"FISKONTO3"_s, q.FISKONTO3},
        {u"FISKONTO4"_s, q.FISKONTO4},
        {u"FISKONTO5"_s, q.FISKONTO5},
        {u"GENTOPC"_s, q.GENTOPC},
        {u"PRJNO"_s, q.PRJNO},
        {u"IFISNO"_s, 0},
    };
    // The position decides the column: index 0 becomes TEKACIK1 and index 14 TEKACIK15. The order
    // and the loop's bound of 15 must stay in step with this array.
    const QString texts[] = {q.TEKACIK1,  q.TEKACIK2,  q.TEKACIK3,  q.TEKACIK4,  q.TEKACIK5,
                             q.TEKACIK6,  q.TEKACIK7,  q.TEKACIK8,  q.TEKACIK9,  q.TEKACIK10,
                             q.TEKACIK11, q.TEKACIK12, q.TEKACIK13, q.TEKACIK14, q.TEKACIK15};
    for (int i = 0; i < 15; ++i)
        h.insert(u"TEKACIK"_s + QString::number(i + 1), texts[i]);
    return h;
}

// Most values are copied from the line, but KULLANICI takes the quotation's account code and
// DOVKUR is worked out from the quotation's rates.
QVariantMap orderLine(const QuotationOrderSource &source, const TekharRow &l)
{
    const TeklifRow &q = source.quotation;
    return {
        {u"STOKKOD"_s, l.STOKKOD},
        {u"STBARKOD"_s, l.STBARKOD},
        {u"RAFKODU"_s, QString()},
        {u"KULLANICI"_s, q.KODU},
        {u"BIRIM"_s, l.BIRIM},
        {u"DOVKOD"_s, l.DOVKOD},
        {u"KDVDAH"_s, l.KDVDAH},
        {u"ACIKLAMA"_s, l.ACIKLAMA},
        {u"ADRESKOD"_s, l.ADRESKOD},
        {u"MODEL"_s, l.MODEL},
        {u"URUN"_s, l.URUN},
        {u"BATARYA"_s, l.BATARYA},
        {u"AKUGUC"_s, l.AKUGUC},
        {u"AKUADET"_s, l.AKUADET},
        {u"SERINO"_s, l.SERINO},
        {u"STOKACIK"_s, l.STOKACIK},
        {u"STOKACIK2"_s, l.STOKACIK2},
        {u"STOKACIK3"_s, l.STOKACIK3},
        {u"MIKTAR"_s, l.MIKTAR},
        {u"BCARPAN"_s, l.BCARPAN},
        {u"FIYAT"_s, l.FIYAT},
        {u"DOVKUR"_s, orderLineRate(q, l.DOVKOD, source.localCurrency)},
        {u"ISKONTO"_s, l.ISKONTO},
        {u"ISKONTO2"_s, l.ISKONTO2},
        {u"ISKONTO3"_s, l.ISKONTO3},
        {u"KSIPHNO"_s, 0},
        {u"PRJNO"_s, l.PRJNO},
        {u"KDV"_s, int(l.KDV)},
    };
}

} // namespace

// Blanks around the kind are ignored but case is not, and an empty kind also yields "Verilen".
QString orderKindOfQuotation(const QString &fisTuru)
{
    return fisTuru.trimmed() == u"Verilen"_s ? u"Alınan"_s : u"Verilen"_s;
}

// With local currency "TL", " e " is trimmed, found among the letters regardless of case and
// looked up as "E"; "USD" gives 0. The local currency is tested first, so it gives 0 even when it
// is one of the four letters.
double orderLineRate(const TeklifRow &quotation, const QString &currency, const QString &localCurrency)
{
    const QString code = currency.trimmed();
    if (code.isEmpty() || code.compare(localCurrency.trimmed(), Qt::CaseInsensitive) == 0)
        return 0;
    static const QStringList letters{u"D"_s, u"E"_s, u"S"_s, u"Y"_s};
    return letters.contains(code, Qt::CaseInsensitive) ? frozenRate(quotation, code.toUpper()) : 0;
}

documents::OrderDraft quotationOrderDraft(const QuotationOrderSource &source)
{
    // Filled from all lines, including the package lines dropped below, so the components of a
    // package still find its place.
    QHash<double, double> sequence;
    for (const QuotationOrderLine &l : source.lines)
        sequence.insert(l.line.REFNO, l.line.SIRANO);
    struct Sorted
    {
        double key;
        bool component;
        const TekharRow *line;
    };
    // Each entry points into source.lines, which stays unchanged for the whole call.
    QList<Sorted> kept;
    for (const QuotationOrderLine &l : source.lines) {
        if (l.stockType.trimmed().compare(u"P"_s, Qt::CaseInsensitive) == 0)
            continue;
        const bool component = l.line.REFNOK != 0;
        // A component whose parent is not among the lines falls back to its own SIRANO.
        kept << Sorted{component ? sequence.value(l.line.REFNOK, l.line.SIRANO) : l.line.SIRANO, component, &l.line};
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Sorted &a, const Sorted &b) {
        if (a.key != b.key)
            return a.key < b.key;
        if (a.component != b.component)
            return !a.component;
        if (a.line->SIRANO != b.line->SIRANO)
            return a.line->SIRANO < b.line->SIRANO;
        return a.line->REFNO < b.line->REFNO;
    });
    documents::OrderDraft draft;
    draft.header = orderHeader(source);
    draft.ending = documents::OrderDraft::Ending::Save;
    for (const Sorted &s : std::as_const(kept))
        if (!s.line->STOKKOD.trimmed().isEmpty() && s.line->MIKTAR > 0)
            draft.lines << orderLine(source, *s.line);
    return draft;
}

// A missing quotation raises nothing here: the row simply keeps its default state, and SiparisGec2
// tests its FISNO afterwards.
QuotationOrderSource readQuotationOrderSource(core::Session &session, double fisno)
{
    QuotationOrderSource source;
    platform::Database &db = session.DBConn;
    platform::Query header(db, u"SELECT "_s + TeklifRow::columnList() + u" FROM TEKLIF WHERE FISNO = :FISNO"_s);
    header.exec({{u"FISNO"_s, fisno}});
    if (header.next())
        source.quotation = TeklifRow::fromQuery(header);
    header.finish();
    // The prefix is needed because STOKKOD exists in both joined tables and would be ambiguous
    // without it. The outer join keeps lines that have no stock card.
    QString select;
    for (const QString &column : TekharRow::columns())
        select += (select.isEmpty() ? u"H."_s : u", H."_s) + column;
    platform::Query lines(db, u"SELECT "_s + select
                                  + u", S.STOKTIPI AS XSTOKTIPI FROM TEKHAR H LEFT OUTER JOIN STOK S ON S.STOKKOD = H.STOKKOD "
                                    "WHERE H.FISNO = :FISNO ORDER BY H.SIRANO, H.REFNO"_s);
    lines.exec({{u"FISNO"_s, fisno}});
    while (lines.next())
        source.lines << QuotationOrderLine{TekharRow::fromQuery(lines), lines.text(u"XSTOKTIPI"_s)};
    lines.finish();
    source.today = session.Bugun;
    bool whole = false;
    // "30" gives 30 days, while an empty text or "30.5" fails the conversion and counts as 0.
    const int term = core::DegerAl(session, u"KART"_s, u"VALOR"_s,
                                   platform::SqlCondition::equals(u"KODU"_s, source.quotation.KODU))
                         .trimmed()
                         .toInt(&whole);
    source.accountTerm = whole ? term : 0;
    source.localCurrency = session.slot<core::Formats>().DovKod1;
    source.note = printing::rtfToPlainText(source.quotation.TEKLIFACIK);
    return source;
}

// Every refusal, cancellation or failure handled here returns 0; only a saved order returns a
// positive key. The checks run from the shown record to the stored one, and the question comes
// last, so the user is asked only when the order can go ahead.
double SiparisGec2(core::Session &session, const platform::Dataset &header, QObject *sender)
{
    if (!header.isActive() || header.isEmpty() || !onay_kont(session, header))
        return 0;
    const double fisno = header.fieldByName(u"FISNO"_s).asFloat();
    // The order is built from the stored rows, so edits still open on the form would be left out
    // of it.
    if (header.isEditing() || fisno <= 0) {
        core::UyariGoster(messages::SaveFirst);
        return 0;
    }
    // The lock lasts until this function returns, covering the read, the question and the call
    // that opens the order form.
    const core::RecordKeyLock lock(session, u"TEKLIF"_s, u"FISNO"_s, fisno);
    if (!lock.held())
        return 0;
    QuotationOrderSource source = readQuotationOrderSource(session, fisno);
    const TeklifRow &q = source.quotation;
    // Approval is tested again on the row read under the lock, since the form's copy may be older
    // than the stored one.
    if (q.FISNO <= 0 || !isApproved(session, q.ONAYKODU)) {
        core::UyariGoster(messages::NotApproved);
        return 0;
    }
    // Only a "Verilen" quotation is subject to the account's shipping block. An Abort ends the
    // transfer without a further message here.
    if (q.FISTURU.trimmed() == u"Verilen"_s) {
        try {
            accounts::SevkEngelKontrol(session, q.KODU);
        } catch (const platform::Abort &) {
            return 0;
        }
    }
    if (q.TEKKABUL.trimmed().isEmpty() || !isDateGiven(q.KABULTAR)) {
        core::UyariGoster(conversion::messages::EnterAcceptance);
        return 0;
    }
    // An earlier order only warns; the question that follows lets the user go on and make another.
    if (session.DBConn.scalar(u"SELECT COUNT(*) FROM SIPM WHERE TEKREFNO = :FISNO"_s, {{u"FISNO"_s, fisno}}).toInt() > 0)
        core::UyariGoster(conversion::messages::EarlierOrder);
    if (core::MesajGoster(conversion::messages::AskOrder, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return 0;

    // Shared because the opener receives it inside a QVariant while this function keeps its own
    // reference to read the outcome after the call.
    const auto handoff = std::make_shared<documents::OrderDraftHandoff>(quotationOrderDraft(source));
    try {
        session.registry().part<core::FormOpeners>().open(
            u"siparisAc"_s,
            {.session = session,
             .lyeni = true,
             .sender = sender,
             .extras = {{u"cFisTuru"_s, orderKindOfQuotation(q.FISTURU)},
                        {QLatin1String(documents::OrderDraftHandoff::extraName), QVariant::fromValue(handoff)}}});
    } catch (const std::exception &) {
        // Whatever stopped the transfer; the order form stays with what it took.
        core::UyariGoster(conversion::messages::TransferFailed);
        return 0;
    }
    // No order form (the section not available) has told so itself.
    if (!handoff->taken())
        return 0;
    // Once the draft has been taken, success needs both no reported failure and a key above 0.
    if (handoff->hasFailed() || handoff->savedKey() <= 0) {
        core::UyariGoster(conversion::messages::TransferFailed);
        return 0;
    }
    return handoff->savedKey();
}

} // namespace vexa::quotations
