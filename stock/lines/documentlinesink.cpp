#include "stock/lines/documentlinesink.h"

namespace vexa::stock {

DocumentLineSink::~DocumentLineSink() = default;

} // namespace vexa::stock
