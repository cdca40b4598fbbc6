#pragma once

#include <QString>

namespace vexa::core {

/// The firm's setting the definition cards take: the account kind with
/// which a missing account code is created (CKPGKOD). A session slot,
/// loaded by AyarlariYukle.
struct CardSettings
{
    QString CkpgKod;
};

} // namespace vexa::core
