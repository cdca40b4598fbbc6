#pragma once

#include <QString>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Transaction;
}

namespace vexa::edocuments {

/// The opening balance of an imported stock card: one incoming movement
/// entered as by hand (stock::ManualMovement, "Alış", KAYNAK "S") of the
/// balance at the firm's depot (STK_DEPO) on the working date, in the
/// card's unit and at its purchase price GIRFIYAT in its currency GIRPCNS,
/// with the card's VAT rate and the text "Data Aktarım". A foreign currency
/// takes its selling rate of the working date (KurAl); a day without one
/// is refused, never booked at 0.
class OpeningBalances
{
public:
    explicit OpeningBalances(core::Session &session);
    ~OpeningBalances();

    /// Books `quantity` of the stored card `stockCode` inside `transaction`;
    /// throws UserError for a refusal, DbError for a failure.
    void book(platform::Transaction &transaction, const QString &stockCode, double quantity);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::edocuments
