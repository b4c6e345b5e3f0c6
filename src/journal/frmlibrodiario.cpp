/*
 * Runs one window that edits the lines of the working year's journal and also consults and prints
 * it as diary, ledger or trial balance. The static entry points close the former window, build
 * another and set Llamado and EnLibroDiario, which later clicks read to pick the query, the
 * printout and the meaning of closing. Listings pass through one list model to a grid whose
 * columns are re-pointed for each kind. While a line is edited, estado_ keeps the row display from
 * overwriting the boxes. A window holds the entry number it reserved at the latest until it
 * closes, while the pending amounts live in a session object and outlast it.
 */
#include "journal/frmlibrodiario.h"

#include "journal/columnasgrid.h"
#include "journal/consultas.h"
#include "journal/impresiondiario.h"
#include "platform/db/dates.h"
#include "platform/db/identifiers.h"
#include "platform/db/values.h"
#include "platform/os/programfolder.h"
#include "platform/os/reloj.h"
#include "platform/print/printers.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/popupcalendar.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The values are positions in Botones and in CmdCliente, so the three must stay in step. They are
// not the order on screen, which OrdenBarra gives. BotonCancelar is last, outside the 0 to 8 loops
// that enable and disable the bar.
enum Boton {
    BotonAgregar = 0,
    BotonModificar,
    BotonGrabar,
    BotonBuscar,
    BotonBorrar,
    BotonRefrescar,
    BotonConsultar,
    BotonCerrar,
    BotonBorrarGrupo,
    BotonCancelar,
};

const QString TituloEntrada = QStringLiteral("Error en entrada de datos");
const QString TituloError = QStringLiteral("Se ha producido un error:");
const QString TituloAtencion = QStringLiteral("Atencion");

// How an account typed in the ledger's box is compared: typed whole, as
// such, so that the data base reads it along the account's index; a pattern
// is matched with LIKE.
QString comparacionDeCuenta(const QString &cuenta)
{
    // A backslash counts as part of a pattern too, because LIKE can read it as an escape. So 57%
    // is compared with LIKE and finds a whole group, while 570000001 is compared with an equals
    // sign.
    const bool patron = cuenta.contains(u'%') || cuenta.contains(u'_') || cuenta.contains(u'\\');
    return patron ? QStringLiteral("LIKE") : QStringLiteral("=");
}

// A button has either an icon or a caption. With an icon and no tooltip, `nombre` must be filled,
// since it becomes the accessible name.
struct BotonBarra {
    const char *icono;    // nullptr: a captioned button
    const char *ayuda;    // tooltip
    const char *nombre;   // what assistive technology says where there is no tooltip
    const char *caption;  // captioned buttons
};

// Indexed by Boton: the constructor names entry i CmdCliente_i and a click on it passes i on. A
// new row therefore needs its enumerator, its place in OrdenBarra and the size 10 changed
// together.
const BotonBarra Botones[10] = {
    {"agregar", "Agregar un nuevo cliente", nullptr, nullptr},
    {"modificar", "Modificar un cliente existente", nullptr, nullptr},
    {"grabar", "Grabar datos, cuando estamos introduciendo un cliente", nullptr, nullptr},
    {"buscar", "Buscar uno o varios clientes, por su nombre", nullptr, nullptr},
    {"borrar", "Borrar un cliente", nullptr, nullptr},
    {"abrir", nullptr, "Actualizar el libro diario", nullptr},
    {nullptr, nullptr, nullptr, "Consultar"},
    {"cerrar", nullptr, "Cerrar la ventana del libro diario", nullptr},
    {nullptr, nullptr, nullptr, "Borrar Grupo"},
    {"cancelar", "Cancelar al introducir o modificar un cliente", nullptr, nullptr},
};

// Left to right along the bar.
const int OrdenBarra[10] = {0, 1, 2, 3, 4, 8, 5, 9, 6, 7};

const QString Ayuda = QStringLiteral("Pulsando F2 en \"Cuenta\" se abre la ventana de cuentas | F3 Copiar Datos de "
                                     "Asientos Anteriores | Doble-Click en el listado se actualiza la informacion |");

// What outlives the window for the whole session.
class EstadoDiario : public QObject {
public:
    using QObject::QObject;
    // The kind of listing the window was opened for. It is kept here because the window is deleted
    // and rebuilt at each opening, and the constructor initialises the window's own Llamado from
    // it.
    QString Llamado;
    // True while the window works as the diary, false for ledger and balances. CmdCerrar_Click
    // reads the window's member to decide between going back to the diary and closing.
    bool EnLibroDiario = false;
    // The amounts that would balance the entry being typed. Comprobar_Asiento hands them to the
    // journal code to be updated, and Proponer_Importe offers them in the empty side of the next
    // line.
    Diario::Pendientes pendientes;
    QString anoIndexado;  // the firm and year whose table was last seen indexed
};

// Finds the session object among the main window's children, or makes it on the first call. The
// search uses dynamic_cast because EstadoDiario has no Q_OBJECT macro, so Qt's own typed lookup
// would not tell it apart. The main window owns it and deletes it with its other children.
EstadoDiario &estadoSesion(FrmPadre &padre)
{
    for (QObject *hijo : padre.children()) {
        if (auto *e = dynamic_cast<EstadoDiario *>(hijo))
            return *e;
    }
    return *new EstadoDiario(&padre);
}

// No amount gives an empty text, which keeps "nothing there" apart from a zero that is shown as a
// figure.
QString importe(const std::optional<db::Money> &m) { return m ? m->format(Diario::FormatoImporte) : QString(); }

QLineEdit *cajaTotal(const QString &nombre, QWidget *padre)
{
    auto *caja = new QLineEdit(padre);
    caja->setObjectName(nombre);
    caja->setReadOnly(true);
    caja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return caja;
}

// Looks a column up without regard to case, so the totals are found however the data base spells
// their names. A missing column gives an invalid value, not an error. The walk is linear, which is
// enough for a row of totals.
QVariant campo(const QVariantMap &fila, const QString &nombre)
{
    for (auto it = fila.constBegin(); it != fila.constEnd(); ++it) {
        if (it.key().compare(nombre, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

}  // namespace

// Builds every control and leaves the entry line locked and the consultation frame and both lower
// panels hidden. No connection is opened here: conexion_ stays empty until Form_Load, so code that
// can run before it has to test it.
FrmLibroDiario::FrmLibroDiario(FrmPadre &padre)
    : Llamado(estadoSesion(padre).Llamado),
      EnLibroDiario(estadoSesion(padre).EnLibroDiario),
      padre_(padre),
      patron_(new ui::EditPattern(this))
{
    setObjectName(QStringLiteral("FrmLibroDiario"));
    setWindowTitle(QStringLiteral("Libro Diario"));
    resize(1000, 700);

    // The button bar.
    auto *barra = new QHBoxLayout;
    barra->setSpacing(0);
    // Buttons are appended in Boton order, so that CmdCliente[BotonGrabar] is the save button.
    // Their place on the bar is settled afterwards, in a separate loop.
    for (int i = 0; i < 10; ++i) {
        const BotonBarra &b = Botones[i];
        QAbstractButton *boton = nullptr;
        const QString nombre = QStringLiteral("CmdCliente_%1").arg(i);
        if (b.icono) {
            boton = ui::pictureButton(nombre, QString::fromLatin1(b.icono),
                                      b.ayuda ? QString::fromUtf8(b.ayuda) : QString(), this);
            if (!b.ayuda)
                boton->setAccessibleName(QString::fromUtf8(b.nombre));
        } else {
            auto *p = new QPushButton(QString::fromUtf8(b.caption), this);
            p->setObjectName(nombre);
            p->setMinimumSize(110, 64);
            // Pale yellow "Consultar", pale green "Borrar Grupo".
            p->setStyleSheet(i == BotonConsultar ? QStringLiteral("background-color: #ffffc0;")
                                                 : QStringLiteral("background-color: #c0ffc0;"));
            boton = p;
        }
        // CmdCliente_Click takes its index by reference, and the captured `i` is constant inside
        // this lambda, so a local copy is passed.
        connect(boton, &QAbstractButton::clicked, this, [this, i] {
            int indice = i;
            CmdCliente_Click(indice);
        });
        CmdCliente << boton;
    }
    // On screen "Borrar Grupo" (8) follows the delete button (4), and cancel (9) stands before
    // "Consultar" (6). The tab order below links the same sequence in nine pairs, so that the
    // keyboard walks the bar as it is seen.
    for (int i : OrdenBarra)
        barra->addWidget(CmdCliente[i]);
    barra->addStretch();
    for (int i = 0; i + 1 < 10; ++i)
        setTabOrder(CmdCliente[OrdenBarra[i]], CmdCliente[OrdenBarra[i + 1]]);

    // The entry line.
    Frame2 = new QGroupBox(QStringLiteral("Libro Diario"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *linea = new QGridLayout(Frame2);
    // Each row holds the address of a member pointer, which the loop fills with the box it makes.
    // A limit of 0 means typing is not cut. The stretch factors add up to 9, of which the
    // description takes 4.
    const struct {
        QLineEdit **caja;
        const char *nombre;
        const char *caption;
        int limite;
        bool derecha;
        int estirar;
    } Cajas[6] = {
        {&TxtAsiento, "TxtAsiento", "Asiento", 0, false, 1}, {&TxtFecha, "TxtFecha", "Fecha", 0, false, 1},
        {&TxtCuenta, "TxtCuenta", "Cuenta", Diario::LargoCuenta, false, 1},
        {&TxtDescripcion, "TxtDescripcion", "Descripcion", Diario::LargoDescripcion, false, 4},
        {&TxtDebe, "TxtDebe", "Debe", 0, true, 1},          {&TxtHaber, "TxtHaber", "Haber", 0, true, 1},
    };
    // Collects the boxes from left to right; this is the order given to the edit pattern as its
    // Enter chain.
    QList<QLineEdit *> cadena;
    for (int i = 0; i < 6; ++i) {
        auto *caja = ui::lineBox(QString::fromLatin1(Cajas[i].nombre), 0, Cajas[i].derecha, Frame2);
        // Typing stops at the column's width; a longer text put there from
        // elsewhere stays whole, for Save to refuse in the box's words.
        if (Cajas[i].limite > 0)
            ui::limitTypedLength(caja, Cajas[i].limite);
        *Cajas[i].caja = caja;
        ui::captionAbove(linea, 0, i, QString::fromLatin1(Cajas[i].caption), caja);
        linea->setColumnStretch(i, Cajas[i].estirar);
        // The filter brings the F2 and F3 keys, and the focus and key events of the account box,
        // to eventFilter.
        caja->installEventFilter(this);
        cadena << caja;
    }
    ui::installDecimalComma(TxtDebe);
    ui::installDecimalComma(TxtHaber);

    // The consultation frame.
    Frame1 = new QGroupBox(QStringLiteral("Consulta al Libro Mayor"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *consulta = new QGridLayout(Frame1);
    const char *const Etiquetas5[4] = {"Desde Cuenta", "Fecha Inicio", "Fecha Fin", "Hasta Cuenta"};
    // Other methods reach these labels by index: 0 and 3 are the captions of the two range boxes
    // and are reworded for entry numbers, 1 and 2 belong to the dates. Reordering the texts would
    // relabel the wrong box.
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(QString::fromLatin1(Etiquetas5[i]), Frame1);
        l->setObjectName(QStringLiteral("Label5_%1").arg(i));
        Label5 << l;
    }
    TxtCCuenta = ui::lineBox(QStringLiteral("TxtCCuenta"), 9, false, Frame1);
    TxtCCuentaFin = ui::lineBox(QStringLiteral("TxtCCuentaFin"), 9, false, Frame1);
    TxtFechaIni = ui::lineBox(QStringLiteral("TxtFechaIni"), 0, false, Frame1);
    TxtFechaFin = ui::lineBox(QStringLiteral("TxtFechaFin"), 0, false, Frame1);
    // These boxes accept typing whatever the editing state, since Bloquear_Campos_Diario touches
    // just the six boxes of the entry line.
    for (QLineEdit *c : {TxtCCuenta, TxtCCuentaFin, TxtFechaIni, TxtFechaFin}) {
        c->setReadOnly(false);
        ui::installFocusColour(c);
        c->installEventFilter(this);
    }
    ui::setCaption(Label5[0], TxtCCuenta);
    ui::setCaption(Label5[1], TxtFechaIni);
    ui::setCaption(Label5[2], TxtFechaFin);
    ui::setCaption(Label5[3], TxtCCuentaFin);
    LlbCuentaConsultar = new QLabel(Frame1);
    LlbCuentaConsultar->setObjectName(QStringLiteral("LlbCuentaConsultar"));
    auto botonConsulta = [this](const QString &nombre, const QString &icono, const QString &accesible) {
        QToolButton *b = ui::pictureButton(nombre, icono, QString(), Frame1);
        b->setAccessibleName(accesible);
        b->setToolTip(QString());
        return b;
    };
    CmdConsultar = botonConsulta(QStringLiteral("CmdConsultar"), QStringLiteral("buscar"), QStringLiteral("Consultar"));
    CmdImprimir = botonConsulta(QStringLiteral("CmdImprimir"), QStringLiteral("imprimir"), QStringLiteral("Imprimir"));
    CmdCerrar = botonConsulta(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"),
                              QStringLiteral("Cerrar la consulta"));
    auto botonCalendario = [this](const QString &nombre, const QString &accesible) {
        auto *b = new QToolButton(Frame1);
        b->setObjectName(nombre);
        b->setText(QStringLiteral("..."));
        b->setAccessibleName(accesible);
        return b;
    };
    Command1 = botonCalendario(QStringLiteral("Command1"), QStringLiteral("Calendario de la fecha de inicio"));
    Command2 = botonCalendario(QStringLiteral("Command2"), QStringLiteral("Calendario de la fecha de fin"));
    consulta->addWidget(Label5[0], 0, 0);
    consulta->addWidget(TxtCCuenta, 1, 0);
    consulta->addWidget(LlbCuentaConsultar, 2, 0, 1, 4);
    consulta->addWidget(Label5[1], 0, 1);
    auto *ini = new QHBoxLayout;
    ini->addWidget(TxtFechaIni);
    ini->addWidget(Command1);
    consulta->addLayout(ini, 1, 1);
    consulta->addWidget(Label5[2], 0, 2);
    auto *fin = new QHBoxLayout;
    fin->addWidget(TxtFechaFin);
    fin->addWidget(Command2);
    consulta->addLayout(fin, 1, 2);
    consulta->addWidget(Label5[3], 0, 3);
    consulta->addWidget(TxtCCuentaFin, 1, 3);
    consulta->setColumnStretch(4, 1);
    consulta->addWidget(CmdConsultar, 0, 5, 2, 1);
    consulta->addWidget(CmdImprimir, 0, 6, 2, 1);
    consulta->addWidget(CmdCerrar, 0, 7, 2, 1);
    Frame1->hide();
    // The widest range of nine-digit codes, so an auxiliary balance takes in all accounts unless
    // the user narrows it. It is set before textChanged is connected, so that filling in the
    // default does not start an account lookup.
    TxtCCuenta->setText(QStringLiteral("000000000"));
    TxtCCuentaFin->setText(QStringLiteral("999999999"));
    connect(CmdCerrar, &QAbstractButton::clicked, this, &FrmLibroDiario::CmdCerrar_Click);
    connect(CmdConsultar, &QAbstractButton::clicked, this, &FrmLibroDiario::CmdConsultar_Click);
    connect(CmdImprimir, &QAbstractButton::clicked, this, &FrmLibroDiario::CmdImprimir_Click);
    connect(Command1, &QAbstractButton::clicked, this, &FrmLibroDiario::Command1_Click);
    connect(Command2, &QAbstractButton::clicked, this, &FrmLibroDiario::Command2_Click);
    connect(TxtCCuenta, &QLineEdit::textChanged, this, &FrmLibroDiario::TxtCCuenta_Change);

    // The grid: eight columns, bound to the list's fields by name.
    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    using F = ColumnasGrid::Formato;
    // The eighth column has no field and no caption here. It exists for the balances, which need
    // six visible columns after hiding the first two, and Columnas_Balance gives it the creditor
    // balance.
    columnas_ = new ColumnasGrid(lista(),
                                 {{QStringLiteral("Asiento"), QStringLiteral("Asiento"), F::Texto},
                                  {QStringLiteral("Fecha"), QStringLiteral("Fecha"), F::Fecha},
                                  {QStringLiteral("Cuenta"), QStringLiteral("Cuenta"), F::Texto},
                                  {QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), F::Texto},
                                  {QStringLiteral("Debe"), QStringLiteral("Debe"), F::Importe},
                                  {QStringLiteral("Haber"), QStringLiteral("Haber"), F::Importe},
                                  {QStringLiteral("Saldo"), QStringLiteral("SALDO"), F::Importe},
                                  {QString(), QString(), F::Importe}},
                                 this);
    QStringList captions;
    for (int c = 0; c < 8; ++c)
        captions << columnas_->columna(c).caption;
    enlazarGrid(DataGrid1, captions, columnas_);
    // Each listing shows the grid's columns again: the hidden ones of the
    // view go on hidden.
    connect(columnas_, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 0; c < 8; ++c)
            DataGrid1->setColumnHidden(c, ocultas_.contains(c));
    });
    // A click on the grid refreshes the information panel, but just in the diary and when the
    // shown line has an account. Ledger and balance rows set no totals this way.
    connect(DataGrid1, &QTableView::clicked, this, [this] {
        if (!TxtCuenta->text().isEmpty() && EnLibroDiario)
            Actualizar_Informacion(true, true);
    });

    // The information panel and the totals, at the same place below the grid.
    FraInformacion = new QGroupBox(QStringLiteral("Informacion"), this);
    FraInformacion->setObjectName(QStringLiteral("FraInformacion"));
    FraInformacion->setAutoFillBackground(true);
    auto *info = new QGridLayout(FraInformacion);
    // As with the boxes above, the table holds addresses of members for the loop to fill. The
    // fifth value is a text, so it is made wider and is not aligned to the right like the four
    // amounts.
    const struct {
        QLabel **valor;
        const char *nombre;
        const char *titulo;
    } Valores[5] = {
        {&LblTotalDebe, "LblTotalDebe", "Debe Actual"}, {&LblTotalHaber, "LblTotalHaber", "Haber Actual"},
        {&LblDescuadre, "LblDescuadre", "Descuadre"},   {&LblSaldo, "LblSaldo", "Saldo"},
        {&LblDescripcion, "LblDescripcion", "Descripcion"},
    };
    for (int i = 0; i < 5; ++i) {
        auto *titulo = new QLabel(QString::fromLatin1(Valores[i].titulo), FraInformacion);
        auto *valor = new QLabel(FraInformacion);
        valor->setObjectName(QString::fromLatin1(Valores[i].nombre));
        valor->setFrameShape(QFrame::StyledPanel);
        valor->setMinimumWidth(i == 4 ? 300 : 110);
        if (i < 4)
            valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        titulo->setBuddy(valor);
        valor->setAccessibleName(titulo->text());
        info->addWidget(titulo, 0, i);
        info->addWidget(valor, 1, i);
        *Valores[i].valor = valor;
    }
    info->setColumnStretch(4, 1);
    FraInformacion->hide();

    FraTotales = new QGroupBox(this);
    FraTotales->setObjectName(QStringLiteral("FraTotales"));
    FraTotales->setAutoFillBackground(true);
    auto *totales = new QGridLayout(FraTotales);
    const struct {
        QLineEdit **caja;
        const char *nombre;
        const char *etiqueta;
        const char *titulo;
    } Totales[4] = {
        {&TxtTotalDebe, "TxtTotalDebe", "Label6", "Total DEBE"},
        {&TxtTotalHaber, "TxtTotalHaber", "Label7", "Total HABER"},
        {&TxtS_Deudor, "TxtS_Deudor", "Label9", "Saldo Deudor"},
        {&TxtS_Acreedor, "TxtS_Acreedor", "Label8", "Saldo Acreedor"},
    };
    for (int i = 0; i < 4; ++i) {
        auto *caja = cajaTotal(QString::fromLatin1(Totales[i].nombre), FraTotales);
        auto *l = new QLabel(QString::fromLatin1(Totales[i].titulo), FraTotales);
        l->setObjectName(QString::fromLatin1(Totales[i].etiqueta));
        ui::setCaption(l, caja);
        totales->addWidget(l, 0, i);
        totales->addWidget(caja, 1, i);
        *Totales[i].caja = caja;
        LblTotales << l;
    }
    totales->setColumnStretch(4, 1);

    // Both frames lie in the same grid cell and paint their own background, so the one raised last
    // covers the other. Showing or hiding a frame therefore never moves the grid above it.
    auto *pie = new QWidget(this);
    auto *apilados = new QGridLayout(pie);
    apilados->setContentsMargins(0, 0, 0, 0);
    apilados->addWidget(FraTotales, 0, 0);
    apilados->addWidget(FraInformacion, 0, 0);

    LblAyuda = new QLabel(Ayuda, this);
    LblAyuda->setObjectName(QStringLiteral("LblAyuda"));
    LblAyuda->setWordWrap(true);

    // The frames and the grid take the window's width less 800 twips.
    auto *layout = new QVBoxLayout(this);
    // There are 1440 twips to an inch, and each side takes half of the 800. At 96 dots per inch
    // this is 400 * 96 / 1440 = 26 pixels, the fraction being dropped.
    const int lado = 400 * logicalDpiX() / 1440;
    auto *cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(lado, 0, lado, 0);
    cuerpo->addWidget(Frame2);
    cuerpo->addWidget(Frame1);
    cuerpo->addWidget(DataGrid1, 1);
    cuerpo->addWidget(pie);
    layout->addLayout(barra);
    layout->addLayout(cuerpo, 1);
    layout->addWidget(LblAyuda);

    // The pattern is told of the bar, the boxes and the grid once they all exist. From here on its
    // setEditing and setBrowsing must be called together with each change of estado_, or the
    // buttons and the boxes' behaviour would disagree.
    patron_->setButtons(CmdCliente, BotonGrabar, BotonCancelar);
    patron_->setLockedWidgets({TxtAsiento, TxtFecha, TxtCuenta, TxtDescripcion, TxtDebe, TxtHaber});
    patron_->setList(DataGrid1);
    patron_->setEnterChain(cadena);
    Bloquear_Campos_Diario();
    Activar_Botones_Diario();

    // An amount box proposes when the user moves into it from another
    // control of this window; the focus coming back with the window (from
    // another window, a dialog or a pop-up) keeps what was typed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *ahora) {
        // Qt gives a null `antes` when no widget of the application had the focus, and
        // isAncestorOf is false for widgets of another window. Both cases leave the box as it was.
        if ((ahora == TxtDebe || ahora == TxtHaber) && antes && antes != ahora && isAncestorOf(antes))
            Proponer_Importe(static_cast<QLineEdit *>(ahora));
    });
}

// Gives the number back also when the window is deleted without having been closed. After a close
// this does nothing more, because closeEvent has already emptied asientoPropio_.
FrmLibroDiario::~FrmLibroDiario() { Soltar_Asiento(); }

// Releases the number against tablaPropia_, the table it was reserved in, and not the current
// year, which may have changed since. The window forgets the number even without a connection, so
// calling this twice is harmless.
void FrmLibroDiario::Soltar_Asiento()
{
    if (asientoPropio_ && conexion_)
        Diario::Liberar_Asiento(padre_.sesion, *conexion_, tablaPropia_, *asientoPropio_);
    asientoPropio_.reset();
}

// The amounts belong to the session object, not to the window. A window opened later goes on from
// the same values.
Diario::Pendientes &FrmLibroDiario::pendientes() { return estadoSesion(padre_).pendientes; }

// Keeps one journal window per main window: an existing one is shown again as it is, and a new one
// is built if there is none.
FrmLibroDiario *FrmLibroDiario::Mostrar(FrmPadre &padre)
{
    FrmLibroDiario *ventana = padre.hija<FrmLibroDiario>();
    if (!ventana)
        ventana = new FrmLibroDiario(padre);
    padre.mostrarHija(ventana, true, true);
    return ventana;
}

// Closing comes first, so that closeEvent drops a pending line and releases the reserved number.
// The deletion is immediate, not deferred, so that the next Mostrar finds no old window. Callers
// must not keep a pointer to the window across this call, nor call it from one of the window's own
// methods.
void FrmLibroDiario::Cerrar(FrmPadre &padre)
{
    if (FrmLibroDiario *ventana = padre.hija<FrmLibroDiario>()) {
        ventana->close();
        delete ventana;  // the next showing loads a new window
    }
}

// Both lower frames are shown and the information one is raised over the totals. Llamado and
// EnLibroDiario are set before the listing, since clicks and later consultations depend on them.
FrmLibroDiario *FrmLibroDiario::LibroDiario_Click(FrmPadre &padre)
{
    Cerrar(padre);
    FrmLibroDiario *w = Mostrar(padre);
    w->EnLibroDiario = true;
    w->Llamado = QStringLiteral("LibroDiario");
    w->FraInformacion->show();
    w->FraTotales->show();
    w->FraInformacion->raise();
    w->Columnas_Diario();
    w->Refrescar_Diario(true);
    return w;
}

// Opens the window for one of three consultations. The ledger shows one account box, the auxiliary
// balance two, and the plain balance none, only dates; a text in `llamado` that is neither of the
// first two is treated as the plain balance. With EnLibroDiario false, the frame's close button
// closes the whole window.
FrmLibroDiario *FrmLibroDiario::Abrir_Consulta(FrmPadre &padre, const QString &llamado)
{
    Cerrar(padre);
    FrmLibroDiario *w = Mostrar(padre);
    w->EnLibroDiario = false;
    w->Llamado = llamado;
    const bool mayor = llamado == QLatin1String("LibroMayor");
    const bool auxiliar = llamado == QLatin1String("Auxiliar");
    const QString titulo = mayor       ? QStringLiteral("Libro Mayor")
                           : auxiliar ? QStringLiteral("Auxiliar de Comprobacion de Sumas y Saldos")
                                      : QStringLiteral("Balance de Sumas y Saldos");
    w->setWindowTitle(titulo);
    // For the ledger the frame keeps the title the constructor gave it.
    if (!mayor)
        w->Frame1->setTitle(titulo);
    w->Frame1->show();
    w->FraTotales->show();
    w->Label5[0]->setText(mayor ? QStringLiteral("Cuenta") : QStringLiteral("Desde Cuenta"));
    w->Label5[0]->setVisible(mayor || auxiliar);
    w->TxtCCuenta->setVisible(mayor || auxiliar);
    w->Label5[3]->setText(QStringLiteral("Hasta Cuenta"));
    w->Label5[3]->setVisible(auxiliar);
    w->TxtCCuentaFin->setVisible(auxiliar);
    // The last four characters of AnoActual are taken as the year. If they are 2023, the period
    // proposed is 01/01/2023 to 31/12/2023, the whole working year.
    const QString ano = padre.sesion.AnoActual.right(4);
    w->TxtFechaIni->setText(QStringLiteral("01/01/") + ano);
    w->TxtFechaFin->setText(QStringLiteral("31/12/") + ano);
    for (QWidget *c : {static_cast<QWidget *>(w->TxtTotalDebe), static_cast<QWidget *>(w->TxtTotalHaber),
                       static_cast<QWidget *>(w->TxtS_Deudor), static_cast<QWidget *>(w->TxtS_Acreedor)})
        c->show();
    for (QLabel *l : std::as_const(w->LblTotales))
        l->show();
    if (mayor)
        w->Columnas_Diario();
    else
        w->Columnas_Balance(auxiliar ? QStringLiteral("CUENTA") : QStringLiteral("COD_CUENTA"));
    // An empty listing: no account has seven zeros as its code.
    w->listar({QStringLiteral("COD_CUENTA, DESCRIPCION"), QStringLiteral("T_CUENTAS"), QStringLiteral("COD_CUENTA = ?"),
               {QStringLiteral("0000000")}, {{QStringLiteral("COD_CUENTA"), true, {}}}});
    if (mayor)
        w->TxtCCuenta->setFocus();
    else if (auxiliar)
        w->TxtFechaIni->setFocus();
    return w;
}

FrmLibroDiario *FrmLibroDiario::LibroMayor_Click(FrmPadre &padre)
{
    return Abrir_Consulta(padre, QStringLiteral("LibroMayor"));
}

FrmLibroDiario *FrmLibroDiario::BalanceS_Click(FrmPadre &padre)
{
    return Abrir_Consulta(padre, QStringLiteral("Balance"));
}

FrmLibroDiario *FrmLibroDiario::Auxiliar_Click(FrmPadre &padre)
{
    return Abrir_Consulta(padre, QStringLiteral("Auxiliar"));
}

// Puts back the diary's fields and captions, which a balance may have replaced. The hidden set is
// stored in ocultas_ as well as applied, because each model reset applies it again; changing the
// grid alone would last until the next listing.
void FrmLibroDiario::Columnas_Diario()
{
    const char *const Campos[7] = {"Asiento", "Fecha", "Cuenta", "Descripcion", "Debe", "Haber", "SALDO"};
    const char *const Captions[7] = {"Asiento", "Fecha", "Cuenta", "Descripcion", "Debe", "Haber", "Saldo"};
    for (int c = 0; c < 7; ++c) {
        columnas_->setCampo(c, QString::fromLatin1(Campos[c]));
        columnas_->setCaption(c, QString::fromLatin1(Captions[c]));
    }
    columnas_->setCampo(7, QString());
    columnas_->setCaption(7, QString());
    ocultas_ = {7};
    for (int c = 0; c < 8; ++c)
        DataGrid1->setColumnHidden(c, ocultas_.contains(c));
}

// Points grid columns 2 to 7 at the six fields of a balance, so column 2 takes campos[0], the
// account, and column 7 takes campos[5], the creditor balance. Entry number and date are hidden.
// Columns 2 to 5 keep their captions, and just the last two are renamed. `campoCuenta` differs
// because the two balance queries name the account column differently.
void FrmLibroDiario::Columnas_Balance(const QString &campoCuenta)
{
    const QString campos[6] = {campoCuenta,          QStringLiteral("DESCRIPCION"), QStringLiteral("S_DEBE"),
                               QStringLiteral("S_HABER"), QStringLiteral("S_DEUDOR"), QStringLiteral("S_ACREEDOR")};
    for (int c = 2; c < 8; ++c)
        columnas_->setCampo(c, campos[c - 2]);
    columnas_->setCaption(6, QStringLiteral("S. Deudor"));
    columnas_->setCaption(7, QStringLiteral("S. Acreedor"));
    ocultas_ = {0, 1};
    for (int c = 0; c < 8; ++c)
        DataGrid1->setColumnHidden(c, ocultas_.contains(c));
}

// Opens the company's connection, sees to the year table's indexes and puts the window in browsing
// state with locked boxes. The current directory it sets is that of the whole process, not of the
// window.
void FrmLibroDiario::Form_Load()
{
    QDir::setCurrent(os::programFolder());
    conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    // The year's table is seen to be indexed once per firm and year: the
    // window is opened afresh for every consultation.
    const QString ano = padre_.sesion.DB_FILE + u'|' + padre_.sesion.AnoActual;
    // This is a reference into the session object, so assigning to it is remembered by later
    // windows. The key joins firm and year with a bar, and it is stored only when the indexing
    // succeeded, so that a failure is tried again at the next load.
    QString &indexado = estadoSesion(padre_).anoIndexado;
    if (conexion_->isOpen() && indexado != ano &&
        Configuracion::Indexar_Tabla_Ejercicio(*conexion_, padre_.sesion.AnoActual))
        indexado = ano;
    patron_->setBrowsing();
    estado_ = Estado::Navegando;
    Bloquear_Campos_Diario();
}

// Lists the diary afresh. The columns are put back before the listing, as the grid may still hold
// those of a balance. `conCuenta` is passed on to the query that builds the view.
void FrmLibroDiario::Refrescar_Diario(bool conCuenta)
{
    cargar();
    lista()->setPageSize(ui::LazyListModel::DefaultPageSize);
    Columnas_Diario();
    listar(Consultas::Vista_Diario(padre_.sesion.AnoActual, conCuenta));
}

void FrmLibroDiario::Desbloquear_Campos_Diario()
{
    for (QLineEdit *c : {TxtAsiento, TxtFecha, TxtCuenta, TxtDescripcion, TxtDebe, TxtHaber})
        c->setReadOnly(false);
}

void FrmLibroDiario::Bloquear_Campos_Diario()
{
    for (QLineEdit *c : {TxtAsiento, TxtFecha, TxtCuenta, TxtDescripcion, TxtDebe, TxtHaber})
        c->setReadOnly(true);
}

// Stops at 8 on purpose: the cancel button, 9, keeps its state, which is left to the edit pattern.
// Activar_Botones_Diario uses the same limit.
void FrmLibroDiario::Desactivar_Botones_Diario()
{
    for (int i = 0; i <= 8; ++i)
        CmdCliente[i]->setEnabled(false);
}

void FrmLibroDiario::Activar_Botones_Diario()
{
    for (int i = 0; i <= 8; ++i)
        CmdCliente[i]->setEnabled(true);
}

// Checks the entry in Ultimo_Asiento, so that member must be set before the call, and lets the
// check update the session's pending amounts. A result of 1 means the entry is balanced. Without a
// connection it answers 0, which callers take as not finished.
int FrmLibroDiario::Comprobar_Asiento()
{
    if (!conexion_)
        return 0;
    return Diario::Comprobar_Asiento(*conexion_, padre_.sesion.AnoActual, Ultimo_Asiento, pendientes());
}

// Sends a bar button to its method by its Boton value. Agregar, Modificar, Grabar and Cancelar
// test estado_ themselves and return at once when it does not suit them, so they do not rely on
// the buttons being disabled.
void FrmLibroDiario::CmdCliente_Click(int &Index)
{
    cargar();  // a caller may drive the window before it is shown
    switch (Index) {
    case BotonAgregar: Agregar(); break;
    case BotonModificar: Modificar(); break;
    case BotonGrabar: Grabar(); break;
    case BotonBorrar: Borrar_Linea(); break;
    case BotonRefrescar: Refrescar_Diario(); break;
    case BotonConsultar: Consultar_Diario(); break;
    case BotonCerrar: close(); break;
    case BotonBorrarGrupo: Borrar_Grupo(); break;
    case BotonCancelar: Cancelar(); break;
    default: break;  // the search button has no action
    }
}

// Gives 0 for "no stored line": when the listing has no ID field, as in a balance, or when the ID
// is null. Modificar and Borrar_Linea rely on this 0 to refuse.
qint64 FrmLibroDiario::idActual() const
{
    const int campo = lista()->fieldIndex(QStringLiteral("ID"));
    const QVariant id = campo < 0 ? QVariant() : lista()->value(filaActual(), campo);
    return id.isNull() ? 0 : id.toLongLong();
}

// Copies the current row into the entry line, and leaves blank the boxes whose field the listing
// lacks. Because it does nothing during an edit, code that ends an edit must set estado_ to
// Navegando before calling it.
void FrmLibroDiario::mostrarFila()
{
    if (estado_ != Estado::Navegando)
        return;  // the boxes hold what is being typed
    const int fila = filaActual();
    auto valorCampo = [this, fila](const QString &nombre) {
        const int c = lista()->fieldIndex(nombre);
        return c < 0 || fila < 0 ? QVariant() : lista()->value(fila, c);
    };
    const QVariant asiento = valorCampo(QStringLiteral("Asiento"));
    TxtAsiento->setText(asiento.isNull() ? QString() : asiento.toString());
    const auto fecha = db::fromDbDate(valorCampo(QStringLiteral("Fecha")));
    TxtFecha->setText(fecha ? text::formatDate(*fecha) : QString());
    TxtCuenta->setText(valorCampo(QStringLiteral("Cuenta")).toString());
    TxtDescripcion->setText(valorCampo(QStringLiteral("Descripcion")).toString());
    // The amounts as stored, also where a listing leaves a cell empty.
    TxtDebe->setText(db::moneyText(valorCampo(QStringLiteral("IMPORTE_DEBE")), Diario::FormatoMoneda));
    TxtHaber->setText(db::moneyText(valorCampo(QStringLiteral("IMPORTE_HABER")), Diario::FormatoMoneda));
}

// Starts a new line: lists the diary, settles the entry number, appends a blank row to the list
// and unlocks the boxes. Nothing is stored until Grabar. If no number can be reserved, the state
// stays as it was and no row is added.
void FrmLibroDiario::Agregar()
{
    if (estado_ != Estado::Navegando)
        return;
    Refrescar_Diario();
    if (lista()->rowCount() > 0)
        irAlFinal();
    // The window continues the entry it started while that entry is
    // unbalanced (or still has no line); otherwise it takes the next free
    // number, which no other window or station is given meanwhile. An entry
    // another window or session left unbalanced stays as it is.
    const QString tabla = padre_.sesion.AnoActual;
    // A number reserved in another year's table is not continued. It is released, and one from the
    // current table is asked for.
    if (asientoPropio_ && tablaPropia_ == tabla) {
        Ultimo_Asiento = *asientoPropio_;
        // For example, if the window's entry 12 has 100 in debit and 60 in credit, the new line
        // continues 12. Once both sides are 100 the result is 1, the number is released, and the
        // block below reserves another.
        if (Comprobar_Asiento() == 1)
            Soltar_Asiento();
    } else {
        Soltar_Asiento();
    }
    if (!asientoPropio_) {
        QString error;
        const auto nuevo = conexion_ ? Diario::Reservar_Asiento(padre_.sesion, *conexion_, tabla, &error) : std::nullopt;
        if (!nuevo) {
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, TituloError);
            return;
        }
        // Number and table are kept as a pair, since Soltar_Asiento needs both to release the
        // right reservation.
        asientoPropio_ = *nuevo;
        tablaPropia_ = tabla;
        Ultimo_Asiento = *nuevo;
    }
    // The state changes before the row is appended and made current, so that mostrarFila cannot
    // fill the boxes from the blank row.
    estado_ = Estado::Agregando;
    patron_->setEditing();
    // There is no stored line yet; Grabar takes the ID from the insertion.
    idEditado_ = 0;
    moverA(lista()->appendListedRow());
    for (QLineEdit *c : {TxtAsiento, TxtFecha, TxtCuenta, TxtDescripcion, TxtDebe, TxtHaber})
        c->clear();
    TxtAsiento->setText(QString::number(Ultimo_Asiento));
    const QDate hoy = os::hoy();
    // Proposes today's day and month in the working year, so that work on an earlier year stays
    // inside it. On 5 March, with a table ending in 2023, it gives 05/03/2023.
    TxtFecha->setText(hoy.toString(QStringLiteral("dd/MM/")) + padre_.sesion.AnoActual.right(4));
    TxtCuenta->setFocus();
}

// Takes the ID of the current row and remembers it for Grabar, which updates that line even if
// another row becomes current meanwhile.
void FrmLibroDiario::Modificar()
{
    if (estado_ != Estado::Navegando)
        return;
    idEditado_ = idActual();
    if (idEditado_ == 0)
        return;  // no journal line to modify
    estado_ = Estado::Modificando;
    patron_->setEditing();
    // Consulting stays possible during a change, because Consultar_Diario cancels the change
    // before it lists. This is not done for a new line.
    CmdCliente[BotonConsultar]->setEnabled(true);
    TxtDescripcion->setFocus();
}

// Reads the boxes, inserts or updates according to estado_, and then shows the stored line. A
// refused or failed save returns before the state changes, so the user's text stays in the boxes
// and can be corrected.
void FrmLibroDiario::Grabar()
{
    if (estado_ == Estado::Navegando)
        return;
    const Diario::Lectura l = Diario::Leer_Cajas({TxtAsiento->text(), TxtFecha->text(), TxtCuenta->text(),
                                                 TxtDescripcion->text(), TxtDebe->text(), TxtHaber->text()});
    if (!l.linea) {
        ui::msgBox(l.mensaje, ui::Buttons::Ok, ui::Icon::Exclamation, TituloEntrada);
        // `l.caja` is the object name of the box at fault, so the names given in the constructor
        // must match those Leer_Cajas reports.
        if (QLineEdit *caja = findChild<QLineEdit *>(l.caja))
            caja->setFocus();
        return;
    }
    // An amount left empty is shown as 0. The line has been read by now, so this does not change
    // what is saved.
    if (TxtDebe->text().trimmed().isEmpty())
        TxtDebe->setText(QStringLiteral("0"));
    if (TxtHaber->text().trimmed().isEmpty())
        TxtHaber->setText(QStringLiteral("0"));
    const QString tabla = padre_.sesion.AnoActual;
    QString error;
    // A change keeps the remembered ID. For a new line it is replaced by the one the insertion
    // returns, which is then used to find the line again.
    qint64 id = idEditado_;
    bool grabada = false;
    if (estado_ == Estado::Agregando) {
        const auto nuevo = Diario::Insertar(*conexion_, tabla, *l.linea, &error);
        grabada = nuevo.has_value();
        id = nuevo.value_or(0);
    } else {
        grabada = Diario::Modificar(*conexion_, tabla, id, *l.linea, &error);
    }
    if (!grabada) {
        // The line stays in edit, to be corrected or discarded.
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::None, TituloError);
        return;
    }
    // Browsing state is restored before the line is read again; otherwise mostrarFila would leave
    // the typed text in the boxes.
    estado_ = Estado::Navegando;
    patron_->setBrowsing();
    // The window's own entry, once balanced, is finished: its number goes
    // back (the next line starts another entry, as it would anyway), so
    // nothing counts it as being typed any more.
    if (asientoPropio_ && tablaPropia_ == tabla) {
        // The check works on a copy, so the session's pending amounts are replaced only when the
        // entry is balanced. For an unbalanced one they stay as they were until the next Agregar
        // checks it again.
        Diario::Pendientes p = pendientes();
        if (Diario::Comprobar_Asiento(*conexion_, tabla, *asientoPropio_, p) == 1) {
            pendientes() = p;
            Soltar_Asiento();
        }
    }
    // The saved line is read again, with the lines around it.
    if (!mostrarRegistro(QStringLiteral("ID = ?"), {id}))
        Refrescar_Diario();
}

void FrmLibroDiario::Cancelar()
{
    if (estado_ == Estado::Navegando)
        return;
    // Whether the line was new is noted before the state is reset, because only a new line has a
    // row of its own to take off the list. A changed line just has its stored values shown again.
    const bool nueva = estado_ == Estado::Agregando;
    estado_ = Estado::Navegando;
    patron_->setBrowsing();
    if (nueva) {
        lista()->removeListedRow(filaActual());
        irAlFinal();
    }
    mostrarFila();
}

// Deletes the stored line first and takes the row off the list only when that succeeded, so the
// listing never loses a line that is still in the table. The list is not read again; the first row
// becomes current.
void FrmLibroDiario::Borrar_Linea()
{
    const qint64 id = idActual();
    if (lista()->rowCount() == 0 || id == 0) {
        ui::msgBox(QStringLiteral("No hay nada que borrar"), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("Error en Borrado"));
        return;
    }
    if (!ui::askYesNo(QStringLiteral("¿Desea borrar la linea de asiento seleccionada?"), TituloAtencion))
        return;
    QString error;
    if (!Diario::Borrar_Linea(*conexion_, padre_.sesion.AnoActual, id, &error)) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::None, TituloError);
        mostrarFila();
        return;
    }
    lista()->removeListedRow(filaActual());
    irAlPrincipio();
}

// Deletes all lines of the entry that the current row belongs to. The number comes from the list
// and not from TxtAsiento, whose text may be in the middle of an edit. The list is read again
// after a failure too, so that it shows what the table really holds.
void FrmLibroDiario::Borrar_Grupo()
{
    const int fila = filaActual();
    const int campo = lista()->fieldIndex(QStringLiteral("Asiento"));
    if (lista()->rowCount() == 0 || fila < 0 || campo < 0)
        return;
    const QVariant asiento = lista()->value(fila, campo);
    if (asiento.isNull())
        return;
    if (!ui::askYesNo(QStringLiteral("¿Desea borrar el asiento %1?").arg(asiento.toString()), TituloAtencion))
        return;
    // The deletion runs on a connection of its own, which closes when this method ends, apart from
    // the one the listing uses.
    db::Connection breve = Configuracion::Conexion_Empresa(padre_.sesion);
    // Taken in advance because a connection that did not open skips Borrar_Asiento, and the
    // message would then have no text.
    QString error = breve.lastError();
    if (!breve.isOpen() || !Diario::Borrar_Asiento(breve, padre_.sesion.AnoActual, asiento.toInt(), &error))
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::None, TituloError);
    releerLista();
}

// Turns the consultation frame into a search by entry number and lists the whole year without
// conditions. The dates are not filled in here, so the user has to give them before the frame's
// own search button will run.
void FrmLibroDiario::Consultar_Diario()
{
    // A pending change is discarded: the listing shows what is stored.
    if (estado_ == Estado::Modificando)
        Cancelar();
    Frame1->setTitle(QStringLiteral("Listado del Libro Diario"));
    Frame1->show();
    FraTotales->show();
    FraInformacion->hide();
    // The account boxes are reused for entry numbers here. The top value, 999999999, still fits an
    // int, which CmdConsultar_Click converts it to.
    TxtCCuenta->setText(QStringLiteral("1"));
    TxtCCuentaFin->setText(QStringLiteral("999999999"));
    TxtCCuenta->show();
    TxtCCuentaFin->show();
    Label5[0]->setText(QStringLiteral("Asiento Inicial"));
    Label5[3]->setText(QStringLiteral("Asiento Final"));
    Label5[0]->show();
    Label5[3]->show();
    // Makes the frame's close button return to the diary instead of closing the window.
    EnLibroDiario = true;
    const QString tabla = padre_.sesion.AnoActual;
    lista()->setPageSize(ui::LazyListModel::DefaultPageSize);
    listar(Consultas::Listado_Diario(tabla, {}));
    Enlazar_Totales();
    // Enlazar_Totales has just drawn whatever totals were held before. The ones read here replace
    // them, and Mostrar_Totales draws the boxes again.
    const Consultas::Totales t = Consultas::Totales_Diario(*conexion_, tabla, {});
    ADO_Totales = t.deudor;
    ADO_Totales2 = t.acreedor;
    ADO_Totales3 = t.sumas;
    Mostrar_Totales();
}

// Checks both dates and stops at the first one that cannot be read, with the focus on its box.
// Getting past the loop means both parse, so the results can be taken directly in the last line.
std::optional<std::pair<QDate, QDate>> FrmLibroDiario::Leer_Periodo()
{
    for (QLineEdit *caja : {TxtFechaIni, TxtFechaFin}) {
        if (!text::parseDate(caja->text())) {
            ui::msgBox(QStringLiteral("La %1 \"%2\" no es una fecha valida (dd/mm/aaaa)")
                           .arg(caja == TxtFechaIni ? QStringLiteral("Fecha Inicio") : QStringLiteral("Fecha Fin"),
                                caja->text()),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Error en consulta"));
            caja->setFocus();
            return std::nullopt;
        }
    }
    return std::make_pair(*text::parseDate(TxtFechaIni->text()), *text::parseDate(TxtFechaFin->text()));
}

// Runs the search that suits Llamado. The diary filters by entry numbers and dates, the ledger by
// account and dates, and the two balances go to Consultar_Balance, which does its own checks.
void FrmLibroDiario::CmdConsultar_Click()
{
    cargar();
    const bool diario = Llamado == QLatin1String("LibroDiario");
    const bool mayor = Llamado == QLatin1String("LibroMayor");
    if (diario || mayor) {
        if (TxtFechaIni->text().isEmpty() || TxtFechaFin->text().isEmpty() || TxtCCuenta->text().isEmpty() ||
            (diario && TxtCCuentaFin->text().isEmpty())) {
            ui::msgBox(QStringLiteral("Faltan datos por introducir"), ui::Buttons::Ok, ui::Icon::Exclamation,
                       QStringLiteral("Error en consulta"));
            return;
        }
        const auto periodo = Leer_Periodo();
        if (!periodo)
            return;
        const QString tabla = padre_.sesion.AnoActual;
        const Consultas::Periodo p{periodo->first, periodo->second};
        ui::ListQuery consulta;
        Consultas::Totales t;
        if (diario) {
            bool ok1 = false, ok2 = false;
            // Text such as 12a, or a number too large for an int, is refused. When both boxes are
            // wrong, the first is reported, because `ok1` decides which one is named.
            const Consultas::Asientos a{TxtCCuenta->text().trimmed().toInt(&ok1),
                                        TxtCCuentaFin->text().trimmed().toInt(&ok2)};
            if (!ok1 || !ok2) {
                QLineEdit *caja = ok1 ? TxtCCuentaFin : TxtCCuenta;
                ui::msgBox(QStringLiteral("El %1 \"%2\" no es un numero de asiento")
                               .arg(ok1 ? QStringLiteral("Asiento Final") : QStringLiteral("Asiento Inicial"), caja->text()),
                           ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Error en consulta"));
                caja->setFocus();
                return;
            }
            consulta = Consultas::Listado_Diario(tabla, a, p);
            // The totals are asked for with the same range and period as the listing, so the
            // figures under the grid match its rows.
            t = Consultas::Totales_Diario(*conexion_, tabla, a, p);
        } else {
            consulta = Consultas::Mayor(tabla, TxtCCuenta->text(), p);
            t = Consultas::Totales_Mayor(*conexion_, tabla, TxtCCuenta->text(), p);
        }
        lista()->setPageSize(ui::LazyListModel::DefaultPageSize);
        QString error;
        // A failed listing is reported with its own message, otherwise that of the totals is used.
        // The held totals are replaced only when both succeeded.
        if (!listar(consulta, &error) || !t.ok) {
            ui::msgBox(error.isEmpty() ? t.error : error, ui::Buttons::Ok, ui::Icon::Critical);
            return;
        }
        ADO_Totales = t.deudor;
        ADO_Totales2 = t.acreedor;
        ADO_Totales3 = t.sumas;
        Enlazar_Totales();
        return;
    }
    if (Llamado == QLatin1String("Auxiliar"))
        Consultar_Balance(true);
    else if (Llamado == QLatin1String("Balance"))
        Consultar_Balance(false);
}

// Lists a trial balance, with the auxiliary one limited to the range of accounts, and adds up its
// rows here instead of asking the data base for totals. A bad date ends it before the question
// about accounts without balance.
void FrmLibroDiario::Consultar_Balance(bool auxiliar)
{
    const auto periodo = Leer_Periodo();
    if (!periodo)
        return;
    const QString pregunta =
        QStringLiteral("Desea consultar las cuentas con saldo o cuentas con saldo y sin saldo\r\n\r\nSI -> Cuentas con "
                       "saldo\r\n\r\nNO -> Cuentas ") +
        (auxiliar ? QStringLiteral("con") : QStringLiteral("son")) + QStringLiteral(" saldo y sin saldo");
    const bool conSaldo = ui::msgBox(pregunta, ui::Buttons::YesNo, ui::Icon::None, QStringLiteral("Consulta")) ==
                          ui::Answer::Yes;
    Columnas_Balance(auxiliar ? QStringLiteral("CUENTA") : QStringLiteral("COD_CUENTA"));
    const QString tabla = padre_.sesion.AnoActual;
    const Consultas::Periodo p{periodo->first, periodo->second};
    // A trial balance has one row per account or group: it is read whole,
    // once, and its totals walk the rows read.
    lista()->setPageSize(1000000);
    QString error;
    const bool ok = listar(auxiliar ? Consultas::Auxiliar(tabla, TxtCCuenta->text(), TxtCCuentaFin->text(), p, conSaldo)
                                    : Consultas::Balance(tabla, p, conSaldo),
                           &error);
    lista()->setPageSize(ui::LazyListModel::DefaultPageSize);
    if (!ok) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    while (lista()->canFetchMore())
        lista()->fetchMore();
    // Unlinks the boxes from the held totals. Without this, a later Mostrar_Totales would write
    // the figures of an earlier diary or ledger over the sums made here.
    totalesEnlazados_ = false;
    Consultas::SumasBalance sumas;
    // Positions 2 to 5 are those of the query, not of the grid: debit, credit, debtor balance and
    // creditor balance. Imprimir_Balance relies on the same order.
    for (int r = 0; r < lista()->rowCount(); ++r)
        sumas.sumar(lista()->value(r, 2), lista()->value(r, 3), lista()->value(r, 4), lista()->value(r, 5));
    TxtTotalDebe->setText(sumas.debe);
    TxtTotalHaber->setText(sumas.haber);
    TxtS_Deudor->setText(sumas.deudor);
    TxtS_Acreedor->setText(sumas.acreedor);
    moverA(0);
}

// Shows the name of the ledger's account as it is typed, with one lookup per change. A pattern
// such as 57% shows the first matching account by code. No match clears the label, while a failed
// read leaves the former name.
void FrmLibroDiario::TxtCCuenta_Change()
{
    if (Llamado != QLatin1String("LibroMayor") || !conexion_) {
        LlbCuentaConsultar->hide();
        return;
    }
    LlbCuentaConsultar->show();
    const QString cuenta = TxtCCuenta->text();
    auto q = conexion_->select(QStringLiteral("SELECT DESCRIPCION FROM T_CUENTAS WHERE COD_CUENTA %1 ? ORDER BY COD_CUENTA")
                                   .arg(comparacionDeCuenta(cuenta)),
                               {cuenta});
    if (q)
        LlbCuentaConsultar->setText(q->next() ? q->value(0).toString() : QString());
}

// Opens the chart of accounts to fill one of the consultation boxes. The picker's Llamado records
// which box asked, and Recibir_Cuenta reads it when the choice comes back.
void FrmLibroDiario::Buscar_Cuenta_Consulta(QLineEdit *caja)
{
    const QString texto =
        ui::inputBox(QStringLiteral("Introduce el nombre o parte de la cuenta"), QStringLiteral("Busqueda de Cuenta"));
    FrmCuentas *picker = FrmCuentas::Mostrar(padre_);
    if (caja == TxtCCuenta && Llamado == QLatin1String("LibroMayor"))
        picker->Llamado = QStringLiteral("LibroMayor");
    else if (caja == TxtCCuenta && Llamado == QLatin1String("Auxiliar"))
        picker->Llamado = QStringLiteral("AuxiliarCIni");
    else if (caja == TxtCCuentaFin && Llamado == QLatin1String("Auxiliar"))
        picker->Llamado = QStringLiteral("AuxiliarCFin");
    // The typed code becomes a prefix and the name may stand anywhere: 57 in the box and "caja" in
    // the question give 57% and %caja%.
    PlanContable::Filtro filtro;
    filtro.codigo = caja->text() + QStringLiteral("%");
    filtro.descripcion = QStringLiteral("%") + texto + QStringLiteral("%");
    picker->Mostrar_Cuentas(filtro);
    for (int i = 0; i <= 6; ++i)
        picker->CmdCliente[i]->setEnabled(false);
    picker->TxtCliente[0]->setReadOnly(false);
    picker->TxtCliente[1]->setReadOnly(false);
}

// One calendar serves both dates. Its handler is connected once and reads Campo_Fecha when a day
// is picked, so the caller must set that field before opening it. Connecting at each opening would
// fill the box several times over.
void FrmLibroDiario::Abrir_Calendario(QLineEdit *caja, const QDate &dia)
{
    // Made on first use: the window is opened afresh for every consultation
    // and most never show it.
    if (!Calendario) {
        Calendario = new ui::PopupCalendar(QStringLiteral("Calendario"), 2500, this);
        Timer1 = Calendario->timer();
        connect(Calendario, &ui::PopupCalendar::picked, this, [this](const QDate &d) {
            if (Campo_Fecha == 1)
                TxtFechaIni->setText(text::formatDate(d));
            else if (Campo_Fecha == 2)
                TxtFechaFin->setText(text::formatDate(d));
        });
    }
    Calendario->openUnder(caja, dia);
}

// Opens on 1 January of today's year, whatever date the box holds. The end date's calendar opens
// on today instead.
void FrmLibroDiario::Command1_Click()
{
    Campo_Fecha = 1;
    Abrir_Calendario(TxtFechaIni, QDate(os::hoy().year(), 1, 1));
}

void FrmLibroDiario::Command2_Click()
{
    Campo_Fecha = 2;
    Abrir_Calendario(TxtFechaFin, os::hoy());
}

namespace {

const QString TituloImpresiones = QStringLiteral("Impresiones");

// The printer the user chooses; nullopt (the user told when he chose a
// file) when nothing is to be printed.
std::optional<ui::PrinterChoice> elegirImpresora()
{
    const auto eleccion = ui::choosePrinter();
    if (eleccion && !eleccion->outputFile.isEmpty()) {
        ui::msgBox(QStringLiteral("No es posible imprimir en archivo, pruebe a imprimir en la impresora."),
                   ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ERROR EN IMPRESION"));
        return std::nullopt;
    }
    return eleccion;
}

// Prints the copies the user asked for on the chosen printer, each a
// complete document laid out by `copia` straight on the printer's surface, a
// page at a time. When `copia` cannot read its rows (false, with the reason)
// its document is thrown away, nothing of it goes out, and the printout
// stops; nothing goes out either when the printer cannot be opened.
void imprimirCopias(const ui::PrinterChoice &eleccion,
                    const std::function<bool(print::Surface &hoja, QString *error)> &copia)
{
    QString error;
    auto impresora = print::openPrinter(eleccion.printerName, &error);
    if (!impresora) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    // At least one copy is printed, even for a count of 0. With 3, `copia` runs three times and
    // reads its rows each time. Copies already finished are not taken back if a later one fails.
    for (int n = 0; n < qMax(1, eleccion.copies); ++n) {
        if (!copia(*impresora, &error)) {
            impresora->abortDoc();
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
            return;
        }
        if (!impresora->endDoc()) {
            ui::msgBox(QStringLiteral("No se ha podido completar la impresion."), ui::Buttons::Ok, ui::Icon::Critical);
            return;
        }
    }
}

// The message that names the accounts of a journal printout missing from
// the chart: all of them, or the first ones and how many more.
QString textoFaltanCuentas(const QStringList &primeras, qint64 total)
{
    // `primeras` must hold at least one code, since the last branch takes its last element. Two
    // accounts are joined as "A y B"; 12 accounts with ten of them listed end in "y 2 mas".
    if (total == 1)
        return QStringLiteral("La cuenta ") + primeras.value(0) + QStringLiteral(" no se encuentra en el plan contable.");
    QString lista;
    if (total > primeras.size())
        lista = primeras.join(QStringLiteral(", ")) + QStringLiteral(" y %1 mas").arg(total - primeras.size());
    else
        lista = primeras.mid(0, primeras.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") +
                primeras.last();
    return QStringLiteral("Las cuentas ") + lista + QStringLiteral(" no se encuentran en el plan contable.");
}

// An invalid, null or empty cell gives no amount, so the printout can tell it from a stored zero.
std::optional<db::Money> importeCelda(const QVariant &v)
{
    if (!v.isValid() || v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    return db::Money::fromVariant(v);
}

// A value that cannot be read as a date is printed as the text it has, instead of being left out.
QString fechaCelda(const QVariant &v)
{
    const auto fecha = db::fromDbDate(v);
    return fecha ? text::formatDate(*fecha) : v.toString();
}

}  // namespace

// Tests for an empty list before asking for the printer, so the user does not choose one in vain.
std::optional<ui::PrinterChoice> FrmLibroDiario::Preparar_Impresion_Lista()
{
    if (lista()->rowCount() == 0) {
        ui::msgBox(QStringLiteral("No hay articulos que imprimir"), ui::Buttons::Ok, ui::Icon::Critical,
                   TituloImpresiones);
        return std::nullopt;
    }
    return elegirImpresora();
}

// Each kind of listing has its own page layout. Both balances share one and differ just in the
// title.
void FrmLibroDiario::CmdImprimir_Click()
{
    cargar();
    if (Llamado == QLatin1String("LibroDiario"))
        Imprimir_Libro_Diario();
    else if (Llamado == QLatin1String("LibroMayor"))
        Imprimir_Libro_Mayor();
    else if (Llamado == QLatin1String("Balance"))
        Imprimir_Balance(QStringLiteral("BALANCE DE SUMAS Y SALDOS"));
    else if (Llamado == QLatin1String("Auxiliar"))
        Imprimir_Balance(QStringLiteral("AUXILIAR DE COMPROBACION DE SUMAS Y SALDOS"));
}

// Prints the lines of the current listing, using its own query, so the paper follows the user's
// last search. Accounts missing from the chart are reported once before printing, and the printout
// goes on without their names.
void FrmLibroDiario::Imprimir_Libro_Diario()
{
    const auto eleccion = Preparar_Impresion_Lista();
    if (!eleccion)
        return;
    // The listed lines, read again a page at a time, each with the chart
    // name of its account (null when the chart has no row for it).
    const ui::ListQuery listado = lista()->query();
    // The brackets keep the listing's condition whole when AND and a further test are added after
    // it. Without them an OR inside it would change which lines are tested.
    QString condicion = listado.where.isEmpty() ? QString() : QStringLiteral(" WHERE (%1)").arg(listado.where);
    ui::ListQuery lineas = listado;
    // The account name is added as the last column, so its position equals the number of columns
    // there were before: with 8 columns, numbered 0 to 7, it is 8.
    const int columnaNombre = lista()->columnCount();
    // COALESCE turns an empty chart name into an empty text, so that a null result can mean just
    // one thing, that the chart has no row for the account.
    lineas.columns += QStringLiteral(", (SELECT COALESCE(C.DESCRIPCION, '') FROM T_CUENTAS C WHERE C.COD_CUENTA = "
                                     "%1.Cuenta) AS NOMBRE_CUENTA")
                          .arg(listado.from);

    // The accounts the chart lacks, told once for the whole printout.
    auto faltan = conexion_->select(
        QStringLiteral("SELECT DISTINCT Cuenta FROM %1%2%3 NOT EXISTS (SELECT 1 FROM T_CUENTAS C WHERE C.COD_CUENTA = "
                       "%1.Cuenta) ORDER BY Cuenta")
            .arg(listado.from, condicion, condicion.isEmpty() ? QStringLiteral(" WHERE") : QStringLiteral(" AND")),
        listado.params);
    if (!faltan) {
        ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    QStringList primeras;
    // All missing accounts are counted but only the first ten codes are kept, which bounds the
    // message while still giving the full number.
    qint64 cuantas = 0;
    while (faltan->next()) {
        if (++cuantas <= 10)
            primeras << faltan->value(0).toString();
    }
    // The result set is let go before the connection is used for the next queries.
    faltan.reset();

    // The period printed: the one the user gave, or, for the listing of
    // the whole year, that of its first and last lines.
    ImpresionDiario::Cabecera cabecera{QStringLiteral("LIBRO DIARIO"), padre_.sesion.Empresa, TxtFechaIni->text(),
                                       TxtFechaFin->text()};
    // If either date is blank, both are replaced by the first and last dates listed, so the
    // heading never mixes a typed limit with a read one.
    if (cabecera.fechaIni.trimmed().isEmpty() || cabecera.fechaFin.trimmed().isEmpty()) {
        auto periodo = conexion_->select(
            QStringLiteral("SELECT MIN(Fecha), MAX(Fecha) FROM %1%2").arg(listado.from, condicion), listado.params);
        if (periodo && periodo->next()) {
            cabecera.fechaIni = fechaCelda(periodo->value(0));
            cabecera.fechaFin = fechaCelda(periodo->value(1));
        }
    }
    if (cuantas > 0)
        ui::msgBox(textoFaltanCuentas(primeras, cuantas), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Faltan cuentas"));

    // Everything is made anew in each run, the pages and the cursor, because each copy is a
    // complete document that starts from the first line.
    imprimirCopias(*eleccion, [&](print::Surface &hoja, QString *error) {
        ImpresionDiario::PaginasDiario diario(hoja, cabecera);
        ui::ListCursor filas(*conexion_, lineas);
        while (filas.next()) {
            const QVariant asiento = filas.value(0);
            const QVariant nombre = filas.value(columnaNombre);
            diario.linea({asiento.isNull() ? QString() : asiento.toString(), fechaCelda(filas.value(1)),
                          filas.value(2).toString(), filas.value(3).toString(), importeCelda(filas.value(4)),
                          importeCelda(filas.value(5))},
                         nombre.isNull() ? std::nullopt : std::optional<QString>(nombre.toString()));
        }
        // The loop ends in the same way at the last row and at a read error. This test tells them
        // apart, so that a shortened diary is not printed as if it were complete.
        if (filas.failed()) {
            *error = filas.error();
            return false;
        }
        diario.terminar();
        return true;
    });
    // The pending amounts go back to zero once the printing step is over, so Proponer_Importe
    // offers zero until an entry is checked again.
    pendientes().Debe_Pendiente = db::Money();
    pendientes().Haber_Pendiente = db::Money();
}

// Prints the balance that is listed, with the totals as they stand in the boxes, not added up
// again. They are copied once before printing, so all copies carry the same figures.
void FrmLibroDiario::Imprimir_Balance(const QString &titulo)
{
    const auto eleccion = Preparar_Impresion_Lista();
    if (!eleccion)
        return;
    const ImpresionDiario::Cabecera cabecera{titulo, padre_.sesion.Empresa, TxtFechaIni->text(), TxtFechaFin->text()};
    const QStringList totales{TxtTotalDebe->text(), TxtTotalHaber->text(), TxtS_Deudor->text(), TxtS_Acreedor->text()};
    imprimirCopias(*eleccion, [&](print::Surface &hoja, QString *error) {
        ImpresionDiario::PaginasBalance balance(hoja, cabecera);
        ui::ListCursor filas = lista()->cursor();
        while (filas.next()) {
            ImpresionDiario::FilaBalance f;
            f.cuenta = filas.value(0).toString();
            f.descripcion = filas.value(1).toString();
            // The four amounts follow account and description in the query, so amount i is column
            // 2 + i, the same order Consultar_Balance adds up.
            for (int i = 0; i < 4; ++i)
                f.importes[i] = importeCelda(filas.value(2 + i));
            balance.fila(f);
        }
        if (filas.failed()) {
            *error = filas.error();
            return false;
        }
        balance.terminar(totales);
        return true;
    });
}

// Prints from the journal itself, not from the grid, so it works without a search having been
// made. It first gathers the accounts that have movements in the period and then reads each one's
// movements while printing. The printer is asked for only when there is something to print.
void FrmLibroDiario::Imprimir_Libro_Mayor()
{
    const QString pregunta =
        QStringLiteral("¿Desea imprimir el listado completo?\r\n\r\nSi -> Imprime el libro de diario de todas las "
                       " cuentas, entre las fechas indicadas.\r\n\r\nNo -> Solo se imprime la cuenta seleccionada, "
                       "entre las fechas indicadas.");
    const ui::Answer respuesta = ui::msgBox(pregunta, ui::Buttons::YesNoCancel, ui::Icon::None, QStringLiteral("Listados"));
    if (respuesta == ui::Answer::Cancel)
        return;
    const auto periodo = Leer_Periodo();
    if (!periodo)
        return;
    const QString tabla = padre_.sesion.AnoActual;
    // A table name cannot be passed as a bound parameter and goes into the SQL text itself, so it
    // has to have the form of a year table before any query is built.
    if (!db::isYearTableName(tabla))
        return;
    const QVariant inicio = db::toDbDate(periodo->first), fin = db::toDbDate(periodo->second);
    // The left join keeps accounts that have movements but no row in the chart; they are printed
    // with an empty name.
    QString sql = QStringLiteral("SELECT DISTINCT J.Cuenta, C.DESCRIPCION FROM %1 J LEFT JOIN T_CUENTAS C ON J.Cuenta = "
                                 "C.COD_CUENTA WHERE J.Fecha BETWEEN ? AND ?")
                      .arg(tabla);
    QVariantList params{inicio, fin};
    // "No" limits the printout to the account box, which may hold a pattern: 57% prints each
    // account of that group that has movements.
    if (respuesta == ui::Answer::No) {
        const QString cuenta = TxtCCuenta->text();
        sql += QStringLiteral(" AND J.Cuenta %1 ?").arg(comparacionDeCuenta(cuenta));
        params << cuenta;
    }
    auto q = conexion_->select(sql + QStringLiteral(" ORDER BY J.Cuenta"), params);
    if (!q) {
        ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    // One pair per account of the chart at most: the movements are read
    // account by account as they are printed.
    QList<std::pair<QString, QString>> cuentas;
    while (q->next())
        cuentas.append({q->value(0).toString(), q->value(1).toString()});
    q.reset();
    if (cuentas.isEmpty()) {
        ui::msgBox(QStringLiteral("No hay nada que imprimir"), ui::Buttons::Ok, ui::Icon::Critical, TituloImpresiones);
        return;
    }
    const auto eleccion = elegirImpresora();
    if (!eleccion)
        return;
    // The ID breaks ties between movements of the same day, so their order is the same in every
    // copy.
    const QString movimientos =
        QStringLiteral("SELECT Asiento, Fecha, Descripcion, Debe, Haber FROM %1 WHERE Cuenta = ? AND Fecha BETWEEN ? "
                       "AND ? ORDER BY Fecha, ID")
            .arg(tabla);
    imprimirCopias(*eleccion, [&](print::Surface &hoja, QString *error) {
        ImpresionDiario::PaginasMayor mayor(hoja, {QStringLiteral("LIBRO MAYOR"), padre_.sesion.Empresa,
                                                   TxtFechaIni->text(), TxtFechaFin->text()});
        for (const auto &[cuenta, descripcion] : cuentas) {
            auto m = conexion_->select(movimientos, {cuenta, inicio, fin});
            if (!m) {
                *error = conexion_->lastError();
                return false;
            }
            // The account's heading comes before its movements and totalCuenta closes it, so the
            // three calls must keep this order. A movement without an amount counts as zero here.
            mayor.cuenta(cuenta, descripcion);
            while (m->next())
                mayor.movimiento({m->value(0).toString(), fechaCelda(m->value(1)), m->value(2).toString(),
                                  importeCelda(m->value(3)).value_or(db::Money()),
                                  importeCelda(m->value(4)).value_or(db::Money())});
            // As in the diary, a read error ends the loop just like the last row does, so it is
            // tested before the account is totalled.
            if (m->lastError().isValid()) {
                *error = m->lastError().text();
                return false;
            }
            mayor.totalCuenta();
        }
        return true;
    });
    // The grid is left with the movements of the last account printed.
    listar({QStringLiteral("Asiento, Fecha, Descripcion, Debe, Haber, ID"), tabla,
            QStringLiteral("Cuenta = ? AND Fecha BETWEEN ? AND ?"), {cuentas.last().first, inicio, fin},
            {{QStringLiteral("Fecha"), false, QStringLiteral("'0001-01-01'")}, {QStringLiteral("ID"), false, {}}}});
}

// Ties the boxes to the held totals again after a balance has cut the link, and draws them at
// once.
void FrmLibroDiario::Enlazar_Totales()
{
    totalesEnlazados_ = true;
    Mostrar_Totales();
}

// The four boxes draw on three separate rows: both sums come from ADO_Totales3, the debtor balance
// from ADO_Totales and the creditor balance from ADO_Totales2. It does nothing while a balance is
// shown, whose totals were written directly.
void FrmLibroDiario::Mostrar_Totales()
{
    if (!totalesEnlazados_)
        return;
    const auto mostrar = [](QLineEdit *caja, const QVariantMap &fila, const QString &nombre) {
        caja->setText(db::moneyText(campo(fila, nombre), Diario::FormatoMoneda));
    };
    mostrar(TxtTotalDebe, ADO_Totales3, QStringLiteral("S_Debe"));
    mostrar(TxtTotalHaber, ADO_Totales3, QStringLiteral("S_Haber"));
    mostrar(TxtS_Deudor, ADO_Totales, QStringLiteral("S_Deudor"));
    mostrar(TxtS_Acreedor, ADO_Totales2, QStringLiteral("S_Acreedor"));
}

// In the diary it ends the consultation and brings back the entry view with a fresh listing. For a
// ledger or balance there is nothing to return to, so the window closes.
void FrmLibroDiario::CmdCerrar_Click()
{
    if (!EnLibroDiario) {
        close();
        return;
    }
    Frame1->hide();
    FraTotales->hide();
    FraInformacion->show();
    FraInformacion->raise();
    Refrescar_Diario(true);
}

// Fills the panel in two steps: the sums of the entry in TxtAsiento, and then, if `saldo` is set,
// the balance and name of the account. Each step that cannot be read returns early and leaves the
// labels after it with their former text.
void FrmLibroDiario::Actualizar_Informacion(bool saldo, bool desdeGrid)
{
    if (!conexion_)
        return;
    const QString tabla = padre_.sesion.AnoActual;
    bool ok = false;
    const qint32 asiento = TxtAsiento->text().trimmed().toInt(&ok);
    if (!ok)
        return;
    const Diario::Sumas s = Diario::Sumas_Asiento(*conexion_, tabla, asiento);
    if (!s.leido)
        return;
    LblTotalDebe->setText(importe(s.debe));
    LblTotalHaber->setText(importe(s.haber));
    // The difference is credit less debit, with a missing side taken as zero: 100 in debit and 60
    // in credit show -40. An entry with no amounts at all leaves the label empty instead of
    // showing zero.
    LblDescuadre->setText(s.debe || s.haber
                              ? importe(s.haber.value_or(db::Money()) - s.debe.value_or(db::Money()))
                              : QString());
    if (!saldo)
        return;
    const auto total = Diario::Saldo_Cuenta(*conexion_, tabla, TxtCuenta->text(), desdeGrid);
    if (!total)
        return;
    LblSaldo->setText(importe(*total));
    const auto nombre = Diario::Nombre_Cuenta(*conexion_, TxtCuenta->text());
    if (nombre)
        LblDescripcion->setText(*nombre);
}

// Offers the pending amount for one side only when the other side holds a zero. With 0 in credit,
// the debit box receives the pending debit; with 100 there, or nothing, it is left alone. What the
// box held before is replaced.
void FrmLibroDiario::Proponer_Importe(QLineEdit *caja)
{
    if (estado_ == Estado::Navegando)
        return;  // a locked box proposes nothing
    QLineEdit *otra = caja == TxtDebe ? TxtHaber : TxtDebe;
    if (otra->text().isEmpty())
        return;
    const auto valor = db::Money::parse(otra->text());
    if (!valor || !valor->isZero())
        return;
    const Diario::Pendientes &p = pendientes();
    caja->setText(caja == TxtDebe ? importe(p.Debe_Pendiente) : p.Haber_Pendiente.format(Diario::FormatoImporte));
}

void FrmLibroDiario::Buscar_Cuenta()
{
    const QString texto =
        ui::inputBox(QStringLiteral("Introduce el nombre o parte de la cuenta"), QStringLiteral("Busqueda de Cuenta"));
    FrmCuentas *picker = FrmCuentas::Mostrar(padre_);
    // This lower-case mark is compared exactly in Recibir_Cuenta and is not the same text as the
    // window's own "LibroDiario", so the two must not be made equal on one side alone.
    picker->Llamado = QStringLiteral("librodiario");
    PlanContable::Filtro filtro;
    filtro.codigo = TxtCuenta->text() + QStringLiteral("%");
    filtro.descripcion = QStringLiteral("%") + texto + QStringLiteral("%");
    picker->Mostrar_Cuentas(filtro);
    for (int i = 0; i <= 5; ++i)
        picker->CmdCliente[i]->setEnabled(false);
    picker->TxtCliente[0]->setReadOnly(false);
    picker->TxtCliente[1]->setReadOnly(false);
}

// Saves typing on the later lines of an entry by taking the date or the description from its first
// stored line. The entry is the one in TxtAsiento, so an entry with no stored line yet leaves the
// box unchanged. The focus then skips to the next box to fill.
void FrmLibroDiario::Copiar_Primera_Linea(QLineEdit *caja)
{
    bool ok = false;
    const qint32 asiento = TxtAsiento->text().trimmed().toInt(&ok);
    if (!ok || !conexion_)
        return;
    const auto primera = Diario::Primera_Linea(*conexion_, padre_.sesion.AnoActual, asiento);
    if (!primera)
        return;
    if (caja == TxtFecha) {
        TxtFecha->setText(text::formatDate(primera->Fecha));
        TxtCuenta->setFocus();
    } else {
        TxtDescripcion->setText(primera->Descripcion);
        TxtDebe->setFocus();
    }
}

// Receives the account chosen in the chart, and `llamado` says which box had asked for it. A text
// it does not know just brings this window to the front.
void FrmLibroDiario::Recibir_Cuenta(const QString &llamado, qint16, const QString &codigo, const QString &nombre)
{
    padre_.mostrarHija(this);
    if (llamado == QLatin1String("librodiario")) {
        TxtCuenta->setText(codigo);
        TxtDescripcion->setText(nombre);
        TxtDebe->setFocus();
        // Called by hand because the focus returns from another window, a move for which the focus
        // handler proposes nothing.
        Proponer_Importe(TxtDebe);
    } else if (llamado == QLatin1String("LibroMayor")) {
        TxtCCuenta->setText(codigo);
        // Set after the code, since changing the code makes TxtCCuenta_Change look up a name of
        // its own.
        LlbCuentaConsultar->setText(nombre);
        LlbCuentaConsultar->show();
    } else if (llamado == QLatin1String("AuxiliarCIni")) {
        TxtCCuenta->setText(codigo);
    } else if (llamado == QLatin1String("AuxiliarCFin")) {
        TxtCCuentaFin->setText(codigo);
    }
}

// The account box refreshes the panel when it gains the focus and when a key is released, by which
// time its text already holds the new character. F2 and F3 are consumed where they have a use; all
// other events go on to the base class.
bool FrmLibroDiario::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == TxtCuenta) {
        Actualizar_Informacion(!TxtCuenta->text().isEmpty(), false);
    } else if (event->type() == QEvent::KeyRelease && watched == TxtCuenta) {
        if (!TxtCuenta->text().isEmpty())
            Actualizar_Informacion(true, false);
    } else if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_F2 && watched == TxtCuenta) {
            Buscar_Cuenta();
            return true;
        }
        if (tecla == Qt::Key_F2 && (watched == TxtCCuenta || watched == TxtCCuentaFin)) {
            Buscar_Cuenta_Consulta(static_cast<QLineEdit *>(watched));
            return true;
        }
        if (tecla == Qt::Key_F3 && (watched == TxtFecha || watched == TxtDescripcion)) {
            Copiar_Primera_Linea(static_cast<QLineEdit *>(watched));
            return true;
        }
    }
    return ui::ListWindow::eventFilter(watched, event);
}

void FrmLibroDiario::closeEvent(QCloseEvent *event)
{
    // Nothing is written until Save: a pending line or change is dropped.
    if (estado_ != Estado::Navegando)
        Cancelar();
    // Comes after Cancelar, so the number is given back once no line is being typed under it.
    Soltar_Asiento();
    event->accept();
}
