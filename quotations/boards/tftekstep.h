#pragma once

#include "framework/forms/tform1.h"

#include <memory>

class QAction;

namespace vexa::core {
struct PlainOpening;
}

namespace vexa::quotations {

/// What tells the two stage windows apart: the table, the window, its
/// screen design and right, and the opener of its card fields.
struct StageWindow
{
    QString table;
    QString objectName;
    QString title;
    QString objkod;
    QString module;
    QString cardFieldsOpener;
};

/// The stages of a quotation board edited in place (TEKSTEP or TEKSTEP2):
/// a new stage starts as a column (DETAY "H") with a dark blue grid
/// (8404992) and near-white rows (16776957); the two colour edits show
/// their colours as swatches on every row; "Detay Sahaları" (F8) opens the
/// board's card fields.
class StageCard : public framework::TForm1
{
public:
    ~StageCard() override;

    void MasterShow() override;
    /// tekstepNewRecord: the new stage's colours and DETAY.
    void tekstepNewRecord();
    /// tekstepAfterScroll: the colour edits take their values as swatches.
    void tekstepAfterScroll();
    /// "Detay Sahaları" (F8).
    void DetaySahalari1Click();

    QAction *DetaySahalari1;

protected:
    StageCard(core::Session &session, StageWindow window, QWidget *parent);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// "Teklif Aşama Giriş": the approval board's stages (TEKSTEP, "0154").
class Tftekstep final : public StageCard
{
public:
    explicit Tftekstep(core::Session &session, QWidget *parent = nullptr);
};

/// "Teklif Aktivite Aşama Giriş" (the menu's caption): the group board's
/// groups (TEKSTEP2, "0164").
class Tftekstep2 final : public StageCard
{
public:
    explicit Tftekstep2(core::Session &session, QWidget *parent = nullptr);
};

/// Open the stage windows (`tekstepAc`, menu "331705"; `tekstep2Ac`, menu
/// "331706"); the filter dialog cancelled: nullptr.
Tftekstep *tekstepAc(core::Session &session, const core::PlainOpening &opening);
Tftekstep2 *tekstep2Ac(core::Session &session, const core::PlainOpening &opening);

} // namespace vexa::quotations
