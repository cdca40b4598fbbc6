#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
}

namespace vexa::ledger {

/// A cash line as the cash book prints it: in its currency and in local
/// currency.
struct CashBookLine
{
    QDateTime TARIH;
    QString FISKOD;
    QString EVRAKNO;
    QString ACIKLAMA;
    QString DOVKOD;
    double BORC = 0;
    double ALACAK = 0;
    double BORCTL = 0;
    double ALACAKTL = 0;
};

/// One account's movements of one day, with what its earlier lines carry
/// in; or, in a book without movements, the chosen code's balance before
/// the period's end, without lines (`day` invalid).
struct CashBookDay
{
    QString HESAPKODU;
    QString HESAPADI;
    QDate day;
    double BAKB = 0;
    double BAKA = 0;
    QList<CashBookLine> lines;
};

/// "Kasa Defteri" of a cash account and its whole tree over a period: a day
/// row per account and day with movement, in date and then code order.
/// Without movement in the period, one balance row (`hasLines` false), or
/// none when the code's tree has no line before the period's end. Special
/// vouchers ("55") are left out.
struct CashBook
{
    QString account;
    QDate from;
    QDate to;
    bool hasLines = false;
    QList<CashBookDay> days;
};

/// Why the cash book of `account` may not run: an empty code ("Lütfen hesap
/// kodu seçiniz"), or one outside the cash main account, whose first three
/// characters MUH_KASAKODU's first three are ("Lütfen kasa hesabı
/// seçiniz"); none when it may.
std::optional<QString> cashBookRefusal(core::Session &session, const QString &account);

/// Reads the book in one read transaction.
CashBook readCashBook(platform::Database &db, const QString &account, const QDate &from, const QDate &to);

} // namespace vexa::ledger
