#pragma once

#include <QString>

namespace vexa::printing {

/// The plain text of a stored rich-text note: paragraphs and line breaks
/// become CR LF, tabs stay, "\'hh" bytes are read in the note's ANSI code
/// page (1254 unless it names another, then Latin-1), "\uN" characters
/// are kept and their fallback skipped; font, colour and style tables,
/// pictures and other hidden destinations give nothing. A text that is not
/// rich text comes back unchanged.
QString rtfToPlainText(const QString &rtf);

} // namespace vexa::printing
