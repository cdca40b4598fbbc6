#pragma once

namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

enum class LineMove { tyYukari, tyAsagi };

/// KayitTasi: swaps the order (SIRANO) of the current line and its
/// neighbour above or below and keeps the lines in SIRANO order, the cursor
/// on the moved line. With no neighbour on that side nothing changes and
/// the result is false. `noChange` (the document's NoChange) is held while
/// the two lines are rewritten, so no line handler runs.
bool KayitTasi(platform::Dataset &lines, bool &noChange, LineMove direction);

} // namespace vexa::invoicing
