#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::documents {

struct RowRecipe;

/// What a copied row is: the header of a new document, whose right the copy
/// needs, or one of its lines.
enum class CopiedRow { Document, Line };

/// Copies the recipe's source row into a new row of its target table under
/// a new key from the counter table, and returns that key; 0 for a target
/// the key table lacks (nothing written). Values are typed by the target's
/// dictionary column: floats as numbers, a NULL or zero date-time as NULL,
/// a "V" text cut to the column's width. A new STKFIS row first posts its
/// account movement. Table and column names must be dictionary names.
/// A new document is refused (CopyRefused, "Bu bölüm için yetkiniz yok")
/// before anything of it is written unless the user holds the menu right
/// and "INS" of the module its table and kind give (core::DocumentRights).
/// Runs in the caller's transaction; a missing source row or a database
/// error throws.
double KayitKopyala(core::Session &session, const RowRecipe &recipe, CopiedRow copied);

} // namespace vexa::documents
