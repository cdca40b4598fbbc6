/*
 * Translates the request a form hands to the print list into the request of the form print or of
 * the Excel print. Both functions merely copy: the datasets are passed on as pointers, so they
 * must stay alive until the print is done, and the key value to locate is turned into text.
 */
#include "printing/engine/documentprint.h"

#include "framework/lists/printlist.h"

namespace vexa::printing {

// Sets no destination; FormBasim asks the user when cDokum is empty.
FormBasimRequest documentPrint(const framework::PrintListRequest &document, const QString &number)
{
    FormBasimRequest request;
    request.cRKodu = document.FRkodu;
    request.cRapNo = number;
    request.DSetDetail = document.FDSetDetail;
    request.DSetMaster = document.FDSetMaster;
    request.LocateDataSet = document.FLocateDataSetName;
    request.LocateKeyField = document.FLocateDataSetKeyField;
    request.LocateKeyValue = document.FLocateDataSetKeyValue.toString();
    request.datasets = document.datasets;
    request.sender = document.FSenderForm;
    return request;
}

ExcelDokumRequest excelDocument(const framework::PrintListRequest &document, const QString &number)
{
    ExcelDokumRequest request;
    request.cRKodu = document.FRkodu;
    request.cRapNo = number;
    request.data.detail = document.FDSetDetail;
    request.data.master = document.FDSetMaster;
    request.data.datasets = document.datasets;
    // The lines come as a bare pointer, so their name is found by looking for the same dataset in
    // the named list. The null test keeps a document without lines from taking the name of an
    // empty entry. If two names share the dataset, the last one counts.
    for (const NamedDataset &named : document.datasets)
        if (named.dataset && named.dataset == document.FDSetDetail)
            request.data.detailName = named.name;
    request.LocateDataSet = document.FLocateDataSetName;
    request.LocateKeyField = document.FLocateDataSetKeyField;
    request.LocateKeyValue = document.FLocateDataSetKeyValue.toString();
    request.cDefBelgeAdi = document.FcDefBelgeAdi;
    request.nMasterFisNo = document.FnMasterFisNo;
    request.nPrjNo = document.FnPrjNo;
    request.senderKind = document.FSenderKind;
    request.sender = document.FSenderForm;
    return request;
}

} // namespace vexa::printing
