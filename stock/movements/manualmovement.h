#pragma once

#include "framework/forms/recordwriter.h"
#include "stock/movements/stockmovement.h"

#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::stock {

/// The kinds a manual movement is of.
inline const QString PurchaseKind = QStringLiteral("Alış");
inline const QString SaleKind = QStringLiteral("Satış");
/// KAYNAK of a movement entered by hand.
inline const QString ManualSource = QStringLiteral("S");

/// TutarHesapla: the amounts of a manual movement from its MIKTAR, FIYAT
/// and DOVKUR (a rate of 0 counts as 1), rounded to `amountDecimals`
/// (CAR_DEC) where the movement's rule rounds: TUTAR, TUTARTL and NETTUTAR
/// stay as multiplied, the net prices and the currency's net amount and
/// discount are rounded; with a rate of 0 or 1 the currency's columns are
/// the local ones.
void computeManualAmounts(StockMovement &m, int amountDecimals);

/// The movement of one stock at one depot that belongs to no document
/// (KAYNAK "S"), an entry ("Alış") or an exit ("Satış"), and, with a target
/// depot DEPOKODK, the counterpart of the other direction there, which
/// points at it (REFNOK). Saving either half rebuilds the pair from it, so
/// the saved half is the origin; deleting either deletes both.
///
/// It is the movement form's record writer: the record is the form's
/// STOKHAR row, `serials()` its serial memory. The checks run before the
/// transaction and refuse by showing their message; the write and the
/// delete run inside the form's transaction and throw.
class ManualMovement final : public framework::RecordWriter
{
public:
    ManualMovement(core::Session &session, platform::Dataset &record);
    ~ManualMovement() override;

    /// The movement's serials (STOKHAR_SNO's columns).
    platform::Dataset &serials() const;
    /// SeriNoYukle of the record's movement.
    void loadSerials();

    /// The defaults of a new movement: a key from "SHREFNO", the working
    /// day, an exit ("Satış", "C") in the local currency at the firm's
    /// default depot (STK_DEPO), unit factor 1, no VAT, discount, links,
    /// damage or warranty.
    StockMovement newMovement() const;
    /// The record takes newMovement's values of the columns a new movement
    /// starts with.
    void fillNewRecord(platform::Dataset &record) const;
    /// After STOKKOD or BIRIM changed: the stock's price for the account,
    /// unit and kind (StokFiyatAl) gives FIYAT, DOVKOD, BIRIM and ACIKLAMA;
    /// a stock without a price leaves them. `setting` is held while the
    /// record takes them, so the caller's handlers of those two fields can
    /// tell the model's own change from the user's.
    void takePrice(platform::Dataset &record, bool &setting) const;
    /// After DOVKOD changed: a movement without a rate takes rateOf.
    void takeRate(platform::Dataset &record) const;
    /// After MIKTAR, FIYAT or DOVKUR changed: computeManualAmounts.
    void recomputeAmounts(platform::Dataset &record) const;
    /// The rate a change of currency gives a movement whose rate is 0: the
    /// day's or the nearest day's rate (KurAlYakin), 1 for the local
    /// currency, 0 for a currency without any rate.
    double rateOf(const QString &currency, const QDate &day) const;

    void checkRecord(platform::Dataset &record) override;
    framework::DecidedValues writeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;
    void checkRemoval(const platform::Dataset &record) override;
    void removeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::stock
