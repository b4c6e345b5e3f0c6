/*
 * Shows the investment goods in a grid and edits one at a time in a set of text boxes. patron_
 * holds the mode: while browsing, mostrarFila copies the current row into the boxes; while
 * editing, it leaves them alone. Nuevo and Modificar enter edit mode and note in nueva_,
 * idModificado_ and filaAnterior_ what Grabar and Cancelar need to finish or undo the edit. Grabar
 * reads the boxes, runs the calculation, reads them again and hands the row to Grabar_Bien.
 * Form_Load sets up conexion_, which must happen before names can be looked up or rows listed.
 */
#include "tax/frmbinversion.h"

#include "platform/os/reloj.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/popupcalendar.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "tax/amortizacion.h"
#include "tax/binversion.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <variant>

using namespace BInversion;

namespace {

// The values double as indexes into Botones and CmdCliente and reach CmdCliente_Click as its
// argument, so enum and table must keep one order: 2 is the picture "grabar", the third button and
// the case that calls Grabar.
enum Boton { BotonNuevo = 0, BotonModificar, BotonGrabar, BotonBuscar, BotonEliminar, BotonCancelar, BotonCerrar };

const QString ErrorEntrada = QStringLiteral("Error en entrada de datos");

// The three texts are read with QString::fromLatin1, so they have to stay plain ASCII: an accented
// letter saved as UTF-8 would come out as two wrong characters.
struct BotonImagen {
    const char *icono;
    const char *texto;
    const char *ayuda;
};
const BotonImagen Botones[7] = {
    {"agregar", "Nuevo", "Agregar un bien nuevo"},
    {"modificar", "Modificar", "Modificar el bien elegido"},
    {"grabar", "Grabar", "Grabar el bien que se esta introduciendo"},
    {"buscar", "Buscar", "Buscar bienes por su nombre"},
    {"borrar", "Eliminar", "Borrar el bien elegido"},
    {"cancelar", "Cancelar", "Cancelar al introducir o modificar un bien"},
    {"cerrar", "Cerrar", "Cerrar esta ventana"},
};

// The boxes the calendar buttons fill, in the buttons' order.
const int CajasCalendario[4] = {CajaFechaAdq, CajaFechaIni, CajaFechaUlt, CajaFechaBaja};

// Where each box stands in the frame: its row of boxes, its column and the
// columns it takes (a date box with a calendar takes one, its button the next).
struct Lugar {
    int caja, fila, columna, ancho;
};
// Every row fills the eight grid columns, counting a calendar button as one. CajaElemento and
// CajaValorRes have no entry because the constructor hides them; a box left out by mistake would
// not be placed in the grid at all.
const Lugar Lugares[] = {
    {CajaCuentaAmort, 0, 0, 2}, {CajaNombre, 0, 2, 6},
    {CajaCuentaDot, 1, 0, 2},   {CajaNombreDot, 1, 2, 6},
    {CajaFechaAdq, 2, 0, 1},    {CajaFechaIni, 2, 2, 1}, {CajaFechaUlt, 2, 4, 1}, {CajaFechaFin, 2, 6, 2},
    {CajaValorAdq, 3, 0, 2},    {CajaPorcentaje, 3, 2, 2}, {CajaValorAmort, 3, 4, 2}, {CajaAmortizado, 3, 6, 2},
    {CajaCuentaProv, 4, 0, 2},  {CajaNombreProv, 4, 2, 2}, {CajaFactura, 4, 4, 2}, {CajaDocCont, 4, 6, 2},
    {CajaFechaBaja, 5, 0, 1},   {CajaConcBaja, 5, 2, 6},
};

// Every type but Fecha gets the number wording, so the message suits date, amount and number
// boxes. The same texts serve the boxes refused by Leer_Cajas and the dates refused by the
// calculation.
QString mensajeCaja(int caja)
{
    return TipoCaja(caja) == Tipo::Fecha
               ? QStringLiteral("La \"%1\" no es una fecha. Escríbela como DD/MM/AAAA").arg(Etiqueta(caja))
               : QStringLiteral("El \"%1\" no es un número").arg(Etiqueta(caja));
}

}  // namespace

// The order of the steps matters: the boxes must exist before Lugares places them, they must be
// placed before the calendar buttons look up their cells, and the read-only flags must be set
// before the lockable boxes are gathered. No rows are read here; that is left to Form_Load.
FrmBInversion::FrmBInversion(FrmPadre &padre) : padre_(padre), patron_(new ui::EditPattern(this))
{
    setObjectName(QStringLiteral("FrmBInversion"));
    setWindowTitle(QStringLiteral("Area de Bienes de Inversion"));

    // The button column, and the calculation beside it.
    auto *botones = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        auto *b = ui::pictureButton(QStringLiteral("CmdCliente_%1").arg(i), QString::fromLatin1(Botones[i].icono),
                                    QString::fromLatin1(Botones[i].ayuda), this);
        b->setText(QString::fromLatin1(Botones[i].texto));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // The index is captured by value, so each button keeps its own number after the loop
        // variable is gone.
        connect(b, &QToolButton::clicked, this, [this, i] { CmdCliente_Click(i); });
        botones->addWidget(b);
        CmdCliente << b;
    }
    CmdCalcularValores = new QPushButton(QStringLiteral("Calc. Valores"), this);
    CmdCalcularValores->setObjectName(QStringLiteral("CmdCalcularValores"));
    connect(CmdCalcularValores, &QPushButton::clicked, this, [this] { CmdCalcularValores_Click(); });
    botones->addSpacing(20);
    botones->addWidget(CmdCalcularValores);
    botones->addStretch(1);

    // The frame "Datos" with the twenty boxes.
    auto *datos = new QGroupBox(QStringLiteral("Datos"), this);
    datos->setObjectName(QStringLiteral("Frame1"));
    auto *rejilla = new QGridLayout(datos);
    for (int i = 0; i < NumCajas; ++i) {
        auto *caja = new QLineEdit(datos);
        caja->setObjectName(QStringLiteral("TxtCliente_%1").arg(i));
        // A limit of zero or less means that the box gets no typing limit.
        if (Limite(i) > 0)
            ui::limitTypedLength(caja, Limite(i));
        const Tipo tipo = TipoCaja(i);
        if (tipo == Tipo::Importe || tipo == Tipo::Numero)
            caja->setAlignment(Qt::AlignRight);
        ui::installFocusColour(caja);
        TxtCliente << caja;
    }
    // Doubling the row leaves two grid rows for each row of boxes, one for the captions and one
    // for the boxes: fila 3 starts at grid row 6.
    for (const Lugar &l : Lugares)
        ui::captionAbove(rejilla, 2 * l.fila, l.columna, Etiqueta(l.caja), TxtCliente[l.caja], l.ancho);
    for (int i = 0; i < 4; ++i) {
        auto *b = ui::pictureButton(QStringLiteral("CmdCalendario_%1").arg(i), QStringLiteral("buscar"), QString(), datos);
        b->setAccessibleName(QStringLiteral("Calendario de %1").arg(Etiqueta(CajasCalendario[i])));
        connect(b, &QToolButton::clicked, this, [this, i] { CmdCalendario_Click(i); });
        int fila = 0, columna = 0, ancho = 0;
        // The cell is asked of the grid, so a change in Lugares moves the button too. Only row and
        // column are used, which is why ancho can receive both spans. The start date box stands in
        // column 2, so its button goes to column 3.
        rejilla->getItemPosition(rejilla->indexOf(TxtCliente[CajasCalendario[i]]), &fila, &columna, &ancho, &ancho);
        rejilla->addWidget(b, fila, columna + 1, Qt::AlignLeft);
        CmdCalendario << b;
    }
    // Hidden: box 8 and the residual value, which nothing in the window edits.
    for (int oculta : {int(CajaElemento), int(CajaValorRes)})
        TxtCliente[oculta]->hide();
    // The looked-up names and the computed values are never typed in.
    for (int fija : {int(CajaNombreDot), int(CajaFechaFin), int(CajaValorAmort), int(CajaAmortizado), int(CajaNombreProv)})
        TxtCliente[fija]->setReadOnly(true);
    for (int c = 0; c < 8; ++c)
        rejilla->setColumnStretch(c, 1);

    // The register, and its data control.
    auto *tituloLista = new QLabel(QStringLiteral("Bienes de Inversion"), this);
    tituloLista->setObjectName(QStringLiteral("DTA_Clientes_Caption"));
    QFont negrita = tituloLista->font();
    negrita.setBold(true);
    tituloLista->setFont(negrita);
    DTA_Clientes = new QTableView(this);
    DTA_Clientes->setObjectName(QStringLiteral("DTA_Clientes"));
    ui::setCaption(tituloLista, DTA_Clientes);
    auto *formato = new ui::FormattedColumns(
        [](int c, const QVariant &valor) -> std::optional<QString> {
            // Texto_Caja also fills the boxes in mostrarFila, so a date or an amount reads the
            // same in the grid and in its box. Text columns and columns without a box give no
            // formatted text.
            const int caja = CajaDeColumna(c);
            if (caja < 0 || TipoCaja(caja) == Tipo::Texto)
                return std::nullopt;
            return Texto_Caja(caja, valor);
        },
        [](int c) {
            const Tipo tipo = TipoCaja(CajaDeColumna(c));
            return tipo == Tipo::Importe || tipo == Tipo::Numero;
        },
        this);
    // The titles go by position, so they must follow the column order of Columnas(), which
    // listarTabla uses for the query.
    enlazarGrid(DTA_Clientes,
                {QStringLiteral("Cta. Amort."), QStringLiteral("Elemento"), QStringLiteral("Cta. Dotac."),
                 QStringLiteral("Nom. Dotac."), QStringLiteral("F.Adquision"), QStringLiteral("F.Inicio"),
                 QStringLiteral("F.Ult.Amort."), QStringLiteral("F. Fin"), QStringLiteral("V. Adquisicion"),
                 QStringLiteral("V. Resid."), QStringLiteral("Amort. Ejerc."), QStringLiteral("% Anual"),
                 QStringLiteral("V.Amortizado"), QStringLiteral("N\u00BA Fact."), QStringLiteral("Cta. Proveedor"),
                 QStringLiteral("Proveedor"), QStringLiteral("Doc. Cont."), QStringLiteral("F. Baja"),
                 QStringLiteral("Concepto. Baja")},
        formato);
    ADO_Clientes = barraDatos(QStringLiteral("ADO_Clientes"), QStringLiteral("B.Inversion"),
                              {QStringLiteral("Primer bien"), QStringLiteral("Bien anterior"),
                               QStringLiteral("Bien siguiente"), QStringLiteral("Ultimo bien")});

    // The frame, the grid and the data control take the window's width less 800 twips.
    auto *layout = new QVBoxLayout(this);
    // There are 1440 twips to the inch, so each side gets 400 twips: at 96 dpi, 400 * 96 / 1440
    // gives 26 pixels. Multiplying first matters, since 400 / 1440 is 0 in whole numbers.
    const int lado = 400 * logicalDpiX() / 1440;
    layout->setContentsMargins(lado, layout->contentsMargins().top(), lado, layout->contentsMargins().bottom());
    layout->addLayout(botones);
    layout->addWidget(datos);
    layout->addWidget(tituloLista);
    layout->addWidget(DTA_Clientes, 1);
    layout->addWidget(ADO_Clientes);

    Calendario = new ui::PopupCalendar(QStringLiteral("Calendario"), 2100, this);
    Timer1 = Calendario->timer();
    // One calendar serves the four date boxes. destino_ is the box that CmdCalendario_Click chose
    // last, and it is null until a calendar has been opened.
    connect(Calendario, &ui::PopupCalendar::picked, this, [this](const QDate &dia) {
        if (destino_)
            destino_->setText(text::formatDate(dia));
    });

    // The names of the provision and supplier accounts follow their codes.
    connect(TxtCliente[CajaCuentaDot], &QLineEdit::textChanged, this,
            [this] { buscarNombre(CajaCuentaDot, CajaNombreDot); });
    // textChanged fires for setText and clear as well as for typing, so the names are also looked
    // up when mostrarFila puts another row in the boxes.
    connect(TxtCliente[CajaCuentaProv], &QLineEdit::textChanged, this,
            [this] { buscarNombre(CajaCuentaProv, CajaNombreProv); });

    // View and edit modes: the boxes that are typed in, the calculation and
    // the calendars are usable only while editing. No Enter chain here.
    QList<QAbstractButton *> lista;
    for (QToolButton *b : std::as_const(CmdCliente))
        lista << b;
    // BotonGrabar and BotonCancelar are positions in this list, so it has to keep the order of
    // CmdCliente.
    patron_->setButtons(lista, BotonGrabar, BotonCancelar);
    QList<QWidget *> bloqueadas;
    // The read-only boxes are left out of the locked widgets, so that a change of mode does not
    // concern them and they stay closed to typing during an edit.
    for (int i = 0; i < NumCajas; ++i) {
        if (!TxtCliente[i]->isReadOnly())
            bloqueadas << TxtCliente[i];
    }
    bloqueadas << CmdCalcularValores;
    for (QToolButton *b : std::as_const(CmdCalendario))
        bloqueadas << b;
    patron_->setLockedWidgets(bloqueadas);
    patron_->setList(DTA_Clientes);
    // Comes after the buttons, the locked widgets and the list are handed over, so that the first
    // mode is set with all of them known.
    patron_->setBrowsing();
    setFocusProxy(DTA_Clientes);
}

// Reuses the window if the parent already has one. Tabla is set before showing because listarTabla
// refuses any other name; the constant is written with its namespace because the member of the
// same name hides it.
FrmBInversion *FrmBInversion::Mostrar(FrmPadre &padre)
{
    FrmBInversion *ventana = padre.hija<FrmBInversion>();
    if (!ventana)
        ventana = new FrmBInversion(padre);
    ventana->Tabla = BInversion::Tabla;
    padre.mostrarHija(ventana);
    return ventana;
}

// The connection comes first because both the listing and the name look-ups use it; emplace
// replaces an earlier one. Browsing mode is set before the listing, since mostrarFila fills
// nothing while an edit is open.
void FrmBInversion::Form_Load()
{
    conexion_.emplace(Configuracion::Conexion_Al_Cargar(padre_.sesion, ErrorEntrada));
    nueva_ = false;
    patron_->setBrowsing();
    Cargar_Bienes();
}

void FrmBInversion::closeEvent(QCloseEvent *event)
{
    // Nothing is written before Save: pending changes are dropped.
    if (patron_->isEditing())
        Cancelar();
    // Comes after Cancelar, which may still have to look up the record that was current before
    // Nuevo.
    descargar();
    event->accept();
}

// Common path of the full listing and the search. Rows are sorted by `orden` and then by ID_BINV,
// so goods with the same account or name keep a fixed order between listings.
bool FrmBInversion::listarTabla(const QString &where, const QVariantList &params, const QString &orden)
{
    QString error;
    // The query below uses the constant and not the member, so this test is what gives Tabla its
    // effect. On a mismatch the list is emptied and mostrarFila called, so that no old rows stay
    // on view.
    if (Tabla.compare(BInversion::Tabla, Qt::CaseInsensitive) != 0) {
        lista()->clear();
        mostrarFila();
        ui::msgBox(QStringLiteral("La tabla \"%1\" no es el registro de bienes de inversion").arg(Tabla),
                   ui::Buttons::Ok, ui::Icon::Critical, ErrorEntrada);
        return false;
    }
    const bool ok =
        listar({Columnas(), BInversion::Tabla, where, params, {{orden, true, QStringLiteral("''")}, {QStringLiteral("ID_BINV"), false, {}}}},
               &error);
    // The message is shown only over an open connection; otherwise the caller just gets false.
    if (!ok && conexion_ && conexion_->isOpen())
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorEntrada);
    return ok;
}

void FrmBInversion::Cargar_Bienes()
{
    cargar();
    listarTabla({}, {}, QStringLiteral("C_Amort"));
}

void FrmBInversion::mostrarFila()
{
    if (patron_->isEditing())
        return;  // the boxes hold what is being typed
    const int fila = filaActual();
    // With no current row every box is emptied, so the last good shown does not linger after the
    // list becomes empty.
    if (fila < 0) {
        for (QLineEdit *c : std::as_const(TxtCliente))
            c->clear();
        return;
    }
    // The loop stops before ColumnaId, whose value is read from the list when needed and has no
    // box. Columns and boxes are numbered differently, hence the mapping; a negative box means
    // that the column is not shown in one.
    for (int c = 0; c < ColumnaId; ++c) {
        const int caja = CajaDeColumna(c);
        if (caja >= 0)
            TxtCliente[caja]->setText(Texto_Caja(caja, valor(fila, c)));
    }
}

void FrmBInversion::buscarNombre(int cuenta, int nombre)
{
    const QString codigo = TxtCliente[cuenta]->text();
    // Without an open connection the name is emptied, so a name never stays beside a code it was
    // not looked up for.
    TxtCliente[nombre]->setText(conexion_ && conexion_->isOpen() ? Nombre_Cuenta(*conexion_, codigo) : QString());
}

// Takes the button's position as an argument. Nuevo, Modificar and Grabar test the mode
// themselves, so a call at the wrong moment does nothing. Closing goes through closeEvent, which
// undoes an open edit.
void FrmBInversion::CmdCliente_Click(int Index)
{
    cargar();
    switch (Index) {
    case BotonNuevo: Nuevo(); break;
    case BotonModificar: Modificar(); break;
    case BotonGrabar: Grabar(); break;
    case BotonBuscar: Buscar_Bienes(); break;
    case BotonEliminar: Eliminar(); break;
    case BotonCancelar: Cancelar(); break;
    case BotonCerrar: close(); break;
    default: break;
    }
}

void FrmBInversion::Nuevo()
{
    if (patron_->isEditing())
        return;
    const int fila = filaActual();
    // Despite its name, filaAnterior_ keeps the good's ID and not its row number, so Cancelar can
    // find it again even if rows have moved. It is -1 when there was no current row.
    filaAnterior_ = fila < 0 ? -1 : valor(fila, ColumnaId).toInt();
    if (lista()->canFetchMore())
        irAlFinal();  // the new row goes after the last one
    // Edit mode comes before the move to the new row, so that mostrarFila does not react to it.
    // The boxes therefore still hold the previous good and are cleared by hand below.
    patron_->setEditing();
    moverA(lista()->appendListedRow());
    nueva_ = true;
    for (QLineEdit *c : std::as_const(TxtCliente))
        c->clear();
    TxtCliente[CajaCuentaAmort]->setFocus();
}

void FrmBInversion::Modificar()
{
    const int fila = filaActual();
    if (patron_->isEditing() || fila < 0)
        return;  // an empty register has nothing to modify
    // The ID is fixed when the edit starts, so Grabar writes to this good without relying on the
    // current row at that time.
    idModificado_ = valor(fila, ColumnaId).toInt();
    nueva_ = false;
    patron_->setEditing();
    TxtCliente[CajaCuentaAmort]->setFocus();
}

// Works on the texts of the boxes, so it takes what has been typed and not yet saved. On any
// failure it returns before touching the three result boxes, which keep what they held.
bool FrmBInversion::CmdCalcularValores_Click()
{
    const auto r = Amortizacion::Calcular({TxtCliente[CajaPorcentaje]->text(), TxtCliente[CajaValorAdq]->text(),
                                           TxtCliente[CajaFechaIni]->text(), TxtCliente[CajaFechaUlt]->text()});
    if (const auto *fallo = std::get_if<Amortizacion::Fallo>(&r)) {
        switch (*fallo) {
        case Amortizacion::Fallo::FaltanDatos:
            ui::msgBox(QStringLiteral("Faltan por introducir datos"), ui::Buttons::Ok, ui::Icon::Exclamation,
                       QStringLiteral("Faltan Datos"));
            break;
        case Amortizacion::Fallo::Porcentaje:
        case Amortizacion::Fallo::Valor: {
            // Both failures share one message; only the box named in it differs.
            const int caja = *fallo == Amortizacion::Fallo::Porcentaje ? CajaPorcentaje : CajaValorAdq;
            ui::msgBox(QStringLiteral("El \"%1\" debe ser un número mayor que cero").arg(Etiqueta(caja)),
                       ui::Buttons::Ok, ui::Icon::Exclamation, ErrorEntrada);
            break;
        }
        case Amortizacion::Fallo::Inicio:
        case Amortizacion::Fallo::Ultima:
            ui::msgBox(mensajeCaja(*fallo == Amortizacion::Fallo::Inicio ? CajaFechaIni : CajaFechaUlt),
                       ui::Buttons::Ok, ui::Icon::Exclamation, ErrorEntrada);
            break;
        }
        return false;
    }
    // Every Fallo has returned by now, so the variant holds the result.
    const auto &v = std::get<Amortizacion::Resultado>(r);
    TxtCliente[CajaFechaFin]->setText(v.fin);
    TxtCliente[CajaValorAmort]->setText(v.ejercicio);
    TxtCliente[CajaAmortizado]->setText(v.amortizado);
    return true;
}

// Each refusal returns with the window still in edit mode and the typed text in place. Only after
// Grabar_Bien has returned an ID does it go back to browsing.
void FrmBInversion::Grabar()
{
    if (!patron_->isEditing())
        return;
    if (TxtCliente[CajaCuentaAmort]->text().isEmpty() || TxtCliente[CajaNombre]->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Debes introducir almenos la cuenta y el nombre de la cuenta de amortizacion"),
                   ui::Buttons::Ok, ui::Icon::Exclamation, ErrorEntrada);
        return;
    }
    // The texts are taken in box order because Leer_Cajas reports a bad box by its index, which is
    // then used on TxtCliente.
    auto leer = [this] {
        QStringList textos;
        for (const QLineEdit *c : std::as_const(TxtCliente))
            textos << c->text();
        return Leer_Cajas(textos);
    };
    // A box its column cannot take refuses the save before anything is
    // computed or written.
    const auto previa = leer();
    if (const auto *mal = std::get_if<CajaIncorrecta>(&previa)) {
        ui::msgBox(mensajeCaja(mal->caja), ui::Buttons::Ok, ui::Icon::Exclamation, ErrorEntrada);
        TxtCliente[mal->caja]->setFocus();
        return;
    }
    // The figures are computed on every save; without them the row is saved
    // as typed.
    CmdCalcularValores_Click();
    // Read again because the calculation may have rewritten three of the boxes since the first
    // reading; the row that is saved comes from this one.
    const auto leida = leer();
    if (const auto *mal = std::get_if<CajaIncorrecta>(&leida)) {
        // A computed figure beyond what an amount holds.
        ui::msgBox(mensajeCaja(mal->caja), ui::Buttons::Ok, ui::Icon::Exclamation, ErrorEntrada);
        return;
    }
    // Starts as the connection's own error, so the message below has a reason to give when
    // Grabar_Bien is never called.
    QString error = conexion_ ? conexion_->lastError() : QString();
    std::optional<int> id;
    // A new good is passed without an ID and a modified one with the ID that Modificar kept. `id`
    // stays empty both when the call fails and when there is no open connection.
    if (conexion_ && conexion_->isOpen())
        id = Grabar_Bien(*conexion_, nueva_ ? std::nullopt : std::optional<int>(idModificado_),
                         std::get<Fila>(leida), &error);
    if (!id) {
        // Nothing was written; the window stays in edit mode with what was typed.
        ui::msgBox(QStringLiteral("No se ha podido grabar el bien.\n") + error, ui::Buttons::Ok, ui::Icon::Critical,
                   ErrorEntrada);
        return;
    }
    nueva_ = false;
    // Must come before mostrarGuardado, because mostrarFila ignores row changes while editing. The
    // returned ID serves a new good too, whose number was not known until now.
    patron_->setBrowsing();
    mostrarGuardado(QStringLiteral("ID_BINV = ?"), {*id});
}

// An empty answer lists every good, but by name and not by account as Cargar_Bienes does.
// Otherwise the text is bound as a parameter, so quotes in it do not alter the statement.
void FrmBInversion::Buscar_Bienes()
{
    const QString texto = ui::askNameToSearch(QStringLiteral("BUSQUEDA"));
    if (texto.isEmpty())
        listarTabla({}, {}, QStringLiteral("N_Amort"));
    else
        listarTabla(QStringLiteral("N_Amort LIKE ?"), {ui::likeContaining(texto)}, QStringLiteral("N_Amort"));
}

void FrmBInversion::Eliminar()
{
    const int fila = filaActual();
    if (!ui::confirmDelete(fila >= 0))
        return;
    QString error;
    // The database comes first: the row leaves the list only once the deletion has succeeded, so
    // the grid does not lose a good that is still stored.
    if (!Borrar_Bien(*conexion_, valor(fila, ColumnaId).toInt(), &error)) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("Se ha producido un error:"));
        mostrarFila();
        return;
    }
    quitarFila(fila);
    irAlPrincipio();
}

void FrmBInversion::Cancelar()
{
    // Only a new good has a row of its own to take out of the list. After that the good that was
    // current before Nuevo is shown again or, if there was none or it is not found, the first row;
    // -1 stands for an empty list.
    if (nueva_) {
        const int fila = filaActual();
        if (fila >= 0)
            lista()->removeListedRow(fila);
        if (filaAnterior_ < 0 || !mostrarRegistro(QStringLiteral("ID_BINV = ?"), {filaAnterior_}))
            moverA(lista()->rowCount() > 0 ? 0 : -1);
    }
    nueva_ = false;
    // Has to precede mostrarFila, which would otherwise return at once and leave the cancelled
    // text in the boxes.
    patron_->setBrowsing();
    mostrarFila();
}

void FrmBInversion::CmdCalendario_Click(int Index)
{
    if (Index < 0 || Index >= 4)
        return;
    QLineEdit *caja = TxtCliente[CajasCalendario[Index]];
    // The start of the amortisation is, unless told otherwise, the acquisition.
    if (CajasCalendario[Index] == CajaFechaIni && !TxtCliente[CajaFechaAdq]->text().isEmpty()) {
        // Copies the acquisition date instead of opening the calendar, which for this box appears
        // only while the acquisition date is empty.
        caja->setText(TxtCliente[CajaFechaAdq]->text());
        return;
    }
    const QDate hoy = os::hoy();
    destino_ = caja;
    // The last amortisation is offered at the year's end: on 15 March 2024 the calendar opens at
    // 31 December 2024. The other boxes open at today.
    Calendario->openUnder(caja, CajasCalendario[Index] == CajaFechaUlt ? QDate(hoy.year(), 12, 31) : hoy);
}
