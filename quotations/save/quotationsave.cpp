/*
 * Completes and checks a quotation around its save, in steps that run in a fixed order: prepare(),
 * testDocumentNumber(), linesWritten(), saved(). Private holds what outlives a single step: the
 * answer about a duplicate number, given in prepare() and spent in testDocumentNumber(), and the
 * stock cards read for the lines. Within prepare() the line values are settled first, then the
 * totals, then the risk check, because each works on what the one before it wrote. The header is
 * changed through its dataset, while the package components are replaced by SQL and reach the line
 * dataset when saved() reloads it.
 */
#include "quotations/save/quotationsave.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/records/quotationrecords.h"
#include "quotations/rows/teklif.h"
#include "quotations/save/quotationchecks.h"
#include "quotations/save/fieldvalues.h"
#include "quotations/save/quotationgates.h"
#include "quotations/save/saveparameters.h"
#include "quotations/totals/quotationdatasets.h"

#include "core/counters/documentnumbers.h"
#include "core/counters/generatednames.h"
#include "core/dictionary/valuelookup.h"
#include "core/session/session.h"
#include "core/users/personnel.h"
#include "documents/packages/teklifpaketac.h"
#include "invoicing/documents/nochangescope.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/query.h"

#include <QHash>
#include <utility>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using invoicing::NoChangeScope;
using platform::Dataset;

namespace {

/// What a line takes from its stock card at the save.
struct StockPrices
{
    // The zeros and empty texts stand for a stock code that has no card.
    double purchasePrice = 0;
    QString purchaseCurrency;
    // Expressed in salesCurrency; it passes through toLocal before it reaches a line.
    double floorPrice = 0;
    QString salesCurrency;
    double factor = 0;
    // Takes the place of `factor` when the account's SEHIRDISI is "E".
    double outOfTownFactor = 0;
};

} // namespace

struct QuotationSave::Private
{
    Private(core::Session &s, QuotationDocument &doc)
        : session(s)
        , document(doc)
        , stock(s.DBConn, u"SELECT GIRFIYAT, GIRPCNS, DIPFIYAT, SATPCNS, ALISKATSAYI, ALISKATSAYI2 FROM STOK "
                          "WHERE STOKKOD = :STOKKOD"_s)
    {
    }

    /// The stock card's prices, each card read once a save.
    const StockPrices &pricesOf(const QString &code)
    {
        // The reference returned points into the hash, and a later insert may move the entries.
        // Use it before asking for another code, as prepareLines() does within one line.
        const auto found = prices.constFind(code);
        if (found != prices.cend())
            return *found;
        // A code without a card keeps these defaults and is cached as well, so it is not queried
        // again for the next line.
        StockPrices read;
        stock.exec({{u"STOKKOD"_s, code}});
        if (stock.next())
            read = {stock.number(u"GIRFIYAT"_s), stock.text(u"GIRPCNS"_s),    stock.number(u"DIPFIYAT"_s),
                    stock.text(u"SATPCNS"_s),    stock.number(u"ALISKATSAYI"_s), stock.number(u"ALISKATSAYI2"_s)};
        stock.finish();
        return *prices.insert(code, read);
    }

    core::Session &session;
    QuotationDocument &document;
    platform::Query stock;
    QHash<QString, StockPrices> prices;
    /// The user answered Evet to a document number already stored.
    bool numberAccepted = false;
};

QuotationSave::QuotationSave(core::Session &session, QuotationDocument &document)
    : d(std::make_unique<Private>(session, document))
{
}

QuotationSave::~QuotationSave() = default;

void QuotationSave::prepare()
{
    QuotationDocument &doc = d->document;
    core::Session &s = d->session;
    // An answer belongs to the save that asked it.
    d->numberAccepted = false;
    // The flag was cleared just above, so if the check leaves by an exception no earlier answer
    // survives.
    d->numberAccepted = checkQuotationBeforeSave(s, doc);
    // Must come before checkFloorPrices, since this is where DIPFIYAT is filled or replaced for
    // lines whose stock has changed.
    prepareLines();
    checkFloorPrices(s, doc);
    const NoChangeScope quiet(doc.NoChange);
    stokharu_toplamal(s, doc.teklif, doc.tekhar);
    // The risk is that of the total as it is about to be stored.
    checkQuotationRisk(s, doc);
    Dataset &h = doc.teklif;
    // A reference is generated just for a blank field, so one already given stays the same through
    // later saves.
    if (fieldText(h, u"TAKIPREFNO"_s).trimmed().isEmpty())
        h.fieldByName(u"TAKIPREFNO"_s).setValue(core::ZamanliAdAl(s, fieldText(h, u"KODU"_s)));
}

/// Each line as the save stores it: the header's date, key and address,
/// its nets, and what it keeps of its stock card while its stock is the
/// one they were read for (STOKKODOLD), then its amounts.
void QuotationSave::prepareLines()
{
    QuotationDocument &doc = d->document;
    core::Session &s = d->session;
    Dataset &h = doc.teklif;
    Dataset &l = doc.tekhar;
    const NoChangeScope quiet(doc.NoChange);
    const platform::HeldControls held(l);
    // Emptied for each save, so that a card edited since the last one is read afresh.
    d->prices.clear();
    const bool purchaseFromStock = parameters::PurchasePriceFromStock.read(s);
    const bool outOfTown = core::DegerAl(s, u"KART"_s, u"SEHIRDISI"_s,
                                         platform::SqlCondition::equals(u"KODU"_s, fieldText(h, u"KODU"_s)))
                               .trimmed()
                           == QLatin1String("E");
    // The header is turned into a row once, before the loop, as the currency conversion of each
    // floor price takes it in that form.
    const TeklifRow quotation = TeklifRow::fromRecord(h);
    const QVariant date = h.fieldByName(u"TARIH"_s).value();
    const QVariant fisno = h.fieldByName(u"FISNO"_s).value();
    const QVariant address = h.fieldByName(u"ADRESKOD"_s).value();
    const double headerProject = fieldNumber(h, u"PRJNO"_s);
    // The line's fields, looked up once for every line.
    platform::Field &tarih = l.fieldByName(u"TARIH"_s);
    platform::Field &lineFisno = l.fieldByName(u"FISNO"_s);
    platform::Field &adreskod = l.fieldByName(u"ADRESKOD"_s);
    platform::Field &stokkod = l.fieldByName(u"STOKKOD"_s);
    platform::Field &stokkodold = l.fieldByName(u"STOKKODOLD"_s);
    platform::Field &girfiyat = l.fieldByName(u"GIRFIYAT"_s);
    platform::Field &girpcns = l.fieldByName(u"GIRPCNS"_s);
    platform::Field &dipfiyat = l.fieldByName(u"DIPFIYAT"_s);
    platform::Field &diptutar = l.fieldByName(u"DIPTUTAR"_s);
    platform::Field &miktar = l.fieldByName(u"MIKTAR"_s);
    platform::Field &aliskatsayi = l.fieldByName(u"ALISKATSAYI"_s);
    platform::Field &prjno = l.fieldByName(u"PRJNO"_s);
    // The loop moves the dataset's cursor; the position is kept here and put back at the end, so
    // the user's current line does not change.
    const int current = l.recNo();
    for (int recNo = 1; recNo <= l.recordCount(); ++recNo) {
        l.setRecNo(recNo);
        l.edit();
        tarih.setValue(date);
        lineFisno.setValue(fisno);
        // An address of the line's own is kept; the header's fills in just where the line has
        // none.
        if (adreskod.asString().trimmed().isEmpty())
            adreskod.setValue(address);
        SatirNetHesapla(s, h, l);

        // Edit is requested again, so the writes below do not depend on the state in which
        // SatirNetHesapla leaves the row.
        l.edit();
        const QString stockCode = stokkod.asString();
        const QString previous = stokkodold.asString();
        // True when the card values on the line were read for the stock it still carries. An empty
        // STOKKODOLD counts as changed, so a line saved for the first time takes its values from
        // the card.
        const bool unchanged = !previous.isEmpty() && previous == stockCode;
        const StockPrices &card = d->pricesOf(stockCode);
        // With the parameter on, a price of 120 stays while the stock is the same. It is replaced
        // by the card's price when the stock changes, and a price of 0 is filled from the card
        // even for the same stock.
        if (purchaseFromStock && !(girfiyat.asFloat() != 0 && unchanged)) {
            girfiyat.setValue(card.purchasePrice);
            girpcns.setValue(card.purchaseCurrency);
        }
        // Runs whatever the parameter says: an empty currency, or one belonging to another stock,
        // is taken from the card.
        if (!(!girpcns.asString().isEmpty() && unchanged))
            girpcns.setValue(card.purchaseCurrency);
        // The card's floor price is in its sales currency, so it is converted with the header's
        // values before it is stored.
        if (!(dipfiyat.asFloat() != 0 && unchanged))
            dipfiyat.setValue(toLocal(quotation, card.salesCurrency, card.floorPrice));
        // Computed at each save even when the floor price is kept, because the quantity may have
        // changed: 80 at quantity 3 gives 240.
        diptutar.setValue(dipfiyat.asFloat() * miktar.asFloat());
        if (!(aliskatsayi.asFloat() != 0 && unchanged))
            aliskatsayi.setValue(outOfTown ? card.outOfTownFactor : card.factor);
        // Must follow the tests above. Written earlier, it would not alter `unchanged`, but the
        // line would already claim values for a stock whose card had not yet been applied.
        stokkodold.setValue(stockCode);
        // A line project below 1 counts as none. With header project 12, a line holding 0 takes 12
        // and a line holding 5 keeps it.
        if (prjno.asFloat() < 1 && headerProject > 0)
            prjno.setValue(headerProject);
        // Last in the loop, so the line's amounts are worked out from the finished values.
        stokharu_satirhes(s, h, l);
    }
    l.setRecNo(current);
}

void QuotationSave::testDocumentNumber()
{
    QuotationDocument &doc = d->document;
    Dataset &h = doc.teklif;
    // The answer is spent by the one transaction that follows it, whether
    // it commits or not.
    if (std::exchange(d->numberAccepted, false))
        return;
    const QString number = fieldText(h, u"EVRAKNO"_s);
    // The quotation's own FISNO goes along as the key, beside the number it asks for.
    const QString taken = core::takeDocumentNumber(d->session.DBConn, u"TEKLIF"_s, u"EVRAKNO"_s, number, {u"FISNO"_s}, {},
                                                   {h.fieldByName(u"FISNO"_s).value()}, doc.numberProposal);
    // The number handed back may differ from the one asked for, or fill in an empty one; the
    // header is written just in that case.
    if (taken != number) {
        const NoChangeScope quiet(doc.NoChange);
        h.fieldByName(u"EVRAKNO"_s).setValue(taken);
    }
}

void QuotationSave::linesWritten()
{
    QuotationDocument &doc = d->document;
    core::Session &s = d->session;
    Dataset &h = doc.teklif;
    const double fisno = fieldNumber(h, u"FISNO"_s);
    // The header is stored after the lines, so its Insert state still marks a new quotation at
    // this point.
    if (h.state() == Dataset::State::Insert)
        writeCreationRows(s, fisno, core::PersKoduAl(s));
    // The components follow the lines as they now stand.
    s.DBConn.exec(u"DELETE FROM TEKHAR WHERE FISNO = :FISNO AND COALESCE(REFNOK, 0) <> 0"_s, {{u"FISNO"_s, fisno}});
    // Relies on the delete just before it: rows with a nonzero REFNOK are gone, so regenerating
    // the components does not double them.
    documents::TeklifPaketAc(s, fisno);
    const NoChangeScope quiet(doc.NoChange);
    normaliseFollowUp(h);
    // Calling an empty std::function throws, so an unset callback is skipped and DETROWH keeps its
    // value.
    if (rowHeight)
        h.fieldByName(u"DETROWH"_s).setValue(rowHeight());
    h.fieldByName(u"AKTAR"_s).setValue(QString());
    h.fieldByName(u"AKTAR2"_s).setValue(QString());
}

void QuotationSave::saved()
{
    // The components were deleted and rebuilt behind the dataset's back, so the lines have to be
    // read again to match the table.
    d->document.loadLines();
}

} // namespace vexa::quotations
