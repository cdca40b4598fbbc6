#pragma once

#include "framework/forms/tform1.h"

#include <memory>

class QAction;

namespace vexa::stock {

struct DefinitionOpening;

/// "Depo Kart Bilgileri" (DEPO), edited in place. A new depot takes its
/// defaults and running number; a code another depot has is refused as it
/// is typed; a depot on a movement is not deleted, a free one goes with the
/// users' grants of it. A default code opens a new depot of it.
class TfDepo final : public framework::TForm1
{
public:
    explicit TfDepo(core::Session &session, QWidget *parent = nullptr);
    ~TfDepo() override;

    QString cDefDeger;

    platform::QueryDataset &depo() const;

    void MasterShow() override;
    void dSetBeforeDeleteCheck() override;
    void dSetBeforeDelete() override;
    void depoNewRecord();
    /// "Depo Durum Raporu" (F4): the depot's balance list.
    void DepoDurumRaporu1Click();

    QAction *DepoDurumRaporu1;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the depot cards (`depoAc`); the filter dialog cancelled: nullptr.
TfDepo *depoAc(core::Session &session, const DefinitionOpening &opening);

} // namespace vexa::stock
