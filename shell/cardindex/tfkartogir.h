#pragma once

#include "core/security/passwordhash.h"
#include "framework/forms/tform1.h"

#include <QPointer>
#include <memory>

class QLineEdit;

namespace vexa::shell {

/// "Kartoteks Liste Tanımı": one card-index owner (KULL) edited in place,
/// with the module right M_GNL_KARTOTEKS. The password edit is never
/// filled: left untouched it keeps the stored password, blanks remove it,
/// a typed one is stored as the hash of its trimmed text. Deleting an owner
/// asks whether its cards go too. The list that opened it stays disabled
/// until it closes, and is read again then.
class Tfkartogir final : public framework::TForm1
{
public:
    explicit Tfkartogir(core::Session &session, QWidget *parent = nullptr);
    ~Tfkartogir() override;

    /// The owner being edited; empty for a new one.
    QString fkulkodu;
    QPointer<QWidget> FSenderForm;
    /// What a stored password's hash costs.
    core::HashCost passwordCost = core::HashCost::Interactive;

    QLineEdit *edtSifre;

    platform::QueryDataset &kull() const;

    void MasterShow() override;
    void FormClose(QCloseEvent &event) override;
    void dSourceStateChange() override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
    void dSetBeforeDelete() override;
    void dSetAfterCancel() override;

protected:
    void loadEntryRecord() override;
    void recordSaved() override;
    bool hasChanges() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the owner editor from `list`: a new owner, or `owner` on the entry
/// page with its code fixed.
Tfkartogir *kartogirAc(core::Session &session, const QString &owner, QWidget *list);

} // namespace vexa::shell
