/*
 * Builds the pages of one stored invoice or waybill. The constructor settles the layout name and
 * opens the address buffer from the account card, both of which a caller may change before pages()
 * merges them with freshly read data. pages() finds the layout, closes the address edit, loads the
 * layout, reads values and lines, lays them out and reopens the edit.
 */
#include "printing/formprint/formprintjob.h"

#include "printing/engine/addressbuffer.h"
#include "printing/formprint/formlayout.h"
#include "printing/printingmessages.h"
#include "printing/printingparameters.h"

#include "core/session/session.h"
#include "framework/documents/formlayoutfiles.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/usererror.h"

namespace vexa::printing {

using namespace Qt::StringLiterals;

FormPrintJob::FormPrintJob(core::Session &session, FormDocument document, double fisno)
    : m_session(session)
    , m_document(document)
    , m_fisno(fisno)
    , m_lines(session.DBConn)
{
    const bool invoice = document == FormDocument::Invoice;
    layoutName = (invoice ? parameters::InvoiceFormLayout : parameters::WaybillFormLayout).read(session);
    if (layoutName.isEmpty())
        layoutName = invoice ? u"fat_form.vfl"_s : u"irs_form.vfl"_s;
    platform::QueryDataset account(session.DBConn);
    // With no card for the document's account the query is empty, and openAddressBuffer gets null
    // instead of a dataset without a row.
    account.setSql(u"SELECT K.* FROM KART K WHERE K.KODU = (SELECT KODU FROM "_s
                       + (invoice ? u"STKFIS"_s : u"IRSM"_s) + u" WHERE FISNO = :FISNO)"_s,
                   {{u"FISNO"_s, fisno}});
    account.open();
    openAddressBuffer(session, address, account.isEmpty() ? nullptr : &account);
}

QString FormPrintJob::layoutPath() const
{
    return framework::findFormLayout(m_session, layoutName);
}

platform::report::PageModel FormPrintJob::pages()
{
    const QString path = layoutPath();
    if (path.isEmpty())
        throw platform::UserError(messages::LayoutNotFound);
    // Pending edits are posted before readFormData takes values from the buffer. The test also
    // lets a call through after an earlier one threw between this post and the edit() below.
    if (address.isEditing())
        address.post();
    platform::report::Report report;
    report.name = m_document == FormDocument::Invoice ? u"Fatura"_s : u"İrsaliye"_s;
    loadFormLayout(path, report);
    const FormValues values = readFormData(m_session, m_document, m_fisno, address, m_lines);
    for (auto it = values.begin(); it != values.end(); ++it)
        report.setVariable(it.key(), it.value());
    report.dataset = &m_lines;
    address.edit();
    return platform::report::layoutReport(report);
}

} // namespace vexa::printing
