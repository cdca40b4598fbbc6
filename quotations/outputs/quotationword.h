#pragma once

#include "printing/office/templatetarget.h"

#include <QString>

class QWidget;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
class MemoryDataset;
class QueryDataset;
}

namespace vexa::quotations {

class QuotationDocument;

/// TekharAcikPaket: the stored lines of quotation `fisno` summed per stock
/// code, package stocks left out, with the stock card's name, SAP code and
/// unit.
void openTekharAcikPaket(platform::QueryDataset &set, double fisno);

/// tekhargrp: per group code of the stored lines (in code order, the lines
/// without one forming the group ""), a group row (MD "M", STOKACIK the
/// group's OKOD description, FISNO, TARIH and FISTURU of `header`, REFNO 0,
/// BCARPAN 1) followed by the group's lines; its fields are those of `lines`.
void fillWordGroups(core::Session &session, const platform::Dataset &header, const platform::Dataset &lines,
                    platform::MemoryDataset &groups);

/// tekhargrp2: the stored lines' amounts summed per group and currency.
void openWordGroupTotals(core::Session &session, platform::QueryDataset &set, double fisno);

/// "Word Dökümü" (F12) and, with `grouped`, "Word Dökümü (Grup Bazlı)":
/// "Önce kaydetmelisiniz" for a new or changed quotation (`unsaved`), the
/// approval gate, then WordDokumuHazirla: the merge of the header, the
/// lines, the account, TekharAcikPaket and (grouped) tekhargrp and
/// tekhargrp2 through `chooser` (unset: "Belge Seçim"). True when the merge
/// ran; the caller then reads the documents again.
bool quotationWordOutput(core::Session &session, QuotationDocument &document, QWidget *sender, bool unsaved, bool grouped,
                         const printing::TemplateChooser &chooser = {});

} // namespace vexa::quotations
