/*
 * Shows one window for two accounting statements and prints the one it was opened for. Abrir
 * replaces any window already open, fills in the session's year and shows one of two print
 * buttons. That button's handler checks that the required boxes are filled, gathers the input and
 * hands it to imprimirEstado, which opens the company's data base, runs the statement's own check,
 * asks for a printer, lays out the whole document in memory and only then sends it. The
 * profit-and-loss run also writes its result to the journal, once the printout has gone out. Both
 * calendar buttons share one popup, and Campo_Fecha tells it which box to fill.
 */
#include "statements/frmperdidasyganancias.h"

#include "platform/os/programfolder.h"
#include "platform/os/reloj.h"
#include "platform/print/paintersurface.h"
#include "platform/print/printers.h"
#include "platform/print/recordingsurface.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/popupcalendar.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "statements/cuentasanuales.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sends the laid-out statement to the chosen printer (or PDF file) as one
// job; false, the user told, when it did not go out whole.
bool enviar(const print::RecordingSurface &hoja, const ui::PrinterChoice &eleccion)
{
    // Filled by openPrinter when it gives no printer; the message below shows it.
    QString error;
    std::unique_ptr<print::Surface> impresora;
    // An empty file name means a real printer; otherwise the same recorded pages are drawn into a
    // PDF, so both outputs share one layout.
    if (eleccion.outputFile.isEmpty())
        impresora = print::openPrinter(eleccion.printerName, &error);
    else
        impresora = print::PainterSurface::forPdf(eleccion.outputFile);
    if (!impresora) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
        return false;
    }
    // The number of copies is set before replay, so it is in place when the first page is drawn.
    impresora->setCopies(eleccion.copies);
    hoja.replay(*impresora);
    // Replaying does not prove the job was completed; endDoc gives the final answer, and a false
    // here keeps the caller from running the step that follows a good printout.
    if (!impresora->endDoc()) {
        ui::msgBox(QStringLiteral("No se ha podido completar la impresion.\n") + impresora->errorString(),
                   ui::Buttons::Ok, ui::Icon::Critical);
        return false;
    }
    return true;
}

void avisar(const QString &texto, const QString &titulo = QString())
{
    ui::msgBox(texto, ui::Buttons::Ok, ui::Icon::Exclamation, titulo);
}

}  // namespace

// Builds the widgets and their connections but leaves the title, the period and the year empty,
// and both print buttons in place; Abrir sets those for the chosen statement.
FrmPerdidasYGanancias::FrmPerdidasYGanancias(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmPerdidasYGanancias"));
    // This changes the working directory of the whole process, so relative paths used after it
    // start from the program's folder, in other windows too.
    QDir::setCurrent(os::programFolder());

    LbLTitulo = ui::heading(QString(), this);
    LbLTitulo->setObjectName(QStringLiteral("LbLTitulo"));

    const auto etiqueta = [this](const char *nombre, const QString &texto) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    // Takes the label as well, because the caption is tied to the box here; each label must
    // therefore be created before its box.
    const auto caja = [this](const char *nombre, QLabel *titulo) {
        auto *c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nombre));
        ui::setCaption(titulo, c);
        ui::installFocusColour(c);
        return c;
    };
    const auto calendario = [this](const char *nombre, const QString &accesible) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setText(QStringLiteral("..."));
        b->setAccessibleName(accesible);
        // Without focus the button is skipped by Tab, and a click on it leaves the cursor in the
        // box being edited.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Label1 = etiqueta("Label1", QStringLiteral("Fecha Inicial"));
    TxtFechaIni = caja("TxtFechaIni", Label1);
    CmdMostrarFecha1 = calendario("CmdMostrarFecha1", QStringLiteral("Calendario de la fecha inicial"));
    Label4 = etiqueta("Label4", QStringLiteral("Fecha Final"));
    TxtFechaFin = caja("TxtFechaFin", Label4);
    CmdMostrarFecha2 = calendario("CmdMostrarFecha2", QStringLiteral("Calendario de la fecha final"));
    Label3 = etiqueta("Label3", QStringLiteral("Año  Actual"));
    TxtAnoActual = caja("TxtAnoActual", Label3);
    Label5 = etiqueta("Label5", QStringLiteral("(Formato AAAA)"));
    Label2 = etiqueta("Label2", QStringLiteral("Otro Año (Opcional)"));
    TxtAnoAnt = caja("TxtAnoAnt", Label2);
    Label6 = etiqueta("Label6", QStringLiteral("(Formato AAAA)"));
    Label7 = etiqueta("Label7", QStringLiteral("Fecha a Mostrar"));
    TxtFechaMostrar = caja("TxtFechaMostrar", Label7);

    const auto imprimir = [this](const char *nombre) {
        auto *b = new QPushButton(QStringLiteral("Imprimir"), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(QStringLiteral("Imprime el listado completo"));
        ui::pressOnEnter(b);
        return b;
    };
    Command1 = imprimir("Command1");
    Command2 = imprimir("Command2");
    connect(Command1, &QAbstractButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QAbstractButton::clicked, this, [this] { Command2_Click(); });
    connect(CmdMostrarFecha1, &QAbstractButton::clicked, this, [this] { CmdMostrarFecha1_Click(); });
    connect(CmdMostrarFecha2, &QAbstractButton::clicked, this, [this] { CmdMostrarFecha2_Click(); });

    // The labelled boxes from top to bottom, each label on its box's left,
    // the calendar buttons and the year hints beside them; the print button
    // (one of the two shows) on the right.
    auto *rejilla = new QGridLayout;
    // Each row holds label, box and the widget beside it; the last row has none, which the null
    // pointer marks. The position in this table is the row in the grid.
    const struct {
        QLabel *etiqueta;
        QLineEdit *caja;
        QWidget *lado;
    } Filas[] = {{Label1, TxtFechaIni, CmdMostrarFecha1},
                 {Label4, TxtFechaFin, CmdMostrarFecha2},
                 {Label3, TxtAnoActual, Label5},
                 {Label2, TxtAnoAnt, Label6},
                 {Label7, TxtFechaMostrar, nullptr}};
    int fila = 0;
    for (const auto &f : Filas) {
        rejilla->addWidget(f.etiqueta, fila, 0);
        rejilla->addWidget(f.caja, fila, 1);
        if (f.lado)
            rejilla->addWidget(f.lado, fila, 2, Qt::AlignLeft);
        ++fila;
    }
    // Both buttons take the same cells, over two rows. This works because Abrir hides one of them;
    // with both visible they would overlap.
    rejilla->addWidget(Command1, 0, 3, 2, 1);
    rejilla->addWidget(Command2, 0, 3, 2, 1);
    rejilla->setColumnMinimumWidth(1, 120);
    // Column 4 holds no widget and takes the spare width, so the boxes do not spread when the
    // window is widened.
    rejilla->setColumnStretch(4, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LbLTitulo);
    layout->addLayout(rejilla);
    layout->addStretch();

    // Each call links one pair, so the chain must run in order without a gap. Qt skips a hidden
    // widget, so Tab goes from the last box to whichever print button shows.
    setTabOrder(TxtFechaIni, TxtFechaFin);
    setTabOrder(TxtFechaFin, TxtAnoActual);
    setTabOrder(TxtAnoActual, TxtAnoAnt);
    setTabOrder(TxtAnoAnt, TxtFechaMostrar);
    setTabOrder(TxtFechaMostrar, Command1);
    setTabOrder(Command1, Command2);

    Calendario = new ui::PopupCalendar(QStringLiteral("Calendario"), 2500, this);
    // The timer comes from the calendar; the window creates none of its own.
    Timer1 = Calendario->timer();
    // The popup does not know which box it was opened for, so the target is read from Campo_Fecha
    // at the moment of picking. While it is still 0 nothing is written.
    connect(Calendario, &ui::PopupCalendar::picked, this, [this](const QDate &dia) {
        if (Campo_Fecha == 1)
            TxtFechaIni->setText(text::formatDate(dia));
        else if (Campo_Fecha == 2)
            TxtFechaFin->setText(text::formatDate(dia));
    });

    // The year is the last four characters of the session's text, so a text ending in 2024 gives
    // 31/12/2024.
    TxtFechaMostrar->setText(QStringLiteral("31/12/") + padre_.sesion.AnoActual.right(4));
}

// Opens the window for the profit-and-loss account when perdidas is true, for the balance sheet
// when false. Both use this class, so opening one also replaces an open window of the other.
FrmPerdidasYGanancias *FrmPerdidasYGanancias::Abrir(FrmPadre &padre, bool perdidas)
{
    // Whatever was typed in an open window is discarded.
    if (FrmPerdidasYGanancias *abierta = padre.hija<FrmPerdidasYGanancias>()) {
        // The old window is deleted at once, not when the event loop next runs, so it is gone
        // before the new one is built and shown.
        abierta->close();
        delete abierta;
    }
    auto *w = new FrmPerdidasYGanancias(padre);
    padre.mostrarHija(w, true, true);
    const QString ano = padre.sesion.AnoActual.right(4);
    // The period starts as the full working year, from 1 January to 31 December, and the user can
    // change it.
    w->TxtFechaIni->setText(QStringLiteral("01/01/") + ano);
    w->TxtFechaFin->setText(QStringLiteral("31/12/") + ano);
    w->TxtAnoActual->setText(ano);
    const QString titulo = perdidas ? QStringLiteral("Perdidas y Ganancias") : QStringLiteral("Balance de Situacion");
    w->setWindowTitle(titulo);
    w->LbLTitulo->setText(titulo);
    // Exactly one button is left visible, which decides what this window can print.
    w->Command1->setVisible(perdidas);
    w->Command2->setVisible(!perdidas);
    w->TxtFechaIni->setFocus();
    return w;
}

FrmPerdidasYGanancias *FrmPerdidasYGanancias::Mnu_PerdyGanan_Click(FrmPadre &padre) { return Abrir(padre, true); }

FrmPerdidasYGanancias *FrmPerdidasYGanancias::BalanceSituacion_Click(FrmPadre &padre) { return Abrir(padre, false); }

void FrmPerdidasYGanancias::CmdMostrarFecha1_Click()
{
    // Must be set before the calendar opens, since the picked handler reads it to choose the box.
    Campo_Fecha = 1;
    Calendario->openUnder(TxtFechaIni, QDate(os::hoy().year(), 1, 1));
}

void FrmPerdidasYGanancias::CmdMostrarFecha2_Click()
{
    Campo_Fecha = 2;
    Calendario->openUnder(TxtFechaFin, os::hoy());
}

// Only empty boxes are caught here, not badly written dates. The comparison year and the date to
// show are not required.
bool FrmPerdidasYGanancias::Faltan_Datos()
{
    if (!TxtFechaIni->text().isEmpty() && !TxtFechaFin->text().isEmpty() && !TxtAnoActual->text().isEmpty())
        return false;
    avisar(QStringLiteral("Faltan datos por introducir, por favor complete los datos necesarios."),
           QStringLiteral("Faltan datos"));
    return true;
}

namespace {

// One printout of a statement: the checks, the printer dialog, the document
// laid out whole and then sent; `escribir` runs once it has gone out.
template <class Estado, class Imprimir, class Escribir>
void imprimirEstado(const Sesion &sesion, const CuentasAnuales::Datos &datos,
                    CuentasAnuales::Fallo (*comprobar)(db::Connection &, const CuentasAnuales::Datos &,
                                                       std::optional<CuentasAnuales::PlanLeido> *),
                    Imprimir imprimir, Escribir escribir)
{
    // The connection is local to one printout, so it lasts through the check, the layout and the
    // final write, and ends with the function.
    db::Connection conexion = Configuracion::Conexion_Empresa(sesion);
    if (!conexion.isOpen()) {
        ui::msgBox(conexion.lastError(), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    std::optional<CuentasAnuales::PlanLeido> plan;
    // A Fallo that tests true is a reason not to print. The check comes before the printer dialog,
    // so the user is not asked for a printer in vain.
    if (const CuentasAnuales::Fallo fallo = comprobar(conexion, datos, &plan)) {
        avisar(fallo.texto, fallo.titulo);
        return;
    }
    const auto eleccion = ui::choosePrinter();
    // Cancelling the dialog ends the printout without a message and with nothing laid out.
    if (!eleccion)
        return;
    // Declared before estado, which draws on it, so that it is destroyed after it.
    print::RecordingSurface hoja;
    Estado estado(hoja, conexion, datos);
    // A plan already read by the check is handed on to the statement; when the check gave none,
    // the statement runs without this call.
    if (plan)
        estado.Usar_Plan(*plan);
    QString error;
    const auto resultado = imprimir(estado, &error);
    // The result is an optional amount for one statement and a bool for the other, and both can be
    // tested this way. An optional holding 0.00 still counts as success, so a year that breaks
    // even is printed. On failure nothing has reached the printer yet.
    if (!resultado) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    // The order matters: a job that failed must not leave its result written in the data base.
    if (enviar(hoja, *eleccion))
        escribir(conexion, resultado);
}

}  // namespace

CuentasAnuales::Datos FrmPerdidasYGanancias::Datos_Impresion() const
{
    return {padre_.sesion.Empresa, TxtFechaMostrar->text(), padre_.sesion.AnoActual, TxtAnoAnt->text()};
}

void FrmPerdidasYGanancias::Command1_Click()
{
    if (Faltan_Datos())
        return;
    const CuentasAnuales::Datos datos = Datos_Impresion();
    // The captured datos is used again after printing, so the result is written for the same year
    // that was printed, even if the window has changed meanwhile.
    imprimirEstado<CuentasAnuales::PerdidasYGanancias>(
        padre_.sesion, datos, &CuentasAnuales::Comprobar_Perdidas_Ganancias,
        [](CuentasAnuales::PerdidasYGanancias &e, QString *error) { return e.Command1_Click(error); },
        [&](db::Connection &conexion, const std::optional<db::Money> &VI) {
            QString error;
            // VI holds a value here because imprimirEstado stops on an empty one. If the write
            // fails the paper is already out, so the user is only told.
            if (!CuentasAnuales::Escribir_Resultado(conexion, datos.AnoActual, *VI, &error))
                ui::msgBox(QStringLiteral("No se ha podido anotar el resultado del ejercicio en el diario: ") + error,
                           ui::Buttons::Ok, ui::Icon::Critical);
        });
}

void FrmPerdidasYGanancias::Command2_Click()
{
    if (Faltan_Datos())
        return;
    const CuentasAnuales::Datos datos = Datos_Impresion();
    imprimirEstado<CuentasAnuales::Balance>(
        padre_.sesion, datos, &CuentasAnuales::Comprobar_Balance,
        [](CuentasAnuales::Balance &e, QString *error) { return e.Command2_Click(error); },
        [](db::Connection &, bool) {});
}
