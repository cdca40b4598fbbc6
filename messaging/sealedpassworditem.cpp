/*
 * Keeps a stored password out of the editor while still letting a save write it back. Loading
 * moves the field's text into m_stored and blanks the buffer; beforePost fills the buffer from the
 * typed or the kept text, and saved blanks it again. m_written bridges a failed save and is
 * cleared by the other hooks.
 */
#include "messaging/sealedpassworditem.h"

#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "framework/forms/tfbaseformdbm.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

namespace vexa::messaging {

QString passwordToStore(core::Session &session, const QString &typed, const QString &stored)
{
    if (!typed.isEmpty())
        return session.installation().encipherSecret(typed);
    // A "v1:" prefix marks a text as sealed already, and an empty one stays empty; neither is
    // enciphered again.
    if (stored.isEmpty() || stored.startsWith(QLatin1String("v1:")))
        return stored;
    return session.installation().encipherSecret(session.installation().decipherSecret(stored));
}

SealedPasswordItem::SealedPasswordItem(framework::TfBaseFormDBM &form, QString field)
    : m_form(form)
    , m_field(std::move(field))
{
}

void SealedPasswordItem::newRecord()
{
    m_stored.clear();
    m_written.clear();
}

void SealedPasswordItem::loaded()
{
    m_written.clear();
    hide();
}

void SealedPasswordItem::hide()
{
    platform::MemoryDataset &record = m_form.dSet;
    if (!record.isActive() || record.isEmpty())
        return;
    platform::Field &password = record.fieldByName(m_field);
    m_stored = password.asString();
    // The form's own flag is restored afterwards, since it may already be set when this runs.
    const bool working = m_form.TempWorking();
    m_form.setTempWorking(true);
    record.setFollowingValue(record.recNo(), password, QString());
    m_form.setTempWorking(working);
}

void SealedPasswordItem::beforePost()
{
    platform::Field &password = m_form.dSet.fieldByName(m_field);
    const QString typed = password.asString();
    // After a failed save the item holds what that save sealed.
    const QString toStore = !m_written.isEmpty() && typed == m_written ? m_written
                                                                        : passwordToStore(m_form.session(), typed, m_stored);
    if (toStore != password.asString())
        password.setValue(toStore);
    // Remembered because a failed save leaves this sealed text in the buffer; the next attempt
    // would otherwise take it for a typed password and seal it twice.
    m_written = toStore;
}

void SealedPasswordItem::saved()
{
    m_written.clear();
    hide();
}

void SealedPasswordItem::cancelled()
{
    m_written.clear();
    platform::MemoryDataset &record = m_form.dSet;
    // An empty item is left alone: hide would take its empty text for the stored one and lose what
    // m_stored holds.
    if (record.isActive() && !record.isEmpty() && !record.fieldByName(m_field).asString().isEmpty())
        hide();
}

} // namespace vexa::messaging
