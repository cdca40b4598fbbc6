/*
 * Takes the naming parts and mail addresses out of a quotation header and passes them to the
 * shared printing routines, which put the name and the address list together.
 */
#include "quotations/outputs/outputnames.h"

#include "quotations/quotationsparameters.h"

#include "platform/data/dataset.h"

namespace vexa::quotations {

using namespace Qt::StringLiterals;
using printing::rowText;

QString outputName(core::Session &session, const platform::Dataset &header, OutputNaming naming)
{
    const OutputNameParts parts{.evrakNo = rowText(header, u"EVRAKNO"_s),
                                .konu = rowText(header, u"TEKLIFKONU"_s),
                                .kodu = rowText(header, u"KODU"_s),
                                .firma = rowText(header, u"FIRMA"_s),
                                .revNo = rowText(header, u"REVNO"_s)};
    // The arguments select the printing overload brought in by the header's using declaration, so
    // this is not a call to itself. The format and revision parameters are read anew on each call.
    return outputName(parameters::OutputNameFormat.read(session), parameters::OutputNameRevision.read(session), parts,
                      naming);
}

QString quotationMailAddress(const platform::Dataset &header)
{
    QString first = rowText(header, u"GEMAIL"_s);
    if (first.isEmpty())
        first = rowText(header, u"EMAIL"_s);
    return printing::joinedAddresses({first, rowText(header, u"EMAIL2"_s)});
}

} // namespace vexa::quotations
