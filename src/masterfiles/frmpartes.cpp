/*
 * Runs the maintenance window for one kind of record (customer, supplier or staff), with diseno_
 * choosing the table, captions, limits and layout. The constructor builds the widgets and hands
 * them to patron_, which holds the browse or edit state; Form_Load then opens the connection and
 * lists the rows by name. While browsing, mostrarFila copies the current list row into the boxes.
 * Agregar and Modificar note what is being edited in nueva_, codigoPropuesto_, codigoModificado_
 * and Cuenta_Anterior before the user types. Grabar validates the boxes, writes through Partes and
 * returns to browsing, while Cancelar drops the input and shows the row again.
 */
#include "masterfiles/frmpartes.h"

#include "masterfiles/codigos.h"

#include "platform/os/programfolder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The values are positions in CmdCliente, so Iconos, the tooltips in diseno_.ayudas and the
// accessible names must keep this same order. patron_ is also given Save and Cancel by these
// positions.
enum Boton { BotonAgregar = 0, BotonModificar, BotonGrabar, BotonBuscar, BotonBorrar, BotonCancelar, BotonCerrar };

const char *const Iconos[7] = {"agregar", "modificar", "grabar", "buscar", "borrar", "cancelar", "cerrar"};

// Columns of the list query past the nine shown as the boxes show them.
enum Columna { ColRE = 9, ColCuenta = 10, ColTipo = 11, ColCtaDot = 12 };

const QString TituloError = QStringLiteral("Se ha producido un error:");
const QString TituloEntrada = QStringLiteral("Error en entrada de datos");

// The boxes of the Enter chain: code to fax. The account and box 10 are
// never reached by Enter.
constexpr int UltimaCajaCadena = 8;
constexpr int CajaDni = 2;
// Box 9 is not list column 9: the RE flag sits there in the query, so the account comes from
// column 10 (ColCuenta). Boxes 0 to 8 do match their columns.
constexpr int CajaCuenta = 9;
constexpr int CajaExtra = 10;

}  // namespace

// Only builds the window; no connection is opened and no row is read until Form_Load. The order
// matters near the end: patron_ needs the buttons, boxes and list panel to exist before it is set
// up.
FrmPartes::FrmPartes(FrmPadre &padre, const Diseno &diseno)
    : padre_(padre), diseno_(diseno), patron_(new ui::EditPattern(this))
{
    const Partes::Definicion &def = Partes::Definicion_De(diseno_.tipo);
    Tabla = def.tabla;
    setObjectName(QString::fromLatin1(diseno_.objeto));
    setWindowTitle(QString::fromUtf8(diseno_.titulo));
    resize(1040, 640);

    auto *titulo = ui::heading(QString::fromUtf8(diseno_.cabecera), this);

    // The button column, on its band at the left edge.
    QFrame *Frame2 = ui::band(QStringLiteral("Frame2"), this);
    auto *columnaBotones = new QVBoxLayout(Frame2);
    for (int i = 0; i < 7; ++i) {
        const QString ayuda = diseno_.ayudas[i] ? QString::fromUtf8(diseno_.ayudas[i]) : QString();
        auto *b = ui::pictureButton(QStringLiteral("CmdCliente_%1").arg(i), QString::fromLatin1(Iconos[i]), ayuda,
                                    Frame2);
        if (ayuda.isEmpty()) {
            // No tooltip: the button still says what it does to assistive technology.
            static const char *const nombres[7] = {"Agregar", "Modificar", "Grabar", "Buscar",
                                                   "Borrar",  "Cancelar",  "Cerrar"};
            b->setAccessibleName(QString::fromLatin1(nombres[i]));
        }
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        connect(b, &QToolButton::clicked, this, [this, i] { CmdCliente_Click(i); });
        columnaBotones->addWidget(b);
        CmdCliente << b;
    }
    columnaBotones->addStretch();

    // The boxes of the current row, each with its caption above it.
    QFrame *Frame1 = ui::band(QStringLiteral("Frame1"), this);
    const std::array<int, 10> limites = Partes::Limites(diseno_.tipo);
    QList<QLabel *> etiquetas;
    const QFontMetrics medidas(font());
    // The first null caption ends the boxes, so TxtCliente may be shorter than eleven: ten
    // captions give boxes 0 to 9 and no CajaExtra. A supplier design needs all eleven, since
    // mostrarFila fills box 10 for that type without checking the size.
    for (int i = 0; i < 11 && diseno_.etiquetas[i]; ++i) {
        auto *caja = new QLineEdit(Frame1);
        caja->setObjectName(QStringLiteral("TxtCliente_%1").arg(i));
        // Box 10: the customer's e-mail line repeats the fax (12), the
        // supplier's expense account is an account (9).
        const int limite = i < 10 ? limites[i] : (diseno_.tipo == Partes::Tipo::Proveedor ? 9 : 12);
        caja->setMaxLength(limite);
        // Short boxes get a fixed width with room for five more characters: a limit of 9 gives 14
        // average widths, a limit of 12 gives 17. From 13 upwards the box has a minimum of 22 and
        // may grow.
        if (limite <= 12)
            caja->setFixedWidth(medidas.averageCharWidth() * (limite + 5));
        else
            caja->setMinimumWidth(medidas.averageCharWidth() * 22);
        auto *etiqueta = new QLabel(QString::fromUtf8(diseno_.etiquetas[i]), Frame1);
        etiqueta->setObjectName(QStringLiteral("Label_%1").arg(i));
        ui::setCaption(etiqueta, caja);
        ui::installFocusColour(caja);
        etiquetas << etiqueta;
        TxtCliente << caja;
    }
    Check1 = new QCheckBox(QStringLiteral("Acogido al RE"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));

    // Builds one line of boxes from a list of box numbers. Caja_RE stands for the check box and is
    // not a position in TxtCliente, so it must be tested before the number is used as an index.
    auto fila = [&](const QList<int> &cajas) {
        auto *l = new QHBoxLayout;
        for (int i : cajas) {
            if (i == Caja_RE) {
                l->addWidget(Check1, 0, Qt::AlignBottom);
                continue;
            }
            auto *grupo = new QVBoxLayout;
            grupo->setSpacing(2);
            grupo->addWidget(etiquetas[i]);
            grupo->addWidget(TxtCliente[i]);
            // Wide boxes share the spare width in proportion to their limits: with limits of 40
            // and 20 the first gets twice as much as the second. Narrow ones get no share, and the
            // stretch at the end takes what is left.
            const bool ancha = TxtCliente[i]->maxLength() > 12;
            l->addLayout(grupo, ancha ? TxtCliente[i]->maxLength() : 0);
        }
        l->addStretch(1);
        return l;
    };
    auto *cajas = new QVBoxLayout(Frame1);
    cajas->addLayout(fila(diseno_.fila1));
    cajas->addLayout(fila(diseno_.fila2));

    // What the layout does not hold is never shown.
    for (int i = 0; i < TxtCliente.size(); ++i) {
        // Boxes outside the layout are hidden rather than left out, because positions in
        // TxtCliente must not shift: Grabar reads boxes 0 to 9 by index whether they are shown or
        // not.
        if (!diseno_.fila1.contains(i) && !diseno_.fila2.contains(i)) {
            TxtCliente[i]->hide();
            etiquetas[i]->hide();
        }
    }
    if (!diseno_.fila1.contains(Caja_RE) && !diseno_.fila2.contains(Caja_RE))
        Check1->hide();

    if (diseno_.tipo == Partes::Tipo::Proveedor) {
        CmbProveedor = new QComboBox(Frame1);
        CmbProveedor->setObjectName(QStringLiteral("CmbProveedor"));
        CmbProveedor->addItems({QStringLiteral("Acreedor"), QStringLiteral("Proveedor")});
        // Any stored type is kept as it is.
        CmbProveedor->setEditable(true);
        auto *etiqueta = new QLabel(QStringLiteral(" Acreedor/Proveedor"), Frame1);
        etiqueta->setObjectName(QStringLiteral("Label_CmbProveedor"));
        ui::setCaption(etiqueta, CmbProveedor);
        // Hidden but still in use: mostrarFila puts the row's TYPE in it and Grabar passes its
        // text to Validar, so the stored type travels through an edit unseen.
        CmbProveedor->hide();
        etiqueta->hide();
    }

    if (diseno_.tipo == Partes::Tipo::Cliente && TxtCliente.size() > CajaExtra) {
        // The e-mail line shows the fax column; nothing is typed into it.
        QLineEdit *correo = TxtCliente[CajaExtra];
        correo->setReadOnly(true);
        // Follows the fax box whenever its text changes, which is why mostrarFila does not fill
        // box 10 for a customer.
        connect(TxtCliente[8], &QLineEdit::textChanged, correo, &QLineEdit::setText);
    }

    // The list, its caption and its navigation bar.
    auto *panelLista = new QWidget(this);
    panelLista->setObjectName(QStringLiteral("PanelLista"));
    auto *tituloLista = new QLabel(QString::fromUtf8(diseno_.listado), panelLista);
    tituloLista->setObjectName(QStringLiteral("DTA_Clientes_Caption"));
    QFont negrita = tituloLista->font();
    negrita.setBold(true);
    tituloLista->setFont(negrita);
    DTA_Clientes = new QTableView(panelLista);
    DTA_Clientes->setObjectName(QStringLiteral("DTA_Clientes"));
    // The headings follow the order of the columns in consulta, from 0 to 10. A supplier query
    // adds TYPE and CTA_DOT after them, which have no heading here.
    enlazarGrid(DTA_Clientes,
                {QStringLiteral("Codigo"), QStringLiteral("Apellidos y Nombre"), QStringLiteral("NIF/CIF"),
                   QStringLiteral("Direccion"), QStringLiteral("C.P."), QStringLiteral("Poblacion y Provincia"),
                   QStringLiteral("TLF"), QStringLiteral("Movil"), QStringLiteral("FAX"), QStringLiteral("RE"),
                   QStringLiteral("Cuenta")});
    ui::setCaption(tituloLista, DTA_Clientes);

    auto *navegacion = new QWidget(panelLista);
    navegacion->setObjectName(QStringLiteral("ADO_Clientes"));
    auto *barra = new QHBoxLayout(navegacion);
    barra->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *nombre;
        const char *texto;
        QStyle::StandardPixmap imagen;
    } pasos[4] = {
        {"Primero", "Primer registro", QStyle::SP_MediaSkipBackward},
        {"Anterior", "Registro anterior", QStyle::SP_MediaSeekBackward},
        {"Siguiente", "Registro siguiente", QStyle::SP_MediaSeekForward},
        {"Ultimo", "Último registro", QStyle::SP_MediaSkipForward},
    };
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(navegacion);
        b->setObjectName(QStringLiteral("ADO_Clientes_") + QString::fromLatin1(pasos[i].nombre));
        b->setIcon(style()->standardIcon(pasos[i].imagen));
        b->setToolTip(QString::fromUtf8(pasos[i].texto));
        b->setAccessibleName(QString::fromUtf8(pasos[i].texto));
        b->setAutoRaise(true);
        // An empty list has no row to move to, so the click is ignored.
        connect(b, &QToolButton::clicked, this, [this, i] {
            if (lista()->rowCount() == 0)
                return;
            switch (i) {
            case 0: irAlPrincipio(); break;
            case 1: irAnterior(); break;
            case 2: irSiguiente(); break;
            default: irAlFinal(); break;
            }
        });
        barra->addWidget(b);
        // The stretch after the second button keeps the two backward steps at the left and the two
        // forward steps at the right.
        if (i == 1)
            barra->addStretch(1);
    }

    // From here on this local hides the member function lista(), so code in the constructor that
    // calls lista() has to stand above this line.
    auto *lista = new QVBoxLayout(panelLista);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->addWidget(tituloLista);
    lista->addWidget(DTA_Clientes, 1);
    lista->addWidget(navegacion);

    auto *derecha = new QVBoxLayout;
    derecha->addWidget(titulo);
    derecha->addWidget(Frame1);
    derecha->addWidget(panelLista, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addLayout(derecha, 1);

    // Browse and edit states, Enter from the code to the fax and then Save.
    QList<QAbstractButton *> botones;
    // Kept in the order of CmdCliente, since BotonGrabar and BotonCancelar are passed below as
    // positions in this list.
    for (QToolButton *b : std::as_const(CmdCliente))
        botones << b;
    QList<QWidget *> bloqueadas;
    for (int i = 0; i < TxtCliente.size(); ++i) {
        // The customer's box 10 is left out because it must stay read-only even during an edit; it
        // merely repeats the fax.
        if (!(diseno_.tipo == Partes::Tipo::Cliente && i == CajaExtra))
            bloqueadas << TxtCliente[i];
    }
    bloqueadas << Check1;
    if (CmbProveedor)
        bloqueadas << CmbProveedor;
    // Takes boxes 0 to 8. As the chain starts at box 0, the position handed to TxtCliente_Enter is
    // also the box number.
    QList<QLineEdit *> cadena = TxtCliente.mid(0, UltimaCajaCadena + 1);
    patron_->setButtons(botones, BotonGrabar, BotonCancelar);
    patron_->setLockedWidgets(bloqueadas);
    // The whole panel is handed over, not just the table, so the navigation bar goes with the list
    // when the state changes.
    patron_->setList(panelLista);
    patron_->setEnterChain(cadena);
    patron_->setEnterCheck([this](int posicion) { return TxtCliente_Enter(posicion); });
    for (int i = 0; i + 1 < cadena.size(); ++i)
        setTabOrder(cadena[i], cadena[i + 1]);

    patron_->setBrowsing();
}

// Closing is never refused and asks nothing, even in the middle of an edit. The Close button
// arrives here too, through close().
void FrmPartes::closeEvent(QCloseEvent *event)
{
    // Nothing is written before Save: a row being added or modified is lost.
    nueva_ = false;
    patron_->setBrowsing();
    descargar();
    event->accept();
}

void FrmPartes::Form_Load()
{
    // This changes the current directory of the whole process, so relative paths used afterwards
    // start from the program folder.
    QDir::setCurrent(os::programFolder());
    // The window edits its own file whatever name it was handed.
    const QString propia = Partes::Definicion_De(diseno_.tipo).tabla;
    if (Tabla.compare(propia, Qt::CaseInsensitive) != 0)
        Tabla = propia;
    // The connection is kept for the list, for new codes and for saving. Borrar opens its own
    // instead.
    conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    if (!conexion_->isOpen())
        ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical, TituloError);
    nueva_ = false;
    patron_->setBrowsing();
    QString error;
    // A connection that failed to open has already been reported above, so the list error is shown
    // only when it is open; the user sees one message, not two.
    if (!Ordenar_por_Nombre(&error) && conexion_->isOpen())
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, TituloError);
}

void FrmPartes::CmdCliente_Click(int Index)
{
    switch (Index) {
    case BotonAgregar: Agregar(); break;
    case BotonModificar: Modificar(); break;
    case BotonGrabar: Grabar(); break;
    case BotonBuscar: Buscar(); break;
    case BotonBorrar: Borrar(); break;
    case BotonCancelar: Cancelar(); break;
    case BotonCerrar: close(); break;
    default: break;
    }
}

QString FrmPartes::nombreCodigo() const { return Partes::Definicion_De(diseno_.tipo).columnaCodigo; }

// Builds the list query for this type. The column order is a contract with mostrarFila, Modificar
// and Borrar, which read by number: code at 0, the RE text at 9, the account at 10 and, for
// suppliers, TYPE at 11 and CTA_DOT at 12. An empty filter adds no condition and so lists all
// rows.
ui::ListQuery FrmPartes::consulta(bool porNombre, const QString &filtro) const
{
    const QString codigo = nombreCodigo();
    ui::ListQuery q;
    q.columns = QStringLiteral("%1, NOMBRE, DNI, DOMICILIO, CP, POBLACION, TELE1, TELE2, FAX, "
                               "CASE WHEN RE THEN 'Si' ELSE 'No' END, CUENTA")
                    .arg(codigo);
    if (diseno_.tipo == Partes::Tipo::Proveedor)
        q.columns += QStringLiteral(", TYPE, CTA_DOT");
    q.from = Partes::Definicion_De(diseno_.tipo).tabla;
    if (!filtro.isEmpty()) {
        q.where = QStringLiteral("NOMBRE LIKE ?");
        // The search text is bound as a parameter, so quotes in a name cannot break the SQL.
        q.params << ui::likeContaining(filtro);
    }
    // By name on the name index; the code tells equal names apart.
    if (porNombre)
        q.order << ui::SortKey{QStringLiteral("NOMBRE"), true, QStringLiteral("''")};
    q.order << ui::SortKey{codigo, false, {}};
    return q;
}

void FrmPartes::Ordenar_por_Codigo() { listar(consulta(false)); }

bool FrmPartes::Ordenar_por_Nombre(QString *error) { return listar(consulta(true), error); }

void FrmPartes::mostrarFila()
{
    // During an edit the boxes hold the user's input, and a change of row must not overwrite it.
    // Callers that want the row shown have to call setBrowsing first.
    if (patron_->isEditing())
        return;
    const int fila = filaActual();
    for (int i = 0; i <= UltimaCajaCadena && i < TxtCliente.size(); ++i)
        TxtCliente[i]->setText(texto(fila, i));
    if (TxtCliente.size() > CajaCuenta)
        TxtCliente[CajaCuenta]->setText(texto(fila, ColCuenta));
    // The query returns the flag as the text Si or No, so this literal must match the CASE in
    // consulta.
    Check1->setChecked(texto(fila, ColRE) == QLatin1String("Si"));
    if (diseno_.tipo == Partes::Tipo::Proveedor) {
        TxtCliente[CajaExtra]->setText(texto(fila, ColCtaDot));
        CmbProveedor->setCurrentText(texto(fila, ColTipo));
    }
}

// Tells the Enter chain whether it may leave the given box. Only the DNI is checked: a bad format
// keeps the user there, and a completed one is written back to the box. Clicking Save does not
// pass through here, so Grabar depends on Partes::Validar.
bool FrmPartes::TxtCliente_Enter(int Index)
{
    if (Index != CajaDni)
        return true;
    QString texto = TxtCliente[CajaDni]->text();
    switch (Partes::Letra_Dni(texto)) {
    case Partes::Dni::Invalido:
        ui::msgBox(QStringLiteral("No es un formato de DNI correcto"), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("AVISO"));
        return false;
    case Partes::Dni::Completado: TxtCliente[CajaDni]->setText(texto); break;
    case Partes::Dni::SinCambio: break;
    }
    return true;
}

void FrmPartes::Buscar()
{
    // An empty answer gives no filter, so it brings back the full list by name; this also undoes
    // the code order left by Agregar.
    const QString texto = ui::askNameToSearch(QStringLiteral("Busqueda de Clientes"));
    listar(consulta(true, texto));
}

// Prepares a new row without writing anything. Editing starts only once a code has been obtained,
// so a failure leaves the window browsing with the list ordered by code.
void FrmPartes::Agregar()
{
    if (patron_->isEditing())
        return;
    const bool abierta = conexion_ && conexion_->isOpen();
    if (abierta && diseno_.tipo == Partes::Tipo::Personal && Partes::Limite_Personal(*conexion_)) {
        ui::msgBox(QStringLiteral("Solo se permite un maximo de 9 trabajadores"), ui::Buttons::Ok,
                   ui::Icon::Information);
        return;
    }
    // Every row by code: the new code follows the highest one.
    Ordenar_por_Codigo();
    irAlFinal();
    QString error;
    std::optional<int> codigo;
    if (abierta)
        codigo = Partes::Siguiente_Codigo(*conexion_, diseno_.tipo, &error);
    else
        error = conexion_ ? conexion_->lastError() : QString();
    if (!codigo) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    nueva_ = true;
    // Kept apart from box 0, which the user may change, so that Grabar_Nueva receives both the
    // proposed code and the one typed.
    codigoPropuesto_ = *codigo;
    patron_->setEditing();
    // The boxes still show the last row of the list, so they are emptied before the code and
    // account are filled in.
    for (QLineEdit *caja : std::as_const(TxtCliente))
        caja->clear();
    TxtCliente[0]->setText(QString::number(*codigo));
    TxtCliente[CajaCuenta]->setText(Partes::Cuenta_Nueva(diseno_.tipo, *codigo));
    if (CmbProveedor)
        CmbProveedor->setCurrentText(QStringLiteral("Proveedor"));
    // A new row has no earlier account. Grabar passes this value on only when a row is being
    // modified.
    Cuenta_Anterior = QStringLiteral("0");
    TxtCliente[1]->setFocus(Qt::OtherFocusReason);
    // The check box is not part of TxtCliente, so the loop above does not reset it.
    Check1->setChecked(false);
}

void FrmPartes::Modificar()
{
    if (patron_->isEditing())
        return;
    const int fila = filaActual();
    if (fila < 0)
        return;  // nothing to modify
    nueva_ = false;
    // Taken from the list, not from the box, because it identifies the stored row: if the code is
    // retyped from 12 to 15, this still holds 12. The old account is likewise noted before editing
    // begins.
    codigoModificado_ = valor(fila, 0).toInt();
    Cuenta_Anterior = TxtCliente[CajaCuenta]->text();
    patron_->setEditing();
    TxtCliente[1]->setFocus(Qt::OtherFocusReason);
}

// Checks the name, validates the boxes, then inserts or updates depending on nueva_. Each failure
// returns with the edit still open.
void FrmPartes::Grabar()
{
    if (!patron_->isEditing())
        return;
    if (TxtCliente[1]->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Debes introducir almenos el nombre del cliente"), ui::Buttons::Ok,
                   ui::Icon::Information, TituloEntrada);
        return;
    }
    QStringList textos;
    for (int i = 0; i <= CajaCuenta; ++i)
        textos << TxtCliente[i]->text();
    QString error;
    const auto fila = Partes::Validar(diseno_.tipo, textos, Check1->isChecked(),
                                      CmbProveedor ? CmbProveedor->currentText() : QString(), &error);
    if (!fila) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Information, TituloEntrada);
        return;
    }
    // Stays empty if the connection is closed or the write fails, so one test below covers all
    // cases. Otherwise it holds the code under which the row was stored.
    std::optional<int> grabado;
    if (!conexion_ || !conexion_->isOpen())
        error = conexion_ ? conexion_->lastError() : QString();
    else if (nueva_)
        grabado = Partes::Grabar_Nueva(*conexion_, diseno_.tipo, *fila, codigoPropuesto_, &error);
    else if (Partes::Grabar(*conexion_, diseno_.tipo, *fila, codigoModificado_, Cuenta_Anterior, &error))
        grabado = fila->codigo;
    if (!grabado) {
        // The user's input stays in the boxes to be corrected or cancelled.
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, TituloError);
        return;
    }
    nueva_ = false;
    // Must come before the saved row is shown, because mostrarFila does nothing while editing.
    patron_->setBrowsing();
    // The saved row, read afresh, becomes current.
    mostrarGuardado(nombreCodigo() + QStringLiteral(" = ?"), {*grabado});
    // A new row may be stored under another code than the one validated. If 25 was validated and
    // 26 stored, the message names both.
    if (*grabado != fila->codigo)
        ui::msgBox(Codigos::Aviso_Codigo_Cambiado(QString::number(fila->codigo), QString::number(*grabado)),
                   ui::Buttons::Ok, ui::Icon::Information);
}

void FrmPartes::Borrar()
{
    if (patron_->isEditing())
        return;
    const int fila = filaActual();
    // Reading the code below needs a current row, so confirmDelete is told whether there is one.
    if (!ui::confirmDelete(fila >= 0))
        return;
    // The stored code of the current row, as the list holds it.
    const int codigo = valor(fila, 0).toInt();
    const QString cuenta = texto(fila, ColCuenta);
    {
        // This connection lives only in the inner block, so it is gone before quitarFila touches
        // the list. If it cannot be opened, the row stays in the list and is shown again.
        db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
        if (!conexion.isOpen()) {
            ui::msgBox(conexion.lastError(), ui::Buttons::Ok, ui::Icon::None, TituloError);
            mostrarFila();
            return;
        }
        Partes::Borrar(conexion, diseno_.tipo, codigo, cuenta);
    }
    // The row that followed takes its place (the new last row at the end).
    quitarFila(fila);
}

void FrmPartes::Cancelar()
{
    nueva_ = false;
    // Browsing has to be restored first, or mostrarFila would return at once and leave the
    // abandoned input in the boxes. After a cancelled Agregar the list remains in code order.
    patron_->setBrowsing();
    mostrarFila();
}
