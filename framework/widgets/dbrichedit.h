#pragma once

#include "framework/widgets/datacontrol.h"

#include <QTextEdit>

namespace vexa::framework {

class RichTextCodec;

/// A data-aware rich-text edit over a field that holds the text in the
/// codec's stored form. The text is written when the edit loses the focus
/// (and before a post), and only when the user changed it: a text only shown
/// is stored again as it was, whatever wrote it. Esc takes back an edit not
/// yet written.
class DbRichEdit : public QTextEdit, public DataControl
{
    Q_OBJECT

public:
    /// The codec must outlive the edit.
    explicit DbRichEdit(const RichTextCodec &codec, QWidget *parent = nullptr);
    ~DbRichEdit() override;

    bool hasPendingEdit() const override { return m_dirty; }

Q_SIGNALS:
    void readOnlyChanged(bool readOnly);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showValue(const QVariant &value) override;
    void storePending() override;
    void applyReadOnly(bool readOnly) override;

    const RichTextCodec &m_codec;
    /// The stored text the document shows.
    QString m_shown;
    bool m_dirty = false;
    bool m_showing = false;
};

} // namespace vexa::framework
