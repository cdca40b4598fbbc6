/*
 * Tells ledger posting where the documents not yet posted come from. Each source pairs a query
 * with the columns that give its date, key and document number, and with a stamp on the table
 * whose MHFISNO marks a row as posted. The queries select rows where MHFISNO is null or 0 within
 * TARIH1 to TARIH2 and order them by date and key. Account transfers take two steps: the source
 * lists vouchers, and the transferMovements function then reads the movements of one voucher.
 */
#include "accounts/posting/accountpostingsources.h"

#include "core/registry/registry.h"
#include "ledger/posting/postingsources.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::accounts {

namespace {

// Cash movements and debit or credit notes of the accounts; of a counter
// pair only the member of the smaller key.
const QString AccountMovements =
    u"SELECT C.CREFNO AS REFNO, C.CREFNO, C.HTARIH, C.KODU, C.ICINSI, C.BA, C.KA, C.KHKODU, C.CACIKLAMA, C.DOVKOD, C.TUTAR, "
    "C.TUTARTL, C.KASAKOD, KS.MUHKODU, KS.MASMERKOD, C.MUHKODU AS HMUHKODU, C.MASMERKOD AS HMASMERKOD, K.FIRMA, C.CEVRAK, "
    "M.EVRAKNO AS CFEVRAKNO "
    "FROM CARIHAR C LEFT JOIN KASAM KS ON KS.KASAKOD = C.KASAKOD LEFT JOIN KART K ON K.KODU = C.KODU "
    "LEFT JOIN CARIHARM M ON M.CFISNO = COALESCE(C.CFISNO, 0) "
    "WHERE (C.MHFISNO IS NULL OR C.MHFISNO = 0) AND C.KA IN ('C', 'F') AND C.ICINSI IN ('N', 'D') "
    "AND C.HTARIH >= :TARIH1 AND C.HTARIH <= :TARIH2 AND (C.KHREFNO IS NULL OR C.KHREFNO = 0 OR C.CREFNO < C.KHREFNO) "
    "ORDER BY C.HTARIH, C.CREFNO"_s;

// One row per transfer voucher with a movement of the range not posted yet.
const QString AccountTransfers =
    u"SELECT M.CFISNO, M.TARIH, M.EVRAKNO, M.TBORCTL, M.TALACAKTL, M.ACIKLAMA FROM CARIHARM M "
    "WHERE M.FISTURU = '75' AND M.CFISNO > 0 AND EXISTS (SELECT 1 FROM CARIHAR C WHERE C.CFISNO = M.CFISNO AND C.KA = 'C' "
    "AND C.ICINSI = 'F' AND (C.MHFISNO IS NULL OR C.MHFISNO = 0) AND C.HTARIH >= :TARIH1 AND C.HTARIH <= :TARIH2) "
    "ORDER BY M.TARIH, M.CFISNO"_s;

// Of two bank movements that point at each other through KHBREFNO only the smaller key is listed:
// with 10 and 11 paired, 10 passes as 10 < 11 and 11 is left out, so the pair is not posted twice.
// The left joins keep movements that have no cash desk or account card.
const QString BankMovements =
    u"SELECT B.BREFNO AS REFNO, B.BREFNO, B.ISLEMTUR, B.TARIH, B.BKODU, B.KODU, B.KHBKODU, B.HESTUR, B.BA, B.KA, B.ACIKLAMA, "
    "B.DOVKOD, B.TUTAR, B.TUTARTL, B.EVRAK, B.MHFISNO, KS.MUHKODU, KS.MASMERKOD, B.MUHKODU AS HMUHKODU, "
    "B.MASMERKOD AS HMASMERKOD, K.FIRMA "
    "FROM BANKAH B LEFT JOIN KASAM KS ON KS.KASAKOD = B.KASAKOD LEFT JOIN KART K ON K.KODU = B.KODU "
    "WHERE (B.MHFISNO IS NULL OR B.MHFISNO = 0) AND B.KA = 'B' AND B.ISLEMTUR IN ('31', '32', '33', '34', '35', '36', '39', "
    "'40', '41', '42', '43', '44', '45', '46', '47') AND B.TARIH >= :TARIH1 AND B.TARIH <= :TARIH2 "
    "AND (B.KHBREFNO IS NULL OR B.KHBREFNO = 0 OR B.BREFNO < B.KHBREFNO) ORDER BY B.TARIH, B.BREFNO"_s;

// Codes '42' and '43' also occur among the bank movements; here they are read from KKM, a table
// with its own keys and its own MHFISNO. No counter movement has to be excluded.
const QString CardSlips =
    u"SELECT S.REFNO, S.ISLEMTUR, S.TARIH, S.BKODU, S.KODU, S.ACIKLAMA, S.DOVKOD, S.TUTAR, S.TUTARTL, S.EVRAKNO, S.MHFISNO, "
    "S.MUHKODU AS HMUHKODU, S.MASMERKOD AS HMASMERKOD, K.FIRMA FROM KKM S LEFT JOIN KART K ON K.KODU = S.KODU "
    "WHERE (S.MHFISNO IS NULL OR S.MHFISNO = 0) AND S.ISLEMTUR IN ('42', '43') AND S.TARIH >= :TARIH1 AND S.TARIH <= :TARIH2 "
    "ORDER BY S.TARIH, S.REFNO"_s;

// Cheque and note vouchers of the states that post; notes add "69".
QString portfolioVouchers(const QString &table, const QString &states)
{
    // The table name and the state list become part of the SQL text, so pass only constants from
    // the code. The dates remain bound parameters.
    return u"SELECT B.BOREFNO AS REFNO, B.BOREFNO, B.ISLEMTUR, B.TARIH, B.BKODU, B.KODU, B.ACIKLAMA, B.DOVKOD, B.TUTAR, B.TUTARTL, "
           "B.EVRAK, B.MHFISNO, B.MUHKODU AS HMUHKODU, B.MASMERKOD AS HMASMERKOD, K.FIRMA FROM "_s
        + table + u" B LEFT JOIN KART K ON K.KODU = B.KODU WHERE (B.MHFISNO IS NULL OR B.MHFISNO = 0) AND B.ISLEMTUR IN ("_s + states
        + u") AND B.TARIH >= :TARIH1 AND B.TARIH <= :TARIH2 ORDER BY B.TARIH, B.BOREFNO"_s;
}

// Written as the inside of an IN list, quotes and commas included, so that another state can be
// appended as text.
const QString PortfolioStates = u"'51', '52', '53', '55', '56', '57', '58', '59', '60', '61', '62', '64', '65'"_s;

// Repeats the conditions under which AccountTransfers lists a voucher, so a listed voucher has at
// least one row here when the same range is used; change both together. If some of its movements
// are already posted, only the remaining ones are read.
const QString TransferMovements =
    u"SELECT C.CREFNO, C.HTARIH, C.KODU, C.BA, C.CACIKLAMA, C.DOVKOD, C.TUTAR, C.TUTARTL, C.MUHKODU AS HMUHKODU, "
    "C.MASMERKOD AS HMASMERKOD FROM CARIHAR C JOIN CARIHARM M ON M.CFISNO = C.CFISNO WHERE C.CFISNO = :CFISNO AND C.KA = 'C' "
    "AND C.ICINSI = 'F' AND M.FISTURU = '75' AND (C.MHFISNO IS NULL OR C.MHFISNO = 0) AND C.HTARIH >= :TARIH1 "
    "AND C.HTARIH <= :TARIH2 ORDER BY C.HTARIH, C.CREFNO"_s;

} // namespace

void registerAccountPosting(core::Registry &registry)
{
    ledger::PostingSources &sources = registry.part<ledger::PostingSources>();
    // Shared by sources 0 and 8. A transfer is listed by its voucher's CFISNO, but MHFISNO stands
    // on its movements, so the stamp works on CARIHAR by CREFNO in both cases.
    const ledger::PostingStamp movements = ledger::conditionalStamp(u"CARIHAR"_s, u"CREFNO"_s);
    sources.add(0, {.sql = AccountMovements,
                    .binds = {},
                    .dateColumn = u"HTARIH"_s,
                    .keyColumn = u"CREFNO"_s,
                    .documentColumns = {u"CEVRAK"_s, u"CFEVRAKNO"_s},
                    .documentLabel = u"Ref.No:"_s,
                    .stamp = movements});
    // Takes the movements of kind 'F', while source 0 takes 'N' and 'D', so no movement is offered
    // by both.
    sources.add(8, {.sql = AccountTransfers,
                    .binds = {},
                    .dateColumn = u"TARIH"_s,
                    .keyColumn = u"CFISNO"_s,
                    .documentColumns = {u"EVRAKNO"_s},
                    .documentLabel = u"Fiş.No:"_s,
                    .stamp = movements});
    // Captures nothing, so the stored function does not depend on anything local to this
    // registration.
    sources.transferMovements = [](platform::Database &db, double cfisNo, const QDate &from, const QDate &to) {
        platform::Query q(db, TransferMovements);
        // An invalid time paired with a valid date becomes midnight, so 1 to 31 March is bound as
        // 1 March 00:00:00 to 31 March 23:59:59. A movement at 15:30 on the last day is therefore
        // still included.
        q.bind({{u"CFISNO"_s, cfisNo}, {u"TARIH1"_s, QDateTime(from, QTime())}, {u"TARIH2"_s, QDateTime(to, QTime(23, 59, 59))}});
        q.exec();
        return ledger::PostingList::read(q);
    };
    sources.add(1, {.sql = BankMovements,
                    .binds = {},
                    .dateColumn = u"TARIH"_s,
                    .keyColumn = u"BREFNO"_s,
                    .documentColumns = {u"EVRAK"_s},
                    .documentLabel = u"Ref.No:"_s,
                    .stamp = ledger::conditionalStamp(u"BANKAH"_s, u"BREFNO"_s)});
    sources.add(3, {.sql = CardSlips,
                    .binds = {},
                    .dateColumn = u"TARIH"_s,
                    .keyColumn = u"REFNO"_s,
                    .documentColumns = {u"EVRAKNO"_s},
                    .documentLabel = u"Fiş No:"_s,
                    .stamp = ledger::conditionalStamp(u"KKM"_s, u"REFNO"_s)});
    // Cheques and notes share one query shape and differ in number, table and states: CEKB takes
    // the 13 common states, SENB those and '69'.
    const struct
    {
        int nIslem;
        QString table;
        QString states;
    } portfolios[] = {{2, u"CEKB"_s, PortfolioStates}, {6, u"SENB"_s, PortfolioStates + u", '69'"_s}};
    // The stamp takes the same table as the query; BOREFNO names the key in both tables, so the
    // number alone does not tell a cheque voucher from a note voucher.
    for (const auto &p : portfolios)
        sources.add(p.nIslem, {.sql = portfolioVouchers(p.table, p.states),
                               .binds = {},
                               .dateColumn = u"TARIH"_s,
                               .keyColumn = u"BOREFNO"_s,
                               .documentColumns = {u"EVRAK"_s},
                               .documentLabel = u"Bordro No:"_s,
                               .stamp = ledger::conditionalStamp(p.table, u"BOREFNO"_s)});
}

} // namespace vexa::accounts
