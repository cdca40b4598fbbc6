#pragma once

#include <QString>

namespace vexa::core {

/// Whether an amount without kuruş ends with the currency's unit word.
enum class AmountUnit { Omit, Write };

/// Turkish words of 0 ... 999, upper case and without blanks: 101 gives
/// "YÜZBİR", 210 "İKİYÜZON"; 0 gives empty text. Other values throw
/// std::out_of_range.
QString UcBasamakYaziyla(int value);

/// Words of a text of decimal digits (blanks around it are ignored, at most
/// 18 digits): "1001" gives "BİNBİR"; empty text and "0" give "SIFIR", a
/// text of several zeros gives empty text. Any other text throws
/// platform::UserError.
QString SayiYaziyla(const QString &digits);

/// An amount in words as printed on cheques, notes and invoices: the amount
/// is first rounded to kuruş with Yuvarla, then written as lira words, the
/// unit, kuruş words and the sub-unit: 1234.56 in "Tl" gives
/// "BİNİKİYÜZOTUZDÖRT TÜRKLİRASI ELLİALTI KURUŞ.". Without kuruş the unit is
/// written only with AmountUnit::Write. `currency` is one of "Tl", "Ytl",
/// "Euro", "Dolar", "Manat", "Sterlin" (exact case); any other name has no
/// unit words and leaves blanks in their places. A negative amount, one of 18
/// or more digits and NaN throw platform::UserError.
QString TutarYaziyla(double amount, AmountUnit unit, const QString &currency);

QString TutarYaziyla_Tl(double amount, AmountUnit unit);
QString TutarYaziyla_Ytl(double amount, AmountUnit unit);
QString TutarYaziyla_Euro(double amount, AmountUnit unit);
QString TutarYaziyla_Dolar(double amount, AmountUnit unit);
QString TutarYaziyla_Manat(double amount, AmountUnit unit);
QString TutarYaziyla_Sterlin(double amount, AmountUnit unit);

} // namespace vexa::core
