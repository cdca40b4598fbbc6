/*
 * Calculates the trial balance from the chart of accounts and the voucher lines. run() first reads
 * both from the database, adding each account's sums to all of its parent codes, and then works in
 * memory to produce the filtered rows and the grand totals. The fields are made once, while rows
 * and totals are replaced by each run, so what rows() and totals() refer to reflects the latest
 * one.
 */
#include "ledger/reports/trialbalance.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "framework/grid/displayformats.h"
#include "ledger/books/statutorylines.h"
#include "ledger/chart/codetrees.h"
#include "ledger/reports/coderange.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHash>

#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

// Sums of a code together with everything below it. The line count separates an account without
// movement from one whose debits and credits cancel out.
struct TrialSums
{
    double borc = 0;
    double alacak = 0;
    qint64 lines = 0;
};

struct TrialAccount
{
    QString code;
    QString name;
    QString alt;
};

} // namespace

TrialBalance::TrialBalance()
    : m_rows(std::make_unique<platform::MemoryDataset>())
{
}

TrialBalance::~TrialBalance() = default;

void TrialBalance::makeFields(core::Session &session)
{
    // Fields are added only once, so both the window and run() may call this.
    if (m_rows->fieldCount() > 0)
        return;
    using platform::FieldType;
    m_rows->addField(u"HESAPKODU"_s, FieldType::Text, 30).setLabel(u"Hesap Kodu"_s);
    m_rows->addField(u"HESAPADI"_s, FieldType::Text, 255).setLabel(u"Hesap Adı"_s);
    m_rows->addField(u"BORC"_s, FieldType::Float).setLabel(u"Borç"_s);
    m_rows->addField(u"ALACAK"_s, FieldType::Float).setLabel(u"Alacak"_s);
    m_rows->addField(u"BBORC"_s, FieldType::Float).setLabel(u"Borç Bakiye"_s);
    m_rows->addField(u"BALACAK"_s, FieldType::Float).setLabel(u"Alacak Bakiye"_s);
    m_rows->addField(u"ALT"_s, FieldType::Text, 30).setLabel(u"Alt"_s);
    framework::FormatAyarlaJvMem(*m_rows, session);
}

void TrialBalance::run(core::Session &session, const TrialBalanceOptions &options)
{
    makeFields(session);
    platform::Database &db = session.DBConn;
    const int decimals = session.slot<core::Formats>().CarDec;

    std::vector<TrialAccount> accounts;
    QHash<QString, TrialSums> subtrees;
    {
        platform::Transaction read(db, platform::TransactionAccess::ReadOnly);
        const platform::SqlCondition range = codeRangeCondition(u"HESAPKODU"_s, options.fromCode, options.toCode);
        platform::Query chart(db, u"SELECT HESAPKODU, HESAPADI, ALT FROM MHHESAPPLANVIEW"_s + range.where()
                                      + u" ORDER BY HESAPKODU"_s);
        chart.bind(range.params()).exec();
        while (chart.next())
            accounts.push_back({chart.value(0).toString(), chart.value(1).toString(), chart.value(2).toString()});

        // The code range is deliberately absent here, as it restricts the chart query only. A
        // parent inside the range therefore still includes subaccounts that the range leaves out.
        const platform::SqlCondition lines =
            withinDays(u"TARIH"_s, options.from, options.to) && withoutSpecialVouchers(u"FISTURU"_s);
        platform::Query sums(db, u"SELECT HESAPKODU, SUM(BORCTL), SUM(ALACAKTL), COUNT(*) FROM MHFISH"_s + lines.where()
                                     + u" GROUP BY HESAPKODU"_s);
        sums.bind(lines.params()).exec();
        while (sums.next()) {
            const double borc = sums.value(1).toDouble();
            const double alacak = sums.value(2).toDouble();
            const qint64 count = sums.value(3).toLongLong();
            // Climbs until parentCode() returns an empty code: a sum on 100.01.002 is added to
            // 100.01.002, 100.01 and 100.
            for (QString code = sums.value(0).toString(); !code.isEmpty(); code = parentCode(code)) {
                TrialSums &s = subtrees[code];
                s.borc += borc;
                s.alacak += alacak;
                s.lines += count;
            }
        }
        read.commit();
    }

    platform::MemoryDataset &rows = *m_rows;
    rows.close();
    rows.open();
    rows.disableControls();
    // The loop below only adds to the totals, so they have to start from zero on each run.
    m_totals = {};
    for (const TrialAccount &account : accounts) {
        // An account without lines has no entry; value() then returns zero sums and adds nothing
        // to the hash.
        const TrialSums s = subtrees.value(account.code);
        const double borc = core::Yuvarla(decimals, s.borc);
        const double alacak = core::Yuvarla(decimals, s.alacak);
        // Rounded again because subtraction can leave a binary remainder, which would defeat the
        // comparison with 0 below. With two decimals, 100.30 less 100.10 becomes exactly the
        // double for 0.20.
        const double balance = core::Yuvarla(decimals, borc - alacak);
        // Only accounts with ALT filled in count here, since every row already holds its whole
        // subtree and adding the parents as well would count lines repeatedly. This comes before
        // the filters, so accounts hidden from the list still enter the totals.
        if (!account.alt.isEmpty()) {
            m_totals.BORC += borc;
            m_totals.ALACAK += alacak;
            (balance > 0 ? m_totals.BBORC : m_totals.BALACAK) += std::abs(balance);
        }
        // The level is the number of dots: 100 is 0 and 100.01.002 is 2, so a limit of 1 drops the
        // latter. An account with 500 debit and 500 credit has movement but no balance, and only
        // the zero balance filter removes it.
        const int level = int(account.code.count(u'.'));
        if (level > options.level || (!options.listWithoutMovement && s.lines == 0)
            || (!options.listZeroBalance && balance == 0))
            continue;
        rows.append();
        // The code is indented by its level plus one blank, so 100.01 is stored with two leading
        // blanks. Code that reads HESAPKODU from these rows must trim it.
        rows.fieldByName(u"HESAPKODU"_s).setValue(QString(QString(level + 1, u' ') + account.code));
        rows.fieldByName(u"HESAPADI"_s).setValue(account.name);
        rows.fieldByName(u"BORC"_s).setValue(borc);
        rows.fieldByName(u"ALACAK"_s).setValue(alacak);
        // The balance appears on one side only: -75.50 gives 0 in BBORC and 75.50 in BALACAK.
        rows.fieldByName(u"BBORC"_s).setValue(balance > 0 ? balance : 0.0);
        rows.fieldByName(u"BALACAK"_s).setValue(balance < 0 ? -balance : 0.0);
        rows.fieldByName(u"ALT"_s).setValue(account.alt);
        rows.post();
    }
    // Adding rounded doubles can still build up a small remainder, so the totals are rounded once
    // more at the end.
    for (double *total : {&m_totals.BORC, &m_totals.ALACAK, &m_totals.BBORC, &m_totals.BALACAK})
        *total = core::Yuvarla(decimals, *total);
    rows.first();
    rows.enableControls();
}

platform::MemoryDataset &TrialBalance::rows() const
{
    return *m_rows;
}

const TrialBalanceTotals &TrialBalance::totals() const
{
    return m_totals;
}

} // namespace vexa::ledger
