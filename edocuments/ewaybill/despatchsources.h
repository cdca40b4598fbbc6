#pragma once

#include "edocuments/einvoice/invoicesources.h"

namespace vexa::edocuments {

/// What a waybill's despatch advice is written from, each read once by its
/// key: the header IRSM with XFISTURU ("SATIS", "IADE", else "--"), its
/// account card KART, its lines STOKHAR (by IFISNO, in the order of their
/// keys) with the item's CINSI, the firm's SERVIS (its first row) and the
/// person PERS that delivers it (TEPKODU: the driver). Missing rows are
/// empty; a missing header is a UserError.
struct DespatchSources
{
    SourceRow header;
    SourceRow account;
    QList<SourceRow> lines;
    SourceRow firm;
    SourceRow driver;
};

DespatchSources readDespatchSources(core::Session &session, double fisno);

} // namespace vexa::edocuments
