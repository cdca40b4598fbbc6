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
inline const QString NotReserved = u"Rezerve yapılmayan kayıt var."_s;

/// The stock card's save: a blank code, kind or currency; an alternative
/// that is the card itself or repeats another; the package components.
inline const QString MissingInformation = u"Eksik bilgi girdiniz"_s;
inline const QString OwnAlternative = u"Bir stok kartı kendisinin alternatifi olamaz"_s;
inline const QString SameAlternatives = u"Alternatif stok kodları aynı olamaz"_s;
inline const QString PackageInPackage = u"Paket stok elemanı bir paket kodu olamaz"_s;
inline const QString ComponentTwice = u"Paket stok elemanlarında aynı stok kodu iki defa kullanılmış"_s;
inline const QString ComponentWithoutQuantity = u"Paket stoklarında miktar 0 girilmiş"_s;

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

} // namespace vexa::stock::messages
