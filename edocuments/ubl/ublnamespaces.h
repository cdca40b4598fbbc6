#pragma once

// The root of the UBL 2.1 documents' namespace names, as the published
// schemas declare them ("…Invoice-2", "…CommonBasicComponents-2"); the
// documents must carry them as they stand. A macro, so that the fixed lines
// written byte for byte stay single string literals.
#define VEXA_UBL_NAMESPACE "urn:oasis:names:specification:ubl:schema:xsd:"
