#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QObject;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::treasury {

// The rules of the bank account cards (BANKA: bank accounts "B", credit
// cards "K", bank-loan accounts "R"), their account summary and the bank
// statement. A refusal tells its message and throws the silent Abort.

/// What the modules built after the treasury add to the card's delete
/// guard: each refuses (throws) while its records name the bank code.
struct BankCardUsers
{
    std::vector<std::function<void(core::Session &, const QString &bankCode)>> guards;
};

/// A new card: the kind the form works on and the local currency.
void newBankCard(core::Session &session, platform::Dataset &card, const QString &kind);
/// The save: the kind is the form's again, AKTAR2 is emptied; each given
/// ledger account exists, then each is of the lowest level, then each given
/// cost centre exists.
void checkBankCardSave(core::Session &session, platform::Dataset &card, const QString &kind, QObject *sender);
/// The delete's guard: refused while a bank movement, a credit-card slip,
/// an expense line, a cheque, a note, a cheque or note voucher or a later
/// module's record names the card. Before the transaction it tells the user
/// at once; inside one it throws the refusal for the transaction's end.
void checkBankCardDelete(core::Session &session, const platform::Dataset &card);
/// Inside the delete's transaction: the card's lock (bank/bankcardlock.h),
/// which every writer of a row naming the card takes too, the guard again
/// under it, then the event log row of the deletion.
void writeBankCardDelete(core::Session &session, const platform::Dataset &card);

/// One row of "Hesap Özeti": debit, credit and their balance.
struct BankSummaryRow
{
    double borc = 0;
    double alacak = 0;
    double bakiye() const { return borc - alacak; }
};

/// The account summary of a card in its currency (the cheques and notes
/// too, the firm's own among them); each sum is taken as its absolute
/// value.
struct BankSummary
{
    BankSummaryRow cariHesap;      ///< BANKAH "BCHS" / "ACHS"
    BankSummaryRow takasCekleri;   ///< cheques in clearing or collection ("TK", "BK") on this bank
    BankSummaryRow kesilenCekler;  ///< own cheques on this bank paid ("FT", "FI") / all of them
    BankSummaryRow takasSenetleri; ///< the same for the notes
    BankSummaryRow verilenSenetler;
    BankSummaryRow krediKarti; ///< BANKAH "BKRK" / "AKRK"
    BankSummaryRow toplam() const;
};

/// `rbozet_al`'s figures for the card `bankCode` in `currency`.
BankSummary bankSummary(core::Session &session, const QString &bankCode, const QString &currency);

/// The ranges of "Banka Hesap Ekstresi"; blank codes do not narrow.
struct BankStatementRange
{
    QString cariFrom, cariTo;
    QDateTime from, to;
    QString bankCode;
};

/// One movement of the statement, with the running balance of its bank and
/// currency.
struct BankStatementLine
{
    QDateTime TARIH;
    QString BKODU, BA, BADI, EVRAK, ACIKLAMA, DOVKOD, ISLEMTUR;
    double TUTAR = 0;
    double TUTARTL = 0;
    double bakiye = 0;
};

/// The movements of one bank in one currency: the balance carried in from
/// before the period, the lines and the closing balance.
struct BankStatementGroup
{
    QString BKODU, DOVKOD, BADI;
    double devir = 0;
    QList<BankStatementLine> lines;
    double borc() const;
    double alacak() const;
    double bakiye() const;
    /// "(" DOVKOD ") " BKODU ",  " BADI.
    QString heading() const;
};

/// The statement ordered by bank, currency, date and BREFNO; each bank and
/// currency carries its own balance in and runs its own balance.
QList<BankStatementGroup> bankStatement(core::Session &session, const BankStatementRange &range);

} // namespace vexa::treasury
