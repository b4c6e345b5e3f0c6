/*
 * One window serves two runs over the journal entries of the working year: renumbering them, and
 * looking for one that does not balance. ReorganizarAsientos_Click or AnalDescuadres_Click shows
 * the window, dresses it for its run and leaves a tag in Llamado; CmdEmpezar_Click reads that tag
 * to choose the run. Each run opens its own connection to the firm's data base, leaves the work to
 * Herramientas and turns the result into progress and a message box.
 */
#include "journal/frmherramientas.h"

#include "journal/frmlibrodiario.h"
#include "journal/herramientas.h"
#include "platform/os/programfolder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString TituloFin = QStringLiteral("Proceso Finalizado");

}  // namespace

// Builds what both runs share. The titles, the tag and the choice of visible widgets are left to
// the two functions that open the window for a run.
FrmHerramientas::FrmHerramientas(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmHerramientas"));
    // The current directory belongs to the whole process, so this changes how relative paths
    // resolve everywhere, not just in this window.
    QDir::setCurrent(os::programFolder());

    LbLTitulo = ui::heading(QString(), this);
    LbLTitulo->setObjectName(QStringLiteral("LbLTitulo"));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = new QLabel(QStringLiteral("Empezar desde el asiento"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The analysis starts at entry 1 unless the user types another number. As the window is reused
    // while it stays loaded, a typed number is still there the next time.
    TxtDesdeAsiento = new QLineEdit(QStringLiteral("1"), Frame1);
    TxtDesdeAsiento->setObjectName(QStringLiteral("TxtDesdeAsiento"));
    ui::selectAllOnFocus(TxtDesdeAsiento);
    Label1->setBuddy(TxtDesdeAsiento);
    Label3 = new QLabel(QStringLiteral("Evite usar el equipo mientras se realiza el proceso, ademas se le recomienda "
                                       "que antes realice una copia de seguridad."),
                        Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    BarraProgreso = new QProgressBar(Frame1);
    BarraProgreso->setObjectName(QStringLiteral("BarraProgreso"));
    // The scale is a percentage, the same one Poner_Progreso receives. The bar's own text is off
    // because Label2 shows the figure beside it.
    BarraProgreso->setRange(0, 100);
    BarraProgreso->setValue(0);
    BarraProgreso->setTextVisible(false);
    BarraProgreso->setAccessibleName(QStringLiteral("Progreso"));
    Label2 = new QLabel(QStringLiteral("0%"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Picture buttons without tooltips: their accessible names say what they do.
    auto *empezar = ui::pictureButton(QStringLiteral("CmdEmpezar"), QStringLiteral("abrir"), QString(), Frame1);
    empezar->setAccessibleName(QStringLiteral("Empezar"));
    auto *cerrar = ui::pictureButton(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"), QString(), Frame1);
    cerrar->setAccessibleName(QStringLiteral("Cerrar"));
    CmdEmpezar = empezar;
    CmdCerrar = cerrar;
    connect(CmdEmpezar, &QAbstractButton::clicked, this, &FrmHerramientas::CmdEmpezar_Click);
    connect(CmdCerrar, &QAbstractButton::clicked, this, &FrmHerramientas::CmdCerrar_Click);

    auto *desde = new QHBoxLayout;
    desde->addWidget(Label1);
    desde->addWidget(TxtDesdeAsiento);
    desde->addStretch(1);
    auto *barra = new QHBoxLayout;
    barra->addWidget(BarraProgreso, 1);
    barra->addWidget(Label2);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdEmpezar);
    botones->addWidget(CmdCerrar);
    auto *marco = new QVBoxLayout(Frame1);
    marco->addLayout(desde);
    marco->addWidget(Label3);
    marco->addLayout(barra);
    marco->addLayout(botones);

    // Groups the heading and the frame in one widget, so that they are centred together.
    auto *todo = new QWidget(this);
    auto *columna = new QVBoxLayout(todo);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(LbLTitulo);
    columna->addWidget(Frame1);
    todo->setMinimumWidth(520);
    ui::centreFrame(this, todo);
}

// There is one window for both runs: asking for the other run while it is open changes the open
// window instead of adding a second.
FrmHerramientas *FrmHerramientas::Mostrar(FrmPadre &padre)
{
    FrmHerramientas *ventana = padre.hija<FrmHerramientas>();
    if (!ventana)
        ventana = new FrmHerramientas(padre);
    padre.mostrarHija(ventana, true, false);
    return ventana;
}

// The window may still be dressed for the analysis, so each text and each visible or hidden widget
// that AnalDescuadres_Click sets is set here too. A new difference between the runs has to be
// written in both functions.
FrmHerramientas *FrmHerramientas::ReorganizarAsientos_Click(FrmPadre &padre)
{
    FrmHerramientas *w = Mostrar(padre);
    w->setWindowTitle(QStringLiteral("Reorganizar Numeros de Asientos"));
    w->Frame1->setTitle(QStringLiteral("Reorganizacion de Numeros de Asientos"));
    w->Label1->hide();
    w->TxtDesdeAsiento->hide();
    w->Label3->show();
    w->Llamado = QStringLiteral("ReAsientos");
    w->LbLTitulo->setText(QStringLiteral("REORGANIZAR NUMEROS DE ASIENTOS"));
    w->CmdEmpezar->setFocus();
    return w;
}

// The counterpart of ReorganizarAsientos_Click: the starting entry is asked for, and the advice
// about making a copy first is hidden.
FrmHerramientas *FrmHerramientas::AnalDescuadres_Click(FrmPadre &padre)
{
    FrmHerramientas *w = Mostrar(padre);
    w->Frame1->setTitle(QStringLiteral("Analisis de Descuadres"));
    w->setWindowTitle(QStringLiteral("Analisis de Descuadres"));
    w->Llamado = QStringLiteral("AnalDescuadres");
    w->LbLTitulo->setText(QStringLiteral("ANALISIS DE DESCUADRES"));
    w->TxtDesdeAsiento->show();
    w->Label1->show();
    w->Label3->hide();
    // Comes after show(), since the other run leaves this box hidden and a hidden widget cannot
    // take the focus.
    w->TxtDesdeAsiento->setFocus();
    return w;
}

// The comparison is exact, letter case included; with another tag the button does nothing.
void FrmHerramientas::CmdEmpezar_Click()
{
    if (Llamado == QLatin1String("AnalDescuadres"))
        Analizar_Descuadres();
    else if (Llamado == QLatin1String("ReAsientos"))
        Reorganizar_Asientos();
}

void FrmHerramientas::CmdCerrar_Click() { close(); }

// The bar takes whole numbers, so 33.9 moves it to 33, while the label shows the caller's text as
// it comes. QProgressBar ignores values outside its range of 0 to 100.
void FrmHerramientas::Poner_Progreso(double valor, const QString &etiqueta)
{
    BarraProgreso->setValue(int(valor));
    Label2->setText(etiqueta);
}

// Runs in the window's own thread, so the window answers only when the progress callback lets it.
// The results are tested from the most particular to the most general, and each one that is not a
// full success returns with its own message.
void FrmHerramientas::Reorganizar_Asientos()
{
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    if (!conexion.isOpen()) {
        ui::msgBox(conexion.lastError(), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    qint64 vistas = 0;
    // The callback captures `vistas` by reference, so it must not be kept beyond this call. Events
    // are handled on every 1000th report: 2500 reports give two chances to paint. User input is
    // left out, so a click on start or close cannot act in the middle of the run.
    const auto r = Herramientas::Reorganizar_Asientos(padre_.sesion, conexion, padre_.sesion.AnoActual,
                                                      [this, &vistas](const Herramientas::Progreso &p) {
                                                          Poner_Progreso(p.valor, p.etiqueta);
                                                          // Let the window paint now and then.
                                                          if (++vistas % 1000 == 0)
                                                              QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                                      });
    // Must stand before the plain failure test, which would also catch this case: a run stopped
    // with entries in `retenidos` is shown as a warning, not as a critical error.
    if (!r.ok && !r.retenidos.isEmpty()) {
        ui::msgBox(r.error, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Reorganizar Asientos"));
        return;
    }
    if (!r.ok) {
        // Nothing was renumbered: the run is one transaction.
        ui::msgBox(r.error, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    // The run went well but touched no lines, so the user is told there was nothing to do instead
    // of reading the success message.
    if (r.lineas == 0) {
        ui::msgBox(QStringLiteral("No hay datos que reorganizar."), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("Reorganizar Asientos"));
        return;
    }
    ui::msgBox(QStringLiteral("El proceso de reorganizacion de asientos finalizo con exito"), ui::Buttons::Ok,
               ui::Icon::Information, TituloFin);
}

// The starting entry is checked before a connection is opened. Spaces around the number are
// dropped, so " 15 " is 15, while an empty box, "12a", "3.5" or a number too large for 32 bits is
// refused and the focus goes back to the box.
void FrmHerramientas::Analizar_Descuadres()
{
    bool entero = false;
    const qint32 desde = TxtDesdeAsiento->text().trimmed().toInt(&entero);
    if (!entero) {
        ui::msgBox(QStringLiteral("El asiento inicial \"%1\" no es un numero entero").arg(TxtDesdeAsiento->text()),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Analisis de Descuadres"));
        TxtDesdeAsiento->setFocus();
        return;
    }
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    // A connection that did not open is turned into a failed result carrying its error, so the
    // single test below covers both kinds of failure.
    const auto a = conexion.isOpen() ? Herramientas::Analizar_Descuadres(conexion, padre_.sesion.AnoActual, desde)
                                     : Herramientas::Analisis{false, conexion.lastError(), false, {}, {}};
    if (!a.ok) {
        ui::msgBox(a.error, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    if (!a.hayAsientos) {
        ui::msgBox(QStringLiteral("No hay ningun asiento mayor o igual que el seleccionado"), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QStringLiteral("No hay asientos que reorganizar"));
    } else if (a.descuadrado) {
        // The bar stays at the point the analysis reports, not at 100. The journal is opened at
        // the entry before the message appears, so it is ready to be corrected when the user
        // closes the box; the return keeps the closing success message away.
        Poner_Progreso(a.progreso.valor, a.progreso.etiqueta);
        FrmLibroDiario::Abrir_Asiento(padre_, *a.descuadrado);
        ui::msgBox(QStringLiteral("Se ha encontrado que este asiento esta descuadrado. Ahora puede cuadrarlo"),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Asiento Descuadrado"));
        return;
    }
    Poner_Progreso(100, QStringLiteral("100 %"));
    ui::msgBox(QStringLiteral("El proceso de analisis de descuadres ha finalizado con exito"), ui::Buttons::Ok,
               ui::Icon::Information, TituloFin);
}
