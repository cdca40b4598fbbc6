/*
 * Puts a window over the sizing model: the constructor builds the toolbar, inputs, grid and figure
 * labels, and loadSizing() then fills the list and binds it to the grid. A changed quantity, rate
 * or filter reaches the model first, and captionyaz() then copies the model's figures into the
 * labels. Transfer and store work on the document of the quotation form, which this window watches
 * but doesn't own. The catalogue editor opens as a window of its own and reports back through a
 * callback when it closes.
 */
#include "quotations/tools/sizing/tfdiversitehesabi.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/form/tfteklif.h"
#include "quotations/tools/sizing/diversitysizing.h"
#include "quotations/tools/sizing/tfdiversitemaster.h"

#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tacalcedit.h"
#include "platform/data/datasetchange.h"
#include "platform/data/field.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

/// The catalogue's per-unit module columns, which the sizing list hides.
const QStringList ModuleColumns{u"MK18"_s, u"MK16"_s, u"MK14"_s, u"MK12"_s, u"MK10"_s, u"MK8"_s,
                                u"SK16"_s, u"SK14"_s, u"SK12"_s, u"SK10"_s, u"SK8"_s};

} // namespace

// The member order matters: `level` is built on the list inside `sizing`, so `sizing` comes first
// and is destroyed after it. The subscription stands last and is dropped before the list it
// listens to.
struct Tfdiversitehesabi::Private
{
    Private(core::Session &session, Tfteklif &form, double key)
        : quotation(&form)
        , sizing(session, key)
        , level(u"cxGrid1DBTableView1"_s, sizing.list)
    {
    }

    // Turns null when the form is destroyed; the transfer and store buttons test it before they
    // use the document.
    QPointer<Tfteklif> quotation;
    DiversitySizing sizing;
    framework::GridLevel level;
    // The value labels by object name, filled in the constructor; captionyaz() finds them by
    // SizingLabel::name.
    QHash<QString, QLabel *> figures;
    platform::Dataset::Subscription quantities;
};

Tfdiversitehesabi::Tfdiversitehesabi(core::Session &session, Tfteklif &quotation, double nTeklifRefno, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>(session, quotation, nTeklifRefno))
{
    setObjectName(u"fdiversitehesabi"_s);
    setWindowTitle(u"Diversite Hesabı"_s);
    resize(1100, 640);
    // The sizing works on the quotation form's document: it goes with it.
    connect(&quotation, &QObject::destroyed, this, &QWidget::close);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QToolBar *bar = framework::newFormToolBar(this, 50);
    column->addWidget(bar);
    const auto button = [&](const char *name, const QString &caption, int image) {
        return framework::addFormButton(bar, session, name, caption, image, QSize(90, 47));
    };
    btnAktar = button("btnAktar", u"Aktar"_s, 0);
    btnKaydet = button("btnKaydet", u"Kaydet"_s, 3);
    btnTabloDuzenle = button("btnTabloDuzenle", u"Tablo Düzenle"_s, 2);
    bar->addSeparator();
    btnCikis = button("btnCikis", u"Çıkış"_s, 5);
    framework::onTriggered(btnAktar, this, &Tfdiversitehesabi::btnAktarClick);
    framework::onTriggered(btnKaydet, this, &Tfdiversitehesabi::btnKaydetClick);
    framework::onTriggered(btnTabloDuzenle, this, &Tfdiversitehesabi::btnTabloDuzenleClick);
    connect(btnCikis, &QAction::triggered, this, &QWidget::close);

    auto *inputs = new QHBoxLayout;
    inputs->setContentsMargins(8, 6, 8, 6);
    column->addLayout(inputs);
    inputs->addWidget(new QLabel(u"Stok Grup Kod"_s, this));
    edtStokGrup = new framework::TaComboEdit(session, this);
    edtStokGrup->setObjectName(u"edtStokGrup"_s);
    edtStokGrup->setXlTable(u"OKOD"_s);
    edtStokGrup->setXlKey(u"OKOD"_s);
    edtStokGrup->setXlOrder(u"OKOD"_s);
    edtStokGrup->setXlFilter(u"FALAN='SGRUP'"_s);
    edtStokGrup->setFixedWidth(160);
    inputs->addWidget(edtStokGrup);
    chkBosOlanlar = new QCheckBox(u"İç/Dış Alanı Boş Olan Kayıtlardalar da Listelensin"_s, this);
    chkBosOlanlar->setObjectName(u"chkBosOlanlar"_s);
    // Set before the toggled signal is connected below, so the starting state doesn't run
    // FiltreDegisti() on a list that isn't loaded yet.
    chkBosOlanlar->setChecked(true);
    inputs->addWidget(chkBosOlanlar);
    inputs->addStretch(1);
    const auto rate = [&](const char *name, const QString &caption) {
        inputs->addWidget(new QLabel(caption, this));
        auto *edit = new framework::TaCalcEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedWidth(80);
        // Empty until a stored sizing gives the header's rate.
        edit->clear();
        inputs->addWidget(edit);
        // Connected after the field has been cleared, so building it can't call rateChanged()
        // while the edit pointers that method reads are still unset.
        connect(edit, &QLineEdit::textChanged, this, [this] { framework::runControlEvent([this] { rateChanged(); }); });
        return edit;
    };
    edtIskonto = rate("edtIskonto", u"İskonto Oranı (%)"_s);
    edtBorulama = rate("edtBorulama", u"Bor. ve Mntj Bed. Oranı (%)"_s);
    connect(edtStokGrup, &QLineEdit::textChanged, this, [this] { framework::runControlEvent([this] { FiltreDegisti(); }); });
    connect(chkBosOlanlar, &QCheckBox::toggled, this, [this] { framework::runControlEvent([this] { FiltreDegisti(); }); });

    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    column->addWidget(cxGrid1, 1);

    // The figures, each group a box of captions and values.
    auto *boxes = new QHBoxLayout;
    boxes->setContentsMargins(8, 4, 8, 8);
    column->addLayout(boxes);
    QHash<QString, QGridLayout *> groups;
    // A group's box is made when its first label comes up, so the boxes stand in the order
    // startLabels() first names the groups. `grid` is a reference into the hash, which keeps the
    // new layout for the group's later labels.
    for (const SizingLabel &label : startLabels()) {
        QGridLayout *&grid = groups[label.group];
        if (!grid) {
            auto *box = new QGroupBox(label.group, this);
            grid = new QGridLayout(box);
            boxes->addWidget(box);
        }
        // Read before the caption is added, so caption and value share one row. An empty
        // QGridLayout already reports one row, so the first label goes to row 1 and the next to
        // row 2.
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(label.caption, this), row, 0);
        auto *value = new QLabel(label.text, this);
        value->setObjectName(label.name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(90);
        grid->addWidget(value, row, 1);
        d->figures.insert(label.name, value);
    }
}

Tfdiversitehesabi::~Tfdiversitehesabi() = default;

DiversitySizing &Tfdiversitehesabi::sizing() const
{
    return d->sizing;
}

// An unknown name gives null, the hash's default for a pointer.
QLabel *Tfdiversitehesabi::figureLabel(const QString &name) const
{
    return d->figures.value(name);
}

// The quotation form must still exist here, since its header is read for the load. The listener is
// added after the load, so changes the load makes to the list don't recompute the figures.
void Tfdiversitehesabi::loadSizing()
{
    DiversitySizing &sizing = d->sizing;
    framework::GridLevel &level = d->level;
    const bool stored = sizing.load(d->quotation->document().teklif);
    framework::FormatAyarlaJvMem(sizing.list, session());
    framework::CxGridListeAyarla(session(), &level, nullptr, u"L_TEKLIFDM"_s);
    // Only the quantity is entered; the rows are the catalogue's.
    framework::GridViewOptions &options = level.options();
    options.allowInsert = false;
    options.allowAppend = false;
    options.allowDelete = false;
    options.autoEdit = true;
    // Runs after the list layout has been applied, so these settings win over what the layout gave
    // the columns.
    for (int c = 0; c < level.columnCount(); ++c) {
        framework::GridColumn &column = level.column(c);
        column.readOnly = column.fieldName.compare(u"MIKTAR"_s, Qt::CaseInsensitive) != 0;
        if (ModuleColumns.contains(column.fieldName, Qt::CaseInsensitive))
            column.visible = false;
    }
    // Reads the model's filter at each call, so after a filter change a rebuild of the grid is
    // enough to show the right rows.
    level.recordShown = [this](int recNo) { return d->sizing.shown(recNo); };
    cxGrid1->setLevel(&level);
    // Changes of another kind or of another field are passed over; the name is compared only when
    // the change carries a field.
    d->quantities = sizing.list.subscribe([this](const platform::DatasetChange &change) {
        if (change.kind == platform::DatasetChange::Kind::FieldChanged && change.field
            && change.field->name() == QLatin1String("MIKTAR"))
            captionyaz();
    });
    // Without a stored sizing the rate fields stay empty and the labels keep their starting texts.
    if (!stored)
        return;
    // Each edit's change reads both edits again.
    const double discount = sizing.discountRate.value_or(0);
    const double piping = sizing.pipingRate.value_or(0);
    // With a stored 10 and 5, this call runs rateChanged() while the piping field is still empty,
    // which clears `pipingRate`; the copy taken above still holds the 5 for the next line.
    edtIskonto->setValue(discount);
    edtBorulama->setValue(piping);
    captionyaz();
}

void Tfdiversitehesabi::captionyaz()
{
    // A figure that has no label in this window is skipped.
    for (const SizingLabel &label : d->sizing.figures().labels)
        if (QLabel *value = d->figures.value(label.name))
            value->setText(label.text);
}

// An empty field gives no rate, which the model can tell from a typed 0; text that readNumber()
// can't read counts as 0. Both fields are read, whichever of them changed.
void Tfdiversitehesabi::rateChanged()
{
    const auto rateOf = [](const framework::TaCalcEdit *edit) -> std::optional<double> {
        if (edit->text().trimmed().isEmpty())
            return std::nullopt;
        return framework::TaCalcEdit::readNumber(edit->text()).value_or(0);
    };
    d->sizing.discountRate = rateOf(edtIskonto);
    d->sizing.pipingRate = rateOf(edtBorulama);
    captionyaz();
}

void Tfdiversitehesabi::FiltreDegisti()
{
    DiversitySizing &sizing = d->sizing;
    sizing.setFilter(edtStokGrup->text(), chkBosOlanlar->isChecked());
    // An open edit is posted before the rebuild, while its row is still the current one, as the
    // new filter may hide that row.
    if (sizing.list.isEditing())
        sizing.list.post();
    cxGrid1->rebuild();
    const std::vector<int> shown = d->level.records();
    // The focus moves only when the filter hides the current record: if that is record 2 and
    // records 4, 7 and 9 are shown, record 4 gets it. With nothing shown it is left alone.
    if (!shown.empty() && !sizing.shown(sizing.list.recNo()))
        d->level.focusRecord(shown.front());
    captionyaz();
}

void Tfdiversitehesabi::btnAktarClick()
{
    if (!d->quotation)
        return;
    d->sizing.transfer(d->quotation->document());
    close();
}

// Unlike the transfer, storing leaves the window open for further work.
void Tfdiversitehesabi::btnKaydetClick()
{
    if (!d->quotation)
        return;
    d->sizing.store(d->quotation->document());
}

void Tfdiversitehesabi::btnTabloDuzenleClick()
{
    Tfdiversitemaster *catalogue = diversitemasterAc(session(), d->sizing.quotationKey());
    // The editor can outlive this window, so the callback holds a guarded pointer and does nothing
    // once the sizing is gone.
    catalogue->closed = [self = QPointer(this)] {
        if (self)
            framework::runControlEvent([&] { self->catalogueEdited(); });
    };
}

// The grid is rebuilt after the reload and before its records are asked for, so the focus goes to
// a row of the new list.
void Tfdiversitehesabi::catalogueEdited()
{
    DiversitySizing &sizing = d->sizing;
    sizing.reloadCatalogue();
    cxGrid1->rebuild();
    captionyaz();
    if (const std::vector<int> shown = d->level.records(); !shown.empty())
        d->level.focusRecord(shown.front());
}

// Escape closes the window and goes no further; other keys are left to the base form.
void Tfdiversitehesabi::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfBaseForm::keyPressEvent(event);
}

// The window is opened before it is loaded, so an exception from loadSizing() leaves it already
// open.
Tfdiversitehesabi *diversitehesabiAc(core::Session &session, Tfteklif &quotation, double nTeklifRefno)
{
    auto *form = new Tfdiversitehesabi(session, quotation, nTeklifRefno);
    framework::openChildWindow(form);
    form->loadSizing();
    return form;
}

} // namespace vexa::quotations
