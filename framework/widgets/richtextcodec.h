#pragma once

class QString;
class QTextDocument;

namespace vexa::framework {

/// How a rich-text field's stored text becomes a document and back. The
/// framework knows no stored format; the module that owns one provides it.
class RichTextCodec
{
public:
    virtual ~RichTextCodec() = default;
    /// Replaces the document's content by the stored text's.
    virtual void read(const QString &stored, QTextDocument &document) const = 0;
    /// The document as it is stored; what read() gives back unchanged.
    virtual QString write(const QTextDocument &document) const = 0;
};

} // namespace vexa::framework
