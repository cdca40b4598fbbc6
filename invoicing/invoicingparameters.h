#pragma once

#include "core/parameters/choiceparameter.h"
#include "core/parameters/flagparameter.h"
#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters the slips, invoices and waybills read
/// (docs/conventions.md, "Parameters").
namespace vexa::invoicing::parameters {

using namespace Qt::StringLiterals;

/// The VAT rate of a new slip (FKDV) and of its expenses, in percent.
inline const core::IntParameter DefaultVatRate{u"KDV"_s};
/// A new line's prices are typed including VAT (its KDVDAH).
inline const core::FlagParameter PricesIncludeVat{u"KDVDAHEH"_s};
/// A document's two expense amounts (MASRAF1, MASRAF2) include VAT at the
/// default rate; the totals engine takes the VAT out of them.
inline const core::FlagParameter ExpensesIncludeVat{u"MASRAFKDV"_s};

/// An internal consumption line is priced at the item's average purchase
/// cost, not from the price lists.
inline const core::FlagParameter ConsumptionAtAverageCost{u"SARFORTFIYAT"_s};

/// Printing a sales invoice or a given return of an e-invoice customer
/// opens the e-invoice form first.
inline const core::FlagParameter EInvoiceCheckOnPrint{.key = u"EFVKONT"_s, .text = core::StoredText::Trimmed};

/// Which price of a purchase line becomes the stock card's purchase price
/// at the save; any other value writes none.
enum class PurchasePriceWritten { None, Net, Gross, NetWithVat };
inline const core::ChoiceParameter<PurchasePriceWritten> PurchasePriceToCard{
    .key = u"AFIYATDEG2"_s,
    .items = {{u"İskontolu Fiyat"_s, PurchasePriceWritten::Net},
              {u"İskontosuz Fiyat"_s, PurchasePriceWritten::Gross},
              {u"İskontolu+Kdv"_s, PurchasePriceWritten::NetWithVat},
              {u"Yok"_s, PurchasePriceWritten::None}}};
/// A purchase also sets the card's sales price: the net purchase price times
/// the card's ALISKATSAYI3.
inline const core::FlagParameter SalesPriceFromPurchase{u"SATFIYATDEGORAN"_s};
/// A production consumption slip prices the item it produced.
inline const core::FlagParameter ProductionCostToProduct{u"UREGIRMALIYET"_s};
/// How device cards are made from a sales invoice; any other value makes
/// none.
enum class DeviceCardsFromInvoice { None, First, Second };
inline const core::ChoiceParameter<DeviceCardsFromInvoice> DeviceCards{
    .key = u"SISAKTAR"_s,
    .items = {{u"1.Yöntem"_s, DeviceCardsFromInvoice::First},
              {u"2.Yöntem"_s, DeviceCardsFromInvoice::Second},
              {u"Yok"_s, DeviceCardsFromInvoice::None}}};
/// The warranty of a device card made from a sale, in years after the
/// shipment date; 0 (blank, no whole number) means 2.
inline const core::IntParameter WarrantyYears{u"SISGARSURE"_s};
/// The largest |KDVFARK + KDVFARK2| a slip may be saved with.
inline const core::IntParameter MaxVatDifference{u"MKDVFARK"_s};
/// The line fields that must be filled on purchases, on sales and on every
/// other kind: field names separated by ";".
inline const core::TextParameter RequiredPurchaseLineFields{u"FATHNOTNULA"_s, core::StoredText::Trimmed};
inline const core::TextParameter RequiredSalesLineFields{u"FATHNOTNULS"_s, core::StoredText::Trimmed};
inline const core::TextParameter RequiredOtherLineFields{u"FATHNOTNULL"_s, core::StoredText::Trimmed};

/// A waybill line's description becomes the stock's name when its stock
/// code changes.
inline const core::FlagParameter WaybillLineTakesStockName{u"IRSSTACIK"_s};
/// The waybill line fields that must be filled: field names separated by
/// ";".
inline const core::TextParameter RequiredWaybillLineFields{u"IRSHNOTNULL"_s, core::StoredText::Trimmed};
/// Which price of a purchase waybill's line becomes the stock card's
/// purchase price at the save.
inline const core::ChoiceParameter<PurchasePriceWritten> WaybillPurchasePriceToCard{
    .key = u"AFIYATDEGIRS2"_s,
    .items = {{u"İskontolu Fiyat"_s, PurchasePriceWritten::Net},
              {u"İskontosuz Fiyat"_s, PurchasePriceWritten::Gross},
              {u"İskontolu+Kdv"_s, PurchasePriceWritten::NetWithVat},
              {u"Yok"_s, PurchasePriceWritten::None}}};
/// The list background of invoiced waybills, a colour value with red in
/// the lowest byte.
inline const core::IntParameter InvoicedWaybillColour{u"IFATRENK"_s};
/// What names a waybill's Excel workbook (IRSDOCFMT): its account, its
/// number or both; any other text names it after the account.
enum class WaybillExcelName { Account, Number, AccountAndNumber };
inline const core::ChoiceParameter<WaybillExcelName> WaybillExcelNaming{
    .key = u"IRSDOCFMT"_s,
    .items = {{u"KODU"_s, WaybillExcelName::Account},
              {u"EVRAKNO"_s, WaybillExcelName::Number},
              {u"KODU+EVRAKNO"_s, WaybillExcelName::AccountAndNumber}},
    .otherwise = WaybillExcelName::Account,
    .text = core::StoredText::Trimmed};

void declareInvoicingParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::invoicing::parameters
