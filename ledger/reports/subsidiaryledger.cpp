/*
 * Fills an in-memory dataset with the subsidiary ledger. A first query finds the accounts and
 * their opening balances, a second reads the lines of the date range, and run merges the two in
 * one pass while it carries the running balance. The merge works only because both queries apply
 * the same selection and sort by HESAPKODU first. Balances are kept signed while they are
 * calculated and stored as an amount with a separate side.
 */
#include "ledger/reports/subsidiaryledger.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "framework/grid/displayformats.h"
#include "ledger/books/balancetext.h"
#include "ledger/books/statutorylines.h"
#include "ledger/reports/coderange.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDateTime>

#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

// `opening` is signed: debit minus credit, so above 0 is a debit balance and below 0 a credit one.
struct SubsidiaryAccount
{
    QString code;
    QString name;
    double opening = 0;
};

/// The selection's conditions on the lines H and the chart P.
platform::SqlCondition subsidiarySelection(const SubsidiaryLedgerOptions &options)
{
    platform::SqlCondition c = codeRangeCondition(u"H.HESAPKODU"_s, options.fromCode, options.toCode);
    // The chart P is left-joined, so an account missing from it has a null OZELKOD. It is listed
    // while both special code bounds are empty and drops out as soon as one is set.
    if (!options.fromSpecial.isEmpty())
        c = c && platform::SqlCondition(u"P.OZELKOD >= :OZELKOD1"_s, {{u"OZELKOD1"_s, options.fromSpecial}});
    if (!options.toSpecial.isEmpty())
        c = c && platform::SqlCondition(u"P.OZELKOD <= :OZELKOD2"_s, {{u"OZELKOD2"_s, options.toSpecial}});
    if (!options.currency.isEmpty())
        c = c && platform::SqlCondition::equals(u"H.DOVKOD"_s, options.currency);
    return c;
}

} // namespace

SubsidiaryLedger::SubsidiaryLedger()
    : m_rows(std::make_unique<platform::MemoryDataset>())
{
}

// Defined here, where MemoryDataset is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
SubsidiaryLedger::~SubsidiaryLedger() = default;

void SubsidiaryLedger::run(core::Session &session, const SubsidiaryLedgerOptions &options)
{
    platform::MemoryDataset &rows = *m_rows;
    // The fields are added on the first run only; later runs find them in place and just refill
    // the rows.
    if (rows.fieldCount() == 0) {
        using platform::FieldType;
        for (const char16_t *text : {u"HESAPKODU", u"HESAPADI", u"DEVIRBA", u"EVRAKNO", u"FISKOD", u"ACIKLAMA", u"DOVKOD", u"BA"})
            rows.addField(QString::fromUtf16(text), FieldType::Text, 255);
        rows.addField(u"SATIR"_s, FieldType::Integer);
        rows.addField(u"TARIH"_s, FieldType::DateTime);
        for (const char16_t *amount : {u"DEVIR", u"BORC", u"ALACAK", u"BORCTL", u"ALACAKTL", u"BAKIYE"})
            rows.addField(QString::fromUtf16(amount), FieldType::Float);
        framework::FormatAyarlaJvMem(rows, session);
    }
    platform::Database &db = session.DBConn;
    const int decimals = session.slot<core::Formats>().CarDec;
    const platform::SqlCondition selected = subsidiarySelection(options);
    // The opening balance takes lines strictly before midnight of the first day, and the end bound
    // reaches the last millisecond of the last day. A line dated on the first day is therefore
    // listed and not counted in the opening.
    const QDateTime start(options.from, QTime(0, 0));
    const QDateTime end(options.to, QTime(23, 59, 59, 999));

    rows.close();
    rows.open();
    rows.disableControls();
    std::vector<SubsidiaryAccount> accounts;
    {
        // Both queries run in this one transaction, since the merge below expects the lines to
        // belong to the accounts just read.
        platform::Transaction read(db, platform::TransactionAccess::ReadOnly);
        const platform::SqlCondition upToEnd = platform::SqlCondition(u"H.TARIH <= :SONTARIH"_s, {{u"SONTARIH"_s, end}}) && selected;
        // The date limit of the sum sits inside CASE, not in WHERE, so an account whose lines all
        // fall within the range still comes out, with an opening of 0. MAX picks the one name
        // needed, as the grouping is by code alone. Earlier debits of 500 and credits of 200 give
        // an opening of 300.
        platform::Query q(db, u"SELECT H.HESAPKODU, MAX(P.HESAPADI), "
                              "SUM(CASE WHEN H.TARIH < :ILKTARIH THEN COALESCE(H.BORCTL, 0) - COALESCE(H.ALACAKTL, 0) ELSE 0 END) "
                              "FROM MHFISH H LEFT JOIN MHHESAPPLAN P ON P.HESAPKODU = H.HESAPKODU"_s
                                  + upToEnd.where() + u" GROUP BY H.HESAPKODU ORDER BY H.HESAPKODU"_s);
        // ILKTARIH appears only in the select list, so it is bound apart from the parameters of
        // the condition.
        q.bind(upToEnd.params()).bind(u"ILKTARIH"_s, start).exec();
        while (q.next())
            accounts.push_back({q.value(0).toString(), q.value(1).toString(), core::Yuvarla(decimals, q.value(2).toDouble())});

        const platform::SqlCondition inRange = withinDays(u"H.TARIH"_s, options.from, options.to) && selected;
        // No column of P is read here, but the join must stay because the selection may test
        // P.OZELKOD. The order after HESAPKODU decides what each running balance shows.
        platform::Query lines(db, u"SELECT H.HESAPKODU, MH.EVRAKNO, H.TARIH, F.FISKOD, H.ACIKLAMA, H.DOVKOD, "
                                  "H.BORC, H.ALACAK, H.BORCTL, H.ALACAKTL FROM MHFISH H "
                                  "LEFT JOIN MHHESAPPLAN P ON P.HESAPKODU = H.HESAPKODU "
                                  "LEFT JOIN MHFISM MH ON MH.FISNO = H.FISNO "
                                  "LEFT JOIN STKFISTIP F ON F.FISNO = H.FISTURU"_s
                                      + inRange.where() + u" ORDER BY H.HESAPKODU, H.TARIH, H.FISNO, H.SATIRNO, H.REFNO"_s);
        lines.bind(inRange.params()).exec();
        // One line is always read ahead; `more` tells whether it is still waiting to be placed
        // under its account.
        bool more = lines.next();
        for (const SubsidiaryAccount &account : accounts) {
            // Starts a row and fills the account's own fields; the caller adds the rest and must
            // post it.
            const auto accountRow = [&] {
                rows.append();
                rows.fieldByName(u"HESAPKODU"_s).setValue(account.code);
                rows.fieldByName(u"HESAPADI"_s).setValue(account.name);
                rows.fieldByName(u"DEVIR"_s).setValue(std::abs(account.opening));
                rows.fieldByName(u"DEVIRBA"_s).setValue(balanceSide(account.opening, BalanceSide::Bracketed));
            };
            // The lines come in the accounts' order: those of an account
            // follow until the code changes.
            double balance = account.opening;
            bool listed = false;
            while (more && lines.value(0).toString() == account.code) {
                accountRow();
                const double borcTl = lines.value(8).toDouble();
                const double alacakTl = lines.value(9).toDouble();
                // Runs on the local amounts even when lines are in another currency, and is
                // rounded at each step so that the stored figures follow from one another. An
                // opening of 300 and a credit of 450 give -150, stored as BAKIYE 150 with the
                // credit side in BA.
                balance = core::Yuvarla(decimals, balance + borcTl - alacakTl);
                rows.fieldByName(u"SATIR"_s).setValue(1);
                rows.fieldByName(u"EVRAKNO"_s).setValue(lines.value(1).toString());
                rows.fieldByName(u"TARIH"_s).setValue(lines.value(2));
                rows.fieldByName(u"FISKOD"_s).setValue(lines.value(3).toString());
                rows.fieldByName(u"ACIKLAMA"_s).setValue(lines.value(4).toString());
                rows.fieldByName(u"DOVKOD"_s).setValue(lines.value(5).toString());
                rows.fieldByName(u"BORC"_s).setValue(lines.value(6).toDouble());
                rows.fieldByName(u"ALACAK"_s).setValue(lines.value(7).toDouble());
                rows.fieldByName(u"BORCTL"_s).setValue(borcTl);
                rows.fieldByName(u"ALACAKTL"_s).setValue(alacakTl);
                rows.fieldByName(u"BAKIYE"_s).setValue(std::abs(balance));
                rows.fieldByName(u"BA"_s).setValue(balanceSide(balance, BalanceSide::Bracketed));
                rows.post();
                listed = true;
                more = lines.next();
            }
            // No line matched, so `balance` is still the opening one, and this single row carries
            // it as the closing balance too.
            if (!listed) {
                accountRow();
                rows.fieldByName(u"SATIR"_s).setValue(0);
                rows.fieldByName(u"BAKIYE"_s).setValue(std::abs(balance));
                rows.fieldByName(u"BA"_s).setValue(balanceSide(balance, BalanceSide::Bracketed));
                rows.post();
            }
        }
        read.commit();
    }
    // Counts accounts, not rows, and includes those that have no line in the range.
    m_accounts = int(accounts.size());
    rows.first();
    rows.enableControls();
}

platform::MemoryDataset &SubsidiaryLedger::rows() const
{
    return *m_rows;
}

int SubsidiaryLedger::accountCount() const
{
    return m_accounts;
}

} // namespace vexa::ledger
