#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::documents {

/// Writes under each line of quotation `fisno` whose stock is a package
/// (STOKTIPI "P") one line per component (REFNOK the package line's key):
/// quantity the line's times the component's, prices and amounts the
/// line's by the component's share, prices per component unit, rounded to
/// CarDec. A component of quantity 0 gets prices 0. Only the lines present
/// at the start are expanded; existing component lines are left as they
/// are. Runs in the caller's transaction; a database error throws.
void TeklifPaketAc(core::Session &session, double fisno);

} // namespace vexa::documents
