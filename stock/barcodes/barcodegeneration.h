#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::framework {
class Progress;
}

namespace vexa::stock {

struct CardBarcodeConditions;

/// "Barkod Oluşturma Yöntemi".
enum class GenerationMethod {
    /// "1.Yenileri Aktar": only the listed cards without a barcode get one.
    NewOnly,
    /// "2.Silerek Aktar": the listed cards' barcodes are deleted first, save
    /// those a movement line was entered with, which stay.
    Replace,
};

/// The parameters of a generation, "Barkod oluşturma parametreleri".
struct GenerationOptions
{
    /// "Başlangıç No": the counter's first value.
    qint64 first = 1;
    /// "Basamak Sayısı": the barcode's length, check digit included.
    int length = 13;
    /// "Barkod Başına Ekle", "Barkod Sonuna Ekle".
    QString prefix{};
    QString suffix{};
    /// "Artış Miktarı": what the counter grows by after every attempt.
    qint64 step = 1;
    /// "Kontrol Sahası Ekle".
    bool checkDigit = true;
    GenerationMethod method = GenerationMethod::NewOnly;
};

/// What a generation did: the barcodes made, and those "Silerek Aktar" kept
/// because a movement line was entered with them.
struct GenerationResult
{
    int created = 0;
    int kept = 0;
};

/// The check digit of a text of digits: from the left, digits at odd
/// positions weigh 1 and at even ones 3, the digit is (10 − sum mod 10)
/// mod 10; for twelve digits EAN-13's. A non-digit is a LogicError.
int barcodeCheckDigit(const QString &digits);

/// Refuses options no generation runs with, as a platform::UserError: a
/// first number, step or length below 1 ("0 dan büyük değer giriniz"), a
/// length above 13 ("13 den büyük değer girmeyiniz"), a prefix or suffix
/// that is not all digits while the check digit is asked for.
void checkGenerationOptions(const GenerationOptions &options);

/// The barcode of the counter's value `number`: the number padded on the
/// left with zeros to the digits the length leaves it (the length less the
/// check digit, the prefix and the suffix; a longer number stays whole),
/// the prefix before it, the suffix after it and the check digit last.
QString generatedBarcode(const GenerationOptions &options, qint64 number);

/// "Barkod Oluştur" over the cards the conditions list, in one
/// transaction: with "Silerek Aktar" the listed barcodes go first (those
/// used on movement lines stay and are counted), then every listed card
/// without a barcode gets the next barcode of the counter that no card has
/// yet, in the card's unit (STOKBARKOD.BIRIM := STOK.BIRIM); a barcode
/// already taken is skipped and the counter moves on. The options are
/// checked (checkGenerationOptions) before anything is written; a cancel
/// from `progress` writes nothing.
GenerationResult generateBarcodes(platform::Database &db, const CardBarcodeConditions &conditions,
                                  const GenerationOptions &options, framework::Progress &progress);

} // namespace vexa::stock
