#include "invoicing/postings/accountposting.h"

namespace vexa::invoicing {

// TODO(#45): the account movement and the closed invoice's payment.
void cariharupd(core::Session &, platform::Dataset &)
{
}

} // namespace vexa::invoicing
