#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <memory>

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::stock {

/// "Stok Arıza Kodları": the fault codes (STOKARZKOD) of stock cards, each
/// a code of the code list "STARZKOD" shown with its description
/// (XACIKLAMA). A new row takes the window's card and list; a code the
/// code list lacks is refused, and so is deleting a code a service ticket
/// names.
class Tfstokarzkod final : public framework::TfBaseFormDBM
{
public:
    explicit Tfstokarzkod(core::Session &session, QWidget *parent = nullptr);
    ~Tfstokarzkod() override;

    QString cStokKod;
    /// "STARZKOD1", "STARZKOD2" or "STARZKOD3".
    QString cfalan;

    void MasterShow() override;
    void dSetNewRecord();
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// How the fault-code window is opened: `lsorgu` with the filter dialog,
/// `lyeni` on a new row, `csorgu` narrowing the list (the card's page: its
/// rows of one list), the card and list a new row takes, the module right.
struct FaultCodeOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cStokKod{};
    QString cfalan{};
    QString cModul{};

    static FaultCodeOpening fromCall(const core::OpenerCall &call);
};

/// Opens the fault-code window (`stokarzkodAc`).
Tfstokarzkod *stokarzkodAc(core::Session &session, const FaultCodeOpening &opening);

} // namespace vexa::stock
