#pragma once

#include <QList>
#include <QString>

namespace vexa::accounts {

/// One kind of account (KART.CKP): the caption that titles its filter
/// dialog, its entry screen, its module right, the menu code that opens it
/// and its list design ("L_" + listName).
struct AccountKind
{
    QString CKP;
    QString caption;
    QString objkod;
    QString cmodul;
    QString menuCode;
    QString listName;
};

/// The nine kinds, prospect first.
const QList<AccountKind> &accountKinds();

/// The kind of `ckp`; an unknown letter is the customer's kind ("K").
const AccountKind &accountKind(const QString &ckp);

} // namespace vexa::accounts
