#pragma once

#include "platform/db/sqlcondition.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// A KART column that narrows a representative change, and the text its
/// edit holds (as typed; an edit left blank narrows nothing).
struct RepresentativeNarrowing
{
    QString column;
    QString value;
};

/// A change of the customer representative: every account card whose
/// TEMSILCI is `oldCode` gets `newCode`, both as typed, among the cards the
/// narrowing columns match.
struct RepresentativeChange
{
    QString oldCode;
    QString newCode;
    /// In the window's order.
    QList<RepresentativeNarrowing> narrowing;
};

/// Whether the old and the new code are one once trimmed, two blank ones
/// too ("Farklı temsilci giriniz").
bool sameRepresentative(const RepresentativeChange &change);

/// The kinds of card (CKP letters) whose module lets the user change cards
/// ("UPD"), in the kinds' order.
QStringList updatableKinds(core::Session &session);

/// The cards the change reaches: TEMSILCI equal to the old code (a blank
/// code matches a blank text, never NULL), each filled narrowing column
/// equal to its text, of a kind the user may change (a card of an unknown
/// kind counts as a customer's) and of the user's authorisation codes.
platform::SqlCondition representativeCards(core::Session &session, const RepresentativeChange &change);

/// Gives the cards the change reaches the new code in one transaction,
/// their "U" history rows written first, and returns how many changed.
/// Database errors pass to the caller with nothing written.
int changeRepresentative(core::Session &session, const RepresentativeChange &change);

} // namespace vexa::accounts
