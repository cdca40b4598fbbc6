#include "quotations/document/quotationlinesink.h"

#include "quotations/document/quotationdocument.h"

#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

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
    if (lines.isEditing())
        lines.post();
    return lines.locate({u"STOKKOD"_s, u"BIRIM"_s}, {stockCode.trimmed(), unit.trimmed()});
}

void QuotationLineSink::retotal()
{
    m_document.retotal();
}

} // namespace vexa::quotations
