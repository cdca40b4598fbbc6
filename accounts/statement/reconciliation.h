#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::accounts {

struct StatementOptions;

/// One reconciliation letter (a row of `qrfx`): the account, the period and
/// its local balance at the end, and the own firm's contact data.
struct ReconciliationLetter
{
    QString KODU;
    QString FIRMA;
    QDate BTARIH1;
    QDate BTARIH2;
    /// The balance without its sign, in the firm's amount decimals (CarDec),
    /// with the local currency: "1.250,00 TL".
    QString XBAKIYE;
    QString FAXNO;
    QString GONDEREN;
    /// "borcunuz" when the account owes, else "alacağınız" (0 included, and a
    /// balance that rounds to 0: shownBalance).
    QString BORCALACAK;
    QString FIRTEL;
    QString FIRFAX;
    QString FIREMAIL;
    QString EMAIL;
};

/// The letters of every account card in the code range that the user may
/// see, movements or none, by code: the balance over the movements up to
/// the end, in the special-code range and the currency of `options`.
QList<ReconciliationLetter> reconciliationLetters(core::Session &session, const StatementOptions &options);

/// The letter's paragraphs, as it prints; `printed` is the letter's date.
QStringList letterText(const ReconciliationLetter &letter, const QDate &printed);

/// The letters laid out, one a page ("Mutabakat Formu").
platform::report::PageModel letterPages(const QList<ReconciliationLetter> &letters, const QDate &printed);

} // namespace vexa::accounts
