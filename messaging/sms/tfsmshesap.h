#pragma once

#include "core/openers/plainopening.h"
#include "framework/forms/tfbaseformdbm.h"

#include <memory>

namespace vexa::core {
class Registry;
}

namespace vexa::messaging {

/// "SMS Hesapları": the firm's gateway accounts (SMS) on screen "0911",
/// right module M_TNM_SMS. The password item starts empty and is never
/// filled from the table: left empty, a save keeps the stored password (an
/// older scrambled text is sealed then); typed, the new one is stored
/// sealed ("v1:…"). The list never shows it.
class Tfsmshesap final : public framework::TfBaseFormDBM
{
public:
    explicit Tfsmshesap(core::Session &session, QWidget *parent = nullptr);
    ~Tfsmshesap() override;

    void MasterShow() override;
    void dSetBeforePostCheck() override;
    void dSetAfterCancel() override;

protected:
    void loadEntryRecord() override;
    void recordSaved() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens "SMS Hesapları" (menu "331717").
Tfsmshesap *smshesapAc(core::Session &session, const core::PlainOpening &opening);

/// Registers the opener "smshesapAc".
void registerSmsAccounts(core::Registry &registry);

} // namespace vexa::messaging
