#pragma once

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {

/// Opens a list's dataset without letting its statement change anything:
/// the statement must be one SELECT (no statement separator or comment
/// outside quoted text, else platform::UserError), and it runs inside a
/// transaction scope that is rolled back once the rows are read, so that
/// even a function a design's expression calls leaves no change behind.
/// The dataset reads every row at open, so nothing is lost with the scope.
void openListQuery(platform::QueryDataset &dataset);

} // namespace vexa::framework
