/*
 * Builds the parts around the quotation's entry screen and keeps them in step with the header row.
 * build() makes the side pages, their grids and memos, the labels and the focus filter once;
 * DetayYenile() then reads the lists again by the header's FISNO and colours the tabs. The lists
 * do not follow the header by themselves, so a refresh is needed after another quotation is shown.
 * Totals flow the other way: leaving a discount edit makes the document total itself, and its
 * totalsShown callback brings the result to the turnover label.
 */
#include "quotations/form/quotationpanels.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/form/tfteklif.h"
#include "quotations/records/quotationrecords.h"
#include "quotations/save/quotationgates.h"
#include "quotations/totals/quotationdatasets.h"
#include "quotations/totals/totalsparameters.h"

#include "core/notes/notes.h"
#include "documents/approvals/approvalsteps.h"
#include "core/session/session.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/datacontrol.h"
#include "framework/widgets/dbmemo.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqlparam.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

/// Runs `left` once a control has taken its own focus-out (a typed value
/// is written to its field by then).
class AfterExit : public QObject
{
public:
    AfterExit(QObject *parent, std::function<void()> left)
        : QObject(parent)
        , m_left(std::move(left))
    {
    }

protected:
    // A filter sees the event before the control does. It therefore sends the event to the control
    // itself, lets that nested pass through by m_forwarding, and runs m_left afterwards. Returning
    // true stops the outer event, which the control would otherwise get a second time.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut || m_forwarding)
            return false;
        {
            // The inner block ends before m_left runs, so the flag is down again by then and a
            // focus-out raised by the callback is handled like any other.
            const QScopedValueRollback forwarding(m_forwarding, true);
            QCoreApplication::sendEvent(watched, event);
        }
        m_left();
        return true;
    }

private:
    std::function<void()> m_left;
    // One flag for every edit this filter watches: a focus-out of another of them during the
    // forwarding goes straight to its control, without a callback.
    bool m_forwarding = false;
};

/// The header edits whose exit totals the quotation again.
const QStringList TotalsExits{u"FISKONTO"_s,  u"FISKONTO2"_s, u"FISKONTO3"_s, u"FISKONTO4"_s,
                              u"FISKONTO5"_s, u"SISKONTO"_s,  u"FKDV"_s};

// Turns each step code into its text inside the query. Two steps would give "WHEN :C0 THEN :T0
// WHEN :C1 THEN :T1"; a code outside the list gives an empty text. At least one step is needed,
// since a CASE without a WHEN is not valid SQL.
QString approvalStepsSql()
{
    // The codes and texts are the program's own constants, bound like any value.
    QString cases;
    for (qsizetype i = 0; i < documents::steps::texts().size(); ++i)
        cases += u" WHEN :C%1 THEN :T%1"_s.arg(i);
    return u"SELECT K.REFNO, K.ONCEKIREFNO, K.DOSYA, K.XWHERE, K.TARIH, K.PKODU, K.ACIKLAMA, P.ADSOYAD, "
           "CAST(CASE K.ONAYKOD"_s
           + cases
           + u" ELSE '' END AS VARCHAR(30)) AS ONAYKOD FROM KAYITONAY K LEFT JOIN PERS P ON P.PKODU = K.PKODU "
             "WHERE K.DOSYA = 'TEKLIF' AND K.XWHERE = :XWHERE ORDER BY K.REFNO DESC"_s;
}

// The names C0, T0, C1, T1 and so on have to match those in approvalStepsSql(). Both loops run
// over the same step list, so names and count agree; change them together.
platform::SqlParams approvalStepsParams(double fisno)
{
    platform::SqlParams params;
    const QList<std::pair<QString, QString>> &steps = documents::steps::texts();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        params.append({u"C%1"_s.arg(i), steps[i].first});
        params.append({u"T%1"_s.arg(i), steps[i].second});
    }
    params.append({u"XWHERE"_s, approvalKey(fisno)});
    return params;
}

} // namespace

struct QuotationPanels::Private
{
    Private(core::Session &session, Tfteklif &form, QuotationDocument &document)
        : session(session)
        , form(form)
        , document(document)
        , optional(session.DBConn)
        , activities(session.DBConn)
    {
    }

    core::Session &session;
    Tfteklif &form;
    QuotationDocument &document;
    platform::QueryDataset optional;
    platform::QueryDataset activities;
    std::unique_ptr<platform::QueryDataset> approvals;
    // Owns the levels, which the grids hold by plain pointer. Declared after the datasets, so that
    // on destruction the levels go before the data they were made over.
    std::vector<std::unique_ptr<framework::GridLevel>> levels;
    // The widgets from here on are null until build(); `turnover` stays null when the discount
    // page has no item for the configured field.
    QLabel *turnover = nullptr;
    QLabel *noteMarker = nullptr;
    QWidget *optionalPage = nullptr;
    QWidget *descriptionPage = nullptr;
    QWidget *revisionPage = nullptr;

    // Gives 0 when no quotation is shown. The refreshes then query for number 0 instead of leaving
    // the previous quotation's rows in the lists.
    double fisno() const
    {
        const platform::Dataset &h = document.teklif;
        return h.isActive() && !h.isEmpty() ? h.fieldByName(u"FISNO"_s).asFloat() : 0;
    }

    QWidget *addPage(const QString &caption, const QString &name)
    {
        auto *page = new QWidget(form.PageGiris);
        page->setObjectName(name);
        // The layout installs itself on the page. addGrid(), addMemo() and the button bars of
        // QuotationActivities rely on finding it there.
        new QVBoxLayout(page);
        form.PageGiris->addTab(page, caption);
        return page;
    }

    void addGrid(QWidget &page, const QString &name, platform::Dataset &dataset, const QString &design)
    {
        auto level = std::make_unique<framework::GridLevel>(name, dataset);
        framework::GridListeAyarla(session, level.get(), design);
        auto *grid = new framework::DataGrid(&page);
        // The object name is also the key by which QuotationActivities finds the grid for its
        // double clicks.
        grid->setObjectName(name);
        grid->setLevel(level.get());
        page.layout()->addWidget(grid);
        // Moving the pointer into the vector does not move the level itself, so the address given
        // to the grid stays valid as the vector grows.
        levels.push_back(std::move(level));
    }

    void addMemo(QWidget &page, const QString &field)
    {
        auto *memo = new framework::DbMemo(&page);
        memo->setObjectName(field);
        memo->link().bind(&document.teklif, field);
        page.layout()->addWidget(memo);
    }

    /// A tab's caption in the highlight colour while it has content.
    void mark(QWidget *page, bool content)
    {
        const int index = form.PageGiris->indexOf(page);
        // An invalid QColor returns the tab to its normal text colour. A page that is not built
        // yet has index -1 and is skipped.
        if (index >= 0)
            form.PageGiris->tabBar()->setTabTextColor(index, content ? QColor(Qt::red) : QColor());
    }

    // Text of blanks alone counts as empty, so it does not mark the tab.
    bool filled(const QString &field) const
    {
        const platform::Dataset &h = document.teklif;
        return h.isActive() && !h.isEmpty() && !h.fieldByName(field).asString().trimmed().isEmpty();
    }
};

QuotationPanels::QuotationPanels(core::Session &session, Tfteklif &form, QuotationDocument &document)
    : d(std::make_unique<Private>(session, form, document))
{
}

// The callback set in build() holds a pointer to this object, so it is taken back here before the
// object goes. The document must therefore still exist at this point.
QuotationPanels::~QuotationPanels()
{
    d->document.totalsShown = nullptr;
}

void QuotationPanels::build(QWidget &discounts, bool workflow)
{
    Tfteklif &form = d->form;
    QuotationDocument &doc = d->document;

    // Leaving a header discount or the VAT rate totals the quotation again,
    // while it is being edited.
    auto *exit = new AfterExit(&form, [&doc] {
        if (doc.teklif.isEditing())
            framework::runControlEvent([&doc] { doc.retotal(); });
    });
    // One filter object serves all the edits. Each name is looked for on both pages, and a name
    // that a screen does not carry is skipped.
    for (QWidget *page : {form.TabGiris1, &discounts})
        for (const QString &name : TotalsExits)
            if (QWidget *item = framework::EkranItemBul(*page, name))
                item->installEventFilter(exit);

    if (QWidget *subtotal = framework::EkranItemBul(*form.TabGiris1, u"ARATUTAR"_s)) {
        QFont font = subtotal->font();
        font.setBold(true);
        subtotal->setFont(font);
        // The text colour is the field link's, which paints the control.
        if (auto *control = dynamic_cast<framework::DataControl *>(subtotal)) {
            // The colours are read, changed in one place and set back, so that the control's other
            // colours stay.
            framework::EditorColors colors = control->link().colors();
            colors.text = QColor(Qt::darkRed);
            control->link().setColors(colors);
        }
    }

    // The turnover band's discount, beside the account's discount field.
    if (QWidget *item = framework::EkranItemBul(discounts, parameters::CardDiscountField.read(d->session))) {
        d->turnover = new QLabel(&discounts);
        d->turnover->setObjectName(u"lblKartIsk"_s);
        // Five pixels right of the edit and four lower: an edit at x 100 with width 80 puts the
        // label at x 185.
        d->turnover->setGeometry(item->x() + item->width() + 5, item->y() + 4, 120, item->height());
    }
    doc.totalsShown = [this](const QuotationTotalsRun &run) { showTotals(run); };

    d->noteMarker = new QLabel(form.TabGiris1);
    d->noteMarker->setObjectName(u"imgNotYaz"_s);
    d->noteMarker->setToolTip(u"Not"_s);
    d->noteMarker->setPixmap(form.style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(16, 16));
    // Hidden until refreshNoteMarker() has found a note.
    d->noteMarker->hide();
    if (QWidget *key = framework::EkranItemBul(*form.TabGiris1, u"FISNO"_s)) {
        d->noteMarker->setGeometry(key->x() + key->width() + 1, key->y(), 20, key->height());
        d->noteMarker->raise();
    }

    // The side pages.
    d->addGrid(*d->addPage(u"Aktiviteler"_s, u"TabAktivite"_s), u"cxGridAktivite"_s, d->activities, u"L_GORUSMELER"_s);
    d->optionalPage = d->addPage(u"Opsiyonel"_s, u"TabOpsiyonel"_s);
    d->addGrid(*d->optionalPage, u"cxGridOpsiyonel"_s, d->optional, u"L_TEKHAROP2"_s);
    d->descriptionPage = d->addPage(u"Açıklama"_s, u"TabAciklama"_s);
    d->addMemo(*d->descriptionPage, u"TEKLIFACIK"_s);
    d->revisionPage = d->addPage(u"Rev.Açıklama"_s, u"TabRevAciklama"_s);
    d->addMemo(*d->revisionPage, u"REVACIK"_s);
    if (workflow) {
        // Made only with the workflow on; refreshApprovalSteps() and approvalSteps() take the null
        // pointer as the sign that it is off.
        d->approvals = std::make_unique<platform::QueryDataset>(d->session.DBConn);
        d->addGrid(*d->addPage(u"Onay Takip"_s, u"TabOnayTakip"_s), u"cxGridOnay"_s, *d->approvals, u"L_KAYITONAY"_s);
    }
}

void QuotationPanels::showTotals(const QuotationTotalsRun &run)
{
    if (!d->turnover)
        return;
    // Both the label switch and a discount are needed; otherwise the text is emptied, so no figure
    // of an earlier run stays. The number is written in the default locale's format.
    d->turnover->setText(run.turnoverLabel && run.turnoverDiscount ? QLocale().toString(*run.turnoverDiscount) : QString());
}

void QuotationPanels::DetayYenile()
{
    Aktivite_Refresh();
    Tekharop_Refresh();
    refreshApprovalSteps();
    // These two marks come from header fields, so they need no query. The optional page is marked
    // by Tekharop_Refresh() itself.
    d->mark(d->descriptionPage, d->filled(u"TEKLIFACIK"_s));
    d->mark(d->revisionPage, d->filled(u"REVACIK"_s));
    // Another quotation's band is no figure of this one's until it totals.
    if (d->turnover)
        d->turnover->clear();
}

void QuotationPanels::Aktivite_Refresh()
{
    // GORUSMELER carries no authorisation code, so no row filter applies.
    d->activities.close();
    // FISNO is bound as a value at this moment, so the list keeps to this quotation until the next
    // call.
    d->activities.setSql(u"SELECT * FROM GORUSMELER WHERE TEKLIFNO = :TEKLIFNO ORDER BY TARIH DESC, GORUSNO DESC"_s,
                         {{u"TEKLIFNO"_s, d->fisno()}});
    d->activities.open();
}

void QuotationPanels::Tekharop_Refresh()
{
    d->optional.close();
    // The outer joins keep an item whose stock or currency code has no match; its STOKADI or
    // DOVADI is then null.
    d->optional.setSql(u"SELECT TEKHAROP.*, STOK.CINSI AS STOKADI, DOVIZ.DOVADI AS DOVADI FROM TEKHAROP "
                       "LEFT OUTER JOIN STOK ON STOK.STOKKOD = TEKHAROP.STOKKOD "
                       "LEFT OUTER JOIN DOVIZ ON DOVIZ.DOVKOD = TEKHAROP.DOVKOD "
                       "WHERE TEKHAROP.FISNO = :FISNO ORDER BY TEKHAROP.SIRANO, TEKHAROP.REFNO"_s,
                       {{u"FISNO"_s, d->fisno()}});
    d->optional.open();
    framework::FormatAyarlaUni(d->optional, d->session);
    // Has to follow open(), as the mark depends on the rows just read.
    d->mark(d->optionalPage, !d->optional.isEmpty());
}

void QuotationPanels::refreshApprovalSteps()
{
    if (!d->approvals)
        return;
    d->approvals->close();
    d->approvals->setSql(approvalStepsSql(), approvalStepsParams(d->fisno()));
    d->approvals->open();
}

void QuotationPanels::refreshNoteMarker()
{
    if (!d->noteMarker)
        return;
    const double fisno = d->fisno();
    // The number is tested first, so no notes are counted when no quotation is shown.
    d->noteMarker->setVisible(fisno > 0 && core::countNoteLines(d->session, {noteKey(fisno), {}}) > 0);
}

void QuotationPanels::refreshCompanions()
{
    const platform::Dataset &h = d->document.teklif;
    // Without a header row the items keep the state they had.
    if (!h.isActive() || h.isEmpty())
        return;
    QTabWidget &pages = *d->form.PageGiris;
    for (const FollowUpCompanions &flag : followUpCompanions()) {
        const bool ticked = h.fieldByName(flag.flag).asString() == QLatin1String("E");
        for (const QString &column : flag.columns)
            for (int i = 0; i < pages.count(); ++i)
                if (QWidget *item = framework::EkranItemBul(*pages.widget(i), column))
                    item->setEnabled(ticked);
    }
    // The lines' address is typed only for a quotation to several addresses.
    framework::GridLevel &lines = d->form.detailLevel();
    // A grid layout without the ADRESKOD column gives a negative index and is left alone.
    if (const int column = framework::CxGridKolonBul(lines, u"ADRESKOD"_s); column >= 0)
        lines.column(column).readOnly = h.fieldByName(u"COKLUADRES"_s).asString() != QLatin1String("E");
}

QLabel *QuotationPanels::turnoverLabel() const
{
    return d->turnover;
}

QLabel *QuotationPanels::noteMarker() const
{
    return d->noteMarker;
}

platform::Dataset *QuotationPanels::approvalSteps() const
{
    return d->approvals.get();
}

platform::Dataset &QuotationPanels::optionalItems() const
{
    return d->optional;
}

platform::Dataset &QuotationPanels::activities() const
{
    return d->activities;
}

} // namespace vexa::quotations
