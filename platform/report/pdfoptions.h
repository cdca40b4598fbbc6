#pragma once

#include <QString>

namespace vexa::platform::report {

/// How writePdf writes a document: the switches a firm sets for its PDF
/// outputs that the PDF writer can follow (docs/report-engine.md).
struct PdfOptions
{
    /// PDF/A-1b: the metadata that names the conformance, an output intent
    /// and every font embedded; the format has no transparency, so pictures
    /// are drawn over white.
    bool pdfA = false;
    /// Pictures keep their transparent parts (a soft mask); off, each is
    /// drawn over white.
    bool transparency = true;
    /// What the document tells of itself: its title (the model's name when
    /// empty), subject (none when empty) and creator.
    QString title = {};
    QString subject = {};
    QString creator = QStringLiteral("Vexa");
};

} // namespace vexa::platform::report
