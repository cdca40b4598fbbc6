// One workstation of the stock balance's concurrency tests: connects to the
// firm and says "ready"; then for every "go" on its input (all workstations
// get theirs at once) it saves COUNT documents that each take one VIDA out,
// writes each result on a line of its own ("i saved", or "i refused" and
// the warning shown) and ends the round with "done". It ends with its
// input.
//
//     invoicing_stock_balance_worker MODE COUNT USER BACKEND DATABASE [HOST PORT LOGIN]
//
// MODE "slips": sales invoices ("04") on account 120 from depot D1, saved
// as the slip form saves them (SlipEditor).
// MODE "waybills": sales waybills ("Satış") on account 120 from depot D1
// (SlipEditor with WaybillSave).
// MODE "transfers": hand-entered movements, an entry ("Alış") at depot D1
// from depot D2, whose counterpart takes the piece out of D2, saved as the
// movement form saves them (the record editor with ManualMovement).

#include "core/dictionary/fielddictionary.h"
#include "core/messages/scriptedmessages.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/recordeditor.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/slips/slipeditor.h"
#include "invoicing/waybills/save/waybillsave.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/dberror.h"
#include "stock/movements/manualmovement.h"
#include "tests/support/workerconnection.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

void set(platform::Dataset &d, const char *field, const QVariant &value)
{
    d.fieldByName(QLatin1String(field)).setValue(value);
}

/// "i saved", or "i refused" and the warning, on a line.
void report(QTextStream &out, int i, const std::optional<QString> &refusal)
{
    out << i;
    if (refusal)
        out << " refused " << QString(*refusal).remove(u'\r').replace(u'\n', u'|');
    else
        out << " saved";
    out << '\n';
}

/// The warning of a save that ended in Abort; none when it saved.
std::optional<QString> refusalOf(core::ScriptedMessages &messages, const std::function<void()> &save)
{
    messages.clear();
    try {
        save();
        return std::nullopt;
    } catch (const platform::Abort &) {
        return messages.lastText();
    }
}

void saveDocuments(core::Session &s, int count, invoicing::DocumentRecord record, QTextStream &out)
{
    core::ScriptedMessages messages;
    const bool waybill = record == invoicing::DocumentRecord::Waybill;
    for (int i = 1; i <= count; ++i) {
        invoicing::StockDocument document(
            s, waybill ? invoicing::SlipOpening::waybill(u"Satış"_s) : invoicing::SlipOpening{u"04"_s, u"0050"_s});
        const auto editor = waybill ? std::make_unique<invoicing::SlipEditor>(
                                          s, document, std::make_unique<invoicing::WaybillSave>(s, document))
                                    : std::make_unique<invoicing::SlipEditor>(s, document);
        document.header.open();
        document.header.append();
        set(document.header, "KODU", u"120"_s);
        set(document.header, "DEPOKOD", u"D1"_s);
        document.lines.open();
        document.serials.open();
        platform::Dataset &line = document.lines;
        line.append();
        set(line, "STOKKOD", u"VIDA"_s);
        document.columnLeft(u"STOKKOD"_s);
        if (!line.isEditing())
            line.edit();
        set(line, "MIKTAR", 1);
        set(line, "FIYAT", 5);
        line.post();
        report(out, i, refusalOf(messages, [&] { editor->save(); }));
    }
}

void saveTransfers(core::Session &s, int count, QTextStream &out)
{
    core::ScriptedMessages messages;
    platform::MemoryDataset record;
    core::AlanlariOlusturConn(s, u"STOKHAR"_s, record, s.DBConn);
    record.open();
    stock::ManualMovement movement(s, record);
    framework::RecordEditor editor(s, record, framework::EditMode::Buffer);
    editor.setTable(u"STOKHAR"_s, s.DBConn);
    editor.setKeyColumns({u"REFNO"_s});
    editor.setWriter(&movement);
    for (int i = 1; i <= count; ++i) {
        record.append();
        movement.fillNewRecord(record);
        set(record, "STOKKOD", u"VIDA"_s);
        set(record, "BIRIM", u"ADET"_s);
        set(record, "FISTURU", stock::PurchaseKind);
        set(record, "GC", stock::directionOf(stock::PurchaseKind));
        set(record, "DEPOKOD", u"D1"_s);
        set(record, "DEPOKODK", u"D2"_s);
        set(record, "MIKTAR", 1);
        set(record, "FIYAT", 10);
        movement.recomputeAmounts(record);
        const std::optional<QString> refusal = refusalOf(messages, [&] { editor.save({}); });
        if (record.isEditing())
            record.cancel();
        report(out, i, refusal);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<platform::ConnectionSettings> connection = vexa::testing::workerConnection(args, 4);
    if (!connection) {
        std::fprintf(stderr, "usage: %s MODE COUNT USER BACKEND DATABASE [HOST PORT LOGIN]\n", argv[0]);
        return 2;
    }
    try {
        QTemporaryDir config;
        core::Session s(config.filePath(u"vexa.ini"_s));
        s.DBConn.open(*connection);
        s.KullaniciKodu = args[3];
        s.Bugun = QDate(2025, 3, 10);
        core::Formats &formats = s.slot<core::Formats>();
        formats.DovKod1 = u"TL"_s;
        formats.CarDec = 2;
        formats.StkMikDec = 2;
        formats.BFiyatDec = 4;
        s.DonemBaslangic = QDate(2025, 1, 1);
        s.DonemBitis = QDate(2025, 12, 31);

        const QString mode = args[1];
        const int count = args[2].toInt();
        if (mode != "slips"_L1 && mode != "waybills"_L1 && mode != "transfers"_L1)
            throw std::runtime_error("unknown mode");
        QTextStream out(stdout);
        out << "ready" << Qt::endl;
        for (std::string go; std::getline(std::cin, go);) {
            if (mode == "slips"_L1)
                saveDocuments(s, count, invoicing::DocumentRecord::Slip, out);
            else if (mode == "waybills"_L1)
                saveDocuments(s, count, invoicing::DocumentRecord::Waybill, out);
            else
                saveTransfers(s, count, out);
            out << "done" << Qt::endl;
        }
    } catch (const platform::DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.details()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
