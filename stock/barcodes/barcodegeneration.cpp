/*
 * Makes new barcodes for listed cards that have none, from a counter dressed with prefix, suffix
 * and check digit. A run checks its options, optionally deletes the listed barcodes, collects the
 * cards left without one, reads every barcode in use and then inserts one per card. That order
 * matters, since each step reads what the one before it left in the tables. All of it shares one
 * transaction, committed at the very end.
 */
#include "stock/barcodes/barcodegeneration.h"

#include "framework/progress/progress.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"
#include "stock/barcodes/barcodesmessages.h"
#include "stock/barcodes/cardbarcodes.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

constexpr int LongestBarcode = 13;

// Accepts only 0 to 9, not the digits of other scripts. An empty text passes, so an empty prefix
// or suffix goes together with a check digit.
bool allDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

/// Deletes the listed barcodes no movement line was entered with; the
/// count of those that stay.
int deleteListedBarcodes(platform::Database &db, const CardBarcodeConditions &conditions)
{
    // Use is looked up by the barcode alone: a movement line that carries it keeps it, whichever
    // card that line is for.
    const framework::SqlStatement listed = cardBarcodeStatement(
        conditions, u"S.STOKKOD, B.STBARKOD, CASE WHEN EXISTS (SELECT 1 FROM STOKHAR H WHERE H.STBARKOD = B.STBARKOD) "
                    "THEN 1 ELSE 0 END AS KULLANILDI"_s);
    platform::Query q(db, listed.sql);
    q.exec(listed.params);
    platform::Query erase(db, u"DELETE FROM STOKBARKOD WHERE STOKKOD = :STOKKOD AND STBARKOD = :STBARKOD"_s);
    int kept = 0;
    while (q.next()) {
        // The left join lists a card without barcodes once with a null one, and there is nothing
        // to delete for it.
        if (q.text(u"STBARKOD"_s).trimmed().isEmpty())
            continue;
        if (q.integer(u"KULLANILDI"_s) != 0) {
            ++kept;
            continue;
        }
        erase.bind(u"STOKKOD"_s, q.value(u"STOKKOD"_s)).bind(u"STBARKOD"_s, q.value(u"STBARKOD"_s)).exec();
    }
    return kept;
}

} // namespace

int barcodeCheckDigit(const QString &digits)
{
    if (!allDigits(digits))
        throw platform::LogicError(u"A check digit of a text that is not all digits: "_s + digits);
    int sum = 0;
    // The index counts from 0, so an even index is an odd position and weighs 1. For 123456789012
    // the odd positions add up to 26 and the even ones to 22, giving 26 + 3 × 22 = 92.
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += (digits.at(i).unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    // A sum of 92 gives 8. The outer remainder turns the 10 of a sum that ends in 0 into 0.
    return (10 - sum % 10) % 10;
}

void checkGenerationOptions(const GenerationOptions &options)
{
    if (options.first < 1 || options.step < 1 || options.length < 1)
        throw platform::UserError(messages::GenerationNotPositive);
    if (options.length > LongestBarcode)
        throw platform::UserError(messages::GenerationTooLong);
    // With this rule and a counter that starts at 1 or above, generatedBarcode hands
    // barcodeCheckDigit nothing but digits, so its LogicError cannot arise there.
    if (options.checkDigit && !(allDigits(options.prefix) && allDigits(options.suffix)))
        throw platform::UserError(messages::GenerationCheckDigitNeedsDigits);
}

QString generatedBarcode(const GenerationOptions &options, qint64 number)
{
    // With length 13, a check digit, prefix 869 and no suffix, 13 - 1 - 3 - 0 leaves 9 digits.
    // Number 1 then becomes 869000000001, and its check digit 2 completes 8690000000012.
    const qsizetype digits =
        options.length - (options.checkDigit ? 1 : 0) - options.prefix.size() - options.suffix.size();
    QString barcode = options.prefix + QString::number(number).rightJustified(digits, u'0') + options.suffix;
    if (options.checkDigit)
        barcode += QString::number(barcodeCheckDigit(barcode));
    return barcode;
}

GenerationResult generateBarcodes(platform::Database &db, const CardBarcodeConditions &conditions,
                                  const GenerationOptions &options, framework::Progress &progress)
{
    checkGenerationOptions(options);
    GenerationResult result;
    platform::Transaction tx(db);
    // Has to run before the cards are read: a card whose barcodes were all deleted then shows up
    // as one without a barcode and gets a new one.
    if (options.method == GenerationMethod::Replace)
        result.kept = deleteListedBarcodes(db, conditions);

    struct Card
    {
        QVariant code;
        QVariant unit;
    };
    std::vector<Card> cards;
    // Holds the codes already collected, so a card with several blank barcode rows still gets a
    // single new barcode.
    QSet<QString> listed;
    const framework::SqlStatement statement = cardBarcodeStatement(conditions, u"S.STOKKOD, S.BIRIM, B.STBARKOD"_s);
    platform::Query q(db, statement.sql);
    q.exec(statement.params);
    while (q.next())
        if (q.text(u"STBARKOD"_s).trimmed().isEmpty() && !listed.contains(q.text(u"STOKKOD"_s))) {
            listed.insert(q.text(u"STOKKOD"_s));
            cards.push_back({q.value(u"STOKKOD"_s), q.value(u"BIRIM"_s)});
        }

    // Compared without case, as the servers compare text: a barcode that
    // differs from a taken one only in case is taken too.
    QSet<QString> taken;
    // Reads the whole table, not just the listed cards, because a new barcode must differ from
    // those of the other cards too. Reading after the deletion frees the deleted barcodes for use
    // again.
    platform::Query existing(db, u"SELECT STBARKOD FROM STOKBARKOD"_s);
    existing.exec();
    while (existing.next())
        taken.insert(existing.value(0).toString().trimmed().toCaseFolded());

    progress.setTotal(qint64(cards.size()));
    progress.setText(u"Barkodlar oluşturuluyor"_s);
    platform::Query insert(db, u"INSERT INTO STOKBARKOD (STOKKOD, STBARKOD, BIRIM) VALUES (:STOKKOD, :STBARKOD, :BIRIM)"_s);
    qint64 counter = options.first;
    for (const Card &card : cards) {
        QString barcode;
        // The counter moves on after a hit and a miss alike. With first 1 and step 1, if the
        // barcode of 1 is taken, the first card gets that of 2 and the next card starts at 3.
        do {
            barcode = generatedBarcode(options, counter);
            counter += options.step;
        } while (taken.contains(barcode.toCaseFolded()));
        taken.insert(barcode.toCaseFolded());
        insert.bind(u"STOKKOD"_s, card.code).bind(u"STBARKOD"_s, barcode).bind(u"BIRIM"_s, card.unit).exec();
        ++result.created;
        progress.checkpoint();
    }
    tx.commit();
    return result;
}

} // namespace vexa::stock
