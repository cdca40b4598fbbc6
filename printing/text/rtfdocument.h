#pragma once

class QString;
class QTextDocument;

namespace vexa::framework {
class RichTextCodec;
}

namespace vexa::printing {

/// Replaces the document's content by the stored rich text's paragraphs,
/// fonts, sizes, styles and colours (readRtf); a plain text is shown as it is.
void rtfToDocument(const QString &rtf, QTextDocument &document);
/// The document stored as rich text (writeRtf): each character's font and
/// size, the document's default where it names none.
QString documentToRtf(const QTextDocument &document);

/// The codec of the rich-text edits over fields that hold rich text.
const framework::RichTextCodec &rtfCodec();

} // namespace vexa::printing
