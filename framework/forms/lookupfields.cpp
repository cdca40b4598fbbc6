/*
 * Keeps read-only lookup fields filled from a second dataset. bind() adds each field and
 * subscribes to both datasets: a change in the field's own dataset refills one record, or all of
 * them after a reset, while a change of the lookup rows discards the key index and refills
 * everything. The index and the column positions are built on demand and reused until such a
 * change.
 */
#include "framework/forms/lookupfields.h"

#include "core/dictionary/virtualfields.h"
#include "core/messages/messageservice.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/logicerror.h"

#include <QHash>

#include <optional>

namespace vexa::framework {

using platform::Dataset;
using platform::DatasetChange;

namespace {

/// A field's value in a record as text; a text field's without making the
/// QVariant (a lookup reads the key of every record).
QString textOf(const Dataset &dataset, int recNo, int field)
{
    if (dataset.field(field).type() == platform::FieldType::Text)
        return dataset.valueTextAt(recNo, field);
    return dataset.valueAt(recNo, field).toString();
}

/// The values of `fields` in a record, as one text to look them up by.
QString keyOf(const Dataset &dataset, int recNo, const QList<int> &fields)
{
    // A single key needs no separator. Both datasets' keys go through this function, so they are
    // trimmed and joined alike.
    if (fields.size() == 1)
        return textOf(dataset, recNo, fields.first()).trimmed();
    QString key;
    // The separator after each part keeps different keys apart: "A","BC" and "AB","C" would
    // otherwise both read "ABC".
    for (int field : fields)
        key += textOf(dataset, recNo, field).trimmed() + QChar(0x1f);
    return key;
}

// The indexes keep the order of the names, which is what pairs each key with its counterpart in
// the other dataset.
QList<int> indexesOf(const Dataset &dataset, const QStringList &names)
{
    QList<int> indexes;
    for (const QString &name : names)
        indexes << dataset.fieldByName(name.trimmed()).index();
    return indexes;
}

} // namespace

// The state of one lookup field, with the subscriptions whose handlers work on it.
struct LookupFields::Binding
{
    core::LookupField lookup;
    platform::Field *field = nullptr;
    /// The lookup dataset's records by their key, built when first needed.
    QHash<QString, int> index;
    bool indexed = false;
    /// The record's key fields, found when bound; a key named then but made
    /// later leaves them to be compared by name.
    QList<const platform::Field *> keyFields;
    bool keysByName = false;
    Dataset::Subscription onRecords;
    Dataset::Subscription onLookup;

    /// The key fields of both datasets and the result field, as indexes.
    struct Columns
    {
        QList<int> keys;
        QList<int> sourceKeys;
        int result = -1;
    };
    /// columns(), kept until either dataset is read anew or changes its rows.
    std::optional<Columns> kept;

    Columns columns() const
    {
        Columns c;
        c.keys = indexesOf(*lookup.dataset, lookup.keyFields);
        // While the lookup dataset is closed its positions stay empty and result stays -1; fill()
        // reads them only when it is active, and its Reset drops a kept copy.
        if (lookup.lookupDataset->isActive()) {
            c.sourceKeys = indexesOf(*lookup.lookupDataset, lookup.lookupKeyFields);
            c.result = lookup.lookupDataset->fieldByName(lookup.resultField.trimmed()).index();
        }
        return c;
    }

    void fill(int recNo)
    {
        if (!kept)
            kept = columns();
        fill(recNo, *kept);
    }

    // Tells whether a changed field takes part in the key, by pointer first and by name only when
    // some key was not found at binding.
    bool isKey(const platform::Field &changed) const
    {
        if (keyFields.contains(&changed))
            return true;
        return keysByName && lookup.keyFields.contains(changed.name(), Qt::CaseInsensitive);
    }

    void fill(int recNo, const Columns &c)
    {
        Dataset &data = *lookup.dataset;
        Dataset &source = *lookup.lookupDataset;
        // Record numbers start at 1, so anything lower means there is no record to fill.
        if (!data.isActive() || recNo < 1)
            return;
        // Stays null when the lookup dataset is closed or has no matching row, which clears an
        // earlier result.
        QVariant value;
        if (source.isActive()) {
            if (!indexed) {
                index.clear();
                // Runs backwards so that the first of several rows with the same key wins: with
                // the key in records 2 and 5, 5 is inserted first and 2 then replaces it.
                for (int r = source.recordCount(); r >= 1; --r)
                    index.insert(keyOf(source, r, c.sourceKeys), r);
                indexed = true;
            }
            const int found = index.value(keyOf(data, recNo, c.keys), 0);
            if (found > 0)
                value = source.valueAt(found, c.result);
        }
        // Writes only a differing value, so refilling unchanged records causes no writes.
        if (data.valueAt(recNo, field->index()) != value)
            data.setFollowingValue(recNo, *field, value);
    }

    void fillAll()
    {
        if (!lookup.dataset->isActive())
            return;
        // Worked out once for the whole pass; the handlers that call this have just cleared the
        // kept positions.
        const Columns c = columns();
        for (int r = 1; r <= lookup.dataset->recordCount(); ++r)
            fill(r, c);
    }
};

// Defined here because destroying the bindings needs the complete Binding type.
LookupFields::LookupFields() = default;
LookupFields::~LookupFields() = default;

void LookupFields::bind(const QList<core::LookupField> &fields)
{
    for (const core::LookupField &lookup : fields) {
        auto binding = std::make_unique<Binding>();
        // The handlers capture this address. It stays valid when the vector grows, since only the
        // owning pointers move.
        Binding *b = binding.get();
        b->lookup = lookup;
        try {
            b->field = &lookup.dataset->addField(lookup.name, lookup.type, lookup.size);
        } catch (const platform::LogicError &) {
            // An open dataset takes no new field.
            core::UyariGoster(lookup.name + QStringLiteral(" sanal alanı oluşturulamadı"));
            // Drops the binding before anything is subscribed; the remaining fields are still
            // bound.
            continue;
        }
        b->field->setLabel(lookup.label);
        b->field->setReadOnly(true);
        for (const QString &key : lookup.keyFields) {
            if (const platform::Field *f = lookup.dataset->findField(key.trimmed()))
                b->keyFields << f;
            else
                b->keysByName = true;
        }
        b->onRecords = lookup.dataset->subscribe([b](const DatasetChange &change) {
            using Kind = DatasetChange::Kind;
            Dataset &data = *b->lookup.dataset;
            switch (change.kind) {
            case Kind::Reset:
                // Only the positions are dropped: the index describes the lookup dataset's rows,
                // which this reset does not touch.
                b->kept.reset();
                b->fillAll();
                break;
            case Kind::RowInserted:
            case Kind::RowChanged:
                b->fill(change.recNo);
                break;
            case Kind::FieldChanged:
                // The field's own change is left out, so that filling it cannot trigger another
                // fill. A change without a record number is taken to concern the current record.
                if (change.field && change.field != b->field && b->isKey(*change.field))
                    b->fill(change.recNo > 0 ? change.recNo : data.recNo());
                break;
            default:
                break;
            }
        });
        b->onLookup = lookup.lookupDataset->subscribe([b](const DatasetChange &change) {
            using Kind = DatasetChange::Kind;
            if (change.kind == Kind::Reset || change.kind == Kind::RowChanged || change.kind == Kind::RowInserted
                || change.kind == Kind::RowRemoved) {
                // The index maps keys to record numbers, which inserted or removed rows can shift,
                // so it is rebuilt at the next fill.
                b->indexed = false;
                b->kept.reset();
                b->fillAll();
            }
        });
        m_bindings.push_back(std::move(binding));
    }
}

} // namespace vexa::framework
