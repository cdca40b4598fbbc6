#pragma once

namespace vexa::framework {

class GridLevel;

/// Moves a level's column to the first place, the others keeping their
/// order (the lists put their search column first). Bands and grouping are
/// dropped; the lists that move columns have neither. Call the grid's
/// rebuild() afterwards.
void moveColumnFirst(GridLevel &level, int column);

} // namespace vexa::framework
