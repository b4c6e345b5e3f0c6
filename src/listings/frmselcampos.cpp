/*
 * Lays out the window that prepares a listing and passes the result to the viewer. Cargar_Campos
 * has to run before the window is of use: it resets the widgets through estadoDeCarga and then
 * lays a column set's captions, ticks, locks and arrays over them. CmdListar_Click reads the
 * widgets back with marcas() and filtros(), has columns and statements made from them and fills
 * FrmListados. The two date boxes share one calendar, and destino_ tells it which box to fill.
 */
#include "listings/frmselcampos.h"

#include "listings/frmlistados.h"
#include "platform/os/processes.h"
#include "platform/os/reloj.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/popupcalendar.h"
#include "platform/ui/widgets.h"
#include "shell/frmpadre.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Titulo = QStringLiteral("Preparacion de Listados");

// Puts the label in column 0 and the box in column 1, which leaves column 2 free for a calendar or
// search button. The label is added first, and the constructor counts on that to find Label7. The
// object name matters too, as CmdListar_Click looks up a rejected box by it.
QLineEdit *caja(const QString &nombre, const QString &caption, QGridLayout *rejilla, int fila, QWidget *padre)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nombre);
    auto *etiqueta = new QLabel(caption, padre);
    ui::setCaption(etiqueta, c);
    ui::installFocusColour(c);
    rejilla->addWidget(etiqueta, fila, 0);
    rejilla->addWidget(c, fila, 1);
    return c;
}

QGroupBox *marco(const QString &nombre, const QString &caption, QWidget *padre)
{
    auto *g = new QGroupBox(caption, padre);
    g->setObjectName(nombre);
    return g;
}

}  // namespace

FrmSelCampos::FrmSelCampos(FrmPadre &padre) : QWidget(&padre), padre_(padre)
{
    // A child widget that was not hidden explicitly appears together with its parent; this keeps
    // the window out of sight until show() is called on it.
    hide();
    // Instancia finds the open window by this exact name, so changing it here alone would create a
    // second window on the next call.
    setObjectName(QStringLiteral("FrmSelCampos"));
    setWindowTitle(Titulo);

    auto *titulo = ui::heading(QStringLiteral("PREPARACION DE LISTADOS"), this);
    LblListado = new QLabel(this);
    LblListado->setObjectName(QStringLiteral("LblListado"));
    LblListado->setAlignment(Qt::AlignCenter);

    // The field slots, the amount slots and the sort options, two columns each.
    auto *fraCampos = marco(QStringLiteral("Frame1"), QStringLiteral("Campos que Desea Listar"), this);
    auto *rejillaCampos = new QGridLayout(fraCampos);
    auto *fraOrden = marco(QStringLiteral("Frame3"), QStringLiteral("Ordenado por"), this);
    auto *rejillaOrden = new QGridLayout(fraOrden);
    auto *grupoOrden = new QButtonGroup(this);
    for (int i = 0; i < Listados::MaxCampos; ++i) {
        Campo[i] = new QCheckBox(fraCampos);
        Campo[i]->setObjectName(QStringLiteral("Campo_%1").arg(i));
        // Ten slots fill a column before the next one begins: slot 9 lands in row 9 of column 0,
        // slot 10 in row 0 of column 1.
        rejillaCampos->addWidget(Campo[i], i % 10, i / 10);
        // clicked is emitted for the user's clicks but not for setChecked(), so code that ticks a
        // box has to call Campo_Click itself, as Cargar_Campos does.
        connect(Campo[i], &QCheckBox::clicked, this, [this, i] { Campo_Click(i); });
        OptOrden[i] = new QRadioButton(fraOrden);
        OptOrden[i]->setObjectName(QStringLiteral("OptOrden_%1").arg(i));
        grupoOrden->addButton(OptOrden[i], i);
        rejillaOrden->addWidget(OptOrden[i], i % 10, i / 10);
    }
    auto *fraCantidades = marco(QStringLiteral("Frame2"), QStringLiteral("Campos de Cantidades"), this);
    auto *rejillaCantidades = new QGridLayout(fraCantidades);
    for (int j = 0; j < Listados::MaxCantidades; ++j) {
        Cantidades[j] = new QCheckBox(fraCantidades);
        Cantidades[j]->setObjectName(QStringLiteral("Cantidades_%1").arg(j));
        rejillaCantidades->addWidget(Cantidades[j], j % 4, j / 4);
    }
    auto *fraDireccion = marco(QStringLiteral("Frame4"), QStringLiteral("Tipo de Ordenacion"), this);
    auto *filaDireccion = new QVBoxLayout(fraDireccion);
    OptAscendente = new QRadioButton(QStringLiteral("Orden Ascendente"), fraDireccion);
    OptAscendente->setObjectName(QStringLiteral("OptAscendente"));
    OptDescendente = new QRadioButton(QStringLiteral("Orden Descendente"), fraDireccion);
    OptDescendente->setObjectName(QStringLiteral("OptDescendente"));
    filaDireccion->addWidget(OptAscendente);
    filaDireccion->addWidget(OptDescendente);

    // The filters.
    FraFecha = marco(QStringLiteral("FraFecha"), QStringLiteral("Seleccione Fechas"), this);
    auto *rejillaFecha = new QGridLayout(FraFecha);
    TxtFechaIni = caja(QStringLiteral("TxtFechaIni"), QStringLiteral("Fecha Inicial"), rejillaFecha, 0, FraFecha);
    TxtFechaFin = caja(QStringLiteral("TxtFechaFin"), QStringLiteral("Fecha Final"), rejillaFecha, 1, FraFecha);
    TxtFechaIni->setMaxLength(10);
    TxtFechaFin->setMaxLength(10);
    Command1 = ui::pictureButton(QStringLiteral("Command1"), QStringLiteral("buscar"), QString(), FraFecha);
    Command1->setAccessibleName(QStringLiteral("Calendario de la fecha inicial"));
    Command2 = ui::pictureButton(QStringLiteral("Command2"), QStringLiteral("buscar"), QString(), FraFecha);
    Command2->setAccessibleName(QStringLiteral("Calendario de la fecha final"));
    rejillaFecha->addWidget(Command1, 0, 2);
    rejillaFecha->addWidget(Command2, 1, 2);
    connect(Command1, &QToolButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QToolButton::clicked, this, [this] { Command2_Click(); });

    Fra_Codigos = marco(QStringLiteral("Fra_Codigos"), QStringLiteral("Seleccione Codigos"), this);
    auto *rejillaCodigos = new QGridLayout(Fra_Codigos);
    TxtCodigoInicial = caja(QStringLiteral("TxtCodigoInicial"), QStringLiteral("Codigo Inicial"), rejillaCodigos, 0,
                            Fra_Codigos);
    TxtCodigoFinal = caja(QStringLiteral("TxtCodigoFinal"), QStringLiteral("Codigo Final"), rejillaCodigos, 1,
                          Fra_Codigos);

    // The customer and the supplier: a code typed or chosen in the search
    // dialog, with the chosen party's name under it.
    struct Parte {
        QGroupBox *&marco;
        QLineEdit *&caja;
        QToolButton *&boton;
        QLabel *&nombre;
        const char *sufijo, *titulo, *caption, *icono, *tip;
        void (FrmSelCampos::*buscar)();
    };
    const Parte partes[2] = {
        {FraCliente, TxtCliente, CmdBuscarCliente, LblCliente, "Cliente", "Seleccione Cliente", "Codigo Cliente",
         "clientes", "Buscar un cliente", &FrmSelCampos::CmdBuscarCliente_Click},
        {FraProveedor, TxtProveedor, CmdBuscarProveedor, LblProveedor, "Proveedor", "Seleccione Proveedor",
         "Codigo Proveedor", "proveedores", "Buscar un proveedor", &FrmSelCampos::CmdBuscarProveedor_Click}};
    // The first four members of a row are references to the window's own pointers, so these
    // assignments set FraCliente, TxtCliente and the rest even though the rows are const. The
    // frame is made first because the other widgets take it as their parent.
    for (const Parte &p : partes) {
        const QString sufijo = QString::fromLatin1(p.sufijo);
        p.marco = marco(QStringLiteral("Fra") + sufijo, QString::fromLatin1(p.titulo), this);
        auto *rejilla = new QGridLayout(p.marco);
        p.caja = caja(QStringLiteral("Txt") + sufijo, QString::fromLatin1(p.caption), rejilla, 0, p.marco);
        p.boton = ui::pictureButton(QStringLiteral("CmdBuscar") + sufijo, QString::fromLatin1(p.icono),
                                    QString::fromLatin1(p.tip), p.marco);
        p.nombre = new QLabel(p.marco);
        p.nombre->setObjectName(QStringLiteral("Lbl") + sufijo);
        rejilla->addWidget(p.boton, 0, 2);
        rejilla->addWidget(p.nombre, 1, 0, 1, 3);
        connect(p.boton, &QToolButton::clicked, this, p.buscar);
    }
    // caja() adds its label to the grid before the edit box, so item 0 is the "Codigo Cliente"
    // label. With that order swapped the cast would give null and the next line would dereference
    // it.
    Label7 = qobject_cast<QLabel *>(FraCliente->layout()->itemAt(0)->widget());
    Label7->setObjectName(QStringLiteral("Label7"));

    FraCantidades = marco(QStringLiteral("FraCantidades"), QStringLiteral("Seleccione Cantidades"), this);
    auto *rejillaImportes = new QGridLayout(FraCantidades);
    TxtCantIni = caja(QStringLiteral("TxtCantIni"), QStringLiteral("Cantidad Inicial"), rejillaImportes, 0,
                      FraCantidades);
    TxtCantFin = caja(QStringLiteral("TxtCantFin"), QStringLiteral("Cantidad Final"), rejillaImportes, 1,
                      FraCantidades);

    FraOtrasOpciones = marco(QStringLiteral("FraOtrasOpciones"), QStringLiteral("Otras Opciones"), this);
    auto *rejillaOtras = new QGridLayout(FraOtrasOpciones);
    CmbTrimestre = new QComboBox(FraOtrasOpciones);
    CmbTrimestre->setObjectName(QStringLiteral("CmbTrimestre"));
    CmbTrimestre->addItems({QStringLiteral("Indiferente"), "1", "2", "3", "4"});
    CmbSujetoPasivo = new QComboBox(FraOtrasOpciones);
    CmbSujetoPasivo->setObjectName(QStringLiteral("CmbSujetoPasivo"));
    CmbSujetoPasivo->addItems({QStringLiteral("Indiferente"), QStringLiteral("Si"), QStringLiteral("No")});
    const QString rotulos[2] = {QStringLiteral("Trimestre de Presentacion"), QStringLiteral("Inversion Sujeto Pasivo")};
    QComboBox *listas[2] = {CmbTrimestre, CmbSujetoPasivo};
    for (int i = 0; i < 2; ++i) {
        auto *etiqueta = new QLabel(rotulos[i], FraOtrasOpciones);
        ui::setCaption(etiqueta, listas[i]);
        rejillaOtras->addWidget(etiqueta, i, 0);
        rejillaOtras->addWidget(listas[i], i, 1);
    }

    CmdVerTeclado = ui::pictureButton(QStringLiteral("CmdVerTeclado"), QStringLiteral("tpv_tactil"), QString(), this);
    CmdVerTeclado->setAccessibleName(QStringLiteral("Teclado en pantalla"));
    CmdListar = ui::pictureButton(QStringLiteral("CmdListar"), QStringLiteral("imprimir"), QString(), this);
    CmdListar->setAccessibleName(QStringLiteral("Listar"));
    CmdCerrar = ui::pictureButton(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"), QString(), this);
    CmdCerrar->setAccessibleName(QStringLiteral("Cerrar esta ventana"));
    connect(CmdVerTeclado, &QToolButton::clicked, this, [] {
        QString error;
        if (!os::startOnScreenKeyboard(&error))
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Exclamation, Titulo);
    });
    connect(CmdListar, &QToolButton::clicked, this, [this] { CmdListar_Click(); });
    connect(CmdCerrar, &QToolButton::clicked, this, [this] { close(); });

    auto *filtros = new QVBoxLayout;
    filtros->addWidget(FraFecha);
    filtros->addWidget(Fra_Codigos);
    filtros->addWidget(FraCliente);
    filtros->addWidget(FraProveedor);
    filtros->addWidget(FraCantidades);
    filtros->addWidget(FraOtrasOpciones);
    filtros->addStretch(1);
    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(fraCampos);
    izquierda->addWidget(fraCantidades);
    auto *centro = new QVBoxLayout;
    centro->addWidget(fraOrden);
    centro->addWidget(fraDireccion);
    auto *cuerpo = new QHBoxLayout;
    cuerpo->addLayout(izquierda);
    cuerpo->addLayout(centro);
    cuerpo->addLayout(filtros);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdVerTeclado);
    botones->addWidget(CmdListar);
    botones->addWidget(CmdCerrar);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(titulo);
    todo->addWidget(LblListado);
    todo->addLayout(cuerpo);
    todo->addLayout(botones);
    todo->addStretch(1);

    Calendario = new ui::PopupCalendar(QStringLiteral("Calendario"), 2500, this);
    Timer1 = Calendario->timer();
    // The day goes to whichever box Command1_Click or Command2_Click last stored in destino_,
    // which is null until one of them has run.
    connect(Calendario, &ui::PopupCalendar::picked, this, [this](const QDate &dia) {
        if (destino_)
            destino_->setText(text::formatDate(dia));
    });

    estadoDeCarga();
    setFocusProxy(CmdListar);
}

// Looks for the window among the descendants of `padre`. A new one is created as its child, so the
// parent owns it and the caller must not delete it.
FrmSelCampos &FrmSelCampos::Instancia(FrmPadre &padre)
{
    if (auto *abierta = padre.findChild<FrmSelCampos *>(QStringLiteral("FrmSelCampos")))
        return *abierta;
    return *new FrmSelCampos(padre);
}

// Runs at the end of the constructor, once the widgets exist, and again at the start of
// Cargar_Campos, so ticks, locks, filters and flags of an earlier listing are wiped. The captions
// of the field and amount boxes are left alone; Cargar_Campos replaces them for the slots it uses.
void FrmSelCampos::estadoDeCarga()
{
    for (int i = 0; i < Listados::MaxCampos; ++i) {
        Campo[i]->setVisible(true);
        Campo[i]->setEnabled(true);
        Campo[i]->setChecked(i == 0);
        OptOrden[i]->setVisible(i == 0);
    }
    OptOrden[0]->setChecked(true);
    for (QCheckBox *c : Cantidades) {
        c->setVisible(true);
        c->setEnabled(true);
        c->setChecked(true);
    }
    OptAscendente->setChecked(true);
    FraFecha->setVisible(true);
    FraCliente->setVisible(true);
    FraProveedor->setVisible(true);
    FraCantidades->setVisible(true);
    Fra_Codigos->setVisible(false);
    FraOtrasOpciones->setVisible(false);
    // The range spans the whole current year: in 2024 the boxes read 01/01/2024 and 31/12/2024.
    const int ano = os::hoy().year();
    TxtFechaIni->setText(QStringLiteral("01/01/%1").arg(ano));
    TxtFechaFin->setText(QStringLiteral("31/12/%1").arg(ano));
    for (QLineEdit *c : {TxtCliente, TxtProveedor})
        c->clear();
    LblCliente->clear();
    LblProveedor->clear();
    FraCliente->setTitle(QStringLiteral("Seleccione Cliente"));
    Label7->setText(QStringLiteral("Codigo Cliente"));
    TxtCodigoInicial->setText(QStringLiteral("0"));
    TxtCodigoFinal->setText(QStringLiteral("99999999"));
    TxtCantIni->setText(QStringLiteral("3005.06"));
    TxtCantFin->setText(QStringLiteral("999999999.99"));
    CmbTrimestre->setCurrentIndex(0);
    CmbSujetoPasivo->setCurrentIndex(0);
    // Both flags are cleared on a load, so a value put in TicketDetallado before Cargar_Campos is
    // lost.
    TicketDetallado = false;
    Totales_en_Columnas = false;
}

// The order of the steps matters: the reset would undo the others if it came later, and captions
// precede ticks because Campo_Click copies them to the order options. The slot numbers in the
// set's lists index the arrays unchecked, so they must stay below MaxCampos or MaxCantidades.
void FrmSelCampos::Cargar_Campos(const Listados::ConjuntoColumnas &conjunto)
{
    estadoDeCarga();
    const int n = int(conjunto.Campo.size());
    const int m = int(conjunto.Cantidades.size());
    for (int i = 0; i < Listados::MaxCampos; ++i) {
        if (i < n)
            Campo[i]->setText(conjunto.Campo[i]);
        else
            Campo[i]->setVisible(false);
    }
    // The order option of slot 0 is visible from the reset on, without passing through
    // Campo_Click, so it gets its caption here, from the set's own Orden0.
    OptOrden[0]->setText(conjunto.Orden0);
    for (int j = 0; j < Listados::MaxCantidades; ++j) {
        if (j < m) {
            Cantidades[j]->setText(conjunto.Cantidades[j]);
        } else {
            Cantidades[j]->setVisible(false);
            // Unlike the fields after slot 0, the amounts are ticked by the reset, so an unused
            // one must be unticked or marcas() would report it as chosen.
            Cantidades[j]->setChecked(false);
        }
    }
    for (int i : conjunto.CamposMarcados) {
        Campo[i]->setChecked(true);
        Campo_Click(i);
    }
    // Locking stops the user from changing the box, but isChecked() still reads it, so a locked
    // tick counts as a chosen field.
    for (int i : conjunto.CamposBloqueados)
        Campo[i]->setEnabled(false);
    for (int j : conjunto.CantidadesBloqueadas)
        Cantidades[j]->setEnabled(false);
    // The cast selects the Arreglos base, so the assignment replaces that part alone and leaves
    // the widgets and the window's other members as they are.
    static_cast<Listados::Arreglos &>(*this) = conjunto;
    DFormatoImprimir.clear();
    DFormatoExcel.clear();
    // A set that leaves this optional empty keeps the false from estadoDeCarga.
    if (conjunto.Totales_en_Columnas)
        Totales_en_Columnas = *conjunto.Totales_en_Columnas;
    Tipo_Listado = conjunto.Tipo_Listado;
    LblListado->setText(conjunto.Encabezado);
}

// Cargar_Campos makes these three frames visible again, so it has to be called before this. Their
// boxes keep their values while hidden and filtros() still reads them. A caller that wants one of
// the frames must show it after this call.
void FrmSelCampos::Mostrar_Seleccion_Campos()
{
    show();
    padre_.mostrarHija(this, true, false);
    FraCantidades->hide();
    FraCliente->hide();
    FraProveedor->hide();
}

// The caption is copied at the moment of ticking, so a hidden order option may hold the text of an
// earlier listing, which is replaced before the option is seen again.
void FrmSelCampos::Campo_Click(int Index)
{
    if (Campo[Index]->isChecked()) {
        OptOrden[Index]->setVisible(true);
        OptOrden[Index]->setText(Campo[Index]->text());
    } else {
        OptOrden[Index]->setVisible(false);
    }
}

void FrmSelCampos::Command1_Click()
{
    destino_ = TxtFechaIni;
    // The year is taken from the last four characters of AnoActual: a text ending in 2023 gives 1
    // January 2023. If they are not a number, toInt() returns 0 and the current year is used
    // instead.
    const int ano = padre_.sesion.AnoActual.right(4).toInt();
    Calendario->openUnder(TxtFechaIni, QDate(ano > 0 ? ano : os::hoy().year(), 1, 1));
}

void FrmSelCampos::Command2_Click()
{
    destino_ = TxtFechaFin;
    Calendario->openUnder(TxtFechaFin, os::hoy());
}

// Table, caller tag and receiver are set before the dialog is shown. The choice comes back through
// Cliente_SelCampos or Proveedor_SelCampos, not as the return value; the dialog is returned so
// that the supplier search can add its Enlazar_Codigo call.
FrmBuscarCliente &FrmSelCampos::buscarParte(const QString &tabla)
{
    FrmBuscarCliente &buscador = FrmBuscarCliente::Instancia(padre_);
    buscador.Tabla = tabla;
    buscador.Llamado = QStringLiteral("SelCampos");
    buscador.setReceptor(this);
    padre_.mostrarHija(&buscador, true, false);
    return buscador;
}

void FrmSelCampos::CmdBuscarCliente_Click() { buscarParte(QStringLiteral("T_CLIENTES")); }

void FrmSelCampos::CmdBuscarProveedor_Click()
{
    buscarParte(QStringLiteral("T_PROVEEDORES")).Enlazar_Codigo(QStringLiteral("COD_PRO"));
}

// Only the code matters to the listing, since filtros() reads TxtCliente; the name in the label is
// there for the user.
void FrmSelCampos::Cliente_SelCampos(const QString &codigo, const QString &nombre)
{
    TxtCliente->setText(codigo);
    LblCliente->setText(nombre);
}

void FrmSelCampos::Proveedor_SelCampos(const QString &codigo, const QString &nombre)
{
    TxtProveedor->setText(codigo);
    LblProveedor->setText(nombre);
}

// Takes one entry per slot, hidden slots included, so a position in the caption lists is the slot
// number. orden stays -1 if no order option is checked.
Listados::Marcas FrmSelCampos::marcas() const
{
    Listados::Marcas m;
    m.orden = -1;
    for (int i = 0; i < Listados::MaxCampos; ++i) {
        m.campos[i] = Campo[i]->isChecked();
        m.captionsCampos << Campo[i]->text();
        if (OptOrden[i]->isChecked())
            m.orden = i;
    }
    for (int j = 0; j < Listados::MaxCantidades; ++j) {
        m.cantidades[j] = Cantidades[j]->isChecked();
        m.captionsCantidades << Cantidades[j]->text();
    }
    m.descendente = OptDescendente->isChecked();
    return m;
}

// Passes on the raw text of the boxes, those in hidden frames included. Nothing is checked here;
// Construir_Sentencias answers with ErrorEntrada when it rejects an entry.
Listados::Filtros FrmSelCampos::filtros() const
{
    Listados::Filtros f;
    f.FechaIni = TxtFechaIni->text();
    f.FechaFin = TxtFechaFin->text();
    f.Cliente = TxtCliente->text();
    f.Proveedor = TxtProveedor->text();
    f.CodigoIni = TxtCodigoInicial->text();
    f.CodigoFin = TxtCodigoFinal->text();
    f.CantIni = TxtCantIni->text();
    f.CantFin = TxtCantFin->text();
    f.Trimestre = CmbTrimestre->currentText();
    f.SujetoPasivo = CmbSujetoPasivo->currentText();
    return f;
}

// A rejected box ends the action before the viewer is touched. A failing query does not: the
// viewer is still titled, shown and laid out, and the message follows at the end.
bool FrmSelCampos::CmdListar_Click()
{
    const Listados::Marcas m = marcas();
    const Listados::Preparacion p = Listados::Preparar_Columnas(*this, m);
    const auto construidas = Listados::Construir_Sentencias(Tipo_Listado, p, filtros());
    if (const auto *mal = std::get_if<Listados::ErrorEntrada>(&construidas)) {
        ui::msgBox(mal->mensaje, ui::Buttons::Ok, ui::Icon::Exclamation, Titulo);
        // The rejected box is identified by its object name, so the names given in the constructor
        // must match those in ErrorEntrada; an unknown name leaves the focus where it was.
        if (auto *caja = findChild<QWidget *>(mal->caja))
            caja->setFocus();
        return false;
    }
    const Listados::Sentencias &s = std::get<Listados::Sentencias>(construidas);
    FrmListados &visor = FrmListados::Instancia(padre_);
    visor.TicketDetallado = TicketDetallado;
    visor.Preparar_Grid(p, DFormatoImprimir, DFormatoExcel);
    QString error;
    bool ok = visor.Fijar_Listado(s.principal, &error);
    visor.Title = s.Title;
    visor.Condition = s.Condition;
    visor.DTA_Totales->setVisible(s.conDesglose);
    visor.FraTotales->setVisible(s.conTotales);
    // After a failure the && skips the remaining queries, so `error` still holds the message of
    // the first one that failed.
    ok = ok && visor.Fijar_Totales(s.totales, &error);
    ok = ok && visor.Fijar_Desglose(s.desglose, &error);
    visor.LbLTitulo->setText(visor.Title);
    visor.LblCondicion->setText(visor.Condition);
    visor.Mostrar();
    int cancel = 0;
    visor.DTA_Listado_ColResize(0, cancel);
    // Uses the snapshot taken at the start, so the totals follow the same ticks as the columns.
    visor.Preparar_Totales(Listados::Preparar_Totales(*this, m));
    visor.DTA_Listado->setFocus();
    visor.Actualizar_Tamanos();
    if (!ok) {
        ui::msgBox(QStringLiteral("No se ha podido obtener el listado.\n") + error, ui::Buttons::Ok,
                   ui::Icon::Critical, Titulo);
        return false;
    }
    return true;
}
