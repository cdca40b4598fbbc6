#include "printing/labels/bartypes.h"

#include "printing/labels/labelmessages.h"
#include "platform/usererror.h"

#include <zint.h>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace vexa::printing {

namespace {

struct BarType
{
    const char16_t *name;
    int symbology;
};

// libzint chooses the code sets of Code 128 and of GS1-128 itself, so the
// three named sets of each print alike; the 5-digit supplement prints alone
// as EAN's add-on, and UPC-E takes its number system from the data's first
// digit.
constexpr std::array<BarType, 21> BarTypes{{
    {u"bcCode_2_5_industrial", BARCODE_C25IND},
    {u"bcCode_2_5_interleaved", BARCODE_C25INTER},
    {u"bcCode_2_5_matrix", BARCODE_C25STANDARD},
    {u"bcCode128A", BARCODE_CODE128},
    {u"bcCode128B", BARCODE_CODE128B},
    {u"bcCode128C", BARCODE_CODE128},
    {u"bcCode39", BARCODE_CODE39},
    {u"bcCode39Extended", BARCODE_EXCODE39},
    {u"bcCode93", BARCODE_CODE93},
    {u"bcCode93Extended", BARCODE_CODE93},
    {u"bcCodeCodabar", BARCODE_CODABAR},
    {u"bcCodeEAN128A", BARCODE_GS1_128},
    {u"bcCodeEAN128B", BARCODE_GS1_128},
    {u"bcCodeEAN128C", BARCODE_GS1_128},
    {u"bcCodeEAN13", BARCODE_EANX},
    {u"bcCodeMSI", BARCODE_MSI_PLESSEY},
    {u"bcCodePostNet", BARCODE_POSTNET},
    {u"bcCodeUPC_A", BARCODE_UPCA},
    {u"bcCodeUPC_E0", BARCODE_UPCE},
    {u"bcCodeUPC_E1", BARCODE_UPCE},
    {u"bcCodeUPC_Supp5", BARCODE_EANX},
}};

} // namespace

QStringList barTypeNames()
{
    QStringList names;
    for (const BarType &type : BarTypes)
        names << QString::fromUtf16(type.name);
    return names;
}

int barTypeSymbology(const QString &name)
{
    for (const BarType &type : BarTypes)
        if (name == QString::fromUtf16(type.name))
            return type.symbology;
    throw platform::UserError(name + labelmessages::UnknownBarType);
}

} // namespace vexa::printing
