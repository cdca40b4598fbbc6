#pragma once

#include <QStringList>

namespace vexa::invoicing {

class StockDocument;

/// A run of lines that a source document fills one after another into a
/// new document (SatirEkleIrsaliye, SatirEkleFatura), with every line value
/// of its own. While it lives, a line's item among `items` is taken from one
/// read of them all: no code check and no price proposal per line (the
/// source's price, unit, currency and text follow and replace it), the
/// item's VAT, battery and capacity details and, where the kind takes it,
/// its name, as the proposal writes them; an item not read takes the usual
/// way. The items' units and their factors are read with them, and each
/// code of a line column passes its check once. The items the lines show
/// are read once when it ends.
class BulkLineFill
{
public:
    BulkLineFill(StockDocument &document, const QStringList &items);
    ~BulkLineFill();
    BulkLineFill(const BulkLineFill &) = delete;
    BulkLineFill &operator=(const BulkLineFill &) = delete;

private:
    StockDocument &m_document;
};

} // namespace vexa::invoicing
