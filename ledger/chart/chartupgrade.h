#pragma once

namespace vexa::platform {
class Database;
}
namespace vexa::schema {
class SystemDefinition;
class UpgradeSteps;
} // namespace vexa::schema

namespace vexa::ledger {

/// The default chart of accounts (the upgrade's seed step
/// "mhHesapPlaniOlustur"): an empty MHHESAPPLAN gets the main accounts of
/// the uniform chart, the file's rows of the table in their order, all in
/// one transaction, so that a failing account leaves the chart empty for the
/// next run. A chart holding any account is left as it is. Returns the
/// number of accounts written.
int mhHesapPlaniOlustur(platform::Database &firm, schema::SystemDefinition &file);

/// A firm of an earlier version keeps its cost centres' names: their column
/// ACIKLAMA is renamed MASMERADI before the schema phase rebuilds the table.
void keepCostCentreNames(platform::Database &firm);

/// Registers both with the upgrade run.
void registerChartUpgrade(schema::UpgradeSteps &steps);

} // namespace vexa::ledger
