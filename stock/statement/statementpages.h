#pragma once

namespace vexa::platform {
class MemoryDataset;
}
namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::stock {

class StockStatement;

/// The statement's rows as the report prints them, one per movement:
/// STOKKOD, CINSI, DEPOKOD, the stock's opening DEVIR and DEVIRTUTAR,
/// TARIH, KODU, CFIRMA, EVRAKNO, GMIKTAR or CMIKTAR (the other null),
/// BAKIYE, and on the financial statement GTUTAR or CTUTAR, MALIYET,
/// BIRIM (average only) and BAKIYETUTAR; ACIKLAMA.
void fillStatementRows(const StockStatement &statement, platform::MemoryDataset &rows);

/// The statement's report on landscape A4 (plain, average or FIFO by its
/// options): under the title and the date range a page per stock with
/// "Depo Kod :", "Raf Kodu :", "Stok Kodu / Stok Adı :" and the "Devir"
/// row, the movements with their running balance, and the stock's footer
/// "Listelenen Kayıt : " with the sums of the quantities (and amounts).
/// Quantities show `quantityDecimals`, amounts `amountDecimals`.
platform::report::PageModel statementPages(const StockStatement &statement, int quantityDecimals, int amountDecimals);

} // namespace vexa::stock
