#pragma once

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::invoicing {

class WaybillList;

/// The waybill list's report ("İRSALİYE LİSTESİ"): the date range under the
/// title; per account a band "Cari Kodu :" with its code and name, a row per
/// waybill and, when the list holds the lines, each waybill's lines under a
/// header of their own; per account a footer with the sums of SATISFAT,
/// ALISFAT, KDVTOP and GENTOP.
platform::report::PageModel waybillListPages(const WaybillList &list);

} // namespace vexa::invoicing
