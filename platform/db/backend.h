#pragma once

namespace vexa::platform {

/// The database servers a firm can live on.
enum class Backend { Sqlite, Postgres };

} // namespace vexa::platform
