#include "invoicing/documents/stockdocumentsink.h"

#include "invoicing/documents/stockdocument.h"
#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

StockDocumentSink::StockDocumentSink(StockDocument &document)
    : m_document(document)
{
}

void StockDocumentSink::appendLine(const QString &stockCode)
{
    if (!m_document.header.isEditing())
        m_document.header.edit();
    platform::Dataset &lines = m_document.lines;
    if (lines.isEditing())
        lines.post();
    lines.append();
    lines.fieldByName(u"STOKKOD"_s).setValue(stockCode);
    // Leaving the column gives the new line its unit, currency and rate.
    m_document.columnLeft(u"STOKKOD"_s);
}

void StockDocumentSink::editLine()
{
    if (!m_document.header.isEditing())
        m_document.header.edit();
    if (!m_document.lines.isEditing())
        m_document.lines.edit();
}

void StockDocumentSink::setNumber(stock::LineNumber field, double value)
{
    editLine();
    m_document.lines.fieldByName(stock::fieldName(field)).setValue(value);
}

void StockDocumentSink::setText(stock::LineText field, const QString &value)
{
    platform::Field &text = m_document.lines.fieldByName(stock::fieldName(field));
    // The same unit again proposes no price over the one already set.
    if (field == stock::LineText::BIRIM && text.asString().trimmed() == value.trimmed())
        return;
    editLine();
    text.setValue(value);
    if (field == stock::LineText::DOVKOD)
        m_document.columnLeft(u"DOVKOD"_s);
}

double StockDocumentSink::number(stock::LineNumber field) const
{
    return m_document.lines.fieldByName(stock::fieldName(field)).asFloat();
}

void StockDocumentSink::postLine()
{
    if (m_document.lines.isEditing())
        m_document.lines.post();
}

bool StockDocumentSink::findLine(const QString &stockCode, const QString &unit)
{
    platform::Dataset &lines = m_document.lines;
    if (lines.isEditing())
        lines.post();
    const int code = lines.fieldByName(u"STOKKOD"_s).index();
    const int birim = lines.fieldByName(u"BIRIM"_s).index();
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo)
        if (lines.valueTextAt(recNo, code).trimmed() == stockCode.trimmed()
            && lines.valueTextAt(recNo, birim).trimmed() == unit.trimmed()) {
            lines.setRecNo(recNo);
            return true;
        }
    return false;
}

void StockDocumentSink::retotal()
{
    m_document.retotal();
}

} // namespace vexa::invoicing
