#pragma once

#include "treasury/rates/rates.h"

#include <QDate>
#include <QString>

class QObject;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

/// The quotation optional items are offered beside, as its stored header
/// holds it when their window opens: its key (nFisNo), account (cKodu),
/// date (dTarih) and frozen rates. Read once; the items' amounts convert
/// at these rates whatever the quotation's window does meanwhile.
struct OptionalItemQuotation
{
    double nFisNo = 0;
    QString cKodu;
    QDate dTarih;
    treasury::FrozenRates rates;
};

/// The stored header of quotation `fisno`; a quotation not stored (or 0)
/// gives only its key, no account and no rates.
OptionalItemQuotation readOptionalItemQuotation(core::Session &session, double fisno);

/// The rules of an optional item (TEKHAROP) on the record that edits it:
///
/// - a new item takes its REFNO from the counter "TEKHAROPREFNO", the
///   quotation's FISNO, the local currency, MIKTAR 1, TUTAR and TUTARTL 0;
/// - a changed stock code takes the price lookup's price, currency, unit and
///   description (StokFiyatAl for the quotation's account, the code, the
///   item's unit and the kind "Satış"); no price found keeps the row as
///   typed;
/// - a changed quantity, price or currency, and the stock code's price,
///   recompute the amounts (TutarTlHesap);
/// - before the save: with TEKSTKODNOTNULL "E" an empty stock code is
///   refused ("Stok kodu giriniz"), an unknown one goes through the stock
///   code check, which offers its card and stops the save; then the amounts
///   once more.
class OptionalItemRules
{
public:
    OptionalItemRules(core::Session &session, platform::Dataset &item);

    void setQuotation(const OptionalItemQuotation &quotation) { m_quotation = quotation; }
    const OptionalItemQuotation &quotation() const { return m_quotation; }

    /// Binds the change handlers of STOKKOD, MIKTAR, FIYAT and DOVKOD; the
    /// record's fields must exist.
    void bindFields();

    /// The new item's defaults (the record's new-record handler).
    void newItem();
    /// The stock code changed.
    void stockChanged();
    /// TutarTlHesap: TUTAR = FIYAT × MIKTAR; TUTARTL = TUTAR in the local
    /// currency, else TUTAR converted at the quotation's frozen rates and
    /// its date without the day's rates (DovizCevir; a currency without a
    /// frozen rate at 1), rounded to the amount decimals (CarDec).
    void TutarTlHesap();
    /// The checks before the save; a refusal ends in platform::Abort.
    /// `sender` is the window the stock card opens from.
    void checkBeforeSave(QObject *sender);

private:
    core::Session &m_session;
    platform::Dataset &m_item;
    OptionalItemQuotation m_quotation;
    /// Set while a rule writes the item's fields, whose handlers then wait.
    bool m_writing = false;
};

} // namespace vexa::quotations
