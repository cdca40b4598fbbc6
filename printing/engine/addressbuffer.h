#pragma once

#include <QStringList>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
class MemoryDataset;
}

namespace vexa::printing {

/// The fields of the address an invoice or waybill prints ("kartAdr").
const QStringList &addressFields();

/// Makes `buffer` the address of this print: the address fields, each as
/// long as the column of KART in the field dictionary, one record copied
/// from `account` (when given; fields it lacks stay empty), posted and in
/// edit again, so that a change can still be cancelled back to it.
void openAddressBuffer(core::Session &session, platform::MemoryDataset &buffer, platform::Dataset *account);

} // namespace vexa::printing
