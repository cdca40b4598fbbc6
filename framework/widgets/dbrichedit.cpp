#include "framework/widgets/dbrichedit.h"

#include "framework/widgets/richtextcodec.h"

#include <QKeyEvent>

namespace vexa::framework {

DbRichEdit::DbRichEdit(const RichTextCodec &codec, QWidget *parent)
    : QTextEdit(parent)
    , DataControl(static_cast<QTextEdit &>(*this))
    , m_codec(codec)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A change of format alone is an edit too.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_showing)
            m_dirty = true;
    });
}

DbRichEdit::~DbRichEdit() = default;

void DbRichEdit::focusOutEvent(QFocusEvent *event)
{
    storePending();
    QTextEdit::focusOutEvent(event);
}

void DbRichEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_dirty) {
        link().refresh();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void DbRichEdit::changeEvent(QEvent *event)
{
    // Under an application style sheet the viewport keeps the palette it
    // was first polished with; the link's colours are the edit's own.
    if (event->type() == QEvent::PaletteChange)
        viewport()->setPalette(palette());
    QTextEdit::changeEvent(event);
}

void DbRichEdit::showValue(const QVariant &value)
{
    const QString stored = value.toString();
    // The field shows again after the edit's own write: the document stays
    // as it is, with the cursor and the selection a colour choice works on.
    if (!m_dirty && stored == m_shown)
        return;
    m_showing = true;
    m_codec.read(stored, *document());
    m_showing = false;
    m_shown = stored;
    m_dirty = false;
}

void DbRichEdit::storePending()
{
    if (!m_dirty)
        return;
    const QString stored = m_codec.write(*document());
    m_dirty = false;
    m_shown = stored;
    // A refused text gives way to the field's, which the link shows again.
    link().write(stored);
}

void DbRichEdit::applyReadOnly(bool readOnly)
{
    if (isReadOnly() == readOnly)
        return;
    setReadOnly(readOnly);
    Q_EMIT readOnlyChanged(readOnly);
}

} // namespace vexa::framework
