#pragma once

#include "printing/formprint/formprintdata.h"

#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"

#include <QString>

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::printing {

/// One document's form print, headless: the layout name, the address it
/// prints (the account card's, editable), and the pages laid out from the
/// data read again at every call.
class FormPrintJob
{
public:
    FormPrintJob(core::Session &session, FormDocument document, double fisno);

    FormDocument document() const { return m_document; }
    /// The layout's file name, relative to the template folder.
    QString layoutName;
    /// The name, address and tax data printed, a copy of the account card's
    /// fields (printing/engine/addressbuffer.h), kept in edit.
    platform::MemoryDataset address;

    /// The layout's path (findFormLayout); empty when it is found nowhere.
    QString layoutPath() const;
    /// Reads the document and lays it out in the layout. A layout found
    /// nowhere throws platform::UserError "Belirtilen dosya bulunamadı".
    platform::report::PageModel pages();

private:
    core::Session &m_session;
    FormDocument m_document;
    double m_fisno;
    platform::QueryDataset m_lines;
};

} // namespace vexa::printing
