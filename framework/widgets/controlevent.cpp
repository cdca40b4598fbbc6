#include "framework/widgets/controlevent.h"

#include "core/messages/messageservice.h"
#include "platform/abort.h"
#include "platform/usererror.h"

namespace vexa::framework {

bool runControlEvent(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const platform::Abort &) {
        return false;
    } catch (const platform::UserError &error) {
        if (error.caption().isEmpty())
            core::UyariGoster(error.text());
        else
            core::MesajGoster(error.text(), error.caption(), core::MesajTipi::Tamam);
        return false;
    }
}

} // namespace vexa::framework
