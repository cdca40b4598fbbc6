/*
 * Maps the barcode type names used by labels to captions for the user and to libzint symbol
 * numbers. One constant table serves all three functions: barTypeNames lists it in order, while
 * the two lookups scan it for an exact, case-sensitive name.
 */
#include "printing/labels/bartypes.h"

#include "printing/labels/labelmessages.h"
#include "platform/usererror.h"

#include <zint.h>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace vexa::printing {

namespace {

// One row of the table below. The array's length is written out, so a new row needs the count
// raised; a count above the number of rows would leave null texts that barTypeNames returns as an
// empty name.
struct BarType
{
    const char16_t *name;
    const char16_t *caption;
    int symbology;
};

// libzint chooses the code sets of Code 128 and of GS1-128 itself, so the
// three named sets of each print alike; the 5-digit supplement prints alone
// as EAN's add-on, and UPC-E takes its number system from the data's first
// digit.
constexpr std::array<BarType, 21> BarTypes{{
    {u"bcCode_2_5_industrial", u"2/5 Industrial", BARCODE_C25IND},
    {u"bcCode_2_5_interleaved", u"2/5 Interleaved", BARCODE_C25INTER},
    {u"bcCode_2_5_matrix", u"2/5 Matrix", BARCODE_C25STANDARD},
    {u"bcCode128A", u"Code 128 A", BARCODE_CODE128},
    {u"bcCode128B", u"Code 128 B", BARCODE_CODE128B},
    {u"bcCode128C", u"Code 128 C", BARCODE_CODE128},
    {u"bcCode39", u"Code 39", BARCODE_CODE39},
    {u"bcCode39Extended", u"Code 39 Genişletilmiş", BARCODE_EXCODE39},
    {u"bcCode93", u"Code 93", BARCODE_CODE93},
    {u"bcCode93Extended", u"Code 93 Genişletilmiş", BARCODE_CODE93},
    {u"bcCodeCodabar", u"Codabar", BARCODE_CODABAR},
    {u"bcCodeEAN128A", u"EAN-128 A", BARCODE_GS1_128},
    {u"bcCodeEAN128B", u"EAN-128 B", BARCODE_GS1_128},
    {u"bcCodeEAN128C", u"EAN-128 C", BARCODE_GS1_128},
    {u"bcCodeEAN13", u"EAN-13", BARCODE_EANX},
    {u"bcCodeMSI", u"MSI", BARCODE_MSI_PLESSEY},
    {u"bcCodePostNet", u"PostNet", BARCODE_POSTNET},
    {u"bcCodeUPC_A", u"UPC-A", BARCODE_UPCA},
    {u"bcCodeUPC_E0", u"UPC-E0", BARCODE_UPCE},
    {u"bcCodeUPC_E1", u"UPC-E1", BARCODE_UPCE},
    {u"bcCodeUPC_Supp5", u"UPC 5 Haneli Ek", BARCODE_EANX},
}};

} // namespace

QStringList barTypeNames()
{
    QStringList names;
    for (const BarType &type : BarTypes)
        names << QString::fromUtf16(type.name);
    return names;
}

QString barTypeCaption(const QString &name)
{
    // An unknown name comes back unchanged, so a list can still show it: bcCode39 gives Code 39.
    for (const BarType &type : BarTypes)
        if (name == QString::fromUtf16(type.name))
            return QString::fromUtf16(type.caption);
    return name;
}

int barTypeSymbology(const QString &name)
{
    // Unlike the caption, a symbol number has no usable fallback, so an unknown name throws.
    for (const BarType &type : BarTypes)
        if (name == QString::fromUtf16(type.name))
            return type.symbology;
    throw platform::UserError(name + labelmessages::UnknownBarType);
}

} // namespace vexa::printing
