#include "ledger/chart/chartupgrade.h"

#include "platform/db/database.h"
#include "platform/db/sqldialect.h"
#include "schema/emptytableseed.h"
#include "schema/upgradesteps.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

int mhHesapPlaniOlustur(platform::Database &firm, schema::SystemDefinition &file)
{
    return schema::seedEmptyTable(firm, file, u"MHHESAPPLAN"_s);
}

void keepCostCentreNames(platform::Database &firm)
{
    const QString table = u"MHMASRAF"_s;
    if (!firm.dialect().tableExists(firm, table))
        return;
    const QStringList columns = firm.dialect().columns(firm, table);
    if (!columns.contains(u"ACIKLAMA"_s) || columns.contains(u"MASMERADI"_s))
        return;
    // SQLite checks the views over a table it renames a column of; the
    // upgrade makes the views again after the schema phase.
    firm.exec(u"DROP VIEW IF EXISTS MHMASRAFVIEW"_s);
    firm.exec(u"ALTER TABLE MHMASRAF RENAME COLUMN ACIKLAMA TO MASMERADI"_s);
}

void registerChartUpgrade(schema::UpgradeSteps &steps)
{
    steps.addFix(schema::UpgradeSteps::Phase::BeforeSchema, u"MasrafMerkeziAdi"_s, u"8.1951.02"_s, &keepCostCentreNames);
    steps.addSeed(u"mhHesapPlaniOlustur"_s,
                  [](platform::Database &firm, schema::SystemDefinition &file) { mhHesapPlaniOlustur(firm, file); });
}

} // namespace vexa::ledger
