#include "accounts/card/accountcardrefresh.h"

#include <QWidget>

namespace vexa::accounts {

AccountCardRefresh *accountCardRefreshOf(QObject *sender)
{
    if (auto *card = dynamic_cast<AccountCardRefresh *>(sender))
        return card;
    const auto *widget = qobject_cast<QWidget *>(sender);
    return widget ? dynamic_cast<AccountCardRefresh *>(widget->window()) : nullptr;
}

} // namespace vexa::accounts
