#pragma once

#include "core/checks/checkmode.h"
#include "core/parameters/choiceparameter.h"

namespace vexa::core {

class Session;

/// The firm parameter of a check that can warn or stop, declared by the
/// subsystem whose check reads it. Its row offers the three texts
/// "Kontrol yok;Kullanıcıyı uyar;İşlemi durdur", compared as stored.
struct CheckModeParameter
{
    QString key;

    CheckMode read(Session &session) const { return choice().read(session); }
    ParameterDeclaration declaration() const { return choice().declaration(); }

private:
    ChoiceParameter<CheckMode> choice() const;
};

} // namespace vexa::core
