#pragma once

#include "printing/engine/designvalue.h"

#include <QString>
#include <array>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::printing {

class DiscountTally;

/// Which rows an item stands in; each has its own vocabulary.
enum class DesignSection {
    /// DOKTIP "H": once per document line, the whole SAHA one item.
    Line,
    /// DOKTIP empty: on every page.
    EveryPage,
    /// DOKTIP "S": below the last line of the last page.
    Closing,
    /// DOKTIP "N": subtotals and brought-forward totals of a document of
    /// several pages.
    CarryOver,
};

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

/// The form-design language: what a SAHA item prints. Keywords and function
/// names match without case; a function is known by its first characters
/// and its last character closes it. Values a design names are read bound:
/// no item becomes SQL text. Throws UserError for a field the dataset lacks,
/// an argument that is no whole number, a division by zero.
class DesignLanguage
{
public:
    explicit DesignLanguage(core::Session &session);

    /// Whether `item` needs the row's dataset in `section`; those that do
    /// not are printed even when the row's DOSYA names nothing.
    static bool needsDataset(DesignSection section, const QString &item);
    DesignValue evaluate(const DesignContext &context, const QString &item);

    /// "xgtarih", "xtekn", "xbariz": the latest earlier service ticket of the
    /// header's account and device.
    static bool isPreviousServiceItem(const QString &item);
    /// That ticket's GTARIH, TEKN or BARIZ as text; nothing without one.
    QString previousService(const platform::Dataset &master, const QString &item);

    core::Session &session() const { return m_session; }

private:
    core::Session &m_session;
};

} // namespace vexa::printing
