#pragma once

#include "framework/forms/tform1.h"

#include <QPointer>
#include <memory>

namespace vexa::shell {

/// "Kartoteks": the cards of one card-index owner (KARTX rows of its KUL),
/// list and entry page from screen "0970", module right M_GNL_KARTOTEKS.
/// A new card belongs to the owner and takes its key from the counter.
/// The list that opened it stays disabled until it closes.
class Tfkartomast final : public framework::TForm1
{
public:
    explicit Tfkartomast(core::Session &session, QWidget *parent = nullptr);
    ~Tfkartomast() override;

    QString fkulkodu;
    QPointer<QWidget> FSenderForm;

    platform::QueryDataset &kartx() const;

    void MasterShow() override;
    void FormClose(QCloseEvent &event) override;
    void kartxNewRecord();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the cards of `owner` from `list`.
Tfkartomast *kartomastAc(core::Session &session, const QString &owner, QWidget *list);

} // namespace vexa::shell
