/*
 * Base fixture that writes accounts and vouchers straight into the tables with SQL, so that a test
 * decides exactly which rows the books read. A test names its accounts with account() and then
 * calls voucher(), which writes one MHFISM header and an MHFISH row for each line. Two counters
 * shared by the calls number the vouchers and the lines. The helpers do not compare debits with
 * credits, so a voucher may be left one-sided.
 */
#pragma once

#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"

#include <QDate>
#include <QString>

namespace vexa::testing {

/// A firm with a chart of accounts and voucher lines written as stored, for
/// the statutory books.
class BookLinesTest : public SessionTest
{
protected:
    /// The moment the pages say they were printed at.
    static QDateTime printedAt() { return platform::civilDateTime(QDate(2024, 3, 5), QTime(9, 30)); }

    void account(const QString &code, const QString &name)
    {
        db().exec(QStringLiteral("INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI) VALUES (:K, :A)"),
                  {{QStringLiteral("K"), code}, {QStringLiteral("A"), name}});
    }

    struct Line
    {
        QDate date;
        QString account;
        double debit = 0;
        double credit = 0;
        QString text = {};
        QString kind = QStringLiteral("54");
        QString currency = {};
        // Counts only when `currency` is set: BORC or ALACAK then takes this amount while BORCTL
        // and ALACAKTL keep `debit` and `credit`. A debit of 340 with USD and 10 is stored as BORC
        // 10 and BORCTL 340.
        double currencyAmount = 0;
    };

    /// A voucher of `lines` on the date of its first line, numbered `journalNo`.
    void voucher(const QString &documentNo, double journalNo, const QList<Line> &lines)
    {
        // The first voucher gets number 1. Its header takes date and kind from the first line, so
        // `lines` must not be empty.
        const double fisNo = ++m_vouchers;
        db().exec(QStringLiteral("INSERT INTO MHFISM (FISNO, TARIH, FISTURU, EVRAKNO, YEVMIYENO) VALUES (:F, :T, :K, :E, :Y)"),
                  {{QStringLiteral("F"), fisNo},
                   {QStringLiteral("T"), platform::civilDateTime(lines.first().date)},
                   {QStringLiteral("K"), lines.first().kind},
                   {QStringLiteral("E"), documentNo},
                   {QStringLiteral("Y"), journalNo}});
        // SATIRNO starts again at 1 in each voucher, while REFNO runs on across all of them.
        int row = 0;
        for (const Line &l : lines)
            db().exec(QStringLiteral("INSERT INTO MHFISH (REFNO, FISNO, SATIRNO, TARIH, FISTURU, HESAPKODU, ACIKLAMA, DOVKOD, "
                                     "BORC, ALACAK, BORCTL, ALACAKTL, BA) VALUES (:R, :F, :S, :T, :K, :H, :A, :D, :B, :C, :BT, :CT, :BA)"),
                      {{QStringLiteral("R"), ++m_lines},
                       {QStringLiteral("F"), fisNo},
                       {QStringLiteral("S"), ++row},
                       {QStringLiteral("T"), platform::civilDateTime(l.date)},
                       {QStringLiteral("K"), l.kind},
                       {QStringLiteral("H"), l.account},
                       {QStringLiteral("A"), l.text},
                       {QStringLiteral("D"), l.currency},
                       {QStringLiteral("B"), l.debit > 0 ? (l.currency.isEmpty() ? l.debit : l.currencyAmount) : 0.0},
                       {QStringLiteral("C"), l.credit > 0 ? (l.currency.isEmpty() ? l.credit : l.currencyAmount) : 0.0},
                       {QStringLiteral("BT"), l.debit},
                       {QStringLiteral("CT"), l.credit},
                       {QStringLiteral("BA"), l.credit > 0 ? QStringLiteral("1") : QStringLiteral("0")}});
    }

private:
    int m_vouchers = 0;
    int m_lines = 0;
};

} // namespace vexa::testing
