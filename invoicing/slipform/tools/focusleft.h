#pragma once

#include <QEvent>
#include <QObject>

#include <functional>
#include <initializer_list>

class QWidget;

namespace vexa::invoicing {

class StockDocument;

/// Runs `left` when a watched editor loses the focus: the document forms'
/// header discounts and VAT rate re-total on leaving.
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

/// The header's discounts (FISKONTO … FISKONTO5, SISKONTO) and VAT rate
/// (FKDV) on `pages` run `retotal` when they are left; a refusal it ends in
/// is told already.
void retotalOnLeaving(QObject &owner, std::function<void()> retotal, std::initializer_list<const QWidget *> pages);
/// The same for `document`, while its lines are open and its header is
/// edited.
void retotalOnLeaving(QObject &owner, StockDocument &document, std::initializer_list<const QWidget *> pages);

} // namespace vexa::invoicing
