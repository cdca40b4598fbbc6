#pragma once

#include <QString>

namespace vexa::printing {

// The pieces of a long text that designs print on fixed lines. Positions
// and lines count from 1.

/// `count` characters of `text` from `start` (fewer where it ends sooner).
QString substrPiece(const QString &text, int start, int count);

/// Line `line` (1 to 5) of `text` cut into five lines of `width`, a word
/// that a cut would split moved whole to the next line (which may then be
/// longer than `width`), without its leading blanks. Characters beyond five
/// widths never show; another line number gives nothing.
QString wrappedLine(const QString &text, int line, int width);

/// Line `line` of `text` as written (lines end at a carriage return, which
/// the line keeps), cut to `width` characters; nothing past the last line.
QString writtenLine(const QString &text, int line, int width);

} // namespace vexa::printing
