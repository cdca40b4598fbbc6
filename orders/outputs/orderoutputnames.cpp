/*
 * Works out the texts and rows that the order's outputs need, apart from any form: file names,
 * mail addresses, merged lines and the SMS text. The functions only read the datasets given to
 * them, except that mergeOrderLines fills its target. Lines are read by record number, which
 * leaves the reading to valueAt and valueTextAt instead of moving the cursor of the lines. The
 * address functions and one form of orderOutputName also need the session, for lookups and
 * parameters.
 */
#include "orders/outputs/orderoutputnames.h"

#include "orders/outputs/outputparameters.h"

#include "core/dictionary/valuelookup.h"
#include "platform/data/field.h"
#include "platform/data/floattext.h"
#include "platform/data/memorydataset.h"
#include "platform/db/sqlcondition.h"
#include "printing/office/outputnames.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <array>

namespace vexa::orders {

using namespace Qt::StringLiterals;
using printing::rowText;

namespace parameters {

void declareOrderOutputParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(OrderOutputNameFormat, SelectiveStockColumns, SelectiveLayout);
}

} // namespace parameters

namespace {

// These columns also stand in Copied, which is how a new merged row gets the key that later lines
// are compared with.
const std::array<QString, 4> MergeKey{u"STOKKOD"_s, u"FIYAT"_s, u"BIRIM"_s, u"DOVKOD"_s};
const std::array<QString, 3> Summed{u"MIKTAR"_s, u"TUTAR"_s, u"TUTARTL"_s};
// A column named neither here nor in Summed stays unset in the merged rows, although its field
// exists there.
const std::array<QString, 14> Copied{u"SIPNO"_s,   u"SIPHNO"_s, u"STOKKOD"_s, u"ACIKLAMA"_s, u"FIYAT"_s,
                                     u"BIRIM"_s,   u"DOVKOD"_s, u"STOKACIK"_s, u"MODEL"_s,   u"FISTURU"_s,
                                     u"TARIH"_s,   u"BCARPAN"_s, u"MD"_s,      u"KODU"_s};

/// Field `name` of record `recNo`, null when the dataset has no such field.
QVariant valueIn(const platform::Dataset &data, int recNo, const QString &name)
{
    const platform::Field *field = data.findField(name);
    return field ? data.valueAt(recNo, field->index()) : QVariant();
}

// A missing field reads as an empty text, so a key column absent from both datasets does not keep
// lines apart.
QString textIn(const platform::Dataset &data, int recNo, const QString &name)
{
    const platform::Field *field = data.findField(name);
    return field ? data.valueTextAt(recNo, field->index()) : QString();
}

} // namespace

QString orderOutputName(const QString &format, const platform::Dataset &header)
{
    return printing::outputName(format, false, {.evrakNo = rowText(header, u"EVRAKNO"_s), .kodu = rowText(header, u"KODU"_s)},
                                printing::OutputNaming::Plain);
}

QString orderOutputName(core::Session &session, const platform::Dataset &header)
{
    return orderOutputName(parameters::OrderOutputNameFormat.read(session), header);
}

QString orderTakerAddress(core::Session &session, const platform::Dataset &header)
{
    const QString taker = rowText(header, u"SIPALAN"_s);
    // Without this, the lookup would search for a staff member with a blank code.
    if (taker.isEmpty())
        return {};
    return core::DegerAl(session, u"PERS"_s, u"EMAIL1"_s, platform::SqlCondition::equals(u"PKODU"_s, taker)).trimmed();
}

QString orderWordMailAddress(core::Session &session, const platform::Dataset &header)
{
    QStringList addresses{orderTakerAddress(session, header)};
    // The whole text must match, so "İade verilen" and "Konsinye verilen" orders get the
    // order-taker's address alone.
    if (rowText(header, u"FISTURU"_s) == u"Verilen"_s)
        if (const QString contact = rowText(header, u"SIPVEREN"_s); !contact.isEmpty())
            addresses << core::DegerAl(session, u"KART"_s, u"EMAIL"_s, platform::SqlCondition::equals(u"KODU"_s, contact));
    return printing::joinedAddresses(addresses);
}

void mergeOrderLines(const platform::Dataset &lines, platform::MemoryDataset &merged)
{
    merged.close();
    // The fields are taken over only when `merged` has none; a dataset that already has fields
    // keeps them, and columns it lacks are skipped below.
    if (merged.fieldCount() == 0)
        for (int i = 0; i < lines.fieldCount(); ++i)
            merged.addField(lines.field(i).name(), lines.field(i).type(), lines.field(i).size());
    merged.open();
    // Inactive lines leave `merged` open and without added rows, so callers can still use it.
    if (!lines.isActive())
        return;
    for (int line = 1; line <= lines.recordCount(); ++line) {
        int row = 0;
        // Searches from the top and stops at the first match; row stays 0 when there is none,
        // which is free to mean that because record numbers start at 1.
        for (int r = 1; r <= merged.recordCount() && row == 0; ++r)
            if (std::all_of(MergeKey.begin(), MergeKey.end(),
                            [&](const QString &name) { return textIn(merged, r, name) == textIn(lines, line, name); }))
                row = r;
        if (row > 0) {
            merged.setRecNo(row);
            merged.edit();
        } else {
            merged.append();
        }
        // A new row starts from 0 and a matched one from its own sum: two lines of equal key with
        // MIKTAR 2 and 3 leave one row with 5.
        for (const QString &name : Summed)
            if (platform::Field *field = merged.findField(name); field && lines.findField(name))
                field->setValue((row > 0 ? field->asFloat() : 0.0) + valueIn(lines, line, name).toDouble());
        // Runs for matched rows too, so the last line of a key decides ACIKLAMA, SIPHNO and the
        // other copied columns.
        for (const QString &name : Copied)
            if (platform::Field *field = merged.findField(name); field && lines.findField(name))
                field->setValue(valueIn(lines, line, name));
        merged.post();
    }
    // The loop ends on the row written last; readers of the result start at the top.
    if (!merged.isEmpty())
        merged.first();
}

QString orderSmsText(const QString &firm, const platform::Dataset &header, const platform::Dataset &lines)
{
    QString text = u"/SIPARIS/"_s + firm.trimmed();
    if (const QString note = rowText(header, u"ACIKLAMA"_s); !note.isEmpty())
        text += u"/Not:"_s + note;
    if (!lines.isActive())
        return text;
    // A line with STOKKOD "A1" adds "/A1," and its quantity; a null MIKTAR counts as 0.
    for (int line = 1; line <= lines.recordCount(); ++line)
        text += u'/' + textIn(lines, line, u"STOKKOD"_s).trimmed() + u','
                + platform::floatText(valueIn(lines, line, u"MIKTAR"_s).toDouble());
    return text;
}

} // namespace vexa::orders
