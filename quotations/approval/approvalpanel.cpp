/*
 * Puts the approval buttons on the quotation form's toolbar and keeps them, the header's controls
 * and the line columns in step with the approval chain. A click runs one step on
 * QuotationApproval; afterStep then reloads the steps panel and calls OnayButonDurum, which asks
 * for the allowed actions, sets the buttons and ends in OnayliAlanKilidi. The lock reads the
 * enabled state of "Onayla", so the buttons have to be set before it runs. Its result stays in
 * `open`, which stateChanged and the check boxes' handlers read later. With the workflow off the
 * steps and the lock do nothing.
 */
#include "quotations/approval/approvalpanel.h"

#include "quotations/approval/approvalnotices.h"
#include "quotations/approval/approvalparameters.h"
#include "quotations/document/quotationdocument.h"
#include "quotations/form/quotationpanels.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsparameters.h"

#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/grid/gridlevel.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/dbcheckbox.h"
#include "framework/widgets/dbcombobox.h"
#include "framework/widgets/dbedit.h"
#include "framework/widgets/dbmemo.h"
#include "framework/widgets/editorfactory.h"
#include "platform/data/dataset.h"

#include <QAction>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

/// The upper-cased names of a ";"-separated list of fields.
QSet<QString> fieldSet(const QString &list)
{
    // Blank parts are dropped and names trimmed, so " kodu;;Tarih " gives {KODU, TARIH} and an
    // empty parameter gives an empty set. Callers must upper-case a name before looking it up.
    QSet<QString> names;
    for (const QString &name : list.split(u';'))
        if (!name.trimmed().isEmpty())
            names.insert(name.trimmed().toUpper());
    return names;
}

/// The data-aware controls whose field the lock tests: edits (the lookup
/// and date edits among them), combo boxes, check boxes and memos.
bool lockable(QWidget *w)
{
    return dynamic_cast<framework::DbEdit *>(w) || dynamic_cast<framework::DbComboBox *>(w)
           || dynamic_cast<framework::DbCheckBox *>(w) || dynamic_cast<framework::DbMemo *>(w);
}

} // namespace

struct ApprovalPanel::Private
{
    // `approval` is given the address of `notices`, so `notices` must stay declared before it: it
    // is then built first and destroyed last. `workflow` is read here once, so a change of the
    // parameter shows only in a new panel.
    Private(core::Session &s, Tfteklif &f, QuotationDocument &doc, QuotationPanels &p, ApprovalSave save)
        : session(s)
        , form(f)
        , document(doc)
        , panels(p)
        , notices(s, doc, &f)
        , approval(s, doc, std::move(save), &notices)
        , workflow(parameters::ApprovalWorkflow.read(s))
    {
    }

    /// The pages built from a screen (they carry its code as their hint).
    QList<QWidget *> screenPages() const
    {
        // A page without a hint is left out, so its controls are neither recorded in `designed`
        // nor touched by the lock.
        QList<QWidget *> pages;
        for (int i = 0; i < form.PageGiris->count(); ++i)
            if (QWidget *page = form.PageGiris->widget(i); !page->property(framework::HintProperty).toString().trimmed().isEmpty())
                pages << page;
        return pages;
    }

    core::Session &session;
    Tfteklif &form;
    QuotationDocument &document;
    QuotationPanels &panels;
    ApprovalNotices notices;
    QuotationApproval approval;
    const bool workflow;
    QList<QAction *> items;
    /// Whether the last lock left the quotation open for editing.
    bool open = true;
    /// The controls' enabled state as the screens built them.
    QHash<QWidget *, bool> designed;
    /// The line columns the form keeps read-only whatever the chain says.
    QSet<QString> computedColumns;
};

ApprovalPanel::ApprovalPanel(core::Session &session, Tfteklif &form, QuotationDocument &document, QuotationPanels &panels,
                             ApprovalSave save, std::function<bool()> linesModified)
    : d(std::make_unique<Private>(session, form, document, panels, std::move(save)))
{
    // QuotationApproval asks this callback about the lines in its test for unsaved changes, so it
    // is set before any button can be clicked.
    d->approval.linesModified = std::move(linesModified);
    QToolBar *bar = form.ToolBar1;
    QAction *before = form.tbIslemler;
    const QSize size(60, 52);
    // Each item goes in before tbIslemler, so the toolbar shows them in the order of the calls
    // below. Buttons and separators both land in `items`, which is how they are shown and hidden
    // together.
    const auto button = [&](const char *name, const QString &caption, int image, void (ApprovalPanel::*handler)()) {
        QAction *action = framework::addFormButton(bar, session, name, caption, image, size, before);
        QObject::connect(action, &QAction::triggered, &form,
                         [this, handler] { framework::runControlEvent([this, handler] { (this->*handler)(); }); });
        d->items << action;
        return action;
    };
    const auto separator = [&] { d->items << bar->insertSeparator(before); };
    separator();
    tbOnayla = button("tbOnayla", u"Onayla"_s, 26, &ApprovalPanel::tbOnaylaClick);
    tbOnayGeriAl = button("tbOnayGeriAl", u"Geri Al"_s, 1, &ApprovalPanel::tbOnayGeriAlClick);
    tbReddet = button("tbReddet", u"Reddet"_s, 4, &ApprovalPanel::tbReddetClick);
    separator();
    tbBasildi = button("tbBasildi", u"Basıldı"_s, 10, &ApprovalPanel::tbBasildiClick);
    tbGonderildi = button("tbGonderildi", u"Gönderildi"_s, 11, &ApprovalPanel::tbGonderildiClick);
    separator();
    tbSiparis = button("tbSiparis", u"Sipariş"_s, 3, &ApprovalPanel::tbSiparisClick);

    for (QWidget *page : d->screenPages())
        for (QWidget *control : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Recorded before the first lock runs; taken later, the snapshot would hold the lock's
            // disabled state as the design and the controls would never open again.
            d->designed.insert(control, control->isEnabled());
            // A ticked box enables its companions; those the lock holds stay shut.
            if (auto *box = dynamic_cast<framework::DbCheckBox *>(control))
                QObject::connect(box, &QCheckBox::clicked, &form, [this] {
                    if (!d->open)
                        lockControls(false);
                });
        }
    // Like the controls' snapshot, this has to precede the first lock, which rewrites readOnly on
    // every column.
    framework::GridLevel &lines = form.detailLevel();
    for (int i = 0; i < lines.columnCount(); ++i)
        if (lines.column(i).readOnly)
            d->computedColumns.insert(lines.column(i).fieldName.toUpper());
    // Left out of the set, this column follows the lock and its boxes even where the form built it
    // read-only.
    d->computedColumns.remove(u"ADRESKOD"_s);
    // Last, because it applies the first lock and needs both snapshots above.
    OnayButonDurum();
}

ApprovalPanel::~ApprovalPanel() = default;

QuotationApproval &ApprovalPanel::approval() const
{
    return d->approval;
}

double ApprovalPanel::nTekTakipYeniFisNo() const
{
    return d->approval.lastChanged();
}

// Runs after a refused or cancelled step too, since the handlers ignore the step's result; the
// panel then still shows the chain as it stands now.
void ApprovalPanel::afterStep()
{
    d->panels.refreshApprovalSteps();
    OnayButonDurum();
}

void ApprovalPanel::tbOnaylaClick()
{
    // The button is hidden with the workflow off, but the method is public, so it tests the switch
    // itself, as the other handlers do.
    if (!d->workflow)
        return;
    d->approval.approve();
    afterStep();
}

void ApprovalPanel::tbReddetClick()
{
    if (!d->workflow)
        return;
    d->approval.reject();
    afterStep();
}

void ApprovalPanel::tbOnayGeriAlClick()
{
    if (!d->workflow)
        return;
    d->approval.takeBack();
    afterStep();
}

void ApprovalPanel::tbBasildiClick()
{
    if (!d->workflow)
        return;
    d->approval.markPrinted();
    afterStep();
}

void ApprovalPanel::tbGonderildiClick()
{
    if (!d->workflow)
        return;
    d->approval.markSent();
    afterStep();
}

void ApprovalPanel::tbSiparisClick()
{
    if (!d->workflow)
        return;
    d->approval.order();
    afterStep();
}

void ApprovalPanel::OnayButonDurum()
{
    for (QAction *item : std::as_const(d->items))
        item->setVisible(d->workflow);
    // Everything starts disabled, so no button keeps a right from the quotation shown before.
    for (QAction *button : {tbOnayla, tbOnayGeriAl, tbReddet, tbBasildi, tbGonderildi, tbSiparis})
        button->setEnabled(false);
    if (!d->workflow)
        return;
    // This reads the chain again, so steps taken meanwhile by other users count.
    const documents::AllowedActions allowed = d->approval.refresh();
    tbOnayla->setEnabled(allowed.approve);
    tbReddet->setEnabled(allowed.reject);
    tbOnayGeriAl->setEnabled(allowed.takeBack);
    tbBasildi->setEnabled(allowed.printed);
    tbGonderildi->setEnabled(allowed.sent);
    tbSiparis->setEnabled(allowed.order);
    // Has to follow the buttons, as the lock takes its decision from tbOnayla.
    OnayliAlanKilidi();
}

// The two directions are not mirror images: opening sets every control of the pages, closing only
// disables and never enables. A field named in the editable lists therefore keeps the state it
// had.
void ApprovalPanel::lockControls(bool open)
{
    const QSet<QString> editable = fieldSet(parameters::AlwaysEditableFields1.read(d->session) + u';'
                                            + parameters::AlwaysEditableFields2.read(d->session));
    for (QWidget *page : d->screenPages()) {
        const QList<QWidget *> controls = page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (auto it = controls.crbegin(); it != controls.crend(); ++it) {
            QWidget *control = *it;
            if (open) {
                // A control missing from the snapshot counts as enabled by design. The mark then
                // decides: one designed enabled with mark 2 opens, with mark 3 it stays disabled.
                control->setEnabled(d->designed.value(control, true) && framework::controlMark(control) % 2 == 0);
                continue;
            }
            // Controls without a data link, and kinds lockable() does not name, keep their state
            // when the quotation closes.
            const framework::DataControl *data = framework::EditorFactory::dataControl(control);
            if (data && lockable(control) && !editable.contains(data->link().fieldName().toUpper()))
                control->setEnabled(false);
        }
    }
}

void ApprovalPanel::OnayliAlanKilidi()
{
    if (!d->workflow)
        return;
    const platform::Dataset &header = d->document.teklif;
    // A new quotation has no chain yet, so refresh() allows nothing and "Onayla" is disabled; the
    // Insert test is what keeps it open.
    d->open = tbOnayla->isEnabled() || header.state() == platform::Dataset::State::Insert;
    if (d->open)
        lockControls(true);
    framework::GridLevel &lines = d->form.detailLevel();
    const QSet<QString> editable = fieldSet(parameters::AlwaysEditableLineFields.read(d->session));
    for (int i = 0; i < lines.columnCount(); ++i) {
        framework::GridColumn &column = lines.column(i);
        const QString name = column.fieldName.toUpper();
        // Computed columns are read-only in either case. For the others, with the quotation
        // closed, a column named in the parameter gives !(false || true), so it stays writable,
        // while the rest become read-only.
        column.readOnly = d->computedColumns.contains(name) || !(d->open || editable.contains(name));
    }
    stateChanged();
    // The companions and the lines' address follow their boxes.
    d->panels.refreshCompanions();
    // Closing comes after refreshCompanions, because a ticked box may enable companions the lock
    // must hold shut; opening comes before it, so that the boxes have the last word.
    if (!d->open)
        lockControls(false);
}

void ApprovalPanel::stateChanged()
{
    // Only switches new rows off; while the quotation is open the grid's options are left as they
    // are.
    if (!d->workflow || d->open)
        return;
    framework::GridViewOptions &options = d->form.detailLevel().options();
    options.allowInsert = false;
    options.allowAppend = false;
}

void ApprovalPanel::entryShown()
{
    if (!d->workflow)
        return;
    // A missing or inactive steps dataset says nothing about the chain, so only an active and
    // empty one starts it. The panel is reloaded only if a row was really added.
    const platform::Dataset *steps = d->panels.approvalSteps();
    if (steps && steps->isActive() && steps->isEmpty() && d->approval.startChain())
        d->panels.refreshApprovalSteps();
    OnayButonDurum();
}

void ApprovalPanel::listShown()
{
    // The items come back through OnayButonDurum when the entry page is shown again.
    for (QAction *item : std::as_const(d->items))
        item->setVisible(false);
}

} // namespace vexa::quotations
