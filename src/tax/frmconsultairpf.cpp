/*
 * Asks for a period in one window and shows its purchase invoices in another, page by page, with
 * totals by expense type and a printout. CmdListar_Click parses the two dates and passes them to
 * FrmConsultaIrpf::Mostrar. The constructor there builds the grid and reads invoices and totals
 * once; Cargar_Valores then fills the first page and the totals. Paging and printing work on that
 * list in memory: paginas_ gives the invoice index for each slot, and mostrarPagina fills or
 * clears the labels to match. Later changes in the database do not reach an open window.
 */
#include "tax/frmconsultairpf.h"

#include "platform/db/dates.h"
#include "platform/os/reloj.h"
#include "platform/print/paintersurface.h"
#include "platform/print/printers.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/popupcalendar.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "tax/impresionirpf.h"

#include <QEvent>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString FormatoImporte = QStringLiteral("#,###,###,##0.00");
// The grid of the consultation: four columns of the invoice, ten of the
// types, one of the total.
constexpr int ColumnaTipo1 = 4;
// Columns count from 0: with ten types they take columns 4 to 13 and the total is column 14, the
// fifteenth.
constexpr int ColumnaTotal = ColumnaTipo1 + Irpf::NumTipos;

QLabel *etiquetaAyuda(const QString &texto, QWidget *padre)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(QStringLiteral("LblAyuda"));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

}  // namespace

// ---- The preparation window ----

FrmPrepararIRPF::FrmPrepararIRPF(FrmPadre &padre) : padre_(padre), ano_(padre.sesion.AnoActual.right(4).toInt())
{
    setObjectName(QStringLiteral("FrmPrepararIRPF"));
    setWindowTitle(QStringLiteral("Consulta de IRPF"));

    auto *titulo = ui::heading(QStringLiteral("CONSULTA DEL IRPF"), this);
    TxtFechaIni = new QLineEdit(this);
    TxtFechaIni->setObjectName(QStringLiteral("TxtFechaIni"));
    TxtFechaFin = new QLineEdit(this);
    TxtFechaFin->setObjectName(QStringLiteral("TxtFechaFin"));
    Command1 = ui::pictureButton(QStringLiteral("Command1"), QStringLiteral("buscar"), QString(), this);
    Command1->setAccessibleName(QStringLiteral("Calendario de la fecha de inicio"));
    Command2 = ui::pictureButton(QStringLiteral("Command2"), QStringLiteral("buscar"), QString(), this);
    Command2->setAccessibleName(QStringLiteral("Calendario de la fecha final"));
    auto *fechas = new QGridLayout;
    const QString etiquetas[2] = {QStringLiteral("Fecha de Inicio"), QStringLiteral("Fecha Final")};
    QLineEdit *cajas[2] = {TxtFechaIni, TxtFechaFin};
    QToolButton *calendarios[2] = {Command1, Command2};
    for (int i = 0; i < 2; ++i) {
        auto *etiqueta = new QLabel(etiquetas[i], this);
        ui::setCaption(etiqueta, cajas[i]);
        ui::installFocusColour(cajas[i]);
        // Ten characters are exactly DD/MM/AAAA.
        cajas[i]->setMaxLength(10);
        fechas->addWidget(etiqueta, i, 0);
        fechas->addWidget(cajas[i], i, 1);
        fechas->addWidget(calendarios[i], i, 2);
    }
    CmdListar = ui::pictureButton(QStringLiteral("CmdListar"), QStringLiteral("libro"), QString(), this);
    CmdListar->setAccessibleName(QStringLiteral("Aceptar"));
    CmdCerrar = ui::pictureButton(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"),
                                  QStringLiteral("Cerrar esta ventana"), this);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdListar);
    botones->addWidget(CmdCerrar);

    auto *columna = new QVBoxLayout;
    columna->addLayout(fechas);
    columna->addLayout(botones);
    auto *centro = new QHBoxLayout;
    centro->addStretch(1);
    centro->addLayout(columna);
    centro->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(centro);
    layout->addStretch(1);
    layout->addWidget(etiquetaAyuda(QStringLiteral("Poner Fecha de Inicio y Fecha Final a consultar y pulsar Aceptar"), this));

    Calendario = new ui::PopupCalendar(QStringLiteral("Calendario"), 2100, this);
    Timer1 = Calendario->timer();
    // One calendar serves both boxes; destino_ tells which of them gets the picked day.
    connect(Calendario, &ui::PopupCalendar::picked, this, [this](const QDate &dia) {
        if (destino_)
            destino_->setText(text::formatDate(dia));
    });
    connect(Command1, &QToolButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QToolButton::clicked, this, [this] { Command2_Click(); });
    connect(CmdListar, &QToolButton::clicked, this, [this] { CmdListar_Click(); });
    connect(CmdCerrar, &QToolButton::clicked, this, [this] { close(); });

    // The working year, whole.
    TxtFechaIni->setText(QStringLiteral("01/01/%1").arg(ano_, 4, 10, QLatin1Char('0')));
    // The year is padded to four digits to keep the DD/MM/AAAA shape that CmdListar_Click reads
    // back: 2024 gives 31/12/2024.
    TxtFechaFin->setText(QStringLiteral("31/12/%1").arg(ano_, 4, 10, QLatin1Char('0')));
    setFocusProxy(TxtFechaIni);
}

FrmPrepararIRPF *FrmPrepararIRPF::Mostrar(FrmPadre &padre)
{
    FrmPrepararIRPF *ventana = padre.hija<FrmPrepararIRPF>();
    if (!ventana)
        ventana = new FrmPrepararIRPF(padre);
    padre.mostrarHija(ventana, true, false);
    return ventana;
}

void FrmPrepararIRPF::abrirCalendario(QLineEdit *caja)
{
    // Today's day and month in the working year; 29 February of a year
    // without one is the 28th.
    const QDate hoy = os::hoy();
    // On 29 February 2024 with working year 2023 this date is invalid, and the calendar opens on
    // 28/02/2023. Today's day and month exist in today's own year, so 29 February is the one day
    // that can be lacking in another year.
    QDate dia(ano_, hoy.month(), hoy.day());
    if (!dia.isValid())
        dia = QDate(ano_, hoy.month(), 28);
    // Set before the calendar opens, since the picked handler writes to whichever box stands here.
    destino_ = caja;
    Calendario->openUnder(caja, dia);
}

void FrmPrepararIRPF::Command1_Click() { abrirCalendario(TxtFechaIni); }

void FrmPrepararIRPF::Command2_Click() { abrirCalendario(TxtFechaFin); }

void FrmPrepararIRPF::CmdListar_Click()
{
    const auto inicio = text::parseDate(TxtFechaIni->text());
    const auto fin = text::parseDate(TxtFechaFin->text());
    // When both dates are wrong, the start date is named and gets the focus; the end date is
    // reported at a later click, once the start is right.
    if (!inicio || !fin) {
        ui::msgBox(QStringLiteral("La %1 no es una fecha. Escríbela como DD/MM/AAAA")
                       .arg(inicio ? QStringLiteral("Fecha Final") : QStringLiteral("Fecha de Inicio")),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("CONSULTA DEL IRPF"));
        (inicio ? TxtFechaFin : TxtFechaIni)->setFocus();
        return;
    }
    FrmConsultaIrpf::Mostrar(padre_, *inicio, *fin);
    close();
}

// ---- The consultation window ----

FrmConsultaIrpf::FrmConsultaIrpf(FrmPadre &padre, const QDate &inicio, const QDate &fin) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmConsultaIrpf"));
    setWindowTitle(QStringLiteral("IRPF"));
    // Fifteen columns across a 1024-pixel screen.
    QFont pequena = font();
    // Done before the children are built, because the height of the totals row and the width of
    // the last total box are measured further down with the children's font.
    pequena.setPointSizeF(pequena.pointSizeF() - 1);
    setFont(pequena);

    auto *titulo = ui::heading(QStringLiteral("CONSULTA IRPF"), this);
    rejilla_ = new QGridLayout;
    rejilla_->setHorizontalSpacing(6);
    QStringList cabeceras{QStringLiteral("CODIGO"), QStringLiteral("FECHA"), QStringLiteral("PROVEEDOR"),
                          QStringLiteral("NIF")};
    for (int t = 1; t <= Irpf::NumTipos; ++t)
        cabeceras << Irpf::Cabecera_Pantalla(t);
    cabeceras << QStringLiteral("Total");
    for (int c = 0; c < cabeceras.size(); ++c) {
        auto *l = new QLabel(cabeceras[c], this);
        l->setObjectName(QStringLiteral("Cabecera_%1").arg(c));
        QFont negrita = l->font();
        negrita.setBold(true);
        l->setFont(negrita);
        if (c >= ColumnaTipo1)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rejilla_->addWidget(l, 0, c);
    }
    struct Serie {
        const char *nombre;
        QList<QLabel *> *etiquetas;
        int columna;
    };
    // Ties each list of labels to its object name and grid column, so that one loop builds all
    // six. Label5 gets the first type column just as a starting place; llenar moves it to the
    // column of the invoice's type.
    const Serie series[6] = {{"Label1", &Label1, 0}, {"Label2", &Label2, 1}, {"Label3", &Label3, 2},
                             {"Label4", &Label4, 3}, {"Label5", &Label5, ColumnaTipo1},
                             {"Label16", &Label16, ColumnaTotal}};
    // Slot h stands on grid row h + 1, as row 0 holds the headers. llenar relies on the same
    // offset when it moves an amount.
    for (int h = 0; h < Irpf::Paginas::Huecos; ++h) {
        for (const Serie &s : series) {
            auto *l = new QLabel(this);
            l->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(s.nombre)).arg(h));
            if (s.columna >= ColumnaTipo1)
                l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rejilla_->addWidget(l, h + 1, s.columna);
            *s.etiquetas << l;
        }
        // An empty slot has its amount hidden and type 0, the state vaciar also restores. The
        // event filter is needed because a QLabel has no clicked signal.
        Label5[h]->hide();
        Label5[h]->installEventFilter(this);
        columnas_ << 0;
    }
    rejilla_->setColumnStretch(2, 2);
    for (int c = ColumnaTipo1; c <= ColumnaTotal; ++c)
        rejilla_->setColumnStretch(c, c == ColumnaTotal ? 2 : 1);

    // The totals frame under the type columns, the buttons at its left.
    const int filaTotales = Irpf::Paginas::Huecos + 2;
    auto *marco = new QGroupBox(QStringLiteral("Totales de Gastos"), this);
    marco->setObjectName(QStringLiteral("Frame1"));
    // The frame covers two rows and the eleven amount columns. With 15 slots it starts at row 17:
    // that row is kept high enough for the frame's title, and the total boxes stand on row 18.
    rejilla_->addWidget(marco, filaTotales, ColumnaTipo1, 2, Irpf::NumTipos + 1);
    rejilla_->setRowMinimumHeight(filaTotales, marco->fontMetrics().height() + 4);
    // Runs up to and including NumTipos: indices 0 to 9 are the types, index 10 the total of all.
    // The boxes are made after the frame and share its parent, so they stack above it. Their "0"
    // stays where Cargar_Valores finds no total.
    for (int t = 0; t <= Irpf::NumTipos; ++t) {
        auto *caja = new QLineEdit(QStringLiteral("0"), this);
        caja->setObjectName(QStringLiteral("Total%1").arg(t + 1));
        caja->setReadOnly(true);
        caja->setAlignment(Qt::AlignRight);
        caja->setAccessibleName(t < Irpf::NumTipos ? QStringLiteral("Total %1").arg(Irpf::Cabecera_Pantalla(t + 1))
                                                   : QStringLiteral("Total de gastos"));
        rejilla_->addWidget(caja, filaTotales + 1, ColumnaTipo1 + t);
        Total << caja;
    }
    Total[Irpf::NumTipos]->setMinimumWidth(Total[0]->fontMetrics().horizontalAdvance(QStringLiteral("9.999.999,99")) + 12);
    CmdImprimir = ui::pictureButton(QStringLiteral("CmdImprimir"), QStringLiteral("imprimir"),
                                    QStringLiteral("Imprime el listado completo"), this);
    CmdAnterior = ui::pictureButton(QStringLiteral("CmdAnterior"), QStringLiteral("subir"),
                                    QStringLiteral("Muestra la pagina anterior"), this);
    CmdSiguiente = ui::pictureButton(QStringLiteral("CmdSiguiente"), QStringLiteral("bajar"),
                                     QStringLiteral("Muestra la siguiente pagina"), this);
    auto *botones = new QHBoxLayout;
    botones->addWidget(CmdImprimir);
    botones->addWidget(CmdAnterior);
    botones->addWidget(CmdSiguiente);
    botones->addStretch(1);
    rejilla_->addLayout(botones, filaTotales, 0, 2, ColumnaTipo1);
    connect(CmdImprimir, &QToolButton::clicked, this, [this] { CmdImprimir_Click(); });
    connect(CmdAnterior, &QToolButton::clicked, this, [this] { CmdAnterior_Click(); });
    connect(CmdSiguiente, &QToolButton::clicked, this, [this] { CmdSiguiente_Click(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(rejilla_);
    layout->addStretch(1);
    layout->addWidget(etiquetaAyuda(
        QStringLiteral("Haciendo \"Click\" en cualquier cantidad del listado se muestra bajo el puntero de raton. |"),
        this));

    // The period's invoices and totals, read once.
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    // If the connection did not open, neither read runs and this text is the cause shown in the
    // message.
    QString error = conexion.lastError();
    std::optional<std::vector<Irpf::Factura>> facturas;
    if (conexion.isOpen()) {
        facturas = Irpf::Listar_Facturas(conexion, inicio, fin, &error);
        // Read only after the invoices came through, so a failed invoice read keeps its own error
        // text.
        if (facturas)
            totales_ = Irpf::Totales_Gasto(conexion, inicio, fin, &error);
    }
    // After a failure facturas_ stays empty and totales_ without a value. Cargar_Valores then
    // returns at once, and Mostrar still shows the window, with empty slots and totals of 0.
    if (!facturas || !totales_) {
        ui::msgBox(QStringLiteral("No se han podido leer las facturas de compras.\n") + error, ui::Buttons::Ok,
                   ui::Icon::Critical, QStringLiteral("CONSULTA IRPF"));
        return;
    }
    facturas_ = std::move(*facturas);
    // Counted from facturas_, because the local vector has just been moved from.
    paginas_ = Irpf::Paginas(int(facturas_.size()));
}

FrmConsultaIrpf *FrmConsultaIrpf::Mostrar(FrmPadre &padre, const QDate &inicio, const QDate &fin)
{
    // The two dates matter only when a window is created here; for an open one they are ignored
    // and Cargar_Valores is not run again.
    FrmConsultaIrpf *ventana = padre.hija<FrmConsultaIrpf>();
    if (!ventana) {
        ventana = new FrmConsultaIrpf(padre, inicio, fin);
        padre.mostrarHija(ventana);
        ventana->Cargar_Valores();
        return ventana;
    }
    padre.mostrarHija(ventana);
    return ventana;
}

// QList::value gives 0 for a slot out of range, the same answer as for a slot without a type.
int FrmConsultaIrpf::columnaImporte(int hueco) const { return columnas_.value(hueco); }

void FrmConsultaIrpf::llenar(int hueco, const Irpf::Factura &f)
{
    // A stored date that cannot be converted is shown as its raw text rather than left blank.
    const auto fecha = db::fromDbDate(f.fecha);
    Label1[hueco]->setText(f.codigo.toString());
    Label2[hueco]->setText(fecha ? text::formatDate(*fecha) : f.fecha.toString());
    Label3[hueco]->setText(f.nombre.toString());
    Label4[hueco]->setText(f.dni.toString());
    // The amount moves to its type's column; without a type it is shown in
    // the total column only.
    const int tipo = Irpf::Tipo_Gasto(f.gasto);
    QLabel *importe = Label5[hueco];
    rejilla_->removeWidget(importe);
    // Type 1 goes to column 4 and type 3 to 4 + 3 - 1 = 6. Without a type the label is parked in
    // column 4, hidden by the next line.
    rejilla_->addWidget(importe, hueco + 1, tipo > 0 ? ColumnaTipo1 + tipo - 1 : ColumnaTipo1);
    importe->setVisible(tipo > 0);
    columnas_[hueco] = tipo;
    // Written even when the label is hidden, because the total column copies its text from it
    // below.
    importe->setText(f.total.format(FormatoImporte));
    // Drops the tooltip eventFilter may have left, which would show the amount of the slot's
    // previous invoice.
    importe->setToolTip(QString());
    Label16[hueco]->setText(importe->text());
}

void FrmConsultaIrpf::vaciar(int hueco)
{
    for (QList<QLabel *> *serie : {&Label1, &Label2, &Label3, &Label4, &Label5, &Label16})
        (*serie)[hueco]->clear();
    Label5[hueco]->hide();
    columnas_[hueco] = 0;
}

void FrmConsultaIrpf::mostrarPagina(const Irpf::Paginas::Pagina &pagina)
{
    // A move that writes nothing leaves the page; one that writes clears the
    // slots it does not write, so no invoice stands on a page it is not on.
    if (std::all_of(pagina.begin(), pagina.end(), [](int fila) { return fila < 0; }))
        return;
    // Each entry of the page is an index into facturas_, negative for a slot without an invoice. A
    // page of 15, 16 and thirteen negatives fills the two top slots and empties the rest.
    for (int h = 0; h < Irpf::Paginas::Huecos; ++h) {
        if (pagina[h] < 0)
            vaciar(h);
        else
            llenar(h, facturas_[size_t(pagina[h])]);
    }
}

void FrmConsultaIrpf::Cargar_Valores()
{
    // With no invoices or after a failed read there is nothing to fill, and the total boxes keep
    // their initial 0.
    if (facturas_.empty() || !totales_)
        return;
    const Irpf::Paginas::Pagina pagina = paginas_.Primera();
    bool sinTipo = false;
    for (int fila : pagina) {
        if (fila >= 0) {
            const QVariant &gasto = facturas_[size_t(fila)].gasto;
            // Looks at the stored value itself, null or empty text, and not at the column number
            // Tipo_Gasto derives from it.
            sinTipo = sinTipo || gasto.isNull() || gasto.toString().isEmpty();
        }
    }
    mostrarPagina(pagina);
    for (int t = 0; t < Irpf::NumTipos; ++t) {
        // Index t holds type t + 1. A type without a total is skipped and its box keeps the
        // initial 0.
        if (totales_->tipo[size_t(t)])
            Total[t]->setText(totales_->tipo[size_t(t)]->format(FormatoImporte));
    }
    if (totales_->todos)
        Total[Irpf::NumTipos]->setText(totales_->todos->format(FormatoImporte));
    // Comes last, so the page and the totals are already in place while the message waits for an
    // answer.
    if (sinTipo)
        ui::msgBox(QStringLiteral("Hay facturas de compras que no tienen un TIPO DE GASTO establecido, por favor revise "
                                  "las facturas."),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("AVISO IMPORTANTE"));
}

// The position lives in paginas_: each move changes it there and returns the indices to draw.
void FrmConsultaIrpf::CmdSiguiente_Click() { mostrarPagina(paginas_.Siguiente()); }

void FrmConsultaIrpf::CmdAnterior_Click() { mostrarPagina(paginas_.Anterior()); }

void FrmConsultaIrpf::CmdImprimir_Click()
{
    const auto eleccion = ui::choosePrinter(QString(), true);
    if (!eleccion)
        return;  // cancelled: nothing printed, nothing said
    QString error;
    std::unique_ptr<print::Surface> hoja;
    // An output file in the choice means a PDF; without one the named printer is opened.
    if (eleccion->outputFile.isEmpty())
        hoja = print::openPrinter(eleccion->printerName, &error);
    else
        hoja = print::PainterSurface::forPdf(eleccion->outputFile);
    if (!hoja) {
        ui::msgBox(error, ui::Buttons::Ok);
        return;
    }
    hoja->setOrientation(print::Orientation::Landscape);
    hoja->setCopies(eleccion->copies);
    QStringList totales;
    // The totals are taken as the boxes show them, types first and the overall total last, so
    // paper and screen carry the same figures in the same format.
    for (const QLineEdit *caja : std::as_const(Total))
        totales << caja->text();
    // Receives the whole of facturas_, whichever page is on screen.
    ImpresionIrpf::Imprimir_Listado(*hoja, padre_.sesion.Empresa, os::hoy(), facturas_, totales);
    // Touches the paging position and draws nothing: the slots keep their invoices until the next
    // paging button, which moves on from the new position.
    paginas_.Al_Final();
    if (!hoja->endDoc())
        ui::msgBox(hoja->errorString(), ui::Buttons::Ok);
}

bool FrmConsultaIrpf::eventFilter(QObject *watched, QEvent *event)
{
    // Releasing a mouse button over an amount shows it beside the pointer.
    if (event->type() == QEvent::MouseButtonRelease) {
        // The cast gives null for anything but a QLabel, and the list test keeps the tooltip to
        // the amount labels.
        if (auto *l = qobject_cast<QLabel *>(watched); l && Label5.contains(l))
            l->setToolTip(l->text());
    }
    // The event is passed on and not consumed, so the label still handles its own mouse release.
    return QWidget::eventFilter(watched, event);
}
