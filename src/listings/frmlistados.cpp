/*
 * Shows a prepared listing and hands it to the printer or the spreadsheet export. The columns are
 * set first, because opening the rows ends by fitting the grid to the widths stored with them; the
 * totals row must likewise be read before the boxes are filled. Widths are held in twips in
 * anchos_, apart from the grid's pixels, and these stored widths are what gets printed. The
 * statements share one connection opened on demand, and a failure in one of them empties the whole
 * listing. Printing and exporting both work from the snapshot built by Datos_Listado.
 */
#include "listings/frmlistados.h"

#include "listings/exportacionlistado.h"
#include "platform/print/printers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>

namespace {

const QString FormatoTotal = QStringLiteral("###,##0.00");
const QString FormatoDesglose = QStringLiteral("###,##0.00 ");
const QString Mostrar_Cuadriculas = QStringLiteral("Mostrar Cuadriculas");
const QString Ocultar_Cuadriculas = QStringLiteral("Ocultar Cuadriculas");
const QString SinListado = QStringLiteral("No hay ningun listado que imprimir o exportar.");

// The VAT grid's four columns, 1400 twips wide each.
QList<Listados::ColumnaGrid> columnasDesglose()
{
    using Listados::ColumnaGrid;
    QList<ColumnaGrid> c;
    const char *const cabeceras[4] = {"% IVA", "Suma Base", "Suma IVA", "Total"};
    const char *const campos[4] = {"IVA", "S_BASE", "S_IVA", "S_TOTAL"};
    for (int i = 0; i < 4; ++i) {
        ColumnaGrid col;
        col.Cabecera = QString::fromLatin1(cabeceras[i]);
        col.Campo = QString::fromLatin1(campos[i]);
        col.Ancho = 1400;
        col.Alineacion = Listados::Derecha;
        // The rate keeps its plain text; the three amounts share one format.
        col.Formato = i == 0 ? QString() : FormatoDesglose;
        col.clase = Listados::Clase::Numero;
        col.Oculta = false;
        c << col;
    }
    return c;
}

void prepararGrid(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->verticalHeader()->hide();
    grid->setWordWrap(false);
}

}  // namespace

FrmListados::FrmListados(FrmPadre &padre) : QWidget(&padre), padre_(padre)
{
    // An explicit hide keeps Qt from showing this child along with its parent; Mostrar shows it.
    hide();
    setObjectName(QStringLiteral("FrmListados"));
    setWindowTitle(QStringLiteral("Listados"));

    LbLTitulo = new QLabel(QStringLiteral("Listados"), this);
    LbLTitulo->setObjectName(QStringLiteral("LbLTitulo"));
    QFont grande = LbLTitulo->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    LbLTitulo->setFont(grande);
    LblCondicion = new QLabel(this);
    LblCondicion->setObjectName(QStringLiteral("LblCondicion"));

    botones_ = new QWidget(this);
    auto *filaBotones = new QHBoxLayout(botones_);
    filaBotones->setContentsMargins(0, 0, 0, 0);
    CmdImprimir = ui::pictureButton(QStringLiteral("CmdImprimir"), QStringLiteral("imprimir"),
                                    QStringLiteral("Imprime el listado completo"), botones_);
    CmdExportarExcel = ui::pictureButton(QStringLiteral("CmdExportarExcel"), QStringLiteral("grabar"), QString(),
                                         botones_);
    CmdExportarExcel->setAccessibleName(QStringLiteral("Exportar a hoja de calculo"));
    CmdCerrar = ui::pictureButton(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"),
                                  QStringLiteral("Cerrar esta ventana"), botones_);
    filaBotones->addWidget(CmdImprimir);
    filaBotones->addWidget(CmdExportarExcel);
    filaBotones->addWidget(CmdCerrar);
    // The button opens the print settings and prints nothing itself; the printing is done by
    // Imprimelo_Ya.
    connect(CmdImprimir, &QToolButton::clicked, this,
            [this] { FrmConfigImpresionListados::Mostrar(padre_, QStringLiteral("LISTADOS")); });
    connect(CmdCerrar, &QToolButton::clicked, this, [this] { close(); });
    connect(CmdExportarExcel, &QToolButton::clicked, this, [this] { CmdExportarExcel_Click(); });

    ADO_Listado = new Listados::ModeloListado(this);
    ADO_Listado->setObjectName(QStringLiteral("ADO_Listado"));
    DTA_Listado = new QTableView(this);
    DTA_Listado->setObjectName(QStringLiteral("DTA_Listado"));
    DTA_Listado->setFont(QFont(QStringLiteral("Arial"), 8));
    prepararGrid(DTA_Listado);
    DTA_Listado->setModel(ADO_Listado);
    DTA_Listado->installEventFilter(this);
    // This signal only reports: the rows already read stay in the grid, unlike the next one, which
    // empties the listing.
    connect(ADO_Listado, &Listados::ModeloListado::fallo, this, [this](const QString &error) {
        ui::msgBox(QStringLiteral("No se ha podido obtener el listado entero.\n") + error, ui::Buttons::Ok,
                   ui::Icon::Critical, windowTitle());
    });
    // Rows that can no longer be read are not shown as empty ones.
    connect(ADO_Listado, &Listados::ModeloListado::ilegible, this, [this](const QString &mensaje) {
        Vaciar_Listado();
        ui::msgBox(mensaje, ui::Buttons::Ok, ui::Icon::Critical, windowTitle());
    });
    DTA_Listado->setAccessibleName(QStringLiteral("Listado"));
    // The signal also fires when code sets a width. Those changes are skipped through
    // fijandoAnchos_ and ui::fittingColumns, so that fitting the grid on screen doesn't alter the
    // printed widths. The range check covers sections that have no stored width.
    connect(DTA_Listado->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int k, int, int nuevo) {
        if (fijandoAnchos_ || ui::fittingColumns(DTA_Listado) || k < 0 || k >= anchos_.size())
            return;
        anchos_[k] = twips(nuevo);
        int cancel = 0;
        DTA_Listado_ColResize(k, cancel);
    });

    FraTotales = new QGroupBox(QStringLiteral("Totales"), this);
    FraTotales->setObjectName(QStringLiteral("FraTotales"));
    auto *rejillaTotales = new QGridLayout(FraTotales);
    rejillaTotales->setContentsMargins(4, 2, 4, 2);
    rejillaTotales->setVerticalSpacing(1);
    for (int k = 0; k < Listados::MaxCantidades; ++k) {
        Label2[k] = new QLabel(FraTotales);
        Label2[k]->setObjectName(QStringLiteral("Label2_%1").arg(k));
        TxtTotal[k] = new QLineEdit(FraTotales);
        TxtTotal[k]->setObjectName(QStringLiteral("TxtTotal_%1").arg(k));
        TxtTotal[k]->setReadOnly(true);
        Label2[k]->setBuddy(TxtTotal[k]);
        rejillaTotales->addWidget(Label2[k], 0, k);
        rejillaTotales->addWidget(TxtTotal[k], 1, k);
    }
    // The visibility of this frame and of the VAT grid carries meaning: Actualizar_Tamanos lays
    // out by it, and Datos_Listado takes from it whether totals and VAT go to paper or sheet.
    FraTotales->hide();

    ADO_Totales = new Listados::ModeloListado(this);
    ADO_Totales->setObjectName(QStringLiteral("ADO_Totales"));
    ADO_Totales->setColumnas(columnasDesglose());
    DTA_Totales = new QTableView(this);
    DTA_Totales->setObjectName(QStringLiteral("DTA_Totales"));
    DTA_Totales->setAccessibleName(QStringLiteral("Desglose de IVA"));
    prepararGrid(DTA_Totales);
    DTA_Totales->setModel(ADO_Totales);
    for (int i = 0; i < 4; ++i)
        DTA_Totales->setColumnWidth(i, px(1400));
    DTA_Totales->hide();

    // The width legend and the grid-line switch, under everything.
    pie_ = new QWidget(this);
    auto *filaPie = new QHBoxLayout(pie_);
    filaPie->setContentsMargins(0, 0, 0, 0);
    Shape2 = new QFrame(pie_);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setFrameShape(QFrame::Box);
    auto *leyenda = new QHBoxLayout(Shape2);
    leyenda->setContentsMargins(6, 1, 6, 1);
    Label1[0] = new QLabel(QStringLiteral("A4 Horizontal"), Shape2);
    Label1[0]->setObjectName(QStringLiteral("Label1_0"));
    Label1[1] = new QLabel(QStringLiteral("A4 Vertical"), Shape2);
    Label1[1]->setObjectName(QStringLiteral("Label1_1"));
    leyenda->addWidget(Label1[1]);
    leyenda->addWidget(new QLabel(QStringLiteral("hasta %1 mm").arg(Listados::MaxVertical), Shape2));
    leyenda->addSpacing(12);
    leyenda->addWidget(Label1[0]);
    leyenda->addWidget(new QLabel(QStringLiteral("hasta %1 mm").arg(Listados::MaxHorizontal), Shape2));
    LblMaxOrientacion = new QLabel(pie_);
    LblMaxOrientacion->setObjectName(QStringLiteral("LblMaxOrientacion"));
    LblMaxOrientacion->setFrameShape(QFrame::Panel);
    LblMaxOrientacion->setFrameShadow(QFrame::Sunken);
    LblMaxOrientacion->setMinimumWidth(LblMaxOrientacion->fontMetrics().averageCharWidth() * 6);
    LblMaxOrientacion->setAlignment(Qt::AlignCenter);
    LblMaxOrientacion->setAccessibleName(QStringLiteral("Anchura impresa en milimetros"));
    LblOrientacion = new QLabel(pie_);
    LblOrientacion->setObjectName(QStringLiteral("LblOrientacion"));
    Check1 = new QCheckBox(Mostrar_Cuadriculas, pie_);
    Check1->setObjectName(QStringLiteral("Check1"));
    // Qt emits clicked for the user's clicks and not for setChecked, so code that changes the box
    // must call Check1_Click itself.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    filaPie->addWidget(Shape2);
    filaPie->addWidget(LblMaxOrientacion);
    filaPie->addWidget(LblOrientacion);
    filaPie->addStretch(1);
    filaPie->addWidget(Check1);

    setFocusProxy(DTA_Listado);
    resize(px(12000), px(8000));
    // Has to come after the widgets and both models are created, since it clears the boxes, the
    // models and the buttons.
    Vaciar_Listado();
    // Load: the grid lines as the box says (clear).
    Check1_Click();
}

// The models are child objects, which Qt deletes in the base destructor, after the members of this
// class are gone. They are emptied here while conexion_ still exists.
FrmListados::~FrmListados()
{
    // The computed rows go with the connection they live on.
    ADO_Listado->vaciar();
    ADO_Totales->vaciar();
}

FrmListados &FrmListados::Instancia(FrmPadre &padre)
{
    // The lookup relies on the object name given in the constructor; if the two differed, each
    // call would create another viewer.
    if (auto *abierta = padre.findChild<FrmListados *>(QStringLiteral("FrmListados")))
        return *abierta;
    return *new FrmListados(padre);
}

void FrmListados::Mostrar()
{
    show();
    padre_.mostrarHija(this, true, true);
}

// A twip is 1/1440 inch. At 96 dpi, 1400 twips give 93.33, rounded to 93 pixels, and 93 pixels
// convert back to 1395 twips. The round trip loses precision, so widths set by code are kept in
// twips and not read back from the grid.
int FrmListados::px(int t) const { return qRound(t * logicalDpiY() / 1440.0); }
int FrmListados::twips(int p) const { return qRound(p * 1440.0 / logicalDpiY()); }

// Opens the company connection on first use and replaces it once it is no longer open; an open one
// is reused. Replacing destroys the old connection object. After a failed opening conexion_ still
// holds a closed connection, so callers must go by the returned value.
bool FrmListados::abrirConexion(QString *error)
{
    if (!conexion_ || !conexion_->isOpen()) {
        conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    }
    if (!conexion_->isOpen()) {
        if (error)
            *error = conexion_->lastError();
        return false;
    }
    return true;
}

// Sets columns, stored widths and formats together, so that one index serves the three. Must run
// before Fijar_Listado, whose fitting step takes its minimum widths from anchos_.
void FrmListados::Preparar_Grid(const Listados::Preparacion &preparacion, const QStringList &formatosImprimir,
                                const QStringList &formatosExcel)
{
    QList<Listados::ColumnaGrid> columnas;
    anchos_.clear();
    for (int k = 0; k < preparacion.NumColumnas; ++k) {
        columnas << preparacion.Columnas[k];
        anchos_ << preparacion.Columnas[k].Ancho;
    }
    // The format lists are cut to the shown columns; a shorter list stays as it is.
    formatosImprimir_ = formatosImprimir.mid(0, preparacion.NumColumnas);
    formatosExcel_ = formatosExcel.mid(0, preparacion.NumColumnas);
    ADO_Listado->setColumnas(columnas);
    // Without the flag, the resize handler would write the rounded pixel widths back over the
    // twips just stored, for example 1395 over 1400 at 96 dpi.
    fijandoAnchos_ = true;
    for (int k = 0; k < anchos_.size(); ++k)
        DTA_Listado->setColumnWidth(k, px(anchos_[k]));
    fijandoAnchos_ = false;
}

// Common opening for the rows and the VAT grid. An empty statement counts as success and needs no
// connection; when the connection fails, the model is emptied so that it doesn't keep showing
// earlier rows.
bool FrmListados::abrirEn(Listados::ModeloListado *modelo, const Listados::Sentencia &sentencia, QString *error)
{
    if (sentencia.vacia()) {
        modelo->vaciar();
        return true;
    }
    if (!abrirConexion(error)) {
        modelo->vaciar();
        return false;
    }
    return modelo->abrir(*conexion_, sentencia, error);
}

bool FrmListados::Fijar_Listado(const Listados::Sentencia &sentencia, QString *error)
{
    // Stored before opening because printing and exporting take the statement from here; on
    // failure Vaciar_Listado clears it again.
    sentencia_ = sentencia;
    const bool ok = abrirEn(ADO_Listado, sentencia, error);
    if (!ok)
        Vaciar_Listado();
    ajustarColumnas();
    // The buttons follow Hay_Listado and not `ok`, because an empty statement succeeds without
    // giving anything to print.
    CmdImprimir->setEnabled(Hay_Listado());
    CmdExportarExcel->setEnabled(Hay_Listado());
    return ok;
}

bool FrmListados::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DTA_Listado && event->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(event);
        // Runs before the grid sees the key. The event is then passed on unconsumed, so the grid's
        // own Ctrl+End finds the rows already there.
        if (tecla->key() == Qt::Key_End && (tecla->modifiers() & Qt::ControlModifier))
            ADO_Listado->alFinal();
    }
    return QWidget::eventFilter(watched, event);
}

// The stored twips serve as minimum widths in pixels. anchos_ is not changed here, since the
// resize handler ignores the sections moved during the fitting.
void FrmListados::ajustarColumnas()
{
    QHash<int, int> minimos;
    for (int k = 0; k < anchos_.size(); ++k)
        minimos.insert(k, px(anchos_[k]));
    ui::fitColumns(DTA_Listado, minimos);
}

// Clears statements, totals values and both models, but keeps columns, widths, formats, title and
// condition, and leaves the connection open. As each of the three Fijar methods calls it on
// failure, a refused totals or VAT statement also drops rows that had loaded well.
void FrmListados::Vaciar_Listado()
{
    sentencia_ = {};
    desglose_ = {};
    camposTotales_.clear();
    filaTotales_.clear();
    ADO_Listado->vaciar();
    ADO_Totales->vaciar();
    for (QLineEdit *t : TxtTotal)
        t->clear();
    CmdImprimir->setEnabled(false);
    CmdExportarExcel->setEnabled(false);
}

// Reads the totals row into camposTotales_ and filaTotales_ without touching the boxes;
// Preparar_Totales must be called afterwards to show the values.
bool FrmListados::Fijar_Totales(const Listados::Sentencia &sentencia, QString *error)
{
    camposTotales_.clear();
    filaTotales_.clear();
    if (sentencia.vacia())
        return true;
    std::optional<QSqlQuery> q;
    if (abrirConexion(error)) {
        q = conexion_->select(sentencia.sql, sentencia.params);
        if (!q && error)
            *error = conexion_->lastError();
    }
    // A failed connection and a refused statement both leave `q` empty, so one branch handles the
    // two.
    if (!q) {
        Vaciar_Listado();
        return false;
    }
    // The field names come from the result's description and are known even when it has no row.
    // Without a row filaTotales_ stays empty, which Preparar_Totales must allow for. Rows after
    // the first are not read.
    const QSqlRecord r = q->record();
    for (int i = 0; i < r.count(); ++i)
        camposTotales_ << r.fieldName(i);
    if (q->next())
        for (int i = 0; i < r.count(); ++i)
            filaTotales_ << q->value(i);
    return true;
}

// Besides filling the VAT grid, keeps the statement, because the export runs it again instead of
// reading the grid.
bool FrmListados::Fijar_Desglose(const Listados::Sentencia &sentencia, QString *error)
{
    desglose_ = sentencia;
    if (abrirEn(ADO_Totales, sentencia, error))
        return true;
    Vaciar_Listado();
    return false;
}

void FrmListados::Preparar_Totales(const std::array<Listados::CajaTotal, Listados::MaxCantidades> &cajas)
{
    // Goes through each box, so one that is hidden now also loses the label and text of the
    // previous listing.
    for (int k = 0; k < Listados::MaxCantidades; ++k) {
        const Listados::CajaTotal &c = cajas[k];
        Label2[k]->setVisible(c.Visible);
        TxtTotal[k]->setVisible(c.Visible);
        Label2[k]->setText(c.Visible ? c.Etiqueta : QString());
        TxtTotal[k]->setAlignment(c.Alineacion == Listados::Derecha ? Qt::AlignRight : Qt::AlignLeft);
        QString texto;
        if (c.Visible) {
            const int i = Listados::Indice_Campo(camposTotales_, c.Campo);
            // Two cases leave the box blank: the field is not among the names read (negative
            // index), or the statement returned no row, so the name is known but there is no
            // value.
            if (i >= 0 && i < filaTotales_.size())
                texto = Listados::Texto_Valor(filaTotales_[i], Listados::Clase::Numero,
                                              c.Formato.isEmpty() ? FormatoTotal : c.Formato);
        }
        TxtTotal[k]->setText(texto);
        TxtTotal[k]->setAccessibleName(c.Etiqueta);
    }
}

int FrmListados::Ancho_Columna(int columna) const
{
    return columna >= 0 && columna < anchos_.size() ? anchos_[columna] : 0;
}

// Sets the grid with the handler silenced and then stores the exact twips, where the handler would
// have stored the rounded ones. With the handler silenced, the printed width has to be recomputed
// by the direct call at the end. A column out of range is ignored.
void FrmListados::Fijar_Ancho_Columna(int columna, int t)
{
    if (columna < 0 || columna >= anchos_.size())
        return;
    fijandoAnchos_ = true;
    DTA_Listado->setColumnWidth(columna, px(t));
    fijandoAnchos_ = false;
    anchos_[columna] = t;
    int cancel = 0;
    DTA_Listado_ColResize(columna, cancel);
}

// Both arguments are unused, because the printed width is worked out again from the whole of
// anchos_. Preparar_Grid doesn't call this, so after new columns the width and orientation labels
// change only with the next call.
void FrmListados::DTA_Listado_ColResize(int /*ColIndex*/, int & /*Cancel*/)
{
    anchura_ = Listados::Anchura_Impresa(anchos_);
    LblMaxOrientacion->setText(QString::number(anchura_));
    LblOrientacion->setText(Listados::Orientacion(anchura_));
}

void FrmListados::Check1_Click()
{
    const bool lineas = Check1->checkState() == Qt::Checked;
    // The undecided state leaves lines and caption as they were.
    if (Check1->checkState() == Qt::PartiallyChecked)
        return;
    DTA_Listado->setShowGrid(lineas);
    DTA_Listado->setStyleSheet(lineas ? QStringLiteral("QTableView { gridline-color: #404040; }") : QString());
    Check1->setText(lineas ? Ocultar_Cuadriculas : Mostrar_Cuadriculas);
}

void FrmListados::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Actualizar_Tamanos();
}

// Places the parts by hand in twips, converting to pixels at the end. Within this class it is
// called on resize only, so code that shows or hides the totals frame or the VAT grid must call it
// afterwards.
void FrmListados::Actualizar_Tamanos()
{
    const int H = twips(height());
    const int W = twips(width());
    const int ancho = std::max(0, W - 800);
    // The title band above the grid.
    LbLTitulo->setGeometry(px(400), px(60), px(std::max(0, W - 4400)), px(450));
    LblCondicion->setGeometry(px(400), px(520), px(std::max(0, W - 4400)), px(400));
    botones_->adjustSize();
    botones_->move(width() - px(400) - botones_->width(), px(100));

    int alto;
    // isVisibleTo tells whether the part would show once the window does, so the layout is also
    // right while the viewer is still hidden. For H = 8000 the grid starts at 1000 and ends at
    // 4700 with the VAT grid, 6000 with the totals alone and 7000 with neither. With VAT, the
    // totals frame moves up to 4800 and the VAT grid lies below it, from 5850 to 7250.
    if (DTA_Totales->isVisibleTo(this)) {
        alto = H - 4300;
        FraTotales->setGeometry(px(400), px(H - 3200), px(ancho), px(1000));
    } else if (FraTotales->isVisibleTo(this)) {
        alto = H - 3000;
        FraTotales->setGeometry(px(400), px(H - 1700), px(ancho), px(1000));
    } else {
        alto = H - 2000;
    }
    // A small window makes the height negative, hence the floor of zero.
    DTA_Listado->setGeometry(px(400), px(1000), px(ancho), px(std::max(0, alto)));
    DTA_Totales->setGeometry(px(400), px(H - 2150), px(ancho), px(1400));
    pie_->adjustSize();
    // Anchored to the bottom edge by its own height, 80 twips above it.
    pie_->setGeometry(px(400), height() - px(80) - pie_->sizeHint().height(), px(ancho), pie_->sizeHint().height());
}

Listados::DatosListado FrmListados::Datos_Listado() const
{
    Listados::DatosListado d;
    d.Title = Title;
    d.Condition = Condition;
    d.Empresa = padre_.sesion.Empresa;
    d.Columnas = ADO_Listado->columnas();
    // The model still has the widths of the preparation; they are replaced in this copy by the
    // current ones, which the user may have dragged.
    for (int k = 0; k < d.Columnas.size() && k < anchos_.size(); ++k)
        d.Columnas[k].Ancho = anchos_[k];
    d.DFormatoImprimir = formatosImprimir_;
    d.Listado = sentencia_;
    // Passes on the rows already computed, next to the statement they came from.
    d.Calculado = ADO_Listado->resultado();
    d.TicketDetallado = TicketDetallado;
    d.ConTotales = FraTotales->isVisibleTo(this);
    // A hidden box leaves its entry unset, which the export turns into an empty cell. The others
    // are copied as the formatted text on screen.
    for (int k = 0; k < Listados::MaxCantidades; ++k)
        if (Label2[k]->isVisibleTo(this))
            d.Totales[k] = Listados::TotalImpreso{Label2[k]->text(), TxtTotal[k]->text()};
    d.ConDesglose = DTA_Totales->isVisibleTo(this);
    d.Desglose = desglose_;
    return d;
}

void FrmListados::Imprimelo_Ya()
{
    if (!Hay_Listado()) {
        ui::msgBox(SinListado, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Impresiones"));
        return;
    }
    QString error;
    // The ticket lines are read over a second connection while the rows are being walked on the
    // first. It is opened at the first printing and kept for later ones.
    if (abrirConexion(&error) && !ADO_Detalle)
        ADO_Detalle.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    if (ADO_Detalle && !ADO_Detalle->isOpen()) {
        error = ADO_Detalle->lastError();
        // Dropping the connection that failed to open makes `ok` false below and lets the next
        // printing try again.
        ADO_Detalle.reset();
    }
    const bool ok = ADO_Detalle &&
                    Listados::Imprimir_Listado(*conexion_, *ADO_Detalle, Datos_Listado(), CopiasAImprimir,
                                               [](QString *e) { return print::openCurrentPrinter(e); }, &error);
    if (ok)
        return;
    // Comes before the message, so that a listing whose rows are lost is already gone from the
    // screen when the user reads why.
    Vaciar_Si_Perdido();
    ui::msgBox(QStringLiteral("No se ha podido imprimir el listado en la impresora %1.\n%2")
                   .arg(print::currentPrinter(), error),
               ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Impresiones"));
}

void FrmListados::Vaciar_Si_Perdido()
{
    // The result is null when no listing is held, so it is tested before asking whether it is
    // lost. Other failures leave the listing in place for another try.
    const auto &r = ADO_Listado->resultado();
    if (r && r->lost())
        Vaciar_Listado();
}

bool FrmListados::CmdExportarExcel_Click()
{
    if (!Hay_Listado()) {
        ui::msgBox(SinListado, ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    }
    const QString elegido =
        ui::saveFileName(QStringLiteral("Exportar listado"), QStringLiteral("Archivos de Hoja de Calculo xlsx (*.xlsx)"));
    // Cancelling the file dialog returns false without a message, as nothing has failed.
    if (elegido.isEmpty())
        return false;
    QString error;
    // The export runs only if the connection opens; whichever of the two fails leaves its text in
    // `error` for the message below.
    if (abrirConexion(&error) &&
        Listados::Exportar_Listado(*conexion_, Datos_Listado(), formatosExcel_, Listados::Nombre_Hoja(elegido), &error))
        return true;
    Vaciar_Si_Perdido();
    ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
    return false;
}
