/*
 * Copies a text from the stock card into one of the current line's descriptions. The two static
 * lists, built at first use, fix the texts on offer and the fields that can receive them.
 */
#include "quotations/texts/linedescriptions.h"

#include "core/dictionary/tabledictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

const QList<StockText> &stockTexts()
{
    // The order is relied on elsewhere: the menus pair these entries by index with their item
    // names, so an insertion or a move must be made in both places.
    static const QList<StockText> texts{
        {"CINSI", u"Stok adı ekle"},        {"ACIKLAMA", u"Kısa açıklama ekle"},     {"STOKDETAY", u"Uzun açıklama ekle"},
        {"CINSI2", u"Stok adı 2 ekle"},     {"ACIKLAMA2", u"Kısa açıklama 2 ekle"},  {"STOKDETAY2", u"Uzun açıklama 2 ekle"},
        {"STOKDETAY3", u"Uzun açıklama 3 ekle"}};
    return texts;
}

const QStringList &lineDescriptions()
{
    static const QStringList fields{u"STOKACIK"_s, u"STOKACIK2"_s, u"STOKACIK3"_s};
    return fields;
}

void AciklamaEkle(core::Session &session, platform::Dataset &lines, const QString &cFldName, const QString &cStokKod,
                  const QString &cFd)
{
    if (cFldName.trimmed().isEmpty() || cStokKod.trimmed().isEmpty() || !lines.isActive() || lines.isEmpty())
        return;
    if (!core::TableDictionary::read(session.DBConn, u"STOK"_s).column(cFldName))
        core::refuse(session, u"Stok kartında %1 alanı yok"_s.arg(cFldName.trimmed()));
    const QString text = core::DegerAl(session, u"STOK"_s, cFldName.trimmed(), platform::SqlCondition::equals(u"STOKKOD"_s, cStokKod));
    // toInt gives 0 for text that is not a number, so the range test below turns it away too. "2"
    // becomes index 1, which is STOKACIK2.
    const int target = cFd.trimmed().toInt();
    if (target < 1 || target > lineDescriptions().size())
        return;
    // Reached once the text is read and the target is valid, so the earlier returns do not leave
    // the line in edit.
    if (!lines.isEditing())
        lines.edit();
    lines.fieldByName(lineDescriptions().at(target - 1)).setValue(text);
}

} // namespace vexa::quotations
