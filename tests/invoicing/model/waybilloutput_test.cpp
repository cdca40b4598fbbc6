#include "invoicing/documents/accountmail.h"
#include "invoicing/waybilltools/returnorder.h"
#include "invoicing/waybilltools/waybilloutput.h"

#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using invoicing::parameters::WaybillExcelName;
using namespace Qt::StringLiterals;

namespace {

// IRSDOCFMT names the workbook; no character a path could take its folder
// from reaches the name.
TEST(WaybillExcelName, FollowsIRSDOCFMTAndHoldsNoPathCharacter)
{
    const struct
    {
        const char16_t *parameter;
        const char16_t *kodu;
        const char16_t *evrakNo;
        const char16_t *expected;
    } cases[] = {
        {u"KODU", u"120", u"A-7", u"120"},
        {u"EVRAKNO", u"120", u"A-7", u"A-7"},
        {u"KODU+EVRAKNO", u"120 ", u" A-7", u"120A-7"},
        {u"KODU+EVRAKNO", u"120", u"A/7", u"120A 7"},
        {u"EVRAKNO", u"120", u"..\\..\\A:7", u".. .. A 7"},
        {u"EVRAKNO", u"120", u"/7", u"7"},
        {u"", u"120", u"A-7", u"120"},
        {u"KODU-EVRAKNO", u"120", u"A-7", u"120"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.parameter).toStdString());
        const QString name = invoicing::waybillExcelName(
            invoicing::parameters::WaybillExcelNaming.valueOf(QString::fromUtf16(c.parameter)),
            QString::fromUtf16(c.kodu), QString::fromUtf16(c.evrakNo));
        EXPECT_EQ(name, QString::fromUtf16(c.expected));
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.contains(u':'));
    }
}

class WaybillOutput : public vexa::testing::SessionTest
{
};

// A document's workbook goes to the EMAIL of the account it names, the
// code and the address trimmed; none without one, and the code is bound.
TEST_P(WaybillOutput, TheMailAddressIsTheNamedAccounts)
{
    db().exec(u"INSERT INTO KART (KODU, FIRMA, EMAIL) VALUES ('120', 'Müşteri', 'm@example.com'), "
              "('320', 'Bayi', ' bayi@example.com ')"_s);
    const struct
    {
        const char16_t *kodu;
        const char16_t *expected;
    } cases[] = {{u"320", u"bayi@example.com"}, {u" 320 ", u"bayi@example.com"}, {u"", u""}, {u"999", u""},
                 {u"' OR '1'='1", u""}};
    for (const auto &c : cases)
        EXPECT_EQ(invoicing::accountMailAddress(session(), QString::fromUtf16(c.kodu)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.kodu).toStdString();
}

// The order made from a waybill is found by its IFISNO, the same for every
// later use; another waybill's order is not this one's.
TEST_P(WaybillOutput, TheLinkedReturnOrderIsFoundByTheWaybillsKey)
{
    EXPECT_EQ(invoicing::linkedReturnOrder(session(), 10), 0);
    db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, KODU, IFISNO) VALUES (7, 'İade alınan', '120', 10), "
              "(8, 'İade alınan', '120', 11), (9, 'Alınan', '120', NULL)"_s);
    EXPECT_EQ(invoicing::linkedReturnOrder(session(), 10), 7);
    EXPECT_EQ(invoicing::linkedReturnOrder(session(), 11), 8);
    EXPECT_EQ(invoicing::linkedReturnOrder(session(), 12), 0);
}

VEXA_INSTANTIATE_BACKENDS(WaybillOutput);

} // namespace
