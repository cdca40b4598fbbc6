#pragma once

#include "framework/forms/tfmastdet2i.h"

#include <QPointer>
#include <memory>

namespace vexa::core {
class Registry;
struct OpenerCall;
} // namespace vexa::core
namespace vexa::platform {
class Field;
class MemoryDataset;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::ledger {

class PastPeriod;

/// "Geçmiş Dönem": the list of the past periods (L_MHGECMISM) and one
/// period, its fields (MHGECMISM on screen 1254) above its account lines
/// (L_MHGECMISH, each with its account's name). What the period decides
/// (defaults, line rules, checks, save, delete) is PastPeriod's, which the
/// form binds as its record editor's writer.
class TfGecmisDonem1 final : public framework::Tfmastdet2i
{
public:
    explicit TfGecmisDonem1(core::Session &session, QWidget *parent = nullptr);
    ~TfGecmisDonem1() override;

    QPointer<QObject> SenderForm;

    platform::QueryDataset &mhgecmism() const;
    platform::MemoryDataset &mhgecmish() const;
    PastPeriod &period() const;

    void MasterShow() override;
    /// The chart's list on the account column, its choice typed into the line.
    void cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *sender, int buttonIndex) override;

protected:
    void loadEntryRecord() override;
    void readLines() override;
    void recordSaved() override;

private:
    void newPeriod();
    void bindLineFields();
    void lineEdited(platform::Field &field);
    void showLine(int row);
    void showLines();

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the past periods as `call` asks (right M_MUH_GECMISYIL): with
/// lsorgu after the filter dialog of MHGECMISM, with lyeni on a new period.
TfGecmisDonem1 *mhGecmisDonem1Ac(const core::OpenerCall &call);

/// Registers "mhGecmisDonem1Ac" and the account name its line list shows.
void registerPastPeriodForm(core::Registry &registry);

} // namespace vexa::ledger
