/*
 * Turns the XML of a received invoice or waybill into three in-memory datasets: a proposed account
 * card, one header row and the document's lines. readReceivedDocument checks the UUID, loads the
 * XML, reads its values into a ReceivedDocument and gives the datasets their columns. It then
 * finds the supplier's account or proposes one, fills the header, fills the lines and hands both
 * to the totals engine. That order matters: header and lines carry the account code, and an
 * invoice line without a rate takes the header's FKDV. The keys set here are provisional, and
 * saving replaces them.
 */
#include "edocuments/incoming/incomingdraft.h"

#include "edocuments/common/codemappings.h"
#include "edocuments/incoming/incomingparameters.h"
#include "edocuments/incoming/receivedvalues.h"
#include "edocuments/incoming/receivedxml.h"

#include "core/dictionary/fielddictionary.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "invoicing/invoicingparameters.h"
#include "invoicing/kinds/slipkinds.h"
#include "invoicing/totals/datasettotals.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"

#include <QHash>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

/// Sets a field of the record being edited; a text longer than its column
/// is cut to it.
void set(platform::Field &field, const QVariant &value)
{
    // An invalid date stands for one the document does not give, so the field is emptied. In the
    // branch after it, a field of size 0 counts as unlimited and takes its text whole; with a size
    // of 15, a text of 20 characters keeps its first 15.
    if (value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid())
        field.clear();
    else if (value.typeId() == QMetaType::QString && field.size() > 0 && value.toString().size() > field.size())
        field.setValue(value.toString().left(field.size()));
    else
        field.setValue(value);
}

void set(platform::Dataset &rows, QLatin1StringView name, const QVariant &value)
{
    set(rows.fieldByName(name), value);
}

void setAll(platform::Dataset &rows, std::initializer_list<QLatin1StringView> names, const QVariant &value)
{
    for (const QLatin1StringView name : names)
        set(rows, name, value);
}

/// The fields of the lines, each found once for all of them.
class LineFields
{
public:
    explicit LineFields(platform::Dataset &rows)
        : m_rows(rows)
    {
    }

    void set(QLatin1StringView name, const QVariant &value)
    {
        // The key is the address of the literal, not its text. The same name written in two places
        // may have two addresses; that costs a second fieldByName but still reaches the same
        // field.
        auto found = m_fields.constFind(name.data());
        if (found == m_fields.cend())
            found = m_fields.insert(name.data(), &m_rows.fieldByName(name));
        // The namespace is spelled out because a plain `set` would find this class's own member,
        // which takes a name and not a field.
        edocuments::set(**found, value);
    }
    void setAll(std::initializer_list<QLatin1StringView> names, const QVariant &value)
    {
        for (const QLatin1StringView name : names)
            set(name, value);
    }

private:
    // The dataset must outlive this object and keep its fields in place, since the hash holds
    // pointers to them.
    platform::Dataset &m_rows;
    // Keyed by the names' literals, which stay where they are.
    QHash<const char *, platform::Field *> m_fields;
};

bool isBlank(const QString &text)
{
    // all_of over no characters is true, so an empty text counts as blank too.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

/// The lookups of one reading, each asked once per distinct value: a
/// document names its items and units again and again.
class Lookups
{
public:
    Lookups(core::Session &session)
        : m_session(session)
    {
    }

    /// The account whose tax number is `taxNumber`, the first by code.
    QString accountOfTaxNumber(const QString &taxNumber)
    {
        // The order makes the choice stable when several accounts share one tax number. No match
        // gives an empty text, which the caller takes as "no account". Nothing is cached, as one
        // reading asks this once.
        platform::Query q(m_session.DBConn, u"SELECT KODU FROM KART WHERE VNUMARA = :VNUMARA ORDER BY KODU"_s);
        q.exec({{u"VNUMARA"_s, taxNumber}});
        return q.next() ? q.value(0).toString() : QString();
    }

    /// The unit of stock card `code`; none without a card.
    std::optional<QString> stockUnit(const QString &code)
    {
        // A code without a card is remembered as well, as nullopt, so an unknown code repeated on
        // many lines costs one query. The optional keeps "no card" apart from a card whose unit is
        // empty.
        if (const auto found = m_stock.constFind(code); found != m_stock.cend())
            return *found;
        platform::Query q(m_session.DBConn, u"SELECT BIRIM FROM STOK WHERE STOKKOD = :STOKKOD"_s);
        q.exec({{u"STOKKOD"_s, code}});
        const std::optional<QString> unit = q.next() ? std::optional(q.value(0).toString()) : std::nullopt;
        m_stock.insert(code, unit);
        return unit;
    }

    // The cache key is the code alone, without the account. That holds while one Lookups serves
    // one account, as in readReceivedDocument, which makes a new one per reading; sharing it
    // between suppliers would mix up their mappings. The same goes for byName.
    QString byCode(const QString &account, const QString &code)
    {
        return cached(m_codes, code, [&] { return SaticiStokKod(m_session, account, code); });
    }
    QString byName(const QString &account, const QString &name)
    {
        return cached(m_names, name, [&] { return SaticiStokKod2(m_session, account, name); });
    }
    QString unitOfCode(const QString &unitCode)
    {
        return cached(m_units, unitCode, [&] { return BirimGeri(m_session, unitCode); });
    }

private:
    // `ask` runs just on a miss, and an empty answer is stored like any other, so a code with no
    // mapping is not asked again in the same reading.
    template <class F> static QString cached(QHash<QString, QString> &cache, const QString &key, F &&ask)
    {
        if (const auto found = cache.constFind(key); found != cache.cend())
            return *found;
        return *cache.insert(key, ask());
    }

    core::Session &m_session;
    QHash<QString, std::optional<QString>> m_stock;
    QHash<QString, QString> m_codes;
    QHash<QString, QString> m_names;
    QHash<QString, QString> m_units;
};

/// The stock code of a received line: the buyer's code when it names a
/// card, else the mapping of the supplier's code, else of the item's name,
/// else "XXX".
QString stockCodeOf(Lookups &lookups, const QString &account, const ReceivedLine &line)
{
    // The test is whether the card exists, not whether its unit has text: a card with an empty
    // unit still accepts the buyer's code.
    if (!isBlank(line.buyersCode) && lookups.stockUnit(line.buyersCode))
        return line.buyersCode;
    // The mapping is sought by the cut code: a supplier's code of 34 characters is looked up by
    // its first 30.
    const QString sellers = line.sellersCode.left(30);
    // A blank supplier's code skips the lookup and stays blank, which sends the search on to the
    // item's name.
    QString code = isBlank(sellers) ? sellers : lookups.byCode(account, sellers);
    if (isBlank(code))
        code = lookups.byName(account, line.name);
    return isBlank(code) ? u"XXX"_s : code;
}

/// The unit of a received line: the unit mapped to its unit code, else the
/// stock card's, else "XXX".
QString unitOf(Lookups &lookups, const QString &stockCode, const ReceivedLine &line)
{
    // The mapped unit is cut to 15 characters here, before the blank test, so what is tested is
    // what gets stored.
    QString unit = isBlank(line.unitCode) ? QString() : lookups.unitOfCode(line.unitCode).left(15);
    // "XXX" is the mark stockCodeOf gives when nothing matched, so there is no card to ask. A card
    // that is missing after all gives an empty text and so ends as "XXX" too.
    if (isBlank(unit) && stockCode != u"XXX")
        unit = lookups.stockUnit(stockCode).value_or(QString());
    return isBlank(unit) ? u"XXX"_s : unit;
}

QString notesText(const QStringList &notes)
{
    // The break goes before each note, so the text opens with one: notes "A" and "B" give a break,
    // A, a break, B. No notes give an empty text.
    QString text;
    for (const QString &note : notes)
        text += u"\r\n"_s + note;
    return text;
}

// Runs after draft.accountCode has been proposed. The row's presence is itself a signal:
// saveReceivedDocument considers a new card when qKart has a row.
void draftAccount(IncomingDraft &draft, const ReceivedParty &supplier)
{
    platform::Dataset &k = *draft.qKart;
    k.append();
    set(k, "KODU"_L1, draft.accountCode);
    set(k, "FIRMA"_L1, supplier.name.left(100));
    // The three parts are joined by spaces whether or not they have text, so a missing building
    // name leaves two spaces in a row.
    const QString address = supplier.street + u' ' + supplier.buildingName + u' ' + supplier.buildingNumber;
    set(k, "ADRES"_L1, address.left(150));
    set(k, "SEMT"_L1, supplier.district.left(15));
    set(k, "SEHIR"_L1, supplier.city.left(15));
    set(k, "ULKE"_L1, supplier.country.left(15));
    set(k, "VDAIRE"_L1, supplier.taxOffice.left(30));
    set(k, "VNUMARA"_L1, supplier.id.left(15));
    set(k, "CMD"_L1, u"T"_s);
    set(k, "CKP"_L1, u"K"_s);
    k.post();
}

void draftHeader(IncomingDraft &draft, const ReceivedDocument &d, const QString &kind, const QString &depot,
                 const QString &currency, int waybillVat)
{
    const bool invoice = d.kind == ReceivedKind::Invoice;
    platform::Dataset &h = *draft.qStkfis;
    h.append();
    set(h, "FISNO"_L1, 1);
    set(h, "FISTURU"_L1, kind);
    set(h, "TARIH"_L1, d.issueDate);
    set(h, "EVRAKNO"_L1, d.number);
    set(h, "GC"_L1, u"G"_s);
    set(h, "KODU"_L1, draft.accountCode);
    // These are set to 0 and not left null because insertRows leaves out a column that is null in
    // every row. KDVFARK and KDVFARK2 are kept out of the insert by name all the same.
    setAll(h,
           {"FISKONTO"_L1, "SATISKTUT"_L1, "ISKYUZDE"_L1, "TAHKDVTUTAR"_L1, "TEVKDVPAY"_L1, "TEVKDVPAYDA"_L1,
            "TEVKDVTUTAR"_L1, "FISKONTO2"_L1, "FISKONTO3"_L1, "FISKONTO4"_L1, "FISKONTO5"_L1, "ARATUTAR1"_L1,
            "ARATUTAR2"_L1, "ARATUTAR3"_L1, "ARATUTAR4"_L1, "KDVFARK"_L1, "KDVFARK2"_L1},
           0);
    set(h, "DOVKOD"_L1, currency);
    set(h, "DEPOKOD"_L1, depot);
    set(h, "ACIKLAMA"_L1, d.customerSecondId);
    set(h, invoice ? "EFATUUID"_L1 : "EIRSUUID"_L1, draft.uuid);
    set(h, "FISACIK"_L1, notesText(d.notes));
    // The two branches follow what readReceivedValues fills: payment, subtotals and totals for an
    // invoice, despatch date and times for a waybill. A value of the other kind would still be at
    // its default here.
    if (invoice) {
        set(h, "ITARIH"_L1, d.issueDate);
        set(h, "SEVKTAR"_L1, d.issueDate);
        set(h, "FVADE"_L1, d.dueDate.isValid() ? d.dueDate : d.issueDate);
        // The rates are taken by position. Two subtotals of type 0015 with 20 and 10 give FKDV 20
        // and KKDV 10; if the second is of type 4080, KKDV is 0 and so is KDVTOP_2.
        const QString vat = u"0015"_s;
        const double firstRate = subtotalRate(d, vat, 1);
        const double secondRate = subtotalRate(d, vat, 2);
        // `value` gives an empty subtotal past the end of the list, whose blank amount reads as 0.
        // An amount that has text but is no number throws, though it is read just when the rate
        // beside it is above 0.
        const auto subtotalTax = [&](int n) {
            const QString amount = d.subtotals.value(n - 1).amount;
            return isBlank(amount) ? 0 : receivedNumber(amount, u"TaxSubtotal.TaxAmount"_s);
        };
        set(h, "FKDV"_L1, firstRate);
        set(h, "KKDV"_L1, int(secondRate));
        set(h, "KDVTOP_1"_L1, firstRate > 0 ? subtotalTax(1) : 0);
        set(h, "KDVTOP_2"_L1, secondRate > 0 ? subtotalTax(2) : 0);
        set(h, "ARATUTAR"_L1, d.taxExclusive);
        set(h, "TOPTUTAR"_L1, d.lineExtension);
        setAll(h, {"SISKONTO"_L1, "ISKTUTAR"_L1}, d.allowance);
        set(h, "KDVTOP"_L1, d.taxTotal);
        setAll(h, {"GENTOP"_L1, "GENTOPC"_L1}, d.taxInclusive);
        setAll(h, {"KAPCREFNO"_L1, "KAPBREFNO"_L1}, 0);
        setAll(h, {"KAPALI"_L1, "KAPALIFAT"_L1, "FATONAY"_L1, "INCELENDI"_L1}, u"H"_s);
        set(h, "MD"_L1, u"M"_s);
        set(h, "FTOPLU"_L1, u""_s);
        set(h, "EFODMNOT"_L1, d.paymentNote);
        set(h, "EFODMKOD"_L1, d.paymentCode);
        set(h, "KKEG1"_L1,
            subtotalAmount(d, u"4080"_s, 1) + subtotalAmount(d, u"4080"_s, 2) + subtotalAmount(d, u"4081"_s, 1)
                + subtotalAmount(d, u"4081"_s, 2));
        set(h, "KKEG2"_L1, subtotalAmount(d, u"8006"_s, 1));
    } else {
        set(h, "SEVKTAR"_L1, d.despatchDate);
        set(h, "ISAAT"_L1, d.issueTime);
        set(h, "SSAAT"_L1, d.despatchTime);
        set(h, "FVADE"_L1, d.issueDate);
        set(h, "FKDV"_L1, waybillVat);
        set(h, "KKDV"_L1, waybillVat);
        // The reader takes no money totals from a waybill, so these columns start at 0.
        setAll(h,
               {"KDVTOP_1"_L1, "KDVTOP_2"_L1, "ARATUTAR"_L1, "TOPTUTAR"_L1, "SISKONTO"_L1, "ISKTUTAR"_L1,
                "KDVTOP"_L1, "GENTOP"_L1, "GENTOPC"_L1, "KKEG1"_L1, "KKEG2"_L1},
               0);
    }
    h.post();
}

// Needs draft.accountCode settled and the header row filled. Adds one row per received line, in
// document order, and leaves the amounts to the totals engine.
void draftLines(IncomingDraft &draft, Lookups &lookups, const ReceivedDocument &d, const QString &kind,
                const QString &depot, const QString &currency, int waybillVat)
{
    const bool invoice = d.kind == ReceivedKind::Invoice;
    // For an invoice this is the rate of the first subtotal when its type is 0015, else 0.
    const double headerVat = draft.qStkfis->fieldByName("FKDV"_L1).asFloat();
    platform::Dataset &l = *draft.qStokHar;
    LineFields f(l);
    l.disableControls();
    int n = 0;
    for (const ReceivedLine &line : d.lines) {
        // Found once and kept, because the choice of the unit below depends on it as well.
        const QString stockCode = stockCodeOf(lookups, draft.accountCode, line);
        l.append();
        // Counts 1, 2, 3 within the draft; saving renumbers the rows from the counter in the same
        // order.
        f.set("REFNO"_L1, ++n);
        // A line belongs to its header through FISNO for an invoice and through IFISNO for a
        // waybill, with the other at 0. The 1 is the header's provisional FISNO.
        f.set("FISNO"_L1, invoice ? 1 : 0);
        f.set("IFISNO"_L1, invoice ? 0 : 1);
        f.set("FISTURU"_L1, kind);
        f.set("TARIH"_L1, d.issueDate);
        f.set("STOKKOD"_L1, stockCode);
        f.set("ACIKLAMA"_L1, line.name);
        f.set("GC"_L1, u"G"_s);
        f.set("BIRIM"_L1, unitOf(lookups, stockCode, line));
        f.set("BCARPAN"_L1, 1);
        f.set("MIKTAR"_L1, line.quantity);
        f.set("FIYAT"_L1, line.price);
        // TUTAR, TUTARTL, INDIRIM, INDIRIMD and the net amounts are the
        // totals engine's, below.
        f.set("DOVKOD"_L1, currency);
        f.set("DOVKUR"_L1, 1);
        double vat = line.vat;
        // The reader gives 0 for a rate that is missing, unreadable or stated as 0, so all three
        // take the document's rate. On an invoice whose FKDV is 20, a line without a percent gets
        // 20.
        if (vat == 0)
            vat = invoice ? headerVat : waybillVat;
        f.set("KDV"_L1, vat);
        f.setAll({"REFNOK"_L1, "ISKONTO"_L1, "ISKONTO2"_L1, "ISKONTO3"_L1, "MASRAF1"_L1, "MASRAF2"_L1, "CREFNO"_L1,
                  "SIPHNO"_L1},
                 0);
        f.set("KDVDAH"_L1, u"H"_s);
        f.set("KODU"_L1, draft.accountCode);
        f.set("KAYNAK"_L1, invoice ? u"F"_s : u"I"_s);
        f.setAll({"GARANTI"_L1, "HASARLI"_L1}, u"H"_s);
        f.set("MD"_L1, u"M"_s);
        f.set("DEPOKOD"_L1, depot);
        l.post();
    }
    l.enableControls();
}

/// The waybill's rate where it names none: the parameter's, else the
/// general VAT rate.
int waybillVatRate(core::Session &session)
{
    // A parameter of 0 or below hands over to the general rate: 0 here with a general rate of 20
    // gives 20.
    const int rate = parameters::ReceivedWaybillVatRate.read(session);
    return rate > 0 ? rate : invoicing::parameters::DefaultVatRate.read(session);
}

} // namespace

// The datasets exist from the start but have no columns until a reading creates and opens them.
IncomingDraft::IncomingDraft()
    : qKart(std::make_unique<platform::MemoryDataset>())
    , qStkfis(std::make_unique<platform::MemoryDataset>())
    , qStokHar(std::make_unique<platform::MemoryDataset>())
{
}

// The destructor and the moves are defaulted here because the header merely forward-declares
// MemoryDataset, and unique_ptr needs the complete type to delete it.
IncomingDraft::~IncomingDraft() = default;
IncomingDraft::IncomingDraft(IncomingDraft &&) noexcept = default;
IncomingDraft &IncomingDraft::operator=(IncomingDraft &&) noexcept = default;

bool IncomingDraft::isRead() const
{
    // The pointer is tested first because a draft that has been moved from holds null datasets.
    return qStkfis && qStkfis->isActive() && qStkfis->recordCount() > 0;
}

// The values are not read here, so a missing IssueDate or a quantity that is no number, which
// readReceivedDocument refuses, goes unnoticed.
QStringList receivedDocumentLines(ReceivedKind kind, const QByteArray &xml)
{
    pugi::xml_document document;
    loadReceivedXml(document, kind, xml);
    return flattenedLines(document, kind);
}

IncomingDraft readReceivedDocument(core::Session &session, ReceivedKind kind, const QByteArray &xml,
                                   const QString &uuid, const QString &chosenKind, const QString &depot)
{
    IncomingDraft draft;
    draft.kind = kind;
    draft.uuid = checkedReceivedUuid(uuid);
    pugi::xml_document document;
    loadReceivedXml(document, kind, xml);
    draft.documentLines = flattenedLines(document, kind);
    // A required value that is missing or does not read throws here, before the datasets are set
    // up and before the database is asked about accounts, stock or units.
    const ReceivedDocument d = readReceivedValues(document, kind);
    const bool invoice = kind == ReceivedKind::Invoice;

    core::AlanlariOlustur(session, u"KART"_s, *draft.qKart);
    // qStkfis has the columns of one table or the other, so a column that just one of them has
    // must be set in that kind's branch of draftHeader.
    core::AlanlariOlustur(session, invoice ? u"STKFIS"_s : u"IRSM"_s, *draft.qStkfis);
    core::AlanlariOlustur(session, u"STOKHAR"_s, *draft.qStokHar);
    draft.qKart->open();
    draft.qStkfis->open();
    draft.qStokHar->open();

    Lookups lookups(session);
    draft.taxNumber = d.supplier.id;
    // A blank number is not looked up, as it could match accounts that have none recorded. The
    // code then stays empty and a new account is proposed.
    if (!isBlank(d.supplier.id))
        draft.accountCode = lookups.accountOfTaxNumber(d.supplier.id.trimmed());
    draft.accountState = u"Cari kart mevcut"_s;
    if (isBlank(draft.accountCode)) {
        // The proposal is the first 20 characters of the supplier's name. A blank name leaves the
        // code blank, and saveRefusal then asks for one.
        draft.accountCode = d.supplier.name.left(20);
        draft.accountState = u"Yeni cari kart açılacak"_s;
        draftAccount(draft, d.supplier);
    }
    const QString currency = session.slot<core::Formats>().DovKod1;
    // An invoice has no use for this rate, as its lines fall back to the header's FKDV; the 0 is
    // never read on that path.
    const int waybillVat = invoice ? 0 : waybillVatRate(session);
    draftHeader(draft, d, chosenKind, depot, currency, waybillVat);
    draftLines(draft, lookups, d, chosenKind, depot, currency, waybillVat);

    // The document's stated totals give way to the program's own: the lines
    // priced and the header totalled as the slip and waybill forms do.
    const invoicing::SlipKind *slipKind = invoicing::slipKindNamed(chosenKind);
    // The code tells the totals engine which kind of document it works on: 99 for a waybill, the
    // kind's own code for an invoice, and 03 when the chosen name is no known kind.
    const QString typeCode = !invoice ? u"99"_s : slipKind ? slipKind->code : u"03"_s;
    const int defaultVat = invoice ? invoicing::parameters::DefaultVatRate.read(session) : waybillVat;
    invoicing::FisHesapla(session, *draft.qStkfis, *draft.qStokHar, defaultVat, typeCode);
    // The totals may leave the header row in editing; posting it makes them part of the row before
    // the draft is handed over.
    if (draft.qStkfis->isEditing())
        draft.qStkfis->post();
    // The bytes are kept unchanged, since storeReceivedCopy writes them out as the document's
    // copy.
    draft.xml = xml;
    return draft;
}

} // namespace vexa::edocuments
