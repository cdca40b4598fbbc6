#pragma once

#include <QString>

/// The message texts of the slips, invoices and waybills that are shown in
/// more than one place or that tests compare (docs/conventions.md,
/// "Messages").
namespace vexa::invoicing::messages {

using namespace Qt::StringLiterals;

/// The totals engine: a line whose amount no amount column can hold, a
/// third VAT rate, a document discount larger than its lines. A line's
/// message starts with its place ("3. satır (VIDA): ").
inline const QString AmountTooLarge = u"Tutar çok büyük"_s;
inline const QString ThirdVatRate = u"İkiden fazla KDV uygulanamaz"_s;
inline const QString DiscountExceedsLines = u"Belge iskontosu satır tutarlarını aşıyor"_s;

/// The subtotal dialog.
inline const QString EnterAmount = u"Tutar giriniz"_s;
inline const QString NoDollarSubtotal = u"Dolar ara toplam sıfır"_s;
inline const QString NoEuroSubtotal = u"Euro ara toplam sıfır"_s;
inline const QString SaveAgain = u"Fişi yeniden kaydediniz"_s;

/// The withholding dialog: a fraction other than 0/0, n/0 or 0 < n < d.
inline const QString BadFraction = u"Hatalı oran girişi"_s;

} // namespace vexa::invoicing::messages
