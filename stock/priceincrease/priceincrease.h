#pragma once

#include <QDate>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Database;
class Dataset;
} // namespace vexa::platform

namespace vexa::stock {

/// The price a batch's increase starts from (the dialog's "Zam Uygulanacak
/// Fiyat"): the card's purchase price GIRFIYAT or its sales price SATFIYAT.
enum class BasePrice { Purchase = 0, Sales = 1 };

/// What the dialog of a new batch hands the batch form, under the form's
/// field names: the cards (each code only when given) and the rule, a
/// percentage or a fixed amount, never both.
struct PriceIncreaseRule
{
    QString cStokKod;
    QString cok1;
    QString cok2;
    QString cgrupkod;
    QString cmarka;
    double zamorani = 0;
    double sabittutar = 0;
    /// "İthalat Mas.Dahil": the average import expense per unit is added
    /// to the base price first.
    bool lIthalat = false;
    BasePrice tabanfiyat = BasePrice::Purchase;
};

/// Whether the rule gives one of the percentage and the fixed amount;
/// neither or both is "Fiyat çarpanı veya tutar giriniz".
bool hasOneIncrease(const PriceIncreaseRule &rule);

/// The new price from the base `price`: with a percentage the price plus
/// that share of it, else the price plus the fixed amount, rounded with
/// Yuvarla to `decimals`.
double increasedPrice(const PriceIncreaseRule &rule, double price, int decimals);

/// A new batch's lines (`lines`, with the FGUNCELLEH fields): one per
/// material card (STOKTIPI "M") under the rule's codes, in stock code
/// order, carrying the card's names, codes, currencies and current prices
/// and the new sales price; with lIthalat the base price takes the card's
/// import expense per unit (Σ MASRAFNETTUTAR of its purchase lines, each
/// converted from the local currency into the card's purchase currency at
/// the line's date and rounded to 2 decimals, over Σ MIKTAR × BCARPAN).
/// Every value bound.
void fillBatchLines(core::Session &session, double refno, const PriceIncreaseRule &rule, platform::Dataset &lines);

/// Whether the batch is applied (UYGULANDI "E") as the firm holds it.
bool isApplied(platform::Database &db, double refno);

/// The "XXX" label of a batch dated `day`: the date of the first applied
/// batch after it (a later date, or the same date and a greater REFNO) as
/// "dd.MM.yyyy", up to which this batch's prices stood; "---" when none.
QString batchEndDate(platform::Database &db, double refno, const QDateTime &day);

/// Applies the stored batch in one transaction (docs/price-increases.md):
/// the batch is marked applied on the working date (refused with
/// "Düzeltme işlemi yapılamaz." when it is applied already, another
/// workstation's apply included); each line's card takes the line's new
/// sales price, or its ESKISATIS when that is not above 0; every package
/// row is priced again from its component's card, converted into the
/// package's sales currency at the working date's rates, with its shares
/// (0 of a total of 0); every package card whose sales total is above 0
/// takes the totals as its prices. Anything failing leaves every row as
/// it was.
void applyBatch(core::Session &session, double refno);

} // namespace vexa::stock
