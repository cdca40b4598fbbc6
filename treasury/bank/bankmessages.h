/*
 * Holds the texts of the bank movements and the bank voucher as shared constants, so that a
 * refusal and a comparison with it use the same string. A text that begins with a space is an
 * ending, meant to follow a value put in front of it.
 */
#pragma once

#include <QString>

/// The texts of the bank movements that tests compare.
namespace vexa::treasury::messages {

using namespace Qt::StringLiterals;

inline const QString BankOtherSource = u"Kaynak farklı"_s;
inline const QString BankVoucherRow = u"Kaynak farklı (Banka Hareket Fişi)"_s;
// Given for kind 57, which is not in the table of kinds and would otherwise be reported as missing
// information.
inline const QString BankCollectionHere = u"Bankadan tahsil girişi buradan yapılamaz"_s;
inline const QString CustomerCollectionHere = u"Bankada Müşteri Tahsil girişi buradan yapılamaz"_s;
inline const QString CardSaleHere = u"Kredi kartı ile alım satım işlemleri buradan yapılamaz"_s;
// Covers an unknown kind, a blank bank, currency or source, an invalid date, and an amount that is
// not a number or rounds to zero.
inline const QString BankMissingInformation = u"Eksik bilgi girdiniz"_s;
inline const QString AccountCodeMissing = u"Cari hesap kodu giriniz"_s;
inline const QString AccountCodeNotTaken = u"Cari hesap kodu girmeyiniz"_s;
inline const QString CounterBankMissing = u"Karşı banka hesap kodu giriniz"_s;
inline const QString CounterBankNotTaken = u"Karşı banka hesap kodu girmeyiniz"_s;
inline const QString SameBanks = u"Banka kodları aynı olamaz"_s;
inline const QString ExpenseCodeNotTaken = u"Masraf kodu girmeyiniz"_s;
inline const QString ExpenseCodeMissing = u"Masraf kodu giriniz"_s;
// The account code goes in front: for code X1 the user reads "X1 Banka hesabı kullanınız".
inline const QString UseBankAccount = u" Banka hesabı kullanınız"_s;
inline const QString UseCreditCard = u" Kredi kartı hesabı kullanınız"_s;
inline const QString CashDeskNotTaken = u"Kasa kodu girmeyiniz"_s;
inline const QString CashDeskMissing = u"Kasa kodu giriniz"_s;
// Given for kinds 33 and 34 when the two accounts differ in currency and the counter amount is
// below 0.1 or not a number.
inline const QString TransferAmountMissing = u"Lütfen virman döviz tutarını giriniz"_s;
inline const QString NoLinkedVoucher = u"Bağlı muh.fişi yoktur"_s;
inline const QString SaveFirst = u"Önce kaydetmelisiniz"_s;
inline const QString BankCardHasMovements = u"Banka kartı hareket kayıtları var!"_s;
inline const QString BankCodeMissing = u"Banka Kodu bulunamadı."_s;

// The bank voucher.
inline const QString BankCodeBlank = u"Banka Kodu boş geçilemez."_s;
inline const QString NoMovements = u"Hareket giriniz."_s;
inline const QString SameDocumentNumber = u"Aynı evrak no mevcut"_s;
inline const QString DebitNotTaken = u"Borç Girmeyiniz."_s;
inline const QString CreditNotTaken = u"Alacak Girmeyiniz."_s;
inline const QString NoRate = u" için kur bilgisi yok"_s;
inline const QString LeaveEditMode = u"Düzeltme modundan çıkınız"_s;

} // namespace vexa::treasury::messages
