#pragma once

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {

/// Opens a list's dataset without letting its statement change anything:
/// the statement must be one SELECT (no statement separator or comment
/// outside quoted text, else platform::UserError), and the dataset reads it,
/// at this open and at every refresh, in a read-only transaction of its own
/// whose statements stop after core::DesignStatementTimeLimit (a list's
/// statement carries design expressions). On SQLite such a transaction
/// takes no write lock, so a list opens while another workstation writes.
void openListQuery(platform::QueryDataset &dataset);

} // namespace vexa::framework
