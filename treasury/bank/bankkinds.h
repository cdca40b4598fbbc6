#pragma once

#include <QString>

namespace vexa::treasury {

/// What a bank movement's kind asks of one of its fields on the card.
enum class FieldRule { Free, Required, Empty };

/// What a saved movement of a kind writes beside its own row.
enum class BankPosting {
    Nothing,
    CashRow,      ///< one KASAH row on the movement's side
    TwoCashRows,  ///< the payment order: two KASAH rows of opposite sides
    CounterRow,   ///< the other BANKAH row of a transfer pair
    AccountRow,   ///< one CARIHAR row of the customer or supplier
    Refused,      ///< written by another writer only (a credit-card slip)
};

/// One movement kind (BANKAH.ISLEMTUR): its names, its side and ledger, what
/// the card asks of its fields and what it writes.
struct BankKind
{
    QString code;
    QString name;      ///< as the list reports show it
    QString shortText; ///< as the bank statement prints it
    QString BA;
    QString HESTUR;
    FieldRule KODU;
    FieldRule KHBKODU;
    FieldRule MASKOD;
    FieldRule KASAKOD;
    BankPosting posting;
    /// The counter row of a transfer pair: its kind, ledger and side.
    QString counterKind{};
    QString counterHESTUR{};
    QString counterBA{};
    /// The text a movement saved without one gets (the credit-card kinds).
    QString defaultText{};

    /// A movement of a credit-card account; the card shows these in its
    /// credit-card mode and every other kind in its bank mode.
    bool creditCard() const;
};

/// The kind of `code`; nullptr for a code that is none of the movement kinds.
const BankKind *bankKind(const QString &code);

/// The kinds of the card's credit-card mode as one condition on ISLEMTUR.
QString creditCardKindCondition();

} // namespace vexa::treasury
