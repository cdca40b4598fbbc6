#pragma once

#include <QString>

/// The messages of the barcodes and the barcode labels.
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

inline const QString BarcodeUnitUndefined = u"Belirtilen birim stok kartında tanımlı değil"_s;
inline const QString BarcodeInUse = u"Barkod kullanılmış silemezsiniz"_s;
inline const QString ChooseStockCode = u"Stok kodu seçiniz"_s;
/// After the code that has no card.
inline const QString StockCodeNotFound = u" stok kodu bulunamadı"_s;
inline const QString QuantityNotPositive = u"Miktar sıfırdan büyük olmalı"_s;
/// The barcode entry's status line: after the barcode, after the stock code.
inline const QString BarcodeNotFound = u" barkodlu stok bulunamadı."_s;
inline const QString AddedToDocument = u" belgeye eklendi."_s;
/// The label printing of chosen barcodes and its label designs.
inline const QString BarcodeUndefined = u"Barkod tanımlı değil"_s;
inline const QString ChooseStock = u"Stok seçiniz"_s;
inline const QString LabelDesignFileMissing = u"Dizayn dosyası bulunamadı"_s;
inline const QString LabelDesignNote = u"Not: Düzeltme yaptığınız etiket dizaynlarınızı sürüm değişimlerinden \n"
                                       u"etkilenmemesi için farklı isimlerle saklayınız."_s;
/// The barcode generation.
inline const QString GenerationQuestion = u"Barkod oluşturulacak, devam?"_s;
inline const QString GenerationNotPositive = u"0 dan büyük değer giriniz"_s;
inline const QString GenerationTooLong = u"13 den büyük değer girmeyiniz"_s;
inline const QString GenerationCheckDigitNeedsDigits =
    u"Kontrol sahası eklenecekse barkodun başına ve sonuna eklenenler rakam olmalı"_s;
/// After the count of the barcodes made.
inline const QString GenerationDone = u" adet barkod oluşturuldu"_s;
/// After the count of the barcodes kept: those movements were entered with.
inline const QString GenerationKept = u" adet barkod hareketlerde kullanıldığı için silinmedi"_s;
/// The note of the barcode label window, three lines.
inline const QString BarcodeLabelNote =
    u"Not: Bar kodu alanı boş ise ilgili stok kartının kayıtlı bar kod bilgisi basılır. Dolu \n"
    u"ise girilen bar kodu bilgisi basılır\n"
    u"Düzeltme yaptığınız etiket dizaynlarınızı farklı isimlerle saklayınız"_s;

} // namespace vexa::stock::messages
