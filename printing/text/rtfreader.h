#pragma once

#include "printing/text/rtftext.h"

#include <QString>

namespace vexa::printing {

/// A stored rich text's paragraphs with their fonts, sizes, styles, colours
/// and alignment. "\'hh" bytes are read in the code page of their font's
/// character set (Turkish for 162) or else of the text's (1254 unless it
/// names another, then Latin-1); "\uN" characters are kept and their
/// fallback skipped; pictures and other hidden destinations give nothing.
/// The closing paragraph mark of the last paragraph opens no new one. A
/// text that is not rich text is one run per line, unformatted.
RtfText readRtf(const QString &rtf);

/// Whether `text` is stored rich text rather than plain text.
bool isRtf(const QString &text);

/// The plain text of a stored rich-text note: paragraphs and line breaks
/// become CR LF, tabs stay, and the last paragraph ends no line. A text that
/// is not rich text comes back unchanged.
QString rtfToPlainText(const QString &rtf);

} // namespace vexa::printing
