#pragma once

#include "core/rights/codelookup.h"

#include <QString>

namespace vexa::core {
class Session;
enum class Notify;
} // namespace vexa::core

namespace vexa::treasury {

// The user's rights by cash box: the codes of KASAM that the core's rights
// table KULLANHK gives each user (core::CodeRight).

/// An empty code passes. The administrator needs the code in KASAM ("Kasa
/// kodu bulunamadı"); another user in KULLANHK ("Bu kasa kodu için yetkiniz
/// yoktur").
bool KasaKoduKontrol(core::Session &session, const QString &code, core::Notify notify);

/// KASAM for the administrator, the user's KULLANHK rows otherwise.
core::CodeLookup KasaKoduLookupAyarla(const core::Session &session);

} // namespace vexa::treasury
