/*
 * Pins down which doubles may be stored as an amount, a quantity or a rate, and the Turkish text a
 * refused one gives. One table drives three functions that have to agree: isStorable answers yes
 * or no, storedNumberRefusal gives the message or an empty string, and checkStoredNumber throws a
 * UserError with that same message.
 */
#include "core/text/storednumber.h"

#include "platform/usererror.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace vexa::core;

namespace {

TEST(StoredNumber, OnlyAFiniteValueWithinItsKindsRangeIsStored)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const QString amounts = QStringLiteral(" (-10.000.000.000.000 ile 10.000.000.000.000 arasında olmalı)");
    const QString rates = QStringLiteral(" (0 ile 1.000.000.000 arasında olmalı)");
    // An empty refusal marks a storable value. Both limits belong to the range, and the nextafter
    // row is the smallest double above AmountLimit: doubles near 1e13 lie about 0.00195 apart,
    // hence the ",002". Quantity is refused with the same bounds as Amount.
    const struct
    {
        StoredNumber kind;
        double value;
        QString refusal;
    } cases[] = {
        {StoredNumber::Amount, 0, QString()},
        {StoredNumber::Amount, -12.5, QString()},
        {StoredNumber::Amount, AmountLimit, QString()},
        {StoredNumber::Amount, -AmountLimit, QString()},
        {StoredNumber::Amount, std::nextafter(AmountLimit, infinity), "10.000.000.000.000,002" + amounts},
        {StoredNumber::Amount, infinity, "inf" + amounts},
        {StoredNumber::Amount, -infinity, "-inf" + amounts},
        {StoredNumber::Amount, std::nan(""), "nan" + amounts},
        {StoredNumber::Amount, 1e300, "1E+300" + amounts},
        {StoredNumber::Quantity, -2.5e13, "-25.000.000.000.000" + amounts},
        {StoredNumber::Rate, 0, QString()},
        {StoredNumber::Rate, 0.0025, QString()},
        {StoredNumber::Rate, RateLimit, QString()},
        {StoredNumber::Rate, -0.5, "-0,5" + rates},
        {StoredNumber::Rate, 1e308, "1E+308" + rates},
        {StoredNumber::Rate, std::nan(""), "nan" + rates},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(isStorable(c.kind, c.value), c.refusal.isEmpty());
        const QString refusal = storedNumberRefusal(c.kind, QStringLiteral("TUTAR"), c.value);
        const QString expected = c.refusal.isEmpty() ? QString() : QStringLiteral("TUTAR alanının değeri geçersiz: ") + c.refusal;
        EXPECT_EQ(refusal.toStdString(), expected.toStdString());
        if (c.refusal.isEmpty()) {
            EXPECT_NO_THROW(checkStoredNumber(c.kind, QStringLiteral("TUTAR"), c.value));
            continue;
        }
        try {
            checkStoredNumber(c.kind, QStringLiteral("TUTAR"), c.value);
            // Reached when nothing was thrown; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << "stored";
        } catch (const vexa::platform::UserError &e) {
            EXPECT_EQ(e.text(), refusal);
        }
    }
}

} // namespace
