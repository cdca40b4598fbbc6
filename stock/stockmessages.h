#pragma once

#include <QString>

/// The message texts of stock that are shown in more than one place or that tests compare
/// (docs/conventions.md, "Messages").
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

/// The stock checks: a message about a line starts with its stock code.
inline const QString StockCode = u"Stok Kod: "_s;
inline const QString GoesNegative = u"Eksi bakiye veriyor."_s;
inline const QString WouldGoNegative = u"Eksi bakiye verir."_s;
inline const QString NotCompleted = u"İşlem tamamlanamadı."_s;
/// The save's balance refusal (guardStockBalances) ends with what is available.
inline const QString AvailableBalance = u"Mevcut bakiye: "_s;
inline const QString NotReserved = u"Rezerve yapılmayan kayıt var."_s;

/// The stock card's save: a blank code, kind or currency; an alternative
/// that is the card itself or repeats another; the package components.
inline const QString MissingInformation = u"Eksik bilgi girdiniz"_s;
inline const QString OwnAlternative = u"Bir stok kartı kendisinin alternatifi olamaz"_s;
inline const QString SameAlternatives = u"Alternatif stok kodları aynı olamaz"_s;
inline const QString PackageInPackage = u"Paket stok elemanı bir paket kodu olamaz"_s;
inline const QString ComponentTwice = u"Paket stok elemanlarında aynı stok kodu iki defa kullanılmış"_s;
inline const QString ComponentWithoutQuantity = u"Paket stoklarında miktar 0 girilmiş"_s;

/// The card window: a card's main unit renamed to one of its other units;
/// the copy of a card and the switch between material and service.
inline const QString UnitTaken = u"Belirtilen birim kullanılmış"_s;
inline const QString SaveFirst = u"Önce kaydetmelisiniz"_s;
inline const QString AskCopy = u"Kopyasını oluşturmak istediğinize emin misiniz?"_s;
inline const QString CopyCodeExists = u"Stokkod mevcut."_s;
inline const QString CopyCodeTooLong = u"Stokkod 30 karakteri geçemez."_s;
inline const QString CopyDone = u"Kopyalama işlemi tamamlanmıştır."_s;
inline const QString AskKindSwitch = u"Malzeme-Hizmet geçiş yapılacak. Devam edecekmisiniz?"_s;

/// The unit window's save and delete.
inline const QString UnitIsItsMainUnit = u"Birim ve ana birim aynı olamaz"_s;
inline const QString FactorAboveZero = u"Çarpan \"0\"dan büyük olmalı"_s;
inline const QString MainUnitMissing = u"Belirtilen ana birim tanımlı değil"_s;
inline const QString MainFactorOne = u"Bir ana birim tanıtıyorsunuz çarpan \"1\" olmalı"_s;
inline const QString SecondMainUnit = u"Bir ana birim zaten var"_s;
inline const QString MainUnitInUse = u"Bu ana birim kullanılmış silemezsiniz"_s;

/// A line whose serials are not as many as its quantity.
inline const QString SerialCountDiffers = u"Miktardan farklı sayıda seri numarası girişi yapılmış"_s;

/// The product tree lookup without a product chosen.
inline const QString ChooseProduct = u"Lütfen bir ürün seçiniz"_s;

/// The definition cards: a code still named by a movement, a container's
/// blank field, a competitor's card entered twice.
inline const QString DepotOnMovements = u"Depo kodu ile ilgili stok kayıtları var!"_s;
inline const QString ShelfOnMovements = u"Stok hareket kayıtları var!"_s;
inline const QString BatchOnMovements = u"Lot numarasına ait stok hareket var"_s;
inline const QString ContainerInUse = u"Konteyner kullanımda!"_s;
inline const QString CompetitorCardTwice = u"Farklı kayıt giriniz"_s;

/// A package card's component row needs the card's code first.
inline const QString SaveCardFirst = u"Stok kartını kaydediniz"_s;

/// The product tree: a second window shows it read-only, naming the holder.
inline const QString TreeHeldBy = u"Ürün ağacı başka bir pencerede düzenleniyor; salt okunur açıldı.\nKullanıcı kodu: "_s;
inline const QString TreeSaveQuestion = u"Kaydetmek istediğinize emin misiniz?"_s;
inline const QString TreeSaved = u"Kayıt işlemi başarılı"_s;
inline const QString TreeDeleteQuestion = u"Bu adımı ve varsa alt adımlarını silmek istediğinize emin misiniz?"_s;

/// The movement analysis without a slip kind ticked.
inline const QString ChooseSlipKind = u"Fiş türü seçiniz"_s;

} // namespace vexa::stock::messages
