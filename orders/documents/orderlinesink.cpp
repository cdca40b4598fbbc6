/*
 * Writes stock items picked elsewhere into an order document's lines. Each edit puts the header
 * into edit first, then works on the current line of siph, so a line must be appended or found
 * before its fields are set. Fields are written with the document's handlers live, which lets a
 * stock code bring its price and texts. Totals are not touched until retotal is called.
 */
#include "orders/documents/orderlinesink.h"

#include "orders/documents/orderdocument.h"
#include "orders/ordersparameters.h"

#include "core/dictionary/valuelookup.h"
#include "platform/data/field.h"
#include "platform/db/sqlcondition.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

OrderLineSink::OrderLineSink(OrderDocument &document)
    : m_document(document)
{
}

void OrderLineSink::appendLine(const QString &stockCode)
{
    if (!m_document.sipm.isEditing())
        m_document.sipm.edit();
    platform::Dataset &lines = m_document.siph;
    // The blank line a new order starts on gives way to the picked one.
    if (lines.state() == platform::Dataset::State::Insert && lines.fieldByName(u"STOKKOD"_s).asString().trimmed().isEmpty())
        lines.cancel();
    lines.append();
    // This write sets off stockChanged, so price and VAT may be filled in before quantity and unit
    // arrive.
    lines.fieldByName(u"STOKKOD"_s).setValue(stockCode);
}

void OrderLineSink::editLine()
{
    if (!m_document.sipm.isEditing())
        m_document.sipm.edit();
    if (!m_document.siph.isEditing())
        m_document.siph.edit();
}

void OrderLineSink::setNumber(stock::LineNumber field, double value)
{
    editLine();
    m_document.siph.fieldByName(stock::fieldName(field)).setValue(value);
}

void OrderLineSink::setText(stock::LineText field, const QString &value)
{
    platform::Field *text = m_document.siph.findField(stock::fieldName(field));
    // Writing an equal unit would still run unitChanged and propose the price afresh, over one
    // already set.
    if (!text || (field == stock::LineText::BIRIM && text->asString().trimmed() == value.trimmed()))
        return;
    editLine();
    text->setValue(value);
}

double OrderLineSink::number(stock::LineNumber field) const
{
    return m_document.siph.fieldByName(stock::fieldName(field)).asFloat();
}

void OrderLineSink::postLine()
{
    if (m_document.siph.isEditing())
        m_document.siph.post();
}

bool OrderLineSink::findLine(const QString &stockCode, const QString &unit)
{
    platform::Dataset &lines = m_document.siph;
    // Pending edits are posted first, as a successful search changes the current row.
    if (lines.isEditing())
        lines.post();
    return lines.locate({u"STOKKOD"_s, u"BIRIM"_s}, {stockCode.trimmed(), unit.trimmed()});
}

void OrderLineSink::retotal()
{
    m_document.sipHesapla();
}

void OrderLineSink::appendPickedLine(const stock::PickedItem &item)
{
    core::Session &session = m_document.session();
    appendLine(item.stockCode);
    setNumber(stock::LineNumber::MIKTAR, item.quantity);
    // The unit follows the stock code, whose price may have brought a unit of its own; a different
    // one is priced again.
    setText(stock::LineText::BIRIM, item.unit);
    editLine();
    if (parameters::LineTakesStockName.read(session))
        m_document.siph.fieldByName(u"ACIKLAMA"_s)
            .setValue(core::DegerAl(session, u"STOK"_s, u"CINSI"_s, platform::SqlCondition::equals(u"STOKKOD"_s, item.stockCode)));
    if (const QString column = parameters::LineDescriptionColumns[0].read(session); !column.isEmpty())
        m_document.AciklamaEkle(column, item.stockCode, u"1"_s);
    // Acts as if the grid's stock column were left: a missing unit and rate are filled and the
    // line is posted. Under NoChange it returns at once, and postLine below does the posting.
    m_document.columnLeft(u"STOKKOD"_s);
    postLine();
}

} // namespace vexa::orders
