#include "ledger/statements/defaulttemplates.h"
#include "ledger/statements/tfmhmalitablolistesi.h"

#include "core/session/session.h"

// The openers stand apart from the windows, so that a program or test that
// shows the list with defaults of its own needs not link the shipped ones.

namespace vexa::ledger::statements {

void mhMalitabloListesiAc(core::Session &session, const QString &kind)
{
    TfmhMalitabloListesi form(session, &MaliTabloVarsayilanOlustur);
    form.cFisTuru = kind;
    form.sorguac();
    form.exec();
}

} // namespace vexa::ledger::statements
