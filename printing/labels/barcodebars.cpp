/*
 * Encodes text with libzint and copies the resulting vector rectangles into plain Qt values, so
 * callers never handle the library's symbol.
 */
#include "printing/labels/barcodebars.h"

#include "printing/labels/labelmessages.h"
#include "platform/usererror.h"

#include <zint.h>

#include <memory>

namespace vexa::printing {

namespace {

// Lets unique_ptr release the symbol through libzint on every way out, including the throw below.
struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

BarcodeBars barcodeBars(int symbology, const QString &data)
{
    BarcodeBars out;
    if (data.isEmpty())
        return out;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = symbology;
    symbol->show_hrt = 0;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray bytes = data.toUtf8();
    const int status = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                                                         int(bytes.size()), 0);
    // Statuses below ZINT_ERROR are warnings and still give bars. The message is built while the
    // symbol that owns errtxt is alive.
    if (status >= ZINT_ERROR || !symbol->vector)
        throw platform::UserError(data + labelmessages::BarcodeRefused + QString::fromUtf8(symbol->errtxt));
    out.size = QSizeF(symbol->vector->width, symbol->vector->height);
    for (const zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next)
        out.bars.emplace_back(rect->x, rect->y, rect->width, rect->height);
    return out;
}

} // namespace vexa::printing
