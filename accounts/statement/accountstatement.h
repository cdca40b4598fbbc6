#pragma once

#include "accounts/statement/statementoptions.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// A stock line of the invoice behind a movement.
struct StatementInvoiceLine
{
    QString STOKKOD;
    /// The stock card's name; empty for a line without a card.
    QString CINSI;
    QString ACIKLAMA;
    double MIKTAR = 0;
    double FIYAT = 0;
    double TUTARTL = 0;
    /// The name of the line's currency; empty when DOVIZ has none.
    QString DOVADI;
};

/// One movement of the period with what its row prints.
struct StatementMovement
{
    QDateTime HTARIH;
    /// The due date, or the movement's date when it has none.
    QDateTime CVADE;
    QString BA;
    QString CEVRAK;
    QString ICINSI;
    QString CACIKLAMA;
    QString DOVKOD;
    QString OZELKOD;
    double FISNO = 0;
    double TUTARTL = 0;
    /// In the movement's currency, or converted into the report currency.
    double TUTAR = 0;
    /// The invoice header's totals; null without an invoice.
    QVariant ISKTOP;
    QVariant KDVTOP;
    QVariant TOPTUTAR;

    /// The currency of the row ("P."): the report currency or DOVKOD.
    QString currency;
    /// The running balance after this row ("Bakiye").
    double balance = 0;
    /// Shown only when the run asks for invoice details and this is an
    /// invoice movement.
    QList<StatementInvoiceLine> lines;

    bool isDebit() const { return BA == QLatin1String("B"); }
    bool isInvoice() const { return FISNO > 0 && ICINSI == QLatin1String("F"); }
};

/// A session currency's totals at the foot of an account.
struct StatementCurrencyTotal
{
    QString currency;
    double credit = 0;
    /// As a positive number.
    double debit = 0;
    double balance = 0;
};

/// One account of the statement: the carried-forward amounts in the four
/// session currencies (DovKod1, DovKod2, DovKod4, DovKod3) and in local
/// currency, its movements and its totals.
struct StatementAccount
{
    QString KODU;
    QString FIRMA;
    QString EMAIL;
    QString EMAIL2;
    double DEVL = 0;
    double DEVD = 0;
    double DEVM = 0;
    double DEVE = 0;
    double DEVTL = 0;
    QList<StatementMovement> movements;
    /// In the order DovKod1, DovKod2, DovKod4, DovKod3; a currency the firm
    /// leaves empty is left out.
    QList<StatementCurrencyTotal> totals;
    /// The local balance after the last movement.
    double tbakiye = 0;

    /// DEVL, DEVD, DEVM, DEVE in that order.
    QList<double> carriedForward() const { return {DEVL, DEVD, DEVM, DEVE}; }
    /// "To" of a mail: EMAIL, and EMAIL2 after ";" when it is not blank.
    QString mailAddresses() const;
};

/// What a statement run produced, ready to be laid out.
struct Statement
{
    StatementOptions options;
    /// The session currencies in the order of the carried-forward amounts.
    QStringList currencies;
    /// The firm's amount decimals (CarDec), in which the statement tells a
    /// credit from a debit and shows the closing balance.
    int decimals = 2;
    /// The report currency's name in a single-currency statement.
    QString currencyName;
    /// SERVIS.FIRMAADI.
    QString firma;
    QDateTime printedAt;
    /// The accounts with at least one movement in the period, by code.
    QList<StatementAccount> accounts;

    /// "Cari Hesap Ekstresi", with the currency's name in brackets in a
    /// single-currency statement.
    QString title() const;
};

/// Runs a statement: the accounts with a movement in the period that the
/// user may see (KART.YETKIKODU), their carried-forward amounts from one
/// grouped query, their movements and, when asked, the invoice lines, and
/// the running balances. A single-currency statement converts with the
/// rates of KUR (KurAlYakin, which warns of a currency without rates).
/// Reads only. A single-currency run without a report currency warns
/// "Rapor para cinsi belirtilmemiş", one in an unknown currency "Belirtilen
/// döviz kodu bulunamadı"; both throw Abort.
Statement runStatement(core::Session &session, StatementOptions options);

} // namespace vexa::accounts
