#pragma once

#include <QToolButton>

class QLineEdit;

namespace vexa::framework {

/// The button inside the right end of a line edit (the lookup edits'). With
/// the edit's frame it fills the height inside the frame, 2 pixels in from
/// each side (the edit's height − 4, its left at width − button width − 4
/// of the area inside the frame); without a frame it takes the whole
/// height. The edit's right text margin is the button's width + 4, so text
/// never runs under it; a hidden button counts as 0 wide. Like a speed
/// button it never takes the focus from the edit, and it is enabled while
/// the edit is. Width 20, caption "...", arrow cursor, not flat.
class EditButton : public QToolButton
{
public:
    explicit EditButton(QLineEdit &edit);

    int buttonWidth() const { return m_width; }
    void setButtonWidth(int width);

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QLineEdit &m_edit;
    int m_width = 20;
};

} // namespace vexa::framework
