/*
 * Tells whether a line still hangs on a waybill, an order or a material request by the number in
 * its link column, and stops a delete where it does.
 */
#include "invoicing/addlines/linelinks.h"

#include "invoicing/invoicingmessages.h"

#include "core/messages/messageservice.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

bool unlinked(const platform::Dataset &lines, const QString &column)
{
    return lines.fieldByName(column).asFloat() <= 0;
}

} // namespace

bool irssatirkont(const platform::Dataset &lines)
{
    return unlinked(lines, u"IFISNO"_s);
}

bool sipsatirkont(const platform::Dataset &lines)
{
    if (unlinked(lines, u"SIPHNO"_s))
        return true;
    core::UyariGoster(messages::OrderLinked);
    return false;
}

bool talepsatirkont(const platform::Dataset &lines)
{
    if (unlinked(lines, u"TALEPNO"_s))
        return true;
    core::UyariGoster(messages::RequestLinked);
    return false;
}

void guardLinkedLineDelete(const platform::Dataset &lines, WaybillLink waybill)
{
    // The first failing check ends the chain: a line with both an order and a request shows the
    // order's warning alone. With OwnWaybill, IFISNO is not read.
    if ((waybill == WaybillLink::Kept && !irssatirkont(lines)) || !sipsatirkont(lines) || !talepsatirkont(lines))
        throw platform::Abort();
}

} // namespace vexa::invoicing
