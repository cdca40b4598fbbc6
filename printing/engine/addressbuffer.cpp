/*
 * Prepares a one-row, in-memory address that can be changed for a print without touching the
 * account it was copied from.
 */
#include "printing/engine/addressbuffer.h"

#include "core/dictionary/tabledictionary.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

namespace vexa::printing {

const QStringList &addressFields()
{
    // Built once and shared; the same list drives both the creation of the fields and the copying,
    // so the two cannot drift apart.
    static const QStringList fields = {QStringLiteral("FIRMA"),  QStringLiteral("ADRES"),  QStringLiteral("SEMT"),
                                       QStringLiteral("SEHIR"),  QStringLiteral("VDAIRE"), QStringLiteral("VNUMARA")};
    return fields;
}

void openAddressBuffer(core::Session &session, platform::MemoryDataset &buffer, platform::Dataset *account)
{
    buffer.close();
    buffer.clearFields();
    const core::TableDictionary kart = core::TableDictionary::read(session.DBConn, QStringLiteral("KART"));
    for (const QString &name : addressFields()) {
        const core::TableDictionary::Column *column = kart.column(name);
        // Column sizes follow the KART table; a column it lacks gets size 0.
        buffer.addField(name, platform::FieldType::Text, column ? column->size : 0);
    }
    buffer.open();
    buffer.append();
    // A null, closed or empty account still gives one row, with its fields left unset, and a field
    // the account lacks is skipped.
    if (account && account->isActive() && !account->isEmpty()) {
        for (const QString &name : addressFields())
            if (const platform::Field *from = account->findField(name))
                buffer.fieldByName(name).setValue(from->asString());
    }
    buffer.post();
    // The row is handed over in edit, so the caller can set fields at once.
    buffer.edit();
}

} // namespace vexa::printing
