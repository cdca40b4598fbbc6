#pragma once

#include <QList>
#include <memory>
#include <vector>

namespace vexa::core {
struct LookupField;
}

namespace vexa::framework {

/// The virtual lookup fields of a form (the dictionary's YDBLOOKUP rows):
/// each a read-only field of its dataset that shows the result field of the
/// lookup dataset's row whose key fields equal the record's, and follows
/// both datasets as their records and values change.
class LookupFields
{
public:
    LookupFields();
    ~LookupFields();

    /// Adds the fields to their datasets and keeps them filled from then on;
    /// a field whose dataset is open already warns its name + " sanal alanı
    /// oluşturulamadı" and is left out. The datasets must outlive this.
    void bind(const QList<core::LookupField> &fields);

private:
    struct Binding;
    std::vector<std::unique_ptr<Binding>> m_bindings;
};

} // namespace vexa::framework
