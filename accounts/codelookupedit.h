#pragma once

#include <QString>

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class TaComboEdit;
}

namespace vexa::accounts {

/// A condition panel's lookup edit named `name` over `key` of `table`,
/// ordered by the key, under the design filter `filter`.
framework::TaComboEdit *codeLookupEdit(core::Session &session, QWidget *parent, const char *name, const QString &table,
                                       const QString &key, const QString &filter = QString());

} // namespace vexa::accounts
