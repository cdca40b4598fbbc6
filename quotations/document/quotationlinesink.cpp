/*
 * Turns the picker's calls into edits of the quotation's current line, moving the header dataset
 * teklif and the line dataset tekhar in and out of edit. appendLine opens a line, setNumber and
 * setText fill it and postLine stores it; findLine instead moves to an existing line, which the
 * same setters then change. Beyond the document reference no state is kept here, so the result of
 * a call depends on which line is current.
 */
#include "quotations/document/quotationlinesink.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/document/lineparameters.h"
#include "quotations/texts/linedescriptions.h"

#include "core/dictionary/valuelookup.h"
#include "platform/db/sqlcondition.h"

#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

// The document is held by reference and must outlive the sink.
QuotationLineSink::QuotationLineSink(QuotationDocument &document)
    : m_document(document)
{
}

void QuotationLineSink::appendLine(const QString &stockCode)
{
    if (!m_document.teklif.isEditing())
        m_document.teklif.edit();
    // A line being entered is posted first; an empty one goes.
    platform::Dataset &lines = m_document.tekhar;
    lines.append();
    lines.fieldByName(u"STOKKOD"_s).setValue(stockCode);
}

void QuotationLineSink::editLine()
{
    if (!m_document.teklif.isEditing())
        m_document.teklif.edit();
    if (!m_document.tekhar.isEditing())
        m_document.tekhar.edit();
}

void QuotationLineSink::setNumber(stock::LineNumber field, double value)
{
    editLine();
    m_document.tekhar.fieldByName(stock::fieldName(field)).setValue(value);
}

void QuotationLineSink::setText(stock::LineText field, const QString &value)
{
    // A column the lines lack, or a unit that is already there, returns before editLine, so
    // neither header nor line is put into edit for nothing. With BIRIM holding "AD ", the value
    // "AD" counts as the same.
    platform::Field *text = m_document.tekhar.findField(stock::fieldName(field));
    if (!text || (field == stock::LineText::BIRIM && text->asString().trimmed() == value.trimmed()))
        return;
    editLine();
    text->setValue(value);
}

double QuotationLineSink::number(stock::LineNumber field) const
{
    return m_document.tekhar.fieldByName(stock::fieldName(field)).asFloat();
}

void QuotationLineSink::postLine()
{
    if (m_document.tekhar.isEditing())
        m_document.tekhar.post();
}

bool QuotationLineSink::findLine(const QString &stockCode, const QString &unit)
{
    platform::Dataset &lines = m_document.tekhar;
    // Posting first settles the pending line before the cursor moves and lets that line be found
    // as well.
    if (lines.isEditing())
        lines.post();
    return lines.locate({u"STOKKOD"_s, u"BIRIM"_s}, {stockCode.trimmed(), unit.trimmed()});
}

void QuotationLineSink::appendPickedLine(const stock::PickedItem &item)
{
    core::Session &session = m_document.session();
    if (!m_document.teklif.isEditing())
        m_document.teklif.edit();
    platform::Dataset &lines = m_document.tekhar;
    lines.append();
    const platform::SqlCondition ofStock = platform::SqlCondition::equals(u"STOKKOD"_s, item.stockCode);
    m_document.edtcolumn_exit(u"STOKKOD"_s, item.stockCode);
    m_document.edtcolumn_exit(u"MIKTAR"_s, item.quantity);
    m_document.edtcolumn_exit(u"BIRIM"_s, item.unit);
    m_document.edtcolumn_exit(u"TEKGRUP1"_s, core::DegerAl(session, u"STOK"_s, u"TEKGRUP1"_s, ofStock));
    // Whatever state the column handlers leave the line in, editLine makes it writable again for
    // the direct writes below; it does nothing when header and line are still in edit.
    editLine();
    if (parameters::StockNameDescribesLine.read(session))
        lines.fieldByName(u"ACIKLAMA"_s).setValue(core::DegerAl(session, u"STOK"_s, u"CINSI"_s, ofStock));
    if (const QString column = parameters::StockTextColumns[0].read(session); !column.isEmpty())
        AciklamaEkle(session, lines, column, item.stockCode, u"1"_s);
    postLine();
}

void QuotationLineSink::retotal()
{
    m_document.retotal();
}

} // namespace vexa::quotations
