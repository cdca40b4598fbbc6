#pragma once

#include "printing/text/rtftext.h"

#include <ostream>

namespace vexa::printing {

// Readable paragraphs in failure messages: each run's text with its format.
inline void PrintTo(const RtfParagraph &paragraph, std::ostream *out)
{
    *out << "[align " << int(paragraph.alignment);
    for (const RtfRun &run : paragraph.runs) {
        const RtfCharFormat &f = run.format;
        *out << " \"" << run.text.toStdString() << "\"(" << f.font.toStdString() << ' ' << f.halfPoints
             << (f.bold ? " b" : "") << (f.italic ? " i" : "") << (f.underline ? " u" : "") << " c" << f.color << ')';
    }
    *out << ']';
}

} // namespace vexa::printing
