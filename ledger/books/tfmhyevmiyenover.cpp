/*
 * Numbers the journal entries of a date range after showing where the numbering starts. The opener
 * shows the window and calls mastershow, which sets the working year's dates and has showStart
 * fill the read-only fields. The same reading follows an edit of the start date and a completed
 * run. Enter and Escape trigger the toolbar's actions, so a key and a click take one path through
 * the range test and the question to numberJournal.
 */
#include "ledger/books/tfmhyevmiyenover.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/lookups/codelookupedit.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tadateedit.h"
#include "ledger/books/journalnumbering.h"
#include "ledger/books/querycontrols.h"
#include "platform/data/displayformatter.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

TfmhYevmiyeNo_Ver::TfmhYevmiyeNo_Ver(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
{
    QVBoxLayout *layout = queryWindowLayout(this, u"fmhYevmiyeNo_Ver"_s, u"Yevmiye Madde Numarası"_s, QSize(420, 260));
    const QueryToolBar bar =
        addQueryToolBar(this, layout, session, "btnTamam", u"Tamam"_s, 44, QSize(90, 47), [this] { btnTamamClick(); });
    ToolBar1 = bar.bar;
    btnTamam = bar.run;
    btnCikis = bar.exit;

    auto *grid = new QGridLayout;
    grid->setContentsMargins(12, 12, 12, 12);
    const DateRangeEdits dates = newDateRange(this, u"edTarih1"_s, u"edTarih2"_s);
    edTarih1 = dates.from;
    edTarih2 = dates.to;
    // These fields only display results: they are read-only and take no focus, so Tab passes over
    // them.
    const auto shown = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        return edit;
    };
    edSonTarih = shown("edSonTarih");
    edSonNo = shown("edSonNo");
    edIlkNo = shown("edIlkNo");
    edSonNo->setAlignment(Qt::AlignRight);
    edIlkNo->setAlignment(Qt::AlignRight);
    const int rows = framework::addConditionRows(*grid, this,
                                                 {{"Tarih", edTarih1, edTarih2},
                                                  {"Son Yevmiye Tarihi", edSonTarih},
                                                  {"Son Yevmiye No", edSonNo},
                                                  {"İlk Yevmiye No", edIlkNo}});
    grid->setRowStretch(rows, 1);
    // The fields keep their widths; what the tab has more stays free.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid, 1);
    // QLineEdit emits editingFinished on Enter or loss of focus, not when code sets the text,
    // which is why mastershow calls showStart itself. The end date is not connected because the
    // start of a run does not depend on it.
    connect(edTarih1, &QLineEdit::editingFinished, this, [this] { framework::runControlEvent([this] { showStart(); }); });
}

void TfmhYevmiyeNo_Ver::mastershow()
{
    showWorkingYear({edTarih1, edTarih2}, session());
    showStart();
}

void TfmhYevmiyeNo_Ver::showStart()
{
    const QDate from = edTarih1->date();
    // Without a valid start date there is nothing to look up, and clearing the fields keeps the
    // numbers of an earlier date from staying on show.
    if (!from.isValid()) {
        edSonTarih->clear();
        edSonNo->clear();
        edIlkNo->clear();
        return;
    }
    const JournalNumberStart start = journalNumberStart(session().DBConn, from);
    edSonTarih->setText(start.lastDate.toString(u"dd.MM.yyyy"_s));
    edSonNo->setText(platform::DisplayFormatter::formatNumber(start.lastNumber, u",0"_s));
    edIlkNo->setText(platform::DisplayFormatter::formatNumber(start.firstNumber(), u",0"_s));
}

void TfmhYevmiyeNo_Ver::btnTamamClick()
{
    const QDate from = edTarih1->date();
    const QDate to = edTarih2->date();
    // The range is tested before the question, so nobody is asked to confirm a range that is then
    // refused.
    if (const std::optional<QString> refusal = journalRangeRefusal(from, to)) {
        core::UyariGoster(*refusal);
        return;
    }
    if (core::MesajGoster(u"Devam edecek misiniz?"_s, u"Dikkat"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    // If the numbering throws, neither the refresh nor the completion message below is reached.
    numberJournal(session().DBConn, from, to);
    // The run may have moved the last number, so the fields are read again before the message
    // appears.
    showStart();
    core::UyariGoster(u"Yevmiye numaralama işlemi tamamlanmıştır"_s);
}

void TfmhYevmiyeNo_Ver::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        btnCikis->trigger();
        return;
    }
    // Key_Return is the main key and Key_Enter the keypad's; both have to be tested.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnTamam->trigger();
        return;
    }
    TfBaseForm::keyPressEvent(event);
}

TfmhYevmiyeNo_Ver *mhYevmiyeNo_VerAc(core::Session &session)
{
    auto *form = new TfmhYevmiyeNo_Ver(session);
    framework::openChildWindow(form);
    form->mastershow();
    return form;
}

} // namespace vexa::ledger
