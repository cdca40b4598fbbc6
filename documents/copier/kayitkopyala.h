#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::documents {

struct RowRecipe;

/// Copies the recipe's source row into a new row of its target table under
/// a new key from the counter table, and returns that key; 0 for a target
/// the key table lacks (nothing written). Values are typed by the target's
/// dictionary column: floats as numbers, a NULL or zero date-time as NULL,
/// a "V" text cut to the column's width. A new STKFIS row first posts its
/// account movement. Table and column names must be dictionary names.
/// Runs in the caller's transaction; a missing source row or a database
/// error throws.
double KayitKopyala(core::Session &session, const RowRecipe &recipe);

} // namespace vexa::documents
