#include "printing/engine/documentprint.h"

#include "framework/lists/printlist.h"

namespace vexa::printing {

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

} // namespace vexa::printing
