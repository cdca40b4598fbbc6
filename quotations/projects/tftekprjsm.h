#pragma once

#include "framework/forms/tfmastdet2i.h"

#include <memory>

namespace vexa::core {
struct OpenerCall;
}
namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::quotations {

/// "Proje Çalışma Süreleri": a dated work-time sheet (TEKPRJSM, screen
/// "0665", right M_TEKPRJSM) above its lines (TEKPRJSH, design
/// "L_TEKPRJSH"), each a person's hours on a project and a kind of work.
/// The lines go through the base's lines writer and carry the sheet's key
/// and date; a sheet outside the accounting period is neither saved nor
/// deleted.
class TfTekPrjsm final : public framework::Tfmastdet2i
{
public:
    explicit TfTekPrjsm(core::Session &session, QWidget *parent = nullptr);
    ~TfTekPrjsm() override;

    platform::MemoryDataset &tekprjsm() const;
    platform::MemoryDataset &tekprjsh() const;

    void MasterShow() override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
    void cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *sender, int buttonIndex) override;

protected:
    void readLines() override;

private:
    void tekprjsmNewRecord();
    void tekprjshNewRecord();
    /// The lines' PRJKOD ("Proje Adı") from their projects, in one query.
    void showProjectNames();

    struct Private;
    std::unique_ptr<Private> d;
};

/// How the work-time sheets are opened (`TekPrjsmAc`).
struct WorkTimeOpening
{
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QObject *SenderForm = nullptr;

    static WorkTimeOpening fromCall(const core::OpenerCall &call);
};

TfTekPrjsm *TekPrjsmAc(core::Session &session, const WorkTimeOpening &opening);

} // namespace vexa::quotations
