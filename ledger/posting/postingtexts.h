#pragma once

#include <QDate>
#include <QString>
#include <array>

namespace vexa::core {
class Session;
struct TextParameter;
} // namespace vexa::core

namespace vexa::ledger {

class LinkLookups;

/// `value` when its trimmed text is not empty, else `fallback`.
QString DoluIseAl(const QString &fallback, const QString &value);

/// The parameter's text; "XXX", the account of a line without one, when
/// `missingAsXxx` and it is empty.
QString EntegreParametreAl(core::Session &session, const core::TextParameter &parameter, bool missingAsXxx);

/// The six parts a posted line's text is made of (MUHENT_ACIK1 … 6).
using DescriptionParts = std::array<QString, 6>;
DescriptionParts descriptionParts(core::Session &session);

/// What a posted line's text is made of.
struct DescriptionSource
{
    /// "Fat.Ref:", "Ch.Ref:" …, written before the key.
    QString prefix{};
    double key = 0;
    QDate date{};
    QString description{};
    QString documentNo{};
    QString accountCode{};
};

/// A posted line's text: the text of each part, "REFNO" the prefix and the
/// key, "TARIH" the date (dd.MM.yyyy), "ACIKLAMA" the description,
/// "EVRAKNO" the document number, "KODU" the account code, "FIRMA" the
/// account's title; the parts after the first, where they give a text,
/// each after ",". Any other part gives none.
QString EntegreAciklamaOlustur(LinkLookups &lookups, const DescriptionParts &parts, const DescriptionSource &source);

/// A record's key as a whole number's digits ("1234567"), never in
/// exponent form.
QString keyText(double key);

} // namespace vexa::ledger
