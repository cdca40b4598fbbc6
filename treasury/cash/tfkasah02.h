#pragma once

#include "framework/forms/tfbaseform.h"

#include <memory>

class QAction;
class QToolBar;

namespace vexa::platform {
class MemoryDataset;
}
namespace vexa::shell {
struct MenuRequest;
}

namespace vexa::treasury {

struct CashTransfer;

/// "Kasa Virman": money moved from one cash desk to another, entered on an
/// in-memory record `dkasah` and saved as two cash lines
/// (cash/cashtransfer.h). After a save a new transfer is begun.
class Tfkasah02 final : public framework::TfBaseForm
{
public:
    explicit Tfkasah02(core::Session &session, QWidget *parent = nullptr);
    ~Tfkasah02() override;

    platform::MemoryDataset &dkasah() const;

    void MasterShow();
    /// "Yeni Kayıt".
    void tbYeniClick();
    /// "Kaydet": true when both lines were written.
    bool tbKaydetClick();
    void dkasahCTUTARChange();
    void dkasahGTUTARChange();
    /// "Çıkış".
    void ToolButton8Click();

    QToolBar *ToolBar1;
    QAction *tbYeni;
    QAction *tbKaydet;
    QAction *ToolButton8;

private:
    CashTransfer transfer() const;
    void show(const CashTransfer &transfer);

    std::unique_ptr<platform::MemoryDataset> m_record;
    bool m_copying = false;
};

/// Menu code "200502".
Tfkasah02 *kasah02Ac(core::Session &session);

} // namespace vexa::treasury
