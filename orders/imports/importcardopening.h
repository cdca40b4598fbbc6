#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

class QObject;

namespace vexa::core {
struct OpenerCall;
}
namespace vexa::framework {
class TfBaseFormDBM;
}

namespace vexa::orders {

/// How the import file's cards are opened (`ithdosyaAc`, `ithmasrafAc`,
/// `ithOdmPlnAc`): the shared arguments, and the file code `cDefDeger` of a
/// new record opened for it.
struct ImportCardOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QString cDefDeger{};
    QObject *SenderForm = nullptr;

    static ImportCardOpening fromCall(const core::OpenerCall &call);
};

/// A card opened with a file code shows its entry page with a new record
/// whose `column` holds the code (when the right to a new record was given).
void newRecordWithCode(framework::TfBaseFormDBM &form, const QString &column, const QString &code);

} // namespace vexa::orders
