#pragma once

#include <QToolBar>

#include <memory>

namespace vexa::framework {

class DbRichEdit;

/// The formatting buttons of a rich-text edit: bold, italic, underline, the
/// text colour and the font size. They act on the selection, or on what is
/// typed next, and follow the format at the cursor; the bar is disabled
/// while the edit is read-only. The buttons take no focus, so the edit keeps
/// its selection.
class RichTextBar : public QToolBar
{
public:
    explicit RichTextBar(DbRichEdit &edit, QWidget *parent = nullptr);
    ~RichTextBar() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
