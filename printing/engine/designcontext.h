#pragma once

#include <QFlags>
#include <QString>
#include <array>

namespace vexa::platform {
class Dataset;
}

namespace vexa::printing {

class DiscountTally;

/// Which rows an item stands in; each has its own vocabulary.
enum class DesignSection {
    /// DOKTIP "H": once per document line, the whole SAHA one item.
    Line = 0x1,
    /// DOKTIP empty: on every page.
    EveryPage = 0x2,
    /// DOKTIP "S": below the last line of the last page.
    Closing = 0x4,
    /// DOKTIP "N": subtotals and brought-forward totals of a document of
    /// several pages.
    CarryOver = 0x8,
};
/// The sections a word of the design language belongs to.
Q_DECLARE_FLAGS(DesignSections, DesignSection)
Q_DECLARE_OPERATORS_FOR_FLAGS(DesignSections)

/// The running sums of TUTARTL, NETTUTAR, TUTAR and NETTUTARD that the
/// carry-over rows print.
struct CarryOverSums
{
    /// Over the lines of pages 1 to the current one.
    std::array<double, 4> running{};
    /// Over the lines of the pages before the current one.
    std::array<double, 4> broughtForward{};
    int page = 1;
    int pages = 1;
};

/// Where an item is evaluated: the row's dataset (nullptr for an item that
/// needs none), the document's line and header, the row's width and
/// decimals, and the engine's state.
struct DesignContext
{
    DesignSection section = DesignSection::EveryPage;
    platform::Dataset *row = nullptr;
    /// The row's DOSYA, for messages.
    QString rowName;
    platform::Dataset *line = nullptr;
    platform::Dataset *master = nullptr;
    int BOY = 0;
    int GETDEC = 0;
    /// 1 for the document's first line, counted across pages.
    int lineNumber = 1;
    const DiscountTally *tally = nullptr;
    const CarryOverSums *sums = nullptr;
};

} // namespace vexa::printing
