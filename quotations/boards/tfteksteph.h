#pragma once

#include "framework/forms/tfbaseformdbm.h"

namespace vexa::core {
struct PlainOpening;
}

namespace vexa::quotations {

/// What tells the two card-field windows apart: the table, the window, its
/// screen design and right, and the counter and column of its keys.
struct CardFieldWindow
{
    QString table;
    QString objectName;
    QString title;
    QString objkod;
    QString module;
    QString counter;
    QString keyColumn;
};

/// The fields the detail panel of a board shows (TEKSTEPH, TEKSTEPH2,
/// SEVKSTEPH): each a column of the board's record (the quotation, the
/// order) or of its account ("KART") and its label. A new field takes its
/// key from its own counter.
class CardFieldsForm : public framework::TfBaseFormDBM
{
public:
    void MasterShow() override;
    /// dSetNewRecord: the key from the window's counter.
    void dSetNewRecord();

protected:
    CardFieldsForm(core::Session &session, CardFieldWindow window, QWidget *parent);

private:
    CardFieldWindow m_window;
};

/// The approval board's card fields (TEKSTEPH, "0153", counter "TEKSTEPHNO").
class Tfteksteph final : public CardFieldsForm
{
public:
    explicit Tfteksteph(core::Session &session, QWidget *parent = nullptr);
};

/// "Teklif Takip Detay Bilgi": the group board's card fields (TEKSTEPH2,
/// "0163", counter "TEKSTEPHNO2").
class Tfteksteph2 final : public CardFieldsForm
{
public:
    explicit Tfteksteph2(core::Session &session, QWidget *parent = nullptr);
};

/// Open the card-field windows (`tekstephAc`, `teksteph2Ac`, from "Detay
/// Sahaları" of the stage windows); the filter dialog cancelled: nullptr.
Tfteksteph *tekstephAc(core::Session &session, const core::PlainOpening &opening);
Tfteksteph2 *teksteph2Ac(core::Session &session, const core::PlainOpening &opening);

} // namespace vexa::quotations
