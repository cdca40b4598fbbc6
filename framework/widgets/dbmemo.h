#pragma once

#include "framework/widgets/datacontrol.h"

#include <QPlainTextEdit>

namespace vexa::framework {

/// A data-aware plain-text memo; the text is written when the memo loses the
/// focus (and before a post).
class DbMemo : public QPlainTextEdit, public DataControl
{
public:
    explicit DbMemo(QWidget *parent = nullptr);
    ~DbMemo() override;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showValue(const QVariant &value) override;
    void storePending() override;
    void applyReadOnly(bool readOnly) override;

    bool m_dirty = false;
    bool m_showing = false;
};

} // namespace vexa::framework
