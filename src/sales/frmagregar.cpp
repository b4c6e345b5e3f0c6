/*
 * Builds the window in which one sales document is edited and manages its life from opening to
 * closing. The constructor opens the connection, lays out the widgets and wires the signals; Nuevo
 * or Abrir then puts the number, customer, lines and totals into them, and a picked customer
 * arrives through Cliente_Facturas. The text boxes double as storage: cabecera() gathers the
 * header back from them when it is to be written. edicion_ tells whether a line is pending and
 * ValidoParaModificar whether closing writes the header. closeEvent settles the pending line, then
 * the header, then releases the number and wakes the list.
 */
#include "sales/frmagregar.h"
#include "platform/os/reloj.h"

#include "platform/db/money.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/popupcalendar.h"
#include "platform/ui/widgets.h"
#include "sales/frmprincipal.h"
#include "sales/numeracion.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using Documentos::TipoDocumento;

namespace {

const QString FormatoTotal = QStringLiteral("###,##0.00 €");
const QString ErrorTitulo = QStringLiteral("Se ha producido un error:");
constexpr int MaxObservaciones = 100;

QLineEdit *caja(const QString &nombre, QWidget *padre)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nombre);
    return c;
}

}  // namespace

// Leaves numero_ at 0 and the boxes empty, so a new editor is of use only after Nuevo or Abrir has
// filled it. padre_ and tipo_ are kept as references and must outlive the window; lista_ is a
// QPointer, which turns null if the list is destroyed first.
FrmAgregar::FrmAgregar(FrmPadre &padre, FrmPrincipal &lista, const TipoDocumento &tipo)
    : padre_(padre), lista_(&lista), tipo_(tipo)
{
    setObjectName(QStringLiteral("FrmAgregar"));
    resize(980, 620);
    // The optional lets the connection be opened in the body instead of the initialiser list.
    // Later code dereferences conexion_ without testing it, so it has to be filled here, before
    // any slot can run.
    conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));

    for (int i = 0; i < 8; ++i)
        TxtFinal << caja(QStringLiteral("TxtFinal_%1").arg(i), this);
    TxtFinal8 = new QPlainTextEdit(this);
    TxtFinal8->setObjectName(QStringLiteral("TxtFinal_8"));
    TxtFinal8->setTabChangesFocus(true);
    // QPlainTextEdit has no maximum length of its own, so the limit is applied after each change.
    // Setting the text fires this handler again, but that ends at once: 103 characters are cut to
    // 100, and 100 is not above the limit. The cursor goes to the end because setPlainText leaves
    // it at the start.
    connect(TxtFinal8, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = TxtFinal8->toPlainText();
        if (texto.size() > MaxObservaciones) {
            TxtFinal8->setPlainText(texto.left(MaxObservaciones));
            TxtFinal8->moveCursor(QTextCursor::End);
        }
    });

    // General data: number, date with its calendar, payment form, observations.
    auto *generales = new QGroupBox(QStringLiteral("      DATOS GENERALES"), this);
    generales->setObjectName(QStringLiteral("FrameGenerales"));
    auto *g = new QGridLayout(generales);
    TxtFinal[0]->setParent(generales);
    TxtFinal[0]->setReadOnly(true);
    TxtFinal[0]->setAlignment(Qt::AlignRight);
    QFont negrita = TxtFinal[0]->font();
    negrita.setBold(true);
    TxtFinal[0]->setFont(negrita);
    Label7 = new QLabel(generales);
    Label7->setObjectName(QStringLiteral("Label7"));
    ui::setCaption(Label7, TxtFinal[0]);
    g->addWidget(Label7, 0, 0);
    g->addWidget(TxtFinal[0], 1, 0);
    // Hidden but still in use: its text is where the customer code lives, and cabecera() reads the
    // code back from here.
    TxtFinal[1]->hide();
    TxtFinal[2]->setParent(generales);
    TxtFinal[2]->setAlignment(Qt::AlignRight);
    TxtFinal[2]->setMaxLength(10);
    ui::captionAbove(g, 0, 1, QStringLiteral(" Fecha"), TxtFinal[2]);
    Command7 = ui::pictureButton(QStringLiteral("Command7"), QStringLiteral("calendario"),
                                 QStringLiteral("Calendario"), generales);
    Command7->setText(QStringLiteral("..."));
    Command7->setMinimumSize(0, 0);
    g->addWidget(Command7, 1, 2);
    connect(Command7, &QToolButton::clicked, this, &FrmAgregar::Command7_Click);
    CmbFormaPago = new QComboBox(generales);
    CmbFormaPago->setObjectName(QStringLiteral("CmbFormaPago"));
    // Editable so that a stored payment form outside these four can still be shown; with a fixed
    // list setCurrentText would ignore a text it does not find.
    CmbFormaPago->setEditable(true);
    CmbFormaPago->addItems({QStringLiteral("Contado"), QStringLiteral("Financiado"), QStringLiteral("Tarjeta"),
                            QStringLiteral("Tranf.Banq.")});
    ui::captionAbove(g, 0, 3, QStringLiteral(" Forma de Pago"), CmbFormaPago);
    TxtFinal8->setParent(generales);
    TxtFinal8->setMaximumHeight(TxtFinal[0]->sizeHint().height() * 3);
    ui::captionAbove(g, 2, 0, QStringLiteral("Observaciones"), TxtFinal8, 4);
    g->setColumnStretch(3, 1);
    CmbTipo = new QComboBox(this);
    CmbTipo->setObjectName(QStringLiteral("CmbTipo"));
    CmbTipo->addItems({QStringLiteral("Venta"), QStringLiteral("Alquiler")});
    CmbTipo->hide();

    // The customer, filled only from the customer search or the stored header.
    auto *cliente = new QGroupBox(QStringLiteral("          CLIENTE"), this);
    cliente->setObjectName(QStringLiteral("FrameCliente"));
    auto *c = new QGridLayout(cliente);
    const char *const Captions[7] = {"", "Nombre", "N.I.F.", "Domicilio", "C.P.", "Poblacion", "Cuenta"};
    // A 0 leaves the box at its default length. The array has seven entries for eight boxes, hence
    // the i < 7 test below, which keeps box 7 from reading past the end.
    const int Limites[7] = {0, 0, 9, 45, 5, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The :: is required, because the new variable has the helper's name and already hides it
        // inside its own initialiser.
        QLineEdit *caja = ::caja(QStringLiteral("TxtCliente_%1").arg(i), cliente);
        caja->setReadOnly(true);
        if (i < 7 && Limites[i] > 0)
            caja->setMaxLength(Limites[i]);
        TxtCliente << caja;
    }
    TxtCliente[0]->hide();
    TxtCliente[7]->hide();
    ui::captionAbove(c, 0, 0, QString::fromLatin1(Captions[1]), TxtCliente[1], 3);
    ui::captionAbove(c, 0, 3, QString::fromLatin1(Captions[2]), TxtCliente[2]);
    ui::captionAbove(c, 2, 0, QString::fromLatin1(Captions[3]), TxtCliente[3], 2);
    ui::captionAbove(c, 2, 2, QString::fromLatin1(Captions[4]), TxtCliente[4]);
    ui::captionAbove(c, 2, 3, QString::fromLatin1(Captions[5]), TxtCliente[5]);
    ui::captionAbove(c, 4, 0, QString::fromLatin1(Captions[6]), TxtCliente[6]);
    ChkRE = new QCheckBox(QStringLiteral("Acogido   al RE"), cliente);
    ChkRE->setObjectName(QStringLiteral("ChkRE"));
    // The box only displays the customer's state. Ignoring the mouse and refusing focus keeps the
    // user from changing it without the greyed look of a disabled control; Cliente_Facturas sets
    // it.
    ChkRE->setAttribute(Qt::WA_TransparentForMouseEvents);
    ChkRE->setFocusPolicy(Qt::NoFocus);
    c->addWidget(ChkRE, 5, 1);
    c->setColumnStretch(0, 2);
    c->setColumnStretch(3, 1);

    // These two calls must come after the customer boxes exist, since construirLineas connects to
    // TxtCliente[7].
    QWidget *series = construirSeries();
    QWidget *lineas = construirLineas();

    // The totals.
    auto *totales = new QGridLayout;
    const char *const Totales[5] = {"Base Imp.", "I.V.A.", "RET", "R.E.", "TOTAL"};
    // Total i sits in TxtFinal[3 + i], so "TOTAL" (i = 4) is box 7. mostrarTotales uses the same
    // order, and the two must be changed together.
    for (int i = 0; i < 5; ++i) {
        QLineEdit *t = TxtFinal[3 + i];
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
        ui::captionAbove(totales, 0, i, QString::fromLatin1(Totales[i]), t);
    }

    // The button column at the right.
    struct Boton {
        QToolButton **control;
        const char *nombre;
        const char *icono;
        const char *ayuda;
    };
    // Each entry holds the address of a member pointer, so the loop below can create the button
    // and store it in its member in one step.
    const Boton Botones[] = {
        {&CmdBuscarCliente, "CmdBuscarCliente", "clientes", "Seleccionar el cliente"},
        {&Command1, "Command1", "agregar", "Insertar una linea"},
        {&Command4, "Command4", "articulos", "Insertar una linea de un articulo"},
        {&Command2, "Command2", "modificar", "Modificar la linea"},
        {&Command3, "Command3", "borrar", "Borrar la linea"},
        {&Command5, "Command5", "numeros_serie", "Numeros de serie de la linea"},
        {&CmdBajarLinea, "CmdBajarLinea", "bajar", "Baja la Linea"},
        {&CmdSubirLinea, "CmdSubirLinea", "subir", "Sube la linea"},
        {&CmdCerrar, "CmdCerrar", "cerrar", "Cerrar esta ventana"},
    };
    for (const Boton &b : Botones)
        *b.control = ui::pictureButton(QString::fromLatin1(b.nombre), QString::fromLatin1(b.icono),
                                       QString::fromLatin1(b.ayuda), this);
    // The line buttons wait for the customer.
    for (QToolButton *b : {Command1, Command4, Command2, Command3})
        b->setEnabled(false);
    connect(CmdBuscarCliente, &QToolButton::clicked, this, &FrmAgregar::CmdBuscarCliente_Click);
    connect(Command1, &QToolButton::clicked, this, &FrmAgregar::Command1_Click);
    connect(Command2, &QToolButton::clicked, this, &FrmAgregar::Command2_Click);
    connect(Command3, &QToolButton::clicked, this, &FrmAgregar::Command3_Click);
    connect(Command4, &QToolButton::clicked, this, &FrmAgregar::Command4_Click);
    connect(Command5, &QToolButton::clicked, this, &FrmAgregar::Command5_Click);
    connect(CmdBajarLinea, &QToolButton::clicked, this, &FrmAgregar::CmdBajarLinea_Click);
    connect(CmdSubirLinea, &QToolButton::clicked, this, &FrmAgregar::CmdSubirLinea_Click);
    // Goes through close() so that the button runs the same closeEvent as the window's own close
    // control, with its storing and releasing.
    connect(CmdCerrar, &QToolButton::clicked, this, &QWidget::close);
    auto *columna = new QVBoxLayout;
    for (QToolButton *b : {CmdBuscarCliente, Command1, Command4, Command2, Command3, Command5})
        columna->addWidget(b);
    auto *subirBajar = new QHBoxLayout;
    subirBajar->addWidget(CmdBajarLinea);
    subirBajar->addWidget(CmdSubirLinea);
    columna->addLayout(subirBajar);
    columna->addStretch();
    columna->addWidget(CmdCerrar);

    // With a Maximum height policy these two groups do not grow beyond their natural height, which
    // leaves the spare height to the line grid.
    for (QGroupBox *grupo : {generales, cliente})
        grupo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *clienteYSeries = new QHBoxLayout;
    clienteYSeries->addWidget(cliente, 1);
    clienteYSeries->addWidget(series);
    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(generales);
    izquierda->addLayout(clienteYSeries);
    izquierda->addWidget(lineas, 1);
    izquierda->addLayout(totales);
    auto *todo = new QHBoxLayout(this);
    todo->addLayout(izquierda, 1);
    todo->addLayout(columna);

    Calendario = new ui::PopupCalendar(QStringLiteral("Calendario"), 2300, this);
    Timer1 = Calendario->timer();
    connect(Calendario, &ui::PopupCalendar::picked, this, &FrmAgregar::Calendario_Click);

    for (QLineEdit *box : {TxtFinal[2]})
        ui::installFocusColour(box);
    setTabOrder(TxtFinal[2], CmbFormaPago);
    setTabOrder(CmbFormaPago, TxtFinal8);
}

// There are 1440 twips to the inch, so at 96 dpi 2400 twips give 2400 * 96 / 1440 = 160 pixels.
// The multiplication must come first; in integers, dividing first would turn small widths into 0.
int FrmAgregar::twips(int valor) const { return valor * logicalDpiX() / 1440; }

// The line buttons stay disabled, as the constructor left them, until a customer is chosen. With
// ValidoParaModificar false, closing before that writes no header and just releases the number.
// numero_ must be set before leerLineas, which selects by it.
FrmAgregar *FrmAgregar::Nuevo(FrmPadre &padre, FrmPrincipal &lista, const TipoDocumento &tipo, qint64 numero)
{
    auto *editor = new FrmAgregar(padre, lista, tipo);
    padre.mostrarHija(editor);
    editor->ValidoParaModificar = false;
    editor->numero_ = numero;
    editor->TxtFinal[0]->setText(QString::number(numero));
    editor->TxtFinal[2]->setText(text::formatDate(os::hoy()));
    editor->setWindowTitle(lista.Nombre_Cap + QString::number(numero));
    editor->Label7->setText(tipo.Etiqueta_Numero);
    editor->leerLineas();
    for (int i = 0; i < 7; ++i)
        editor->TxtCliente[i]->clear();
    // Lines already stored under the number (none but by accident) show
    // their totals.
    QString error;
    // The test below asks whether a base sum exists, not whether it differs from zero: a base of
    // 0.00 still goes through mostrarTotales, and only a missing one gives the plain "0" texts.
    const auto totales = Documentos::Totales_Documento(*editor->conexion_, tipo, numero, &error);
    if (totales && totales->Base)
        editor->mostrarTotales(totales);
    else
        for (int i = 3; i <= 7; ++i)
            editor->TxtFinal[i]->setText(QStringLiteral("0"));
    editor->CmbFormaPago->setCurrentText(QStringLiteral("Contado"));
    return editor;
}

// Header and totals are read over a separate local connection before any window is created, so a
// failure leaves nothing to take down.
FrmAgregar *FrmAgregar::Abrir(FrmPadre &padre, FrmPrincipal &lista, const TipoDocumento &tipo, qint64 numero)
{
    db::Connection conexion = Configuracion::Conexion_Empresa(padre.sesion);
    QString error;
    const auto cabecera = Documentos::Leer_Cabecera(conexion, tipo, numero, &error);
    const auto totales = cabecera ? Documentos::Totales_Documento(conexion, tipo, numero, &error) : std::nullopt;
    // Both reads must succeed. An empty error text is taken to mean that the number has no
    // document, and that gets its own message.
    if (!cabecera || !totales) {
        ui::msgBox(error.isEmpty() ? QStringLiteral("El documento %1 ya no existe").arg(numero) : error,
                   ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
        return nullptr;
    }
    auto *editor = new FrmAgregar(padre, lista, tipo);
    padre.mostrarHija(editor);
    editor->ValidoParaModificar = true;
    editor->numero_ = numero;
    editor->TxtFinal[0]->setText(QString::number(numero));
    // A document without a customer shows an empty box, which cabecera() turns back into a null
    // value, so opening and closing does not invent a code.
    editor->TxtFinal[1]->setText(cabecera->CLIENTE.isNull() ? QString() : cabecera->CLIENTE.toString());
    editor->TxtFinal[2]->setText(text::formatDate(cabecera->FECHA));
    editor->CmbFormaPago->setCurrentText(cabecera->FORMA_PAGO);
    editor->TxtFinal8->setPlainText(cabecera->OBSER);
    for (QToolButton *b : {editor->Command1, editor->Command2, editor->Command3, editor->Command4})
        b->setEnabled(true);
    // Needs the code just placed in TxtFinal[1]. Run before leerLineas, it also settles whether
    // the surcharge column is shown by the time the grid is filled.
    editor->Agregar_Datos_Cliente();
    editor->leerLineas();
    editor->mostrarTotales(totales);
    editor->setWindowTitle(lista.Nombre_Cap + editor->TxtFinal[0]->text());
    editor->Label7->setText(tipo.Etiqueta_Numero);
    return editor;
}

// Walks a table of member pointers so that one loop serves the five sums. Without totals, or where
// a single sum is missing, the box is left blank instead of showing 0.
void FrmAgregar::mostrarTotales(const std::optional<Documentos::Totales> &totales)
{
    const std::optional<db::Money> Documentos::Totales::*sumas[5] = {
        &Documentos::Totales::Base, &Documentos::Totales::Iva, &Documentos::Totales::Retencion,
        &Documentos::Totales::Recargo, &Documentos::Totales::Total};
    for (int i = 0; i < 5; ++i) {
        // The conditional yields a temporary optional, which stays alive until the end of the loop
        // body because it is bound to a const reference.
        const auto &suma = totales ? (*totales).*sumas[i] : std::nullopt;
        TxtFinal[3 + i]->setText(suma ? suma->format(FormatoTotal) : QString());
    }
}

// Hands the stored customer to Cliente_Facturas, so a customer read from the data base and one
// picked in the search fill the boxes along the same path.
void FrmAgregar::Agregar_Datos_Cliente()
{
    QString error;
    const auto cliente = Documentos::Leer_Cliente(*conexion_, TxtFinal[1]->text(), &error);
    if (cliente) {
        ClienteFactura datos;
        datos.cajas = cliente->cajas;
        datos.re = cliente->re;
        Cliente_Facturas(datos);
    }
    // Runs even when no customer was read, so a stored document without one can still receive
    // lines and have its header written on closing.
    Command1->setEnabled(true);
    Command4->setEnabled(true);
    ValidoParaModificar = true;
}

void FrmAgregar::Cliente_Facturas(const ClienteFactura &cliente)
{
    for (int i = 0; i < 7; ++i)
        TxtCliente[i]->setText(cliente.cajas[i]);
    // cajas[0] is the customer code. It goes into the visible group's hidden box and also here,
    // and this copy is the one that is stored.
    TxtFinal[1]->setText(cliente.cajas[0]);
    ChkRE->setChecked(cliente.re);
    // This text drives the surcharge display: construirLineas connected its textChanged signal to
    // mostrarRecargo, so a changed flag shows or hides the box and the grid column.
    TxtCliente[7]->setText(cliente.re ? QStringLiteral("1") : QStringLiteral("0"));
    // A line in entry keeps its buttons as they are.
    if (edicion_ == Edicion::Reposo) {
        Command1->setEnabled(true);
        Command4->setEnabled(true);
    }
    ValidoParaModificar = true;
}

// Only opens the search. The choice comes back later through Cliente_Facturas, so nothing in the
// editor changes if the user picks nobody.
void FrmAgregar::CmdBuscarCliente_Click()
{
    FrmBuscarCliente &buscador = FrmBuscarCliente::Instancia(padre_);
    buscador.Tabla = QStringLiteral("T_Clientes");
    buscador.Llamado = QStringLiteral("Facturas");
    buscador.setReceptor(this);
    padre_.mostrarHija(&buscador, true, false);
}

void FrmAgregar::Command7_Click() { Calendario->openUnder(TxtFinal[2], os::hoy()); }

void FrmAgregar::Calendario_Click(const QDate &dia) { TxtFinal[2]->setText(text::formatDate(dia)); }

// Checks the date before writing anything, so on false the caller's structure is untouched.
bool FrmAgregar::cabecera(Documentos::Cabecera *cabecera) const
{
    const auto fecha = text::parseDate(TxtFinal[2]->text());
    if (!fecha) {
        ui::msgBox(QStringLiteral("Error en entrada de datos"), ui::Buttons::Ok, ui::Icon::Critical);
        return false;
    }
    cabecera->COD_FACTV = numero_;
    cabecera->FECHA = *fecha;
    bool esNumero = false;
    // Text that is not a number, the empty box included, becomes a null customer: "" gives null
    // and "125" gives 125.
    const qlonglong cliente = TxtFinal[1]->text().toLongLong(&esNumero);
    cabecera->CLIENTE = esNumero ? QVariant(cliente) : QVariant();
    cabecera->FORMA_PAGO = CmbFormaPago->currentText();
    cabecera->OBSER = TxtFinal8->toPlainText();
    return true;
}

// Ignoring the event keeps the window open, and both refusals happen before the number is
// released, so a document still on screen keeps its number.
void FrmAgregar::closeEvent(QCloseEvent *event)
{
    // A line still in entry is written only as accepting writes it.
    if (edicion_ != Edicion::Reposo) {
        // Without a customer the pending line is dropped unwritten; with one it is accepted as if
        // by the button. If accepting fails, the line is given up too and closing goes on to the
        // header.
        if (!ValidoParaModificar || !aceptarLinea())
            terminarEdicion();
    }
    if (ValidoParaModificar) {
        Documentos::Cabecera datos;
        if (!cabecera(&datos)) {
            event->ignore();
            return;
        }
        QString error;
        if (!Documentos::Guardar_Cabecera(*conexion_, tipo_, datos, &error)) {
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
            event->ignore();
            return;
        }
    }
    // Reached with or without a stored header, so an abandoned new document gives its number back
    // as well.
    Numeracion::Liberar_Numero(padre_.sesion, tipo_, numero_);
    if (FrmPrincipal *lista = lista_.data()) {
        lista->Command1_Click();
        // An Ultima_Seleccion of 0 is treated as no place to return to.
        if (lista->Ultima_Seleccion != 0)
            lista->Ir_A_Posicion(lista->Ultima_Seleccion);
        // The list is enabled and its timer started only once closing is certain; a refused close
        // leaves the list as it was.
        lista->setEnabled(true);
        lista->TimerRefresh->start();
    }
    event->accept();
}
