#pragma once

#include "documents/deliveries/documentlink.h"

namespace vexa::core {
class Session;
}

namespace vexa::documents {

/// Recomputes the met quantity (KARSILANAN, in main units: quantity times
/// factor of every stock line that names the request in TALEPNO, package
/// components left out) and the state (KAPALI) of every material request
/// that a stock line of document `documentKey` meets. A request is "E"
/// once met and cancelled (a NULL IPTALEDILEN counts 0) reach its quantity,
/// "K" while they are above 0, else "H". Runs in the caller's transaction
/// (a savepoint inside it); a database error throws and undoes all of it.
void TalepKarsilamaGuncelle(core::Session &session, DocumentLink link, OwnLines own, double documentKey);

} // namespace vexa::documents
