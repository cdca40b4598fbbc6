#pragma once

#include "printing/word/wordmerge.h"

namespace vexa::core {
class Session;
}

namespace vexa::printing {

/// The pictures of the document store that TEKRESIM shows: each stock
/// code's first ".jpg" document (by DOCNO, the extension in any case), read
/// by the program from the document's folder under its base name, all the
/// codes in one statement and each file once. An empty file gives no
/// picture; a file that is missing or no JPEG throws UserError naming it.
StockPictures storedStockPictures(core::Session &session);

} // namespace vexa::printing
