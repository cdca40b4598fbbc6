#include "quotations/quotationsmodule.h"

#include "core/counters/documentnumberwidths.h"
#include "core/dictionary/columndecimals.h"
#include "core/history/historyrules.h"
#include "core/registry/registry.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "shell/history/historykinds.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

void QuotationsModule::registerInto(core::Registry &registry)
{
    using framework::TemplateName;
    framework::DocumentKinds &kinds = registry.part<framework::DocumentKinds>();
    kinds.addFolder({50, u"TEKLIFNO"_s, u"DOCFOLDTEKLIF"_s});
    kinds.addFolder({60, u"TEKLIFMALNO"_s, u"DOCFOLDTEKMAL"_s});
    // A quotation's and a cost study's documents lie in the user's folder, in that of the user's group.
    const framework::PersonalLevels personal{u"TEKPATHUSER"_s, u"TEKPATHGRUP"_s};
    kinds.addPersonalLevels(u"TEKLIFNO"_s, personal);
    kinds.addPersonalLevels(u"TEKLIFMALNO"_s, personal);

    framework::DocumentSenderKinds &senders = registry.part<framework::DocumentSenderKinds>();
    senders.registerKind(framework::DocumentSenderKinds::CostStudy,
                         {.keyColumn = u"TEKLIFMALNO"_s,
                          .word = TemplateName::ofParameter(u"TEKDOCSABLON"_s),
                          .excel = TemplateName::ofParameter(u"TEKXLSSABLON"_s)});
    senders.registerKind(u"Tfteklif"_s, {.keyColumn = u"TEKLIFNO"_s,
                                         .word = TemplateName::ofParameter(u"TEKDOCSABLON"_s),
                                         .excel = TemplateName::ofParameter(u"TEKXLSSABLON"_s),
                                         .report = TemplateName::ofParameter(u"TEKLIFPDFSABLON"_s),
                                         .automaticReport = TemplateName::ofParameter(u"TEKPDFFR3"_s)});

    registry.part<shell::HistoryKinds>().add({.place = 20,
                                              .choice = u"Teklifler"_s,
                                              .table = u"TEKLIF"_s,
                                              .islem = u"Teklif"_s,
                                              .fisno = u"FISNO"_s,
                                              .kodu = u"KODU"_s,
                                              .gacik = u"FISTURU"_s,
                                              .objkod = u"0157"_s,
                                              .detail = u"TEKHAR_LOG"_s,
                                              .keyColumn = u"FISNO"_s});
    // A revision's note is the quotation's own.
    registry.part<core::HistoryRules>().addOwnNote(u"TEKLIF"_s, u"REVACIK"_s);

    core::DocumentNumberWidths &widths = registry.part<core::DocumentNumberWidths>();
    widths.add(u"TEKLIF"_s, u"TEKEVRCHRSAY"_s);
    widths.add(u"FIYATTALEP"_s, u"FTAEVRCHRSAY"_s);

    // A quotation's prices and amounts take the quotations' decimals.
    const core::ColumnDecimals::Decimals decimals{&core::Formats::BFiyatDecTek, &core::Formats::CarDecTeklif};
    core::ColumnDecimals &columns = registry.part<core::ColumnDecimals>();
    columns.add(u"TEKLIF"_s, decimals);
    columns.add(u"TEKHAR"_s, decimals);
}

} // namespace vexa::quotations
