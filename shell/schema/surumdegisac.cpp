/*
 * Runs one modal upgrade window. The chooser has to be set before exec(), where the run starts;
 * with no program argument value(1) is simply empty, and no chooser is set.
 */
#include "shell/schema/surumdegisac.h"

#include "core/session/session.h"
#include "shell/schema/tfsurumdegis.h"
#include "shell/schema/tfverstable.h"

#include <QCoreApplication>

namespace vexa::shell {

bool SurumDegisAc(core::Session &session, QWidget *parent)
{
    Tfsurumdegis form(session, parent);
    form.FcUser = session.KullaniciKodu;
    if (QCoreApplication::arguments().value(1).toUpper() == QLatin1String("/VERS"))
        form.setTableChooser(Tfverstable::chooser(session, &form));
    return form.exec() == QDialog::Accepted;
}

} // namespace vexa::shell
