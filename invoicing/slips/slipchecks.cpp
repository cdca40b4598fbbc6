/*
 * Decides whether a slip or a waybill may be saved, by running its header, its lines and then the
 * account's risk through one ordered list of checks. A check that fails shows its message and ends
 * the run by an exception, so later checks may rely on earlier ones having passed. Questions work
 * the same way: an answer other than yes stops the save. The checks mostly read, but they also set
 * the header's direction GC, move the current line and open the serials when needed. Codes that
 * have passed are remembered for the length of one run.
 */
#include "invoicing/slips/slipchecks.h"

#include "invoicing/documents/nochangescope.h"
#include "invoicing/documents/requiredlinefields.h"
#include "invoicing/documents/slipcodecolumns.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingparameters.h"
#include "invoicing/kinds/slipkinds.h"
#include "invoicing/waybills/waybillkinds.h"

#include "accounts/checks/accountchecks.h"
#include "core/checks/codechecks.h"
#include "core/counters/documentnumbers.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/parameters/parameters.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "ledger/ledgerchecks.h"
#include "platform/abort.h"
#include "platform/data/distincttexts.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/logicerror.h"
#include "stock/checks/floorprice.h"
#include "stock/checks/stockchecks.h"
#include "stock/checks/stockrights.h"
#include "treasury/cash/cashboxrights.h"
#include "treasury/checks/treasurychecks.h"
#include "treasury/rates/rates.h"

#include <QHash>
#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString Purchase = u"Alış"_s;
const QString Sale = u"Satış"_s;
const QString ExportScenario = u"3"_s;
const QString ExemptInvoice = u"ISTISNA"_s;

/// The line columns an export invoice's lines must fill.
const QStringList ExportColumns{u"BOULKE"_s, u"GTIPNO"_s, u"GOSEKLI"_s, u"KAPCINSI"_s, u"TESLIMSARTI"_s};

/// Which document the checks run on: a slip's header is an STKFIS row, a
/// waybill's an IRSM row; the lines are checked alike.
enum class CheckedDocument { Slip, Waybill };

// One object serves one run: it keeps references to the document's header and lines, while the
// slip kind is copied at the start. Its caches hold field pointers and passed codes and are not
// refreshed, so it must not outlive the call or be reused after the data has changed.
class SlipChecks
{
public:
    SlipChecks(core::Session &session, StockDocument &document, CheckedDocument checked)
        : m_session(session)
        , m_document(document)
        , h(document.header)
        , l(document.lines)
        , m_fisTuru(document.header.fieldByName(u"FISTURU"_s).asString())
        , m_waybill(checked == CheckedDocument::Waybill)
    {
    }

    void run()
    {
        // The settings the checks read for every line are read once.
        const core::ParameterHold settings(m_session);
        // A waybill leaves here, so the account's e-invoice data, which checkHeader reads, stays
        // empty for it.
        if (m_waybill) {
            checkWaybillHeader();
            checkLines();
            checkWaybillRisk();
            return;
        }
        checkHeader();
        // The header goes first because the line checks use what it settles: the direction GC and,
        // for export invoices, the account's scenario.
        const bool fromWaybill = checkLines();
        checkAfterLines(fromWaybill);
    }

private:
    /// The field `name` of `d`, found once per run: the checks read the same
    /// fields of every line, and a field is found by a search of its
    /// dataset's.
    const platform::Field &field(const Dataset &d, const QString &name) const
    {
        // The cache is split by dataset because header and lines share column names such as
        // DEPOKOD, MASKOD and ITHKODU.
        QHash<QString, const platform::Field *> &known = m_fields[&d];
        auto found = known.constFind(name);
        if (found == known.cend())
            found = known.insert(name, &d.fieldByName(name));
        return **found;
    }
    QString text(const Dataset &d, const QString &name) const { return field(d, name).asString(); }
    QString trimmed(const Dataset &d, const QString &name) const { return text(d, name).trimmed(); }
    bool blank(const Dataset &d, const QString &name) const { return trimmed(d, name).isEmpty(); }
    double number(const Dataset &d, const QString &name) const { return field(d, name).asFloat(); }
    /// Whether the header's number is the one the document proposed, which
    /// the save takes again when it is stored meanwhile.
    bool proposed(const Dataset &h) const
    {
        return m_document.numberProposal.holds(text(h, u"EVRAKNO"_s), h.fieldByName(u"FISNO"_s).value());
    }

    [[noreturn]] void refuse(const QString &message) { core::refuse(m_session, message); }
    void ask(const QString &question)
    {
        // Closing the question without choosing yes counts as no. Abort carries no message of its
        // own, as the user has just answered.
        if (core::MesajGoster(question, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
            throw platform::Abort();
    }

    /// The code of a slip code column (slipCodeColumns) must exist: a
    /// missing one is offered its card and refused, whether or not the line
    /// column keeps it as it is typed.
    void requireColumnCode(const QString &column, const QString &value, const QString &stockCode = {})
    {
        // An empty code passes here, so a column that must be filled needs its own blank test. The
        // stock code is part of the key, so a lot is looked up again for another item.
        if (value.isEmpty() || !firstTime(column, value, stockCode))
            return;
        for (const SlipCodeColumn &known : slipCodeColumns()) {
            if (known.column != column)
                continue;
            // The column's definition is copied before its rule is made stricter, so the shared
            // list keeps its own setting.
            SlipCodeColumn refused = known;
            refused.missing = SlipCodeColumn::Missing::Refuse;
            checkSlipCode(m_session, refused, value, stockCode);
            return;
        }
        // Reached when a caller names a column that slipCodeColumns does not list. That is a
        // mistake in the program, not in the user's data, and so raises a LogicError.
        throw platform::LogicError(u"Kod kontrolü tanımsız: "_s + column);
    }

    /// Whether `value` of `what` (with `extra`) is met for the first time in
    /// this run: a code that passed once passes for every line after.
    bool firstTime(const QString &what, const QString &value, const QString &extra = {})
    {
        // The tabs keep the parts apart, so that "A" with "BC" and "AB" with "C" give different
        // keys.
        const QString key = what + u'\t' + value + u'\t' + extra;
        if (m_passed.contains(key))
            return false;
        // The key is entered before its check has run. This works because a failed check ends the
        // whole run; a check that only warned and went on would be skipped for the next line.
        m_passed.insert(key);
        return true;
    }

    /// The depots and shelves of the header or a line: each must exist and,
    /// where the firm checks them, be the user's.
    void checkDepotsAndShelves(const Dataset &d)
    {
        // Existence comes before the right, so a mistyped code is reported as missing and not as
        // forbidden.
        for (const char *depot : {"DEPOKOD", "DEPOKODK"})
            requireColumnCode(QLatin1String(depot), text(d, QLatin1String(depot)));
        // Both columns share one key, so a depot that appears as depot and as counter depot is
        // tested for the user's right once per run.
        for (const char *depot : {"DEPOKOD", "DEPOKODK"})
            if (firstTime(u"depot right"_s, trimmed(d, QLatin1String(depot))))
                core::abortUnless(stock::DepoKoduKontrol(m_session, trimmed(d, QLatin1String(depot)), core::Notify::Show));
        for (const char *shelf : {"RAFKODU", "RAFKODUK"})
            requireColumnCode(QLatin1String(shelf), text(d, QLatin1String(shelf)));
        for (const char *shelf : {"RAFKODU", "RAFKODUK"})
            if (firstTime(u"shelf right"_s, trimmed(d, QLatin1String(shelf))))
                core::abortUnless(stock::RafKoduKontrol(m_session, trimmed(d, QLatin1String(shelf)), core::Notify::Show));
    }

    /// The depot and the counter depot of a waybill's header: each must exist
    /// and, where the firm checks them, be the user's.
    void checkDepots(const Dataset &d)
    {
        // Shelves are left to the lines here. The existence results are remembered and spare the
        // lines a second lookup, while the right is not remembered and is tested once more when
        // the lines come.
        for (const char *depot : {"DEPOKOD", "DEPOKODK"})
            requireColumnCode(QLatin1String(depot), text(d, QLatin1String(depot)));
        for (const char *depot : {"DEPOKOD", "DEPOKODK"})
            core::abortUnless(stock::DepoKoduKontrol(m_session, trimmed(d, QLatin1String(depot)), core::Notify::Show));
    }

    void checkLedgerAccount(const Dataset &d)
    {
        requireColumnCode(u"MUHKODU"_s, text(d, u"MUHKODU"_s));
        core::abortUnless(ledger::HesapKoduKontrol(m_session, trimmed(d, u"MUHKODU"_s), core::Notify::Show));
    }

    /// The account's e-invoice flag (blank counts as "0") and scenario.
    void readAccount()
    {
        // An account that isn't found leaves the scenario empty and the flag "0", so it counts as
        // a customer without e-invoice.
        platform::Query account(m_session.DBConn, u"SELECT EFATKES, EFATSEN FROM KART WHERE KODU = :KODU"_s);
        account.exec({{u"KODU"_s, text(h, u"KODU"_s)}});
        if (account.next()) {
            m_accountEInvoice = account.value(0).toString().trimmed();
            m_accountScenario = account.value(1).toString().trimmed();
        }
        if (m_accountEInvoice.isEmpty())
            m_accountEInvoice = u"0"_s;
    }

    bool exportInvoice() const
    {
        // Both must hold: the account's scenario and the slip's own EFTIP. Needs readAccount to
        // have run.
        return m_accountScenario == ExportScenario && trimmed(h, u"EFTIP"_s) == ExemptInvoice;
    }

    /// The header of a waybill (irsmBeforePost), in its order; the invoiced
    /// waybill is refused by its save before this.
    void checkWaybillHeader()
    {
        // The delivery block is tested for a new sale alone, so a waybill stored before can still
        // be changed after its customer was blocked.
        if (m_fisTuru == Sale && m_document.startedAsNew)
            accounts::SevkEngelKontrol(m_session, text(h, u"KODU"_s));
        core::abortUnless(core::DonemKontrol(m_session, h.fieldByName(u"TARIH"_s).asDateTime()));
        core::abortUnless(core::YetkiKoduKontrol(m_session, trimmed(h, u"YETKIKODU"_s), core::Notify::Show));
        if (m_fisTuru == Sale || m_fisTuru == u"İade verilen"_s) {
            // Blank and "0" mean the same on both sides, so both are brought to "0" before they
            // are compared.
            const auto flag = [](QString value) { return value.trimmed().isEmpty() ? u"0"_s : value.trimmed(); };
            const QString account = flag(core::DegerAl(m_session, u"KART"_s, u"EIRSKES"_s,
                                                       SqlCondition::equals(u"KODU"_s, text(h, u"KODU"_s))));
            // Asks when the customer takes e-waybills and this waybill isn't marked as one. The
            // user may go on with a paper waybill by answering yes.
            if (account != QLatin1String("0") && flag(text(h, u"EIRSKES"_s)) == QLatin1String("0"))
                ask(messages::EWaybillCustomer);
        }
        const QString gc = waybillGc(m_fisTuru, text(h, u"GC"_s));
        // GC is written when it differs, inside the NoChange scope. It must be right before
        // checkLines, which hands it to the stock balance and floor price checks.
        if (gc != text(h, u"GC"_s)) {
            const NoChangeScope quiet(m_document.NoChange);
            h.fieldByName(u"GC"_s).setValue(gc);
        }
        if (number(h, u"FISNO"_s) == 0 || m_fisTuru.trimmed().isEmpty() || h.fieldByName(u"TARIH"_s).isNull()
            || blank(h, u"KODU"_s))
            core::refuse(m_session, messages::MissingSlipData, u"Uyarı"_s);
        core::requireCode(m_session, u"KART"_s, u"KODU"_s, text(h, u"KODU"_s));
        // Two blank depots are equal too, hence the two messages: both blank gives NoDepot, 01 and
        // 01 gives SameDepots. A blank beside 01 passes.
        if (trimmed(h, u"DEPOKOD"_s) == trimmed(h, u"DEPOKODK"_s))
            core::refuse(m_session, blank(h, u"DEPOKOD"_s) ? messages::NoDepot : messages::SameDepots, u"Uyarı"_s);
        checkDepots(h);
        // For a proposed number the database isn't asked at all, as the first test already settles
        // it.
        if (!proposed(h)
            && core::EvrakNoMukerrer(m_session.DBConn, text(h, u"EVRAKNO"_s), m_fisTuru, u"IRSM"_s, u"FISNO"_s,
                                     number(h, u"FISNO"_s)))
            core::refuse(m_session, messages::DocumentNumberTaken, u"Uyarı"_s);
        // The kind must have its row in STKFISTIP; a text in FISTURU that only looks like a kind
        // is refused.
        if (m_session.DBConn
                .scalar(u"SELECT COUNT(*) FROM STKFISTIP WHERE FISKOD = :FISKOD"_s, {{u"FISKOD"_s, m_fisTuru}})
                .toInt()
            == 0)
            core::refuse(m_session, messages::CorrectSlipKind, u"Uyarı"_s);
        if (l.isEmpty())
            refuse(messages::NoLines);
    }

    /// A waybill posts nothing to the account, so its risk is its whole
    /// total each time, never its total less the stored one.
    void checkWaybillRisk()
    {
        if (m_fisTuru == Sale)
            accounts::RiskKontrol(m_session, accounts::RiskDocument::Waybill, text(h, u"KODU"_s),
                                  number(h, u"GENTOP"_s), 0);
    }

    void checkHeader()
    {
        // The closed slip is refused before anything else, so the user isn't asked questions about
        // a slip that can't be saved.
        if (trimmed(h, u"KAPALI"_s) == QLatin1String("E"))
            refuse(messages::SlipClosed);
        if (m_fisTuru == Sale && m_document.startedAsNew)
            accounts::SevkEngelKontrol(m_session, text(h, u"KODU"_s));
        core::abortUnless(core::DonemKontrol(m_session, h.fieldByName(u"TARIH"_s).asDateTime()));
        core::abortUnless(core::YetkiKoduKontrol(m_session, trimmed(h, u"YETKIKODU"_s), core::Notify::Show));
        // KAPALIFAT and KASAKOD must agree: "E" needs a cash box the user may use, and without "E"
        // a filled cash box is refused.
        if (trimmed(h, u"KAPALIFAT"_s) == QLatin1String("E")) {
            if (blank(h, u"KASAKOD"_s))
                refuse(messages::EnterCashBox);
            core::abortUnless(treasury::KasaKoduKontrol(m_session, trimmed(h, u"KASAKOD"_s), core::Notify::Show));
        } else if (!blank(h, u"KASAKOD"_s)) {
            refuse(messages::NoCashBoxOnOpenInvoice);
        }
        core::abortUnless(ledger::MuhasebeFisKontrol(m_session, number(h, u"MHFISNO"_s)));

        requireColumnCode(u"ITHKODU"_s, text(h, u"ITHKODU"_s));
        checkLedgerAccount(h);
        requireColumnCode(u"MASMERKOD"_s, text(h, u"MASMERKOD"_s));
        requireColumnCode(u"MASKOD"_s, text(h, u"MASKOD"_s));

        // An assembly's header names the product, which DerivedLines::montajupd later writes as a
        // row of its own. With a blank item that row would silently be left out, so it is refused
        // here.
        if (isAssemblyKind(m_fisTuru)) {
            if (blank(h, u"STOKKOD"_s))
                refuse(messages::EnterAssembledItem);
            core::requireCode(m_session, u"STOK"_s, u"STOKKOD"_s, text(h, u"STOKKOD"_s));
        }

        // Must stay ahead of the questions below and of checkLines, which asks exportInvoice for
        // the lines of a slip.
        readAccount();
        if ((m_fisTuru == Sale || m_fisTuru == u"İade verilen"_s) && m_accountEInvoice != QLatin1String("0")) {
            const QString own = trimmed(h, u"EFATKES"_s);
            if (own.isEmpty() || own == QLatin1String("0"))
                ask(messages::EInvoiceCustomer);
        }
        // An export customer may get an invoice of another type, so this is a question and not a
        // refusal. After a yes, exportInvoice is false and the lines need no export columns.
        if (m_accountScenario == ExportScenario && trimmed(h, u"EFTIP"_s) != ExemptInvoice)
            ask(messages::ExportScenarioNotExempt);

        // The direction follows from the kind and the old and present GC. It is settled before the
        // blank test on GC below, which therefore sees the new value.
        const QString gc = gCal(m_fisTuru, text(h, u"GCOLD"_s), text(h, u"GC"_s));
        if (gc != text(h, u"GC"_s)) {
            const NoChangeScope quiet(m_document.NoChange);
            h.fieldByName(u"GC"_s).setValue(gc);
        }

        if (m_session.DBConn
                .scalar(u"SELECT COUNT(*) FROM STKFISTIP WHERE FISKOD = :FISKOD"_s, {{u"FISKOD"_s, m_fisTuru}})
                .toInt()
            == 0)
            refuse(messages::CorrectSlipKind);
        if (h.fieldByName(u"FISNO"_s).isNull() || h.fieldByName(u"TARIH"_s).isNull() || m_fisTuru.trimmed().isEmpty()
            || blank(h, u"DEPOKOD"_s) || blank(h, u"GC"_s) || blank(h, u"MD"_s))
            refuse(messages::MissingSlipData);
        core::requireCode(m_session, u"KART"_s, u"KODU"_s, text(h, u"KODU"_s));
        // Without a counter depot, depotransferupd would skip the lines' other side, and the goods
        // would leave one depot without entering another.
        if (m_fisTuru == QLatin1String("Depo Transfer") && blank(h, u"DEPOKODK"_s))
            refuse(messages::NoCounterDepot);
        checkDepotsAndShelves(h);

        // The test for a number already used is made for invoice kinds alone; other slips may
        // repeat an EVRAKNO.
        if (isInvoiceKind(m_fisTuru)) {
            if (blank(h, u"KODU"_s))
                refuse(messages::MissingSlipData);
            if (!proposed(h)
                && core::EvrakNoMukerrer(m_session.DBConn, text(h, u"EVRAKNO"_s), m_fisTuru, u"STKFIS"_s, u"FISNO"_s,
                                         number(h, u"FISNO"_s)))
                refuse(messages::DocumentNumberTaken);
        }

        const QString system = text(h, u"SISNO"_s);
        // The value found must equal the typed text exactly, so a stored number that differs in a
        // space or in case is refused as well.
        if (!system.trimmed().isEmpty()
            && core::DegerAl(m_session, u"TEKNIKT"_s, u"SISNO"_s, SqlCondition::equals(u"SISNO"_s, system)) != system) {
            // Reset ahead of the refusal, because refuse does not return and a line after it would
            // not run.
            m_document.NoChange = false;
            refuse(messages::NoSuchSystem);
        }

        const double difference = number(h, u"KDVFARK"_s);
        const double difference2 = number(h, u"KDVFARK2"_s);
        const int decimals = m_session.slot<core::Formats>().CarDec;
        // The limit applies to the size of the sum, at CarDec decimals. With a limit of 0.05,
        // differences of 0.03 and 0.04 make 0.07 and are refused, while 0.10 and -0.08 make 0.02
        // and pass. With both differences zero the limit isn't read.
        if ((core::roundedSign(decimals, difference) != 0 || core::roundedSign(decimals, difference2) != 0)
            && core::roundedSign(decimals, std::abs(difference + difference2)
                                               - parameters::MaxVatDifference.read(m_session))
                   > 0) {
            m_document.NoChange = false;
            refuse(messages::VatDifferenceTooLarge);
        }

        if (l.isEmpty())
            refuse(messages::NoLines);
    }

    /// Each line whole before the next; whether one came from a waybill.
    bool checkLines()
    {
        // The line checks read the current record, so the loop has to move it. The user's line is
        // put back after a full pass; a refusal skips that step on purpose.
        const int current = l.recNo();
        const QStringList required = requiredLineFields();
        // Read for the distinct items in one go. Besides the serial modes, the result tells
        // checkLine which items have a card.
        m_serialModes = stock::serialCheckModes(m_session, platform::distinctTexts(l, u"STOKKOD"_s));
        bool fromWaybill = false;
        for (int recNo = 1; recNo <= l.recordCount(); ++recNo) {
            // A refused line stays the current one.
            l.setRecNo(recNo);
            checkLine(required);
            // A line taken over from a waybill carries that waybill's key in IFISNO; one such line
            // is enough for the answer.
            if (number(l, u"IFISNO"_s) > 0)
                fromWaybill = true;
        }
        if (current >= 1 && current <= l.recordCount())
            l.setRecNo(current);
        return fromWaybill;
    }

    QStringList requiredLineFields()
    {
        // The waybill is tested first, so a sales waybill follows the waybill list and not the
        // list of sales invoices.
        const core::TextParameter &list = m_waybill               ? parameters::RequiredWaybillLineFields
                                          : m_fisTuru == Purchase ? parameters::RequiredPurchaseLineFields
                                          : m_fisTuru == Sale     ? parameters::RequiredSalesLineFields
                                                                  : parameters::RequiredOtherLineFields;
        return invoicing::requiredLineFields(l, list.read(m_session));
    }

    // Checks the current line from cheap to costly: its own fields first, then the lookups of
    // item, stock, price, container and lot. The order also decides which message the user sees
    // when a line has several faults.
    void checkLine(const QStringList &required)
    {
        const QString stockCode = text(l, u"STOKKOD"_s);
        if (stockCode.trimmed().isEmpty() || number(l, u"MIKTAR"_s) == 0 || blank(l, u"DOVKOD"_s))
            refuse(messages::IncompleteLine);
        // A foreign line without a rate would be booked as local.
        const QString currency = trimmed(l, u"DOVKOD"_s);
        // The message names the line by its record number and item, since the user may have many
        // lines in the same currency.
        if (!treasury::isLocalCurrency(m_session, currency) && number(l, u"DOVKUR"_s) == 0)
            refuse(QString::number(l.recNo()) + u". satır ("_s + stockCode + u"): "_s + currency
                   + messages::NoRateForLine);
        // A card read with the lines' serial modes is there; only another is looked up.
        if (firstTime(u"STOK"_s, stockCode) && !m_serialModes.contains(stockCode))
            core::requireCode(m_session, u"STOK"_s, u"STOKKOD"_s, stockCode);
        // Under object code 0053 a line's item must have STOKTIPI "H". This lookup isn't
        // remembered, so it runs for each line, repeated items included.
        if (m_document.objectCode() == QLatin1String("0053")
            && core::DegerAl(m_session, u"STOK"_s, u"STOKTIPI"_s, SqlCondition::equals(u"STOKKOD"_s, stockCode)).trimmed()
                   != QLatin1String("H"))
            refuse(messages::ServiceItemsOnly);

        const QString direction = text(h, u"GC"_s);
        const QDate day = field(h, u"TARIH"_s).asDateTime().date();
        const double refNo = number(l, u"REFNO"_s);
        const double quantity = number(l, u"MIKTAR"_s);
        const double factor = number(l, u"BCARPAN"_s);
        // The line's own REFNO goes along with quantity and factor, so that the check can tell
        // this line's stored movement from the others.
        core::abortUnless(stock::StokBakiyeKontrol(m_session, stockCode, text(l, u"DEPOKOD"_s), text(l, u"RAFKODU"_s),
                                                   refNo, quantity, factor, direction, stock::StopNotice::Add));
        core::abortUnless(stock::DipFiyatKontrol(m_session, stockCode, currency, direction, number(l, u"NETFIYAT"_s),
                                                 number(l, u"NETFIYATD"_s), day));

        const QString container = trimmed(l, u"KONTEYNO"_s);
        requireColumnCode(u"KONTEYNO"_s, container);
        // On a purchase the container just has to exist; for other kinds it is also tested against
        // the item.
        if (m_fisTuru != Purchase)
            core::abortUnless(stock::KonteynerKontrol(m_session, container, stockCode));
        const QString lot = trimmed(l, u"LOTNO"_s);
        requireColumnCode(u"LOTNO"_s, lot, stockCode);
        // The lot is tested in base units: 5 boxes with a factor of 12 count as 60.
        core::abortUnless(stock::LotKontrol(m_session, m_fisTuru, lot, stockCode, day, quantity * factor, refNo));

        // Commission, ITHKODU, cost codes and the ledger account are tested for slips alone; a
        // waybill passes over them here and further down.
        if (!m_waybill) {
            const double commission = number(l, u"PRIMORAN"_s);
            if (commission < 0 || commission > 100)
                refuse(messages::CorrectCommissionRate);
        }
        checkDepotsAndShelves(l);
        // The 'f' format matters: the default one keeps six significant digits, so 1234567 and
        // 1234568 would share a key and the second project would go untested.
        if (firstTime(u"PRJNO"_s, QString::number(number(l, u"PRJNO"_s), 'f')))
            core::abortUnless(core::ProjeNoKontrol(m_session, number(l, u"PRJNO"_s)));
        if (!m_waybill)
            requireColumnCode(u"ITHKODU"_s, text(l, u"ITHKODU"_s));
        requireColumnCode(u"PLAKA"_s, text(l, u"PLAKA"_s));
        if (!m_waybill) {
            // Unlike the codes that requireColumnCode remembers, the right to an expense code is
            // asked for each line that has one.
            if (!blank(l, u"MASKOD"_s)) {
                requireColumnCode(u"MASKOD"_s, text(l, u"MASKOD"_s));
                core::abortUnless(treasury::MasrafKoduKontrol(m_session, trimmed(l, u"MASKOD"_s)));
            }
            checkLedgerAccount(l);
            requireColumnCode(u"MASMERKOD"_s, text(l, u"MASMERKOD"_s));
        }
        // A slip whose serials were never read has none.
        if (!m_document.serials.isActive())
            m_document.serials.open();
        // An item in the map has its mode at hand; for another the slower form of the check reads
        // the mode itself.
        const auto serialMode = m_serialModes.constFind(stockCode);
        core::abortUnless(serialMode != m_serialModes.constEnd()
                              ? stock::SeriNoKontrol(stockCode, *serialMode, m_document.serials, refNo)
                              : stock::SeriNoKontrol(m_session, stockCode, m_document.serials, refNo));

        // The export columns are asked for on each line, and the first blank one refuses the slip.
        if (!m_waybill && exportInvoice())
            for (const QString &column : ExportColumns)
                if (blank(l, column))
                    refuse(messages::ExportLineFields);
        // The firm's own list comes last, so a line that is wrong in itself is reported before one
        // that merely lacks a field the firm wants.
        checkRequiredLineFields(m_session, l, required);
    }

    void checkAfterLines(bool fromWaybill)
    {
        const QString account = text(h, u"KODU"_s);
        const QString waybillNo = text(h, u"IRSNO"_s);
        // Asks when the header names a waybill of this account that exists in IRSM although no
        // line was taken from it: the goods may then be entered twice, once on the waybill and
        // once here. Lines taken over make the question needless.
        if (!fromWaybill && !waybillNo.trimmed().isEmpty()
            && m_session.DBConn
                       .scalar(u"SELECT COUNT(*) FROM IRSM WHERE KODU = :KODU AND EVRAKNO = :EVRAKNO"_s,
                               {{u"KODU"_s, account}, {u"EVRAKNO"_s, waybillNo}})
                       .toInt()
                   > 0)
            ask(messages::InvoiceHasWaybill);
        if (m_fisTuru == Sale) {
            // The stored total is read from the database, as the header in memory already holds
            // the new one. An invoice changed from 1000 to 1200 passes both numbers, so the check
            // can count the added 200 instead of the full 1200.
            const double stored =
                m_session.DBConn
                    .scalar(u"SELECT GENTOP FROM STKFIS WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, number(h, u"FISNO"_s)}})
                    .toDouble();
            accounts::RiskKontrol(m_session, accounts::RiskDocument::SlipOrInvoice, account, number(h, u"GENTOP"_s),
                                  stored);
        }
    }

    core::Session &m_session;
    StockDocument &m_document;
    Dataset &h;
    Dataset &l;
    const QString m_fisTuru;
    const bool m_waybill;
    /// The codes and rights that passed in this run.
    QSet<QString> m_passed;
    /// The serial check modes of the lines' items that have a card, read
    /// once for all lines.
    QHash<QString, int> m_serialModes;
    // Mutable because field is const and fills it while reading. The pointers belong to the
    // datasets, so the fields must not be rebuilt during a run.
    mutable QHash<const Dataset *, QHash<QString, const platform::Field *>> m_fields;
    // Filled by readAccount, so both stay empty in a waybill's run; code shared with waybills must
    // test m_waybill before it relies on them.
    QString m_accountEInvoice;
    QString m_accountScenario;
};

} // namespace

// A normal return means the slip may be saved; a refusal or a no leaves by exception. GC may have
// been changed by then, so the header must be written after this call.
void checkSlipBeforeSave(core::Session &session, StockDocument &document)
{
    SlipChecks(session, document, CheckedDocument::Slip).run();
}

// Unlike the slip's run, this one tests neither a closed slip nor cash box, ledger or VAT
// difference, and it asks for two different depots.
void checkWaybillBeforeSave(core::Session &session, StockDocument &document)
{
    SlipChecks(session, document, CheckedDocument::Waybill).run();
}

} // namespace vexa::invoicing
