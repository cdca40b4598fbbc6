/*
 * Keeps one cheque or note voucher in memory as a header and lines, and stores or deletes it
 * together with its items, movements and postings. create or open fills it, and the line methods
 * edit it, with computeTotals deriving the header's sums. save and remove serve callers that work
 * on the voucher directly, while the record methods do the same work for a form with its own
 * dataset. On both paths checkSave or checkRemove comes first; write or erase then locks the items
 * and repeats the checks that another voucher could have overtaken. The voucher's kind decides
 * which checks and postings apply.
 */
#include "treasury/cheques/portfoliovoucher.h"

#include "core/checks/codechecks.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/tabledictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/history/eventlog.h"
#include "core/history/recordhistory.h"
#include "core/locks/recordkeylock.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/registry/registry.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "framework/forms/headerfields.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/rowinserts.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"
#include "treasury/bank/bankcardlock.h"
#include "treasury/bank/bankmovements.h"
#include "treasury/bank/bankservices.h"
#include "treasury/cash/cashboxrights.h"
#include "treasury/cash/cashlines.h"
#include "treasury/checks/treasurychecks.h"
#include "treasury/cheques/chequestates.h"
#include "treasury/cheques/portfoliotables.h"
#include "treasury/rates/rates.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <cmath>

using namespace Qt::StringLiterals;
using vexa::platform::SqlCondition;

namespace vexa::treasury {

namespace {

// The longest description given to the account and bank postings; postingText can exceed it, as it
// joins a prefix, the kind's name and the voucher's own description.
constexpr qsizetype DescriptionLength = 255;

bool isBlank(const QString &text) { return text.trimmed().isEmpty(); }

// A valid date is stored as midnight of that day. An invalid one becomes a null that still carries
// the date-time type, so the statement binds NULL and not some date.
QVariant storedDate(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime())) : QVariant(QMetaType(QMetaType::QDateTime));
}

QVariant storedDateTime(const QDateTime &dateTime)
{
    return dateTime.isValid() ? QVariant(dateTime) : QVariant(QMetaType(QMetaType::QDateTime));
}

// Format 'f' with no decimals writes the digits out. The default format would turn 12345678 into
// "1.23457e+07", which is useless in a lock name or a message.
QString keyText(double key) { return QString::number(key, 'f', 0); }

BankMovementServices &services(core::Session &session) { return session.registry().part<BankMovementServices>(); }

/// The family's own words in a message: the cheque's or the note's.
QString said(PortfolioFamily family, const QString &cheque, const QString &note)
{
    return family == PortfolioFamily::Cheque ? cheque : note;
}

QVariantList keyList(const QList<double> &keys) { return QVariantList(keys.cbegin(), keys.cend()); }

/// `keys` a block at a time, each block few enough for one statement's
/// placeholders on either server.
template<typename Run>
void forEachKeyBlock(const QList<double> &keys, const Run &run)
{
    // 1200 keys run as blocks of 500, 500 and 200. With no keys `run` is not called, so callers
    // need no test for an empty list.
    constexpr qsizetype KeysAStatement = 500;
    for (qsizetype from = 0; from < keys.size(); from += KeysAStatement)
        run(keys.mid(from, KeysAStatement));
}

} // namespace

PortfolioVoucher::PortfolioVoucher(core::Session &session, PortfolioFamily family, RecordLock lock)
    : m_session(session)
    , m_family(family)
    , m_lockHolder(lock)
{
}

PortfolioVoucher::~PortfolioVoucher() = default;

const PortfolioKind *PortfolioVoucher::kind() const { return portfolioKind(m_family, header.ISLEMTUR); }

QString PortfolioVoucher::laterMovementMessage() const
{
    return said(m_family, u"Çek işlem görmüş, iptal edilemez"_s, u"Senet işlem görmüş, iptal edilemez"_s);
}

int PortfolioVoucher::decimals() const { return m_session.slot<core::Formats>().CarDec; }

double PortfolioVoucher::round(double value) const { return core::Yuvarla(decimals(), value); }

// With RecordLock::Editor the form owns the record's lock and this class takes none, so the answer
// is then true without asking anyone.
bool PortfolioVoucher::locked() const { return m_lockHolder == RecordLock::Editor || (m_lock && m_lock->held()); }

void PortfolioVoucher::takeLock()
{
    if (m_lockHolder == RecordLock::Editor)
        return;
    // The old lock is released before the new one is built; a bare assignment would construct the
    // second while the first was still held.
    m_lock.reset();
    m_lock = std::make_unique<core::RecordKeyLock>(m_session, portfolioTables(m_family).vouchers, u"BOREFNO"_s,
                                                   header.BOREFNO);
}

const PortfolioKind &PortfolioVoucher::requireKind() const
{
    // Once this has passed, kind() can be dereferenced as long as header.ISLEMTUR is not changed.
    // write and its helpers rely on that, since they use *kind() without a test.
    if (const PortfolioKind *k = kind())
        return *k;
    core::MesajGoster(said(m_family, u"Çek durum problemi..."_s, u"Senet durum problemi..."_s), u"Hata"_s,
                      core::MesajTipi::Tamam);
    throw platform::Abort();
}

void PortfolioVoucher::create(const QString &code)
{
    header = {};
    header.ISLEMTUR = code;
    // The kind is tested before a number is drawn, so an unknown code uses up no BOREFNO.
    requireKind();
    header.BOREFNO = newVoucherNumber(m_session, m_family);
    header.TARIH = m_session.Bugun;
    header.DOVKOD = m_session.slot<core::Formats>().DovKod1;
    lines.clear();
    // Has to follow the assignment of BOREFNO, because the lock is taken on that key.
    takeLock();
    computeTotals();
}

bool PortfolioVoucher::open(double borefno)
{
    platform::Query q(m_session.DBConn,
                      u"SELECT * FROM "_s + portfolioTables(m_family).vouchers + u" WHERE BOREFNO = :BOREFNO"_s);
    q.exec({{u"BOREFNO"_s, borefno}});
    // A missing voucher leaves the header and lines as they were. The other way to get false is a
    // lock that could not be had, and then the voucher is loaded all the same, so false does not
    // mean that nothing was read.
    if (!q.next())
        return false;
    PortfolioVoucherHeader h;
    h.BOREFNO = q.number(u"BOREFNO"_s);
    h.ISLEMTUR = q.text(u"ISLEMTUR"_s);
    h.TARIH = q.dateTime(u"TARIH"_s).date();
    h.KODU = q.text(u"KODU"_s);
    h.BKODU = q.text(u"BKODU"_s);
    h.KASAKOD = q.text(u"KASAKOD"_s);
    h.DOVKOD = q.text(u"DOVKOD"_s);
    h.EVRAK = q.text(u"EVRAK"_s);
    h.ACIKLAMA = q.text(u"ACIKLAMA"_s);
    h.OZELKOD = q.text(u"OZELKOD"_s);
    h.MASKOD = q.text(u"MASKOD"_s);
    h.PRJNO = q.number(u"PRJNO"_s);
    h.MUHKODU = q.text(u"MUHKODU"_s);
    h.MASMERKOD = q.text(u"MASMERKOD"_s);
    h.ADET = q.number(u"ADET"_s);
    h.TUTAR = q.number(u"TUTAR"_s);
    h.TUTARTL = q.number(u"TUTARTL"_s);
    h.VADEGUN = q.number(u"VADEGUN"_s);
    h.VADETAR = q.dateTime(u"VADETAR"_s);
    h.CREFNO = q.number(u"CREFNO"_s);
    h.BREFNO = q.number(u"BREFNO"_s);
    h.KREFNO = q.number(u"KREFNO"_s);
    h.MHFISNO = q.number(u"MHFISNO"_s);
    q.finish();
    // The record is gathered in `h` and handed over whole. takeLock and readLines both work from
    // header.BOREFNO, so they can only come after this.
    header = h;
    takeLock();
    readLines();
    return locked();
}

void PortfolioVoucher::readLines()
{
    const PortfolioTables t = portfolioTables(m_family);
    const bool notes = m_family == PortfolioFamily::Note;
    lines.clear();
    // DURUM and the ledger codes belong to the movement, the remaining columns to the item.
    // Ordering by movement number brings the lines back in the order writeLines numbered them. The
    // guarantor columns are asked for only for notes.
    platform::Query q(m_session.DBConn,
                      u"SELECT H.EHREFNO, H.EREFNO, H.DURUM, H.MUHKODU, H.MASMERKOD, M.FIRCEK, M.BORCLU, M.BKODU, "
                      "M.BANKA, M.SUBE, M.HESAPNO, M.CEKNO, M.VADE, M.TUTAR, M.DOVKOD, M.DOVKUR, M.TUTARTL"_s
                          + (notes ? u", M.KEFILADI, M.KEFILADR, M.KEFILVNO, M.KEFILTEL"_s : QString()) + u" FROM "_s
                          + t.movements + u" H JOIN "_s + t.items
                          + u" M ON M.EREFNO = H.EREFNO WHERE H.BOREFNO = :BOREFNO ORDER BY H.EHREFNO"_s);
    q.exec({{u"BOREFNO"_s, header.BOREFNO}});
    while (q.next()) {
        PortfolioLine l;
        l.EHREFNO = q.number(u"EHREFNO"_s);
        l.EREFNO = q.number(u"EREFNO"_s);
        l.DURUM = q.text(u"DURUM"_s);
        l.MUHKODU = q.text(u"MUHKODU"_s);
        l.MASMERKOD = q.text(u"MASMERKOD"_s);
        l.FIRCEK = q.text(u"FIRCEK"_s);
        l.BORCLU = q.text(u"BORCLU"_s);
        l.BKODU = q.text(u"BKODU"_s);
        l.BANKA = q.text(u"BANKA"_s);
        l.SUBE = q.text(u"SUBE"_s);
        l.HESAPNO = q.text(u"HESAPNO"_s);
        l.CEKNO = q.text(u"CEKNO"_s);
        l.VADE = q.dateTime(u"VADE"_s).date();
        l.TUTAR = q.number(u"TUTAR"_s);
        l.DOVKOD = q.text(u"DOVKOD"_s);
        l.DOVKUR = q.number(u"DOVKUR"_s);
        l.TUTARTL = q.number(u"TUTARTL"_s);
        if (notes) {
            l.KEFILADI = q.text(u"KEFILADI"_s);
            l.KEFILADR = q.text(u"KEFILADR"_s);
            l.KEFILVNO = q.text(u"KEFILVNO"_s);
            l.KEFILTEL = q.text(u"KEFILTEL"_s);
        }
        lines.append(l);
    }
}

void PortfolioVoucher::applyLineDefaults(PortfolioLine &line) const
{
    // An EHREFNO of 0 says that the line has no movement yet. laterMovementExists relies on it,
    // and writeLines gives such a line its number and its DURUM, which is why the state is cleared
    // too.
    line.EHREFNO = 0;
    line.DURUM.clear();
    line.MUHKODU.clear();
    line.MASMERKOD = isBlank(header.MASMERKOD) ? QString() : header.MASMERKOD;
}

PortfolioLine &PortfolioVoucher::appendLine()
{
    PortfolioLine line;
    // The line starts in the header's currency, which checkSave demands of each line. The
    // reference returned below points into `lines` and holds only until that list next changes.
    line.DOVKOD = header.DOVKOD;
    line.VADE = m_session.Bugun;
    line.FIRCEK = u"H"_s;
    applyLineDefaults(line);
    lines.append(line);
    return lines.last();
}

void PortfolioVoucher::appendPicked(const PortfolioLine &picked)
{
    // A copy of the item's fields with its EREFNO kept, which is how write later knows the line as
    // picked. The totals are not refreshed here, so the caller runs computeTotals once its lines
    // are in.
    PortfolioLine line = picked;
    applyLineDefaults(line);
    lines.append(line);
}

int PortfolioVoucher::otherMovements(const PortfolioLine &line, const QString &comparison) const
{
    if (line.EREFNO <= 0)
        return 0;
    // `comparison` becomes part of the statement text, so it must be an SQL operator: ">" counts
    // the later movements, "<>" those other than the line's own.
    return m_session.DBConn
        .scalar(u"SELECT COUNT(*) FROM "_s + portfolioTables(m_family).movements + u" WHERE EREFNO = :EREFNO AND EHREFNO "_s
                    + comparison + u" :EHREFNO"_s,
                {{u"EREFNO"_s, line.EREFNO}, {u"EHREFNO"_s, line.EHREFNO}})
        .toInt();
}

bool PortfolioVoucher::laterMovementExists(const PortfolioLine &line) const
{
    // A line not yet saved has EHREFNO 0, and "> 0" would count the item's whole past as later.
    // Answering false here lets a freshly picked line be removed again.
    if (line.EREFNO <= 0 || line.EHREFNO <= 0)
        return false;
    return otherMovements(line, u">"_s) > 0;
}

void PortfolioVoucher::removeLine(int row)
{
    // Refused before the list is touched: taking away a movement that others follow would break
    // the item's chain of states.
    if (laterMovementExists(lines.at(row)))
        core::refuse(m_session, laterMovementMessage());
    lines.removeAt(row);
    computeTotals();
}

// For a saved line this asks whether its movement is the item's only one. A picked, unsaved line
// has EHREFNO 0, so each earlier movement counts and its identity is fixed; a new item has no
// number and stays editable.
bool PortfolioVoucher::lineIdentityEditable(int row) const { return otherMovements(lines.at(row), u"<>"_s) == 0; }

bool PortfolioVoucher::headerCodeEditable() const
{
    QList<double> items;
    for (const PortfolioLine &l : lines)
        if (l.EREFNO > 0)
            items.append(l.EREFNO);
    if (items.isEmpty())
        return true;
    // A movement without a voucher counts as foreign. The NULL test is needed because NULL <> :OWN
    // is not true in SQL.
    const SqlCondition condition = SqlCondition::in(u"EREFNO"_s, keyList(items))
        && SqlCondition(u"(BOREFNO IS NULL OR BOREFNO <> :OWN)"_s, {{u"OWN"_s, header.BOREFNO}});
    return m_session.DBConn
               .scalar(u"SELECT COUNT(*) FROM "_s + portfolioTables(m_family).movements + condition.where(),
                       condition.params())
               .toInt()
        == 0;
}

// Overwrites the bank's name, the account number and the currency with those of the card. A blank
// or unknown code changes nothing. The new currency can alter TUTARTL, so the caller goes on to
// computeTotals.
void PortfolioVoucher::fillFromBankCard(PortfolioLine &line)
{
    if (isBlank(line.BKODU))
        return;
    platform::Query q(m_session.DBConn, u"SELECT BADI, HESAPNO, DOVKOD FROM BANKA WHERE BKODU = :BKODU"_s);
    q.exec({{u"BKODU"_s, line.BKODU}});
    if (!q.next())
        return;
    line.BANKA = q.text(u"BADI"_s);
    line.HESAPNO = q.text(u"HESAPNO"_s);
    line.DOVKOD = q.text(u"DOVKOD"_s);
}

void PortfolioVoucher::setLineValue(int row, PortfolioLineField field, const QVariant &value)
{
    static const QList<PortfolioLineField> Identity = {PortfolioLineField::FIRCEK, PortfolioLineField::VADE,
                                                       PortfolioLineField::TUTAR,  PortfolioLineField::DOVKOD,
                                                       PortfolioLineField::DOVKUR, PortfolioLineField::TUTARTL};
    // An item's identity is the voucher's that made it, while nothing else moved it.
    if (Identity.contains(field) && !lineIdentityEditable(row))
        throw platform::Abort();
    PortfolioLine &line = lines[row];
    const QString text = value.toString().trimmed();
    bool ok = false;
    // A decimal comma is accepted, so "12,5" reads as 12.5. Text that is no number counts as 0 in
    // the amount and rate fields.
    const double number = value.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    const double p = ok ? number : 0;
    // The checks read the member itself, so the new text has to be in place before they run. When
    // one aborts, the former text returns and the abort goes on to the caller, so a refused code
    // does not stay in the line.
    const auto keepOnRefusal = [&](QString &member, const auto &check) {
        const QString previous = member;
        member = text;
        try {
            check();
        } catch (const platform::Abort &) {
            member = previous;
            throw;
        }
    };
    // Cases that end in `return` touch nothing the totals depend on; those that end in `break` go
    // on to computeTotals. A new field has to choose accordingly.
    switch (field) {
    case PortfolioLineField::FIRCEK: {
        const QString upper = text.toUpper();
        if (!upper.isEmpty() && upper != u"E" && upper != u"H")
            core::refuse(m_session, said(m_family, u"Firma çeki alanına \"E\",\"H\" giriniz veya boş geçiniz"_s,
                                         u"Firma senedi alanına \"E\",\"H\" giriniz veya boş geçiniz"_s));
        line.FIRCEK = upper;
        return;
    }
    case PortfolioLineField::BKODU:
        // The bank card is the firm's: only its own items name one.
        if (!line.own())
            throw platform::Abort();
        keepOnRefusal(line.BKODU, [&] { core::requireCode(m_session, u"BANKA"_s, u"BKODU"_s, line.BKODU); });
        fillFromBankCard(line);
        break;
    case PortfolioLineField::MUHKODU:
        keepOnRefusal(line.MUHKODU, [&] { core::requireCode(m_session, u"MHHESAPPLAN"_s, u"HESAPKODU"_s, line.MUHKODU); });
        return;
    case PortfolioLineField::MASMERKOD:
        keepOnRefusal(line.MASMERKOD, [&] { core::requireCode(m_session, u"MHMASRAF"_s, u"MASMERKOD"_s, line.MASMERKOD); });
        return;
    case PortfolioLineField::VADE:
        line.VADE = value.toDate();
        break;
    case PortfolioLineField::TUTAR:
        line.TUTAR = p;
        break;
    case PortfolioLineField::DOVKOD: {
        line.DOVKOD = text;
        static const QStringList RateCodes = {u"E"_s, u"D"_s, u"S"_s, u"Y"_s};
        // The rate is fetched only while DOVKUR is 0, so one entered earlier survives a change of
        // currency. It is asked for the line's due date as it stands at this moment.
        if (line.DOVKUR == 0 && RateCodes.contains(text.toUpper()))
            line.DOVKUR = KurAl(m_session, text, line.VADE);
        break;
    }
    case PortfolioLineField::DOVKUR:
        line.DOVKUR = p;
        break;
    case PortfolioLineField::TUTARTL:
        line.TUTARTL = p;
        break;
    }
    computeTotals();
}

void PortfolioVoucher::computeTotals()
{
    const QString local = m_session.slot<core::Formats>().DovKod1;
    double amount = 0;
    double localAmount = 0;
    double weighted = 0;
    for (PortfolioLine &l : lines) {
        // In a foreign currency with a rate the local amount is derived: 100 at 32.5 gives 3250.
        // Without a rate the TUTARTL entered by hand stays. In local currency both amounts are
        // kept equal, whatever the rate says.
        if (l.DOVKOD != local && l.DOVKUR > 0)
            l.TUTARTL = round(l.TUTAR * l.DOVKUR);
        else if (l.DOVKOD == local && l.TUTARTL != l.TUTAR)
            l.TUTARTL = l.TUTAR;
        amount += l.TUTAR;
        localAmount += l.TUTARTL;
        // A line without a due date adds to the amount but carries no weight, which pulls the
        // average toward the voucher date.
        if (l.VADE.isValid() && header.TARIH.isValid())
            weighted += l.TUTAR * double(header.TARIH.daysTo(l.VADE));
    }
    // 100 due in 10 days and 300 due in 20 weigh 7000, and 7000 / 400 = 17.5. Amounts that add up
    // to 0 cannot divide, so the plain sum of the weights is used instead.
    const double average = amount != 0 ? weighted / amount : weighted;
    header.ADET = lines.size();
    header.TUTAR = round(amount);
    header.TUTARTL = round(localAmount);
    // VADEGUN drops the part of a day, so 17.5 becomes 17 and -1.5 becomes -1. VADETAR keeps it to
    // the millisecond: 17.5 days after 1 March is 18 March at noon. The pick panel floors instead,
    // so the two can differ for due dates before the voucher's.
    header.VADEGUN = std::trunc(average);
    header.VADETAR = header.TARIH.isValid()
        ? QDateTime(header.TARIH, QTime()).addMSecs(qint64(std::llround(average * 86400000.0)))
        : QDateTime();
}

void PortfolioVoucher::requireLedgerAccount(const QString &code)
{
    // A ledger account is optional: blank passes. A code that is given must exist in the chart of
    // accounts and must also satisfy the registered check, if there is one.
    if (isBlank(code))
        return;
    core::requireCode(m_session, u"MHHESAPPLAN"_s, u"HESAPKODU"_s, code);
    if (const auto &check = services(m_session).ledgerAccountCheck)
        core::abortUnless(check(m_session, code));
}

bool PortfolioVoucher::carriedOver() const
{
    // Reads the stored description, not header.ACIKLAMA, so rewriting the text on screen does not
    // open a carry-over voucher to changes.
    const QVariant stored = m_session.DBConn.scalar(u"SELECT ACIKLAMA FROM "_s + portfolioTables(m_family).vouchers
                                                        + u" WHERE BOREFNO = :BOREFNO"_s,
                                                    {{u"BOREFNO"_s, header.BOREFNO}});
    return stored.toString().trimmed() == u"DEVİR";
}

void PortfolioVoucher::checkSave()
{
    // Each failed test leaves by an exception, so returning means the voucher passed. Besides
    // testing, this settles header.KASAKOD and refreshes the totals, and callers must take those
    // changes over.
    const PortfolioKind &k = requireKind();
    const bool notes = m_family == PortfolioFamily::Note;
    // 1-3: the period, the ledger voucher that posted this one, the ledger codes.
    core::abortUnless(core::DonemKontrol(m_session, header.TARIH));
    // The service is optional; where it is registered, it decides from MHFISNO whether the voucher
    // may still change.
    if (const auto &check = services(m_session).postingCheck)
        core::abortUnless(check(m_session, header.MHFISNO));
    requireLedgerAccount(header.MUHKODU);
    core::requireCode(m_session, u"MHMASRAF"_s, u"MASMERKOD"_s, header.MASMERKOD);
    // 4: the year-end carry-over writes its own vouchers.
    if (carriedOver())
        core::refuse(m_session, u"Devir bordrosu düzeltmeyiniz"_s);
    // 5: the header's party.
    if (k.header == VoucherHeaderCode::Account) {
        if (isBlank(header.KODU))
            core::refuse(m_session, u"Müşteri kodu girilmemiş"_s);
        core::requireCode(m_session, u"KART"_s, u"KODU"_s, header.KODU);
    } else if (k.header == VoucherHeaderCode::Bank) {
        if (isBlank(header.BKODU))
            core::refuse(m_session, u"Banka kodu girilmemiş"_s);
        core::requireCode(m_session, u"BANKA"_s, u"BKODU"_s, header.BKODU);
        core::abortUnless(BankaDovizKontrol(m_session, header.BKODU, header.DOVKOD));
    }
    const bool cashDesk = !k.cashBA.isEmpty();
    // Notes with a cash side must name their cash desk, except kind "56". Cheques and kind "56"
    // may leave it blank and get "KASA" further down.
    if (notes && cashDesk && k.code != u"56") {
        if (isBlank(header.KASAKOD))
            core::refuse(m_session, u"Kasa kodu girilmemiş"_s);
        core::requireCode(m_session, u"KASAM"_s, u"KASAKOD"_s, header.KASAKOD);
    }
    // 6-9.
    if (!header.TARIH.isValid())
        core::refuse(m_session, u"Tarih girilmemiş"_s);
    // Only kind "52" may carry a MASKOD.
    if (k.code != u"52" && !isBlank(header.MASKOD))
        core::refuse(m_session, u"Masraf kodu girmeyiniz"_s);
    if (cashDesk) {
        if (isBlank(header.KASAKOD))
            header.KASAKOD = u"KASA"_s;
        core::abortUnless(KasaKoduKontrol(m_session, header.KASAKOD, core::Notify::Show));
    } else {
        // A kind without a cash side must not keep a desk left over from earlier input, since the
        // header is stored with whatever stands here.
        header.KASAKOD.clear();
    }
    core::abortUnless(core::ProjeNoKontrol(m_session, header.PRJNO));
    // 10-11: the lines.
    if (lines.isEmpty())
        core::refuse(m_session, u"Kayıt girilmemiş"_s);
    for (const PortfolioLine &l : std::as_const(lines)) {
        if (l.TUTAR == 0)
            core::refuse(m_session, u"Tutar girilmemiş"_s);
        // The header holds one sum and one currency for the whole voucher, so amounts in different
        // currencies could not be added up.
        if (l.DOVKOD != header.DOVKOD)
            core::refuse(m_session, said(m_family, u"Bordro para cinsinden farklı çek satırı var"_s,
                                         u"Bordro para cinsinden farklı senet satırı var"_s));
        if (isBlank(l.FIRCEK))
            core::refuse(m_session,
                         said(m_family, u"Firma/müşteri çeki belirli değil"_s, u"Firma/müşteri senedi belirli değil"_s));
        // The firm's own cheques must name a bank card, while its own notes may go without. Where
        // a card is named, it is checked against the voucher's currency.
        if (l.own()) {
            if (!notes && isBlank(l.BKODU))
                core::refuse(m_session, u"Banka kodu girilmemiş"_s);
            if (!isBlank(l.BKODU))
                core::abortUnless(BankaDovizKontrol(m_session, l.BKODU, header.DOVKOD));
        }
        if (!l.VADE.isValid())
            core::refuse(m_session, u"Vade tarihi girilmemiş"_s);
        // A line without a portfolio number means a new item, which only some kinds may create,
        // depending on whose item it is. For the others the line must have been picked from the
        // portfolio.
        if (l.EREFNO <= 0 && !kindCreatesItem(k, l.own()))
            core::refuse(m_session,
                         said(m_family, u"Pörtföyde olmayan çek girilmiş"_s, u"Pörtföyde olmayan senet girilmiş"_s));
        requireLedgerAccount(l.MUHKODU);
        core::requireCode(m_session, u"MHMASRAF"_s, u"MASMERKOD"_s, l.MASMERKOD);
    }
    computeTotals();
}

// Maps each item number to the number of its movement on this voucher, as the database has it.
// write compares the lines with this to tell kept, picked and removed items apart.
QHash<double, double> PortfolioVoucher::storedMovements(platform::Database &db) const
{
    QHash<double, double> stored;
    platform::Query q(db, u"SELECT EREFNO, EHREFNO FROM "_s + portfolioTables(m_family).movements
                              + u" WHERE BOREFNO = :BOREFNO"_s);
    q.exec({{u"BOREFNO"_s, header.BOREFNO}});
    while (q.next())
        stored.insert(q.number(u"EREFNO"_s), q.number(u"EHREFNO"_s));
    return stored;
}

void PortfolioVoucher::lockItems(platform::Database &db, const QList<double> &items) const
{
    QStringList names;
    names.reserve(items.size());
    for (double item : items)
        names.append(u"PORTFOY:"_s + portfolioTables(m_family).items + u':' + keyText(item));
    // Sorted names give vouchers that share items one common order of locking, so two of them
    // cannot each hold a lock the other waits for. An item listed twice is locked once.
    names.sort();
    names.removeDuplicates();
    // The locks end with the transaction, so this has to run inside the one that also writes the
    // lines.
    for (const QString &name : std::as_const(names))
        db.lockUntilTransactionEnds(name);
}

void PortfolioVoucher::confirmPicked(platform::Database &db, const QList<double> &picked) const
{
    if (picked.isEmpty())
        return;
    const PortfolioKind &k = *kind();
    const PortfolioTables t = portfolioTables(m_family);
    // The state other vouchers have given each item: the latest movement
    // but this voucher's own, the parties of its voucher and of the item's
    // entry voucher, read as the state table asks for them.
    const SqlCondition items = SqlCondition::in(u"M.EREFNO"_s, keyList(picked));
    // H is joined on the highest movement number outside this voucher, and both joins are LEFT so
    // that an item without such a movement still gives a row, with an empty state. ENTRYKODU comes
    // from the voucher of the item's PO movement; MIN keeps the subselect to a single value.
    platform::Query q(db, u"SELECT M.EREFNO, M.FIRCEK, H.DURUM, B.KODU, B.BKODU, "
                          "(SELECT MIN(EB.KODU) FROM "_s
                              + t.movements + u" EH JOIN "_s + t.vouchers
                              + u" EB ON EB.BOREFNO = EH.BOREFNO WHERE EH.EREFNO = M.EREFNO AND EH.DURUM = 'PO') AS ENTRYKODU "
                                "FROM "_s
                              + t.items + u" M LEFT JOIN "_s + t.movements + u" H ON H.EHREFNO = (SELECT MAX(X.EHREFNO) FROM "_s
                              + t.movements
                              + u" X WHERE X.EREFNO = M.EREFNO AND (X.BOREFNO IS NULL OR X.BOREFNO <> :OWN)) "
                                "LEFT JOIN "_s
                              + t.vouchers + u" B ON B.BOREFNO = H.BOREFNO"_s + items.where());
    platform::SqlParams params = items.params();
    params.append({u"OWN"_s, header.BOREFNO});
    q.exec(params);
    QSet<double> allowed;
    while (q.next()) {
        PortfolioItemFacts facts;
        facts.latestState = q.text(u"DURUM"_s);
        facts.own = q.text(u"FIRCEK"_s) == u"E";
        facts.currentAccount = q.text(u"KODU"_s);
        facts.currentBank = q.text(u"BKODU"_s);
        facts.entryAccount = q.text(u"ENTRYKODU"_s);
        // An empty state is turned down before the state table is asked, so a kind that accepts
        // any state still cannot take an item no other voucher has moved.
        if (!facts.latestState.isEmpty() && kindMovesItem(k, facts, header.KODU, header.BKODU))
            allowed.insert(q.number(u"EREFNO"_s));
    }
    // Goes by the numbers asked for, not the rows found: an item deleted in the meantime gives no
    // row, is not in `allowed` and is refused by its number.
    for (double item : picked)
        if (!allowed.contains(item))
            core::refuse(db, said(m_family, u"Çek başka bir bordroda işlem görmüş: Portföy "_s,
                                  u"Senet başka bir bordroda işlem görmüş: Portföy "_s)
                                 + keyText(item));
}

void PortfolioVoucher::confirmLatest(platform::Database &db, const QHash<double, double> &movements) const
{
    // laterMovementExists looks only at the two keys, so a bare line carrying them is enough for
    // the question.
    for (auto it = movements.cbegin(); it != movements.cend(); ++it) {
        PortfolioLine line;
        line.EREFNO = it.key();
        line.EHREFNO = it.value();
        if (laterMovementExists(line))
            core::refuse(db, laterMovementMessage());
    }
}

void PortfolioVoucher::writeLines(platform::Database &db, const QHash<double, double> &stored, const QList<double> &dropped)
{
    const PortfolioTables t = portfolioTables(m_family);
    const bool notes = m_family == PortfolioFamily::Note;
    int newMovements = 0;
    int newItems = 0;
    // First pass: decide for each line whether it keeps a movement or needs a new one, and count
    // the new numbers so that each counter is drawn on once.
    for (PortfolioLine &l : lines) {
        // A line keeps the movement its item has on this voucher: re-saving
        // never reorders an item's movements.
        const auto own = l.EREFNO > 0 ? stored.constFind(l.EREFNO) : stored.cend();
        if (own != stored.cend()) {
            l.EHREFNO = own.value();
            // A kept movement keeps its state as well; the kind's state is filled in only where
            // none is stored.
            if (l.DURUM.isEmpty())
                l.DURUM = kind()->state;
        } else {
            l.EHREFNO = 0;
            l.DURUM = kind()->state;
            ++newMovements;
        }
        if (l.EREFNO <= 0)
            ++newItems;
    }
    // Each call reserves a consecutive block and returns its first number. Three new movements
    // starting at 501 become 501, 502 and 503 in line order, and two new items among them take two
    // numbers of their own block.
    double nextMovement = newMovements > 0 ? newMovementNumbers(m_session, m_family, newMovements) : 0;
    double nextItem = newItems > 0 ? newPortfolioNumbers(m_session, m_family, newItems) : 0;

    QStringList itemColumns = {u"EREFNO"_s, u"BORCLU"_s, u"BKODU"_s,   u"BANKA"_s,   u"SUBE"_s,  u"HESAPNO"_s, u"CEKNO"_s,
                               u"TUTAR"_s,  u"DOVKOD"_s, u"TUTARTL"_s, u"VADE"_s,    u"FIRCEK"_s, u"DOVKUR"_s};
    if (notes)
        itemColumns << u"KEFILADI"_s << u"KEFILADR"_s << u"KEFILVNO"_s << u"KEFILTEL"_s;
    // Every item row is written again from its line, also on vouchers that
    // did not create it; the rows go several to a statement.
    platform::RowInserts movements(db, t.movements,
                                   {u"EHREFNO"_s, u"EREFNO"_s, u"BOREFNO"_s, u"DURUM"_s, u"MUHKODU"_s, u"MASMERKOD"_s});
    platform::RowInserts items(db, t.items, itemColumns);
    QList<double> added;
    // `added` must be filled before the new item numbers are given out: it lists existing items
    // picked since the last save, whose old rows have to be deleted below. A brand-new item has no
    // old row.
    for (PortfolioLine &l : lines) {
        if (l.EHREFNO <= 0) {
            l.EHREFNO = nextMovement++;
            if (l.EREFNO > 0)
                added.append(l.EREFNO);
        }
        if (l.EREFNO <= 0)
            l.EREFNO = nextItem++;
    }
    // The old item rows go before they are written again: those of the
    // lines the voucher keeps, found by its movements once the removed
    // lines' movements are gone (their items stay), and those picked since.
    const platform::SqlParams voucher{{u"BOREFNO"_s, header.BOREFNO}};
    forEachKeyBlock(dropped, [&](const QList<double> &keys) {
        const SqlCondition some = SqlCondition::in(u"EREFNO"_s, keyList(keys)) && SqlCondition::equals(u"BOREFNO"_s, header.BOREFNO);
        db.exec(u"DELETE FROM "_s + t.movements + some.where(), some.params());
    });
    // Finds the items through this voucher's movements, so it must run after the dropped movements
    // are gone and before the remaining ones are deleted. Earlier it would take the removed lines'
    // items too, later it would find none.
    db.exec(u"DELETE FROM "_s + t.items + u" WHERE EREFNO IN (SELECT EREFNO FROM "_s + t.movements
                + u" WHERE BOREFNO = :BOREFNO)"_s,
            voucher);
    // The picked items have no stored movement on this voucher yet, so the statement above misses
    // them. Without this their rows would be inserted a second time.
    forEachKeyBlock(added, [&](const QList<double> &keys) {
        const SqlCondition some = SqlCondition::in(u"EREFNO"_s, keyList(keys));
        db.exec(u"DELETE FROM "_s + t.items + some.where(), some.params());
    });
    db.exec(u"DELETE FROM "_s + t.movements + u" WHERE BOREFNO = :BOREFNO"_s, voucher);
    for (const PortfolioLine &l : std::as_const(lines)) {
        movements.add(QVariantList{l.EHREFNO, l.EREFNO, header.BOREFNO, l.DURUM, l.MUHKODU, l.MASMERKOD});
        QVariantList values{l.EREFNO, l.BORCLU,  l.BKODU,  l.BANKA,          l.SUBE,   l.HESAPNO, l.CEKNO,
                            l.TUTAR,  l.DOVKOD,  l.TUTARTL, storedDate(l.VADE), l.FIRCEK, l.DOVKUR};
        if (notes)
            values << l.KEFILADI << l.KEFILADR << l.KEFILVNO << l.KEFILTEL;
        items.add(values);
    }
    // Rows are collected several to a statement, so both inserters have to be finished for the
    // last ones to reach the tables.
    movements.finish();
    items.finish();
}

void PortfolioVoucher::removeOrphans(platform::Database &db, const QList<double> &former) const
{
    if (former.isEmpty())
        return;
    const PortfolioTables t = portfolioTables(m_family);
    // An item that came in with a removed line has no movement left and is deleted. One that was
    // picked from the portfolio still has its earlier movements and stays, back in its former
    // state.
    const SqlCondition unnamed(u"NOT EXISTS (SELECT 1 FROM "_s + t.movements + u" H WHERE H.EREFNO = "_s + t.items
                               + u".EREFNO)"_s);
    forEachKeyBlock(former, [&](const QList<double> &keys) {
        const SqlCondition items = SqlCondition::in(u"EREFNO"_s, keyList(keys)) && unnamed;
        db.exec(u"DELETE FROM "_s + t.items + items.where(), items.params());
    });
}

// For voucher 1234 and the prefix "Bordro No: " this gives "Bordro No: 1234, " followed by the
// kind's name, a space and the voucher's description.
QString PortfolioVoucher::postingText(const QString &prefix) const
{
    return prefix + keyText(header.BOREFNO) + u", "_s + IslemTurAdi(m_family, header.ISLEMTUR) + u' ' + header.ACIKLAMA;
}

// Marks the postings as coming from a cheque or a note voucher. Writing and removing an account
// row must use the same mark, as it goes along with CREFNO.
QString PortfolioVoucher::sourceMark() const { return said(m_family, u"E"_s, u"S"_s); }

// Puts the voucher's total into up to three places: the account when the header names one, the
// bank and the cash desk when the kind has a side there. The numbers of the rows go back into the
// header, so writeHeader has to come afterwards to store them.
void PortfolioVoucher::writePostings()
{
    const PortfolioKind &k = *kind();
    const QString local = m_session.slot<core::Formats>().DovKod1;
    const QString ka = sourceMark();
    const QString icinsi = said(m_family, u"C"_s, u"S"_s);
    const QDateTime date(header.TARIH, QTime());
    if (!isBlank(header.KODU)) {
        const auto &write = services(m_session).keyedAccountRow;
        // A missing service stops the save with an error, as the voucher would otherwise be stored
        // without its account entry.
        if (!write)
            throw platform::LogicError(u"Bordronun cari hesap kaydını yazan bölüm yok"_s);
        TreasuryAccountRow row;
        row.KODU = header.KODU;
        row.BA = portfolioSign(m_family, header.ISLEMTUR);
        row.TUTAR = header.TUTAR;
        row.TUTARTL = header.TUTARTL;
        row.DOVKOD = header.DOVKOD.isEmpty() ? local : header.DOVKOD;
        row.TARIH = date;
        row.CVADE = header.VADETAR;
        row.ICINSI = icinsi;
        row.CEVRAK = header.EVRAK;
        row.CACIKLAMA = postingText(u"Bordro No: "_s).left(DescriptionLength);
        row.OZELKOD = header.OZELKOD;
        row.MASKOD = header.MASKOD;
        row.PRJNO = header.PRJNO;
        header.CREFNO = write(m_session, ka, header.CREFNO, row);
    }
    if (!k.bankBA.isEmpty()) {
        BankMovements bank(m_session);
        // The bank row is replaced, not updated: the old one is deleted and the new one takes the
        // same BREFNO. A number is drawn only when the voucher has none yet.
        bank.deleteRow(header.BREFNO);
        BankMovement m;
        m.BREFNO = header.BREFNO > 0 ? header.BREFNO : core::NoAl(m_session, u"BREFNO"_s, u"BANKAH"_s, u"BREFNO"_s);
        m.BHREFNO = 0;
        m.TARIH = date;
        m.BA = k.bankBA;
        m.HESTUR = k.bankHESTUR;
        m.BKODU = header.BKODU;
        m.TUTAR = header.TUTAR;
        m.TUTARTL = header.TUTARTL;
        m.DOVKOD = isBlank(header.DOVKOD) ? local : header.DOVKOD.trimmed();
        m.EVRAK = header.EVRAK;
        m.ACIKLAMA = postingText(u"Bordro No: "_s).left(DescriptionLength);
        m.KA = ka;
        m.ISLEMTUR = header.ISLEMTUR;
        m.PRJNO = header.PRJNO;
        bank.insertRow(m);
        header.BREFNO = m.BREFNO;
    }
    if (!k.cashBA.isEmpty()) {
        CashLine line;
        line.KREFNO = header.KREFNO;
        line.KASAKOD = header.KASAKOD;
        line.kind = ka;
        line.KODU = header.KODU;
        line.HTARIH = date;
        line.BA = k.cashBA;
        line.TUTAR = header.TUTAR;
        line.TUTARTL = header.TUTARTL;
        line.DOVKOD = header.DOVKOD;
        line.ICINSI = icinsi;
        line.ISLEMTUR = header.ISLEMTUR;
        line.CEVRAK = header.EVRAK;
        line.CACIKLAMA = postingText(u"B.No: "_s);
        line.earlierLines = EarlierCashLines::Keep;
        line.PRJNO = header.PRJNO;
        // The line goes in with the KREFNO known so far, and the number that comes back is the one
        // the header keeps.
        header.KREFNO = double(KasaHarEkle(m_session, line));
    }
}

void PortfolioVoucher::removePostings()
{
    if (header.CREFNO > 0) {
        const auto &write = services(m_session).keyedAccountRow;
        if (!write)
            throw platform::LogicError(u"Bordronun cari hesap kaydını yazan bölüm yok"_s);
        // The service that writes the account row also takes it away: it gets the stored key and
        // an empty optional where the row would be.
        write(m_session, sourceMark(), header.CREFNO, std::nullopt);
    }
    BankMovements(m_session).deleteRow(header.BREFNO);
    deleteCashLine(m_session, header.KREFNO);
}

void PortfolioVoucher::writeHeader(platform::Database &db)
{
    const QString table = portfolioTables(m_family).vouchers;
    // A voucher made by create has its number but no row yet, so the table is asked whether to
    // insert or update.
    const bool stored
        = db.scalar(u"SELECT COUNT(*) FROM "_s + table + u" WHERE BOREFNO = :BOREFNO"_s, {{u"BOREFNO"_s, header.BOREFNO}})
              .toInt()
        > 0;
    const PortfolioVoucherHeader &h = header;
    platform::SqlParams params{{u"BOREFNO"_s, h.BOREFNO},   {u"ISLEMTUR"_s, h.ISLEMTUR},
                               {u"TARIH"_s, storedDate(h.TARIH)},
                               {u"KODU"_s, h.KODU},         {u"BKODU"_s, h.BKODU},
                               {u"KASAKOD"_s, h.KASAKOD},   {u"DOVKOD"_s, h.DOVKOD},
                               {u"EVRAK"_s, h.EVRAK},       {u"ACIKLAMA"_s, h.ACIKLAMA},
                               {u"OZELKOD"_s, h.OZELKOD},   {u"MASKOD"_s, h.MASKOD},
                               {u"PRJNO"_s, h.PRJNO},       {u"MUHKODU"_s, h.MUHKODU},
                               {u"MASMERKOD"_s, h.MASMERKOD}, {u"ADET"_s, h.ADET},
                               {u"TUTAR"_s, h.TUTAR},       {u"TUTARTL"_s, h.TUTARTL},
                               {u"VADEGUN"_s, h.VADEGUN},   {u"VADETAR"_s, storedDateTime(h.VADETAR)},
                               {u"CREFNO"_s, h.CREFNO},     {u"BREFNO"_s, h.BREFNO},
                               {u"KREFNO"_s, h.KREFNO},     {u"AKTAR2"_s, QString()}};
    QStringList columns;
    // Column and placeholder share one name, so this single list shapes both statements: KODU
    // becomes "KODU = :KODU" in the update and ":KODU" among the inserted values. A new column
    // needs only an entry in `params`.
    for (const platform::SqlParam &p : params)
        columns.append(p.name);
    if (stored) {
        QStringList sets;
        for (const QString &c : std::as_const(columns))
            if (c != u"BOREFNO")
                sets.append(c + u" = :"_s + c);
        db.exec(u"UPDATE "_s + table + u" SET "_s + sets.join(u", "_s) + u" WHERE BOREFNO = :BOREFNO"_s, params);
    } else {
        // MHFISNO is written on insert only. An update leaves the stored value alone, so saving
        // does not overwrite the ledger voucher number in the row.
        params.append({u"MHFISNO"_s, h.MHFISNO});
        columns.append(u"MHFISNO"_s);
        db.exec(u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") VALUES (:"_s + columns.join(u", :"_s)
                    + u")"_s,
                params);
    }
}

void PortfolioVoucher::write(platform::Database &db)
{
    // Asked again at the time of writing, since the stored row may have changed after checkSave
    // read it.
    if (carriedOver())
        core::refuse(db, u"Devir bordrosu düzeltmeyiniz"_s);
    // What the write decides goes into the lines and the header only once
    // it has all passed: a refused or failed save leaves them as they were.
    const PortfolioVoucherHeader headerBefore = header;
    const QList<PortfolioLine> linesBefore = lines;
    try {
        // Sorts the items into three groups: those both stored and on the lines are kept, those
        // only on the lines are picked, those only stored are dropped. With items 1 and 2 stored
        // and 2 and 3 on the lines, 3 is picked and 1 is dropped.
        const QHash<double, double> stored = storedMovements(db);
        QSet<double> held;
        QList<double> picked;
        for (const PortfolioLine &l : std::as_const(lines)) {
            if (l.EREFNO <= 0)
                continue;
            held.insert(l.EREFNO);
            if (!stored.contains(l.EREFNO))
                picked.append(l.EREFNO);
        }
        QHash<double, double> dropped;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            if (!held.contains(it.key()))
                dropped.insert(it.key(), it.value());
        // The bank cards the voucher names stay while it is stored, and two
        // vouchers that move one item take its lock in turn: the second
        // then reads the state the first gave it.
        QStringList cards{header.BKODU};
        for (const PortfolioLine &l : std::as_const(lines))
            if (l.own())
                cards.append(l.BKODU);
        lockBankCards(db, cards);
        lockItems(db, picked + dropped.keys());
        // These two must follow the locks: a check made before them could be overtaken by another
        // voucher moving the same item. Picked items must still be open to this kind, and dropped
        // ones must not have moved on.
        confirmPicked(db, picked);
        confirmLatest(db, dropped);
        computeTotals();
        writeLines(db, stored, dropped.keys());
        removeOrphans(db, dropped.keys());
        // Needs the totals from computeTotals and fills in the posting numbers that writeHeader
        // stores, so the order of these steps is fixed.
        writePostings();
        writeHeader(db);
    } catch (...) {
        // A failed write may already have given lines new numbers or set posting keys. Kept in
        // memory, they would point to rows that were not stored, and the next save would take them
        // for existing ones.
        header = headerBefore;
        lines = linesBefore;
        throw;
    }
}

bool PortfolioVoucher::save()
{
    // A voucher opened while someone else had it can still be saved once the lock is free, so it
    // is tried again here. False means the lock was not obtained and nothing was checked or
    // written.
    if (!locked()) {
        takeLock();
        if (!locked())
            return false;
    }
    return framework::saveLogged(m_session, loggedRow(u"Bordro kaydedilemedi"_s), [this] { checkSave(); },
                                 [this](platform::Database &db) { write(db); });
}

void PortfolioVoucher::checkRemove()
{
    requireKind();
    core::abortUnless(core::DonemKontrol(m_session, header.TARIH));
    if (const auto &check = services(m_session).postingCheck)
        core::abortUnless(check(m_session, header.MHFISNO));
    // Each line is tested before anything is deleted: one item that has moved on keeps the whole
    // voucher in place.
    for (const PortfolioLine &l : std::as_const(lines))
        if (laterMovementExists(l))
            core::refuse(m_session, laterMovementMessage());
}

void PortfolioVoucher::erase(platform::Database &db)
{
    const PortfolioTables t = portfolioTables(m_family);
    const QHash<double, double> stored = storedMovements(db);
    // Locks first, then asks again whether an item has moved on, because another voucher may have
    // taken one since checkRemove. It goes by the stored movements, not by the lines in memory.
    lockItems(db, stored.keys());
    confirmLatest(db, stored);
    // The postings' keys as stored: the form's record may not hold them yet.
    platform::Query keys(db, u"SELECT CREFNO, BREFNO, KREFNO FROM "_s + t.vouchers + u" WHERE BOREFNO = :BOREFNO"_s);
    keys.exec({{u"BOREFNO"_s, header.BOREFNO}});
    if (keys.next()) {
        header.CREFNO = keys.number(u"CREFNO"_s);
        header.BREFNO = keys.number(u"BREFNO"_s);
        header.KREFNO = keys.number(u"KREFNO"_s);
    }
    keys.finish();
    // Works from the three keys just read into the header, so it has to follow that query and
    // precede the deletion of the voucher.
    removePostings();
    // The items this voucher brought in go with it: those still in the
    // state it gave them on entry, and the firm's own ones it handed out.
    const QString latest = m_family == PortfolioFamily::Cheque ? CekSonHareketSql(u"DURUM"_s, t.items)
                                                              : SenetSonHareketSql(u"DURUM"_s, t.items);
    // confirmLatest has shown that this voucher's movements are the latest, so the state compared
    // is the one it gave. An item in PO was entered here and goes; one in CI goes only if FIRCEK
    // is "E". A received item in CI stays and falls back to its earlier state once the movement is
    // deleted.
    platform::Query item(db, u"DELETE FROM "_s + t.items + u" WHERE EREFNO = :EREFNO AND ("_s + latest + u" = :DURUM OR ("_s
                                 + latest + u" = :DURUM2 AND FIRCEK = :FIRCEK))"_s);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        item.exec({{u"EREFNO"_s, it.key()}, {u"DURUM"_s, u"PO"_s}, {u"DURUM2"_s, u"CI"_s}, {u"FIRCEK"_s, u"E"_s}});
    // Must come after the items: the statement above reads their latest state from these rows.
    db.exec(u"DELETE FROM "_s + t.movements + u" WHERE BOREFNO = :BOREFNO"_s, {{u"BOREFNO"_s, header.BOREFNO}});
    db.exec(u"DELETE FROM "_s + t.vouchers + u" WHERE BOREFNO = :BOREFNO"_s, {{u"BOREFNO"_s, header.BOREFNO}});
    const core::TableDictionary dictionary = core::TableDictionary::read(db, t.vouchers);
    const auto shown = [&](const char *column, const QVariant &value) {
        return core::displayedValue(m_session, dictionary, QLatin1String(column), value);
    };
    // The log text is built from the header in memory, so the header may be cleared only after
    // erase has returned, as remove does.
    core::LogBilgiYaz(m_session, t.vouchers, u"D"_s,
                      u"OLDBOREFNO="_s + platform::fieldvalue::text(header.BOREFNO, platform::FieldType::Float), QString(),
                      u",Müş.K: "_s + header.KODU + u",Ban.K: "_s + header.BKODU + u",Tarih: "_s
                          + shown("TARIH", storedDate(header.TARIH)) + u",Tutar: "_s + shown("TUTAR", header.TUTAR));
}

bool PortfolioVoucher::remove()
{
    if (!locked()
        || !framework::removeLogged(m_session, loggedRow(u"Bordro silinemedi"_s), [this] { checkRemove(); },
                                    [this](platform::Database &db) { erase(db); }))
        return false;
    // Memory is cleared only after the deletion went through. If it is refused or fails, the
    // voucher stays as it was shown, with its lock.
    m_lock.reset();
    header = {};
    lines.clear();
    return true;
}

framework::LoggedRow PortfolioVoucher::loggedRow(const QString &failureNote) const
{
    // Names the voucher's row by table and key, for saveLogged and removeLogged, along with the
    // note they use on failure. It takes BOREFNO as it is now, so the header must already hold the
    // right voucher.
    return {portfolioTables(m_family).vouchers, SqlCondition::equals(u"BOREFNO"_s, header.BOREFNO), failureNote};
}

namespace {

/// The header's text fields by their column.
const std::pair<QString, QString PortfolioVoucherHeader::*> HeaderTexts[]
    = {{u"ISLEMTUR"_s, &PortfolioVoucherHeader::ISLEMTUR}, {u"KODU"_s, &PortfolioVoucherHeader::KODU},
       {u"BKODU"_s, &PortfolioVoucherHeader::BKODU},       {u"KASAKOD"_s, &PortfolioVoucherHeader::KASAKOD},
       {u"DOVKOD"_s, &PortfolioVoucherHeader::DOVKOD},     {u"EVRAK"_s, &PortfolioVoucherHeader::EVRAK},
       {u"ACIKLAMA"_s, &PortfolioVoucherHeader::ACIKLAMA}, {u"OZELKOD"_s, &PortfolioVoucherHeader::OZELKOD},
       {u"MASKOD"_s, &PortfolioVoucherHeader::MASKOD},     {u"MUHKODU"_s, &PortfolioVoucherHeader::MUHKODU},
       {u"MASMERKOD"_s, &PortfolioVoucherHeader::MASMERKOD}};

/// The header's number fields by their column.
const std::pair<QString, double PortfolioVoucherHeader::*> HeaderNumbers[]
    = {{u"BOREFNO"_s, &PortfolioVoucherHeader::BOREFNO}, {u"PRJNO"_s, &PortfolioVoucherHeader::PRJNO},
       {u"ADET"_s, &PortfolioVoucherHeader::ADET},       {u"TUTAR"_s, &PortfolioVoucherHeader::TUTAR},
       {u"TUTARTL"_s, &PortfolioVoucherHeader::TUTARTL}, {u"VADEGUN"_s, &PortfolioVoucherHeader::VADEGUN},
       {u"CREFNO"_s, &PortfolioVoucherHeader::CREFNO},   {u"BREFNO"_s, &PortfolioVoucherHeader::BREFNO},
       {u"KREFNO"_s, &PortfolioVoucherHeader::KREFNO},   {u"MHFISNO"_s, &PortfolioVoucherHeader::MHFISNO}};

} // namespace

void PortfolioVoucher::takeHeader(const platform::Dataset &record)
{
    // The two tables above drive the copying in both directions, so a text or number field added
    // there is taken and shown alike. The date is handled by hand, as it fits neither table, and a
    // record without a TARIH field leaves the header's date unchanged. VADETAR is not taken, since
    // computeTotals derives it.
    framework::takeHeaderFields(record, header, HeaderTexts, HeaderNumbers);
    if (const platform::Field *f = record.findField(u"TARIH"_s))
        header.TARIH = f->asDateTime().date();
}

void PortfolioVoucher::showHeader(platform::Dataset &record) const
{
    framework::showHeaderFields(record, header, HeaderTexts, HeaderNumbers);
    if (platform::Field *f = record.findField(u"TARIH"_s))
        f->setValue(storedDate(header.TARIH));
    // Shown though takeHeader does not read it back: it is a result, and the record only displays
    // it.
    if (platform::Field *f = record.findField(u"VADETAR"_s))
        f->setValue(storedDateTime(header.VADETAR));
}

void PortfolioVoucher::checkRecord(platform::Dataset &record)
{
    // Only the header comes from the record; the lines are those this object already holds. The
    // header has to be taken first, as checkSave judges what it finds there.
    takeHeader(record);
    checkSave();
    // checkSave may have filled in "KASA" or cleared the desk, and without this the form would go
    // on holding the old code.
    if (platform::Field *f = record.findField(u"KASAKOD"_s))
        f->setValue(header.KASAKOD);
}

framework::DecidedValues PortfolioVoucher::writeRecord(platform::Transaction &, const platform::Dataset &)
{
    write(m_session.DBConn);
    // The values the write worked out, returned for the form's record, which still has those from
    // before the save: the totals, the posting numbers and the cash desk. A column that write
    // newly decides has to be added here too.
    return {{u"KASAKOD"_s, header.KASAKOD},
            {u"ADET"_s, header.ADET},
            {u"TUTAR"_s, header.TUTAR},
            {u"TUTARTL"_s, header.TUTARTL},
            {u"VADEGUN"_s, header.VADEGUN},
            {u"VADETAR"_s, storedDateTime(header.VADETAR)},
            {u"CREFNO"_s, header.CREFNO},
            {u"BREFNO"_s, header.BREFNO},
            {u"KREFNO"_s, header.KREFNO},
            {u"AKTAR2"_s, QString()}};
}

void PortfolioVoucher::checkRemoval(const platform::Dataset &record)
{
    // A record still being inserted has no stored voucher, so there is nothing that could forbid
    // dropping it. removeRecord makes the same test before it erases.
    if (record.state() == platform::Dataset::State::Insert)
        return;
    takeHeader(record);
    // The delete concerns the lines as stored, whatever the form holds.
    readLines();
    checkRemove();
}

void PortfolioVoucher::removeRecord(platform::Transaction &, const platform::Dataset &record)
{
    if (record.state() != platform::Dataset::State::Insert)
        erase(m_session.DBConn);
}

} // namespace vexa::treasury
