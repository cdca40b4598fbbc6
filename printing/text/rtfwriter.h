#pragma once

#include "printing/text/rtftext.h"

#include <QString>

namespace vexa::printing {

/// The rich text as it is stored: code page 1254, the fonts and colours the
/// runs use in their tables, each paragraph closed by its mark; characters
/// outside the code page as "\uN?". readRtf gives the same paragraphs back.
/// A text without a character is stored empty.
QString writeRtf(const RtfText &text);

} // namespace vexa::printing
