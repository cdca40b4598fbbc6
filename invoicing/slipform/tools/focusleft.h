#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

namespace vexa::invoicing {

/// Runs `left` when a watched editor loses the focus: the order form checks
/// the contact who ordered when it is left.
class FocusLeft final : public QObject
{
public:
    FocusLeft(QObject *parent, std::function<void()> left)
        : QObject(parent)
        , m_left(std::move(left))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_left();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_left;
};

} // namespace vexa::invoicing
