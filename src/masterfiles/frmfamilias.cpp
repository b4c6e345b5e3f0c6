/*
 * Runs the family list in two roles told apart by Llamado: an editor that adds, renames, deletes
 * and searches, and a picker that hands one name to a receiver. Form_Load opens the connection the
 * other methods use and fills the list, so it has to run before a button is pressed. The edit
 * pattern switches the window between browsing and editing; while editing, mostrarFila leaves the
 * box alone and Accept is disabled. nueva_ and idModificado_, set when editing starts, tell Grabar
 * whether to insert or to rename.
 */
#include "masterfiles/frmfamilias.h"

#include "masterfiles/familias.h"

#include "masterfiles/receptores.h"
#include "platform/os/programfolder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The values are the positions in Botones and CmdFamilia and the Index that CmdFamilia_Click
// receives, so the three must keep the same order. Loops that end at BotonCancelar take the six
// edit buttons and leave out Close, which therefore has to stay last.
enum Boton { BotonAgregar = 0, BotonModificar, BotonGrabar, BotonBuscar, BotonBorrar, BotonCancelar, BotonCerrar };

const QString TituloError = QStringLiteral("Se ha producido un error:");
const QString Editor = QStringLiteral("PADRE");
const QString Selector = QStringLiteral("Almacen");

struct BotonImagen {
    const char *icono;
    const char *ayuda;
};

const BotonImagen Botones[7] = {
    {"agregar", "Agregar una familia nueva"},
    {"modificar", "Modificar una familia existente"},
    {"grabar", "Grabar datos, cuando estamos introduciendo una familia"},
    {"buscar", "Buscar una o varias familias, por su nombre"},
    {"borrar", "Borrar una familia"},
    {"cancelar", "Cancelar al introducir o modificar una familia"},
    {"cerrar", "Cerrar esta ventana"},
};

}  // namespace

FrmFamilias::FrmFamilias(FrmPadre &padre)
    : padre_(padre), patron_(new ui::EditPattern(this))
{
    setObjectName(QStringLiteral("FrmFamilias"));
    setWindowTitle(QStringLiteral("Familias de Productos"));
    resize(720, 540);

    auto *titulo = ui::heading(QStringLiteral("FAMILIAS DE PRODUCTOS"), this);

    DTA_Familias = new QTableView(this);
    DTA_Familias->setObjectName(QStringLiteral("DTA_Familias"));
    // Column 0 is the key, read through valor(fila, 0), and column 1 the name, read through
    // texto(fila, 1). The captions must match the column list in listarFamilias.
    enlazarGrid(DTA_Familias, {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")});
    DTA_Familias->setToolTip(QStringLiteral("Pulse doble click o enter sobre la familia a elegir"));
    DTA_Familias->setAccessibleName(QStringLiteral("Familias"));
    DTA_Familias->installEventFilter(this);
    connect(DTA_Familias, &QTableView::doubleClicked, this, [this] { DTA_Familias_DblClick(); });

    // The frame with the name box and the buttons, kept in the middle of the width.
    auto *marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("Frame1"));
    marco->setFrameShape(QFrame::StyledPanel);

    auto *etiqueta = new QLabel(QStringLiteral("NOMBRE DE LA FAMILIA"), marco);
    etiqueta->setObjectName(QStringLiteral("Label2"));
    TxtFamilia = new QLineEdit(marco);
    TxtFamilia->setObjectName(QStringLiteral("TxtFamilia"));
    TxtFamilia->setMaxLength(25);
    TxtFamilia->setMinimumWidth(TxtFamilia->fontMetrics().averageCharWidth() * 32);
    ui::setCaption(etiqueta, TxtFamilia);

    auto *filaNombre = new QHBoxLayout;
    filaNombre->addWidget(etiqueta);
    filaNombre->addWidget(TxtFamilia, 1);

    auto *filaBotones = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        auto *b = ui::pictureButton(QStringLiteral("CmdFamilia_%1").arg(i), QString::fromLatin1(Botones[i].icono),
                                    QString::fromUtf8(Botones[i].ayuda), marco);
        connect(b, &QToolButton::clicked, this, [this, i] { CmdFamilia_Click(i); });
        CmdFamilia << b;
    }
    CmdAceptar = new QToolButton(marco);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setText(QStringLiteral("Aceptar"));
    CmdAceptar->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    CmdAceptar->setIconSize(QSize(32, 32));
    CmdAceptar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    CmdAceptar->setToolTip(QStringLiteral("Elegir la familia marcada"));
    CmdAceptar->setAccessibleName(CmdAceptar->toolTip());
    // Reads a size out of CmdFamilia, so the loop above has to fill that list first.
    CmdAceptar->setMinimumSize(CmdFamilia[BotonCancelar]->minimumSize());
    connect(CmdAceptar, &QToolButton::clicked, this, [this] { CmdAceptar_Click(); });
    // Accept takes the cancel button's place when the picker hides the edit buttons.
    filaBotones->addStretch(1);
    for (int i = 0; i <= BotonCancelar; ++i)
        filaBotones->addWidget(CmdFamilia[i]);
    filaBotones->addWidget(CmdAceptar);
    filaBotones->addWidget(CmdFamilia[BotonCerrar]);
    filaBotones->addStretch(1);

    auto *contenido = new QVBoxLayout(marco);
    contenido->addLayout(filaNombre);
    contenido->addLayout(filaBotones);

    auto *centro = new QHBoxLayout;
    centro->addStretch(1);
    centro->addWidget(marco);
    centro->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(DTA_Familias, 1);
    layout->addLayout(centro);

    // Giving the window the focus puts it on the list, where Enter chooses.
    setFocusProxy(DTA_Familias);

    QList<QAbstractButton *> botones;
    for (QToolButton *b : std::as_const(CmdFamilia))
        botones << b;
    // Save and cancel are named to the pattern by index, so the buttons are passed in Boton order.
    patron_->setButtons(botones, BotonGrabar, BotonCancelar);
    patron_->setLockedWidgets({TxtFamilia});
    patron_->setList(DTA_Familias);
    patron_->setBrowsing();
}

void FrmFamilias::Form_Load()
{
    QDir::setCurrent(os::programFolder());
    // emplace drops any earlier connection, so each load works on a new one. If it does not open,
    // the error is reported here and loading goes on; listarFamilias then fails without a second
    // message.
    conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    if (!conexion_->isOpen())
        reportar(conexion_->lastError());
    // The role's buttons are fixed here, until the window is opened anew.
    if (Llamado == Editor || Llamado == Selector) {
        // The picker hides indices 0 to 5, while Close and Accept stay visible in both roles. With
        // any other value of Llamado the buttons keep the visibility they had.
        for (int i = 0; i <= BotonCancelar; ++i)
            CmdFamilia[i]->setVisible(Llamado == Editor);
    }
    nueva_ = false;
    patron_->setBrowsing();
    CmdAceptar->setEnabled(true);
    Listar_Todas();
}

void FrmFamilias::closeEvent(QCloseEvent *event)
{
    // Nothing is written before Save: a family being added or renamed is lost.
    nueva_ = false;
    patron_->setBrowsing();
    CmdAceptar->setEnabled(true);
    descargar();
    event->accept();
}

bool FrmFamilias::eventFilter(QObject *watched, QEvent *event)
{
    // Enter is caught before the table view handles it, and returning true ends it here. In the
    // editor role the key is swallowed too, because DTA_Familias_DblClick then returns at once.
    if (watched == DTA_Familias && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DTA_Familias_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmFamilias::CmdFamilia_Click(int Index)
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

void FrmFamilias::CmdAceptar_Click() { DTA_Familias_DblClick(); }

// The name comes from the box, not from the grid; while browsing, mostrarFila keeps the two equal.
// Without a receiver the window just closes.
void FrmFamilias::DTA_Familias_DblClick()
{
    if (Llamado != Selector)
        return;
    if (receptor)
        receptor->Recibir_Familia(TxtFamilia->text());
    close();
}

void FrmFamilias::reportar(const QString &error) const
{
    ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, TituloError);
}

// The sort entry's flag is true just for NOM_FAM, the text column, and false for the numeric key.
// Values travel in params for the ? marks of where, so typed text does not become part of the SQL.
// A failure on a closed connection is not reported, since Form_Load has already done so.
void FrmFamilias::listarFamilias(const QString &clave, const QString &where, const QVariantList &params)
{
    QString error;
    if (!listar({QStringLiteral("ID_FAM, NOM_FAM"), QStringLiteral("T_FAMILIAS"), where, params,
                 {{clave, clave == QLatin1String("NOM_FAM"), {}}}},
                &error) &&
        conexion_ && conexion_->isOpen())
        reportar(error);
}

void FrmFamilias::Listar_Todas() { listarFamilias(QStringLiteral("ID_FAM")); }

void FrmFamilias::mostrarFila()
{
    if (patron_->isEditing())
        return;  // the box holds what is being typed
    const int fila = filaActual();
    TxtFamilia->setText(fila < 0 ? QString() : texto(fila, 1));
}

void FrmFamilias::Agregar()
{
    nueva_ = true;
    // Editing is switched on before the box is cleared: from here on mostrarFila returns early, so
    // a change of row cannot overwrite the new name.
    patron_->setEditing();
    CmdAceptar->setEnabled(false);
    TxtFamilia->clear();
    TxtFamilia->setFocus();
}

void FrmFamilias::Modificar()
{
    const int fila = filaActual();
    if (fila < 0)
        return;  // no family to modify
    // The key is copied now, so Grabar renames this family even if the current row changes while
    // typing. The box already holds its name and is edited in place.
    idModificado_ = valor(fila, 0).toInt();
    nueva_ = false;
    patron_->setEditing();
    CmdAceptar->setEnabled(false);
    TxtFamilia->setFocus();
}

// Writes first and leaves editing afterwards. A failed step returns with the window still editing,
// so the typed name is kept and can be corrected or cancelled.
void FrmFamilias::Grabar()
{
    if (!conexion_ || !conexion_->isOpen()) {
        reportar(conexion_ ? conexion_->lastError() : QString());
        return;
    }
    db::Connection &c = *conexion_;
    QString error;
    // With 7 left in idModificado_ by an earlier rename, an insert that returns 12 sets id to 12,
    // so the lookup below finds the new family and not the old one.
    int id = idModificado_;
    if (nueva_) {
        const auto nuevo = Familias::Agregar(c, TxtFamilia->text(), &error);
        if (!nuevo) {
            reportar(error);
            return;
        }
        id = *nuevo;
    } else if (!Familias::Renombrar(c, idModificado_, TxtFamilia->text(), &error)) {
        reportar(error);
        return;
    }
    nueva_ = false;
    // Browsing has to be back before the row is looked up, because mostrarFila does nothing while
    // editing.
    patron_->setBrowsing();
    CmdAceptar->setEnabled(true);
    const QString esta = QStringLiteral("ID_FAM = ?");
    if (!mostrarRegistro(esta, {id})) {
        // The saved family falls outside the search on show: list them all.
        Listar_Todas();
        mostrarRegistro(esta, {id});
    }
}

void FrmFamilias::Buscar()
{
    const QString texto = ui::askNameToSearch(QStringLiteral("Busqueda de FAMILIAS"));
    // An empty answer still lists the whole file, but by name and not by key as Listar_Todas does.
    if (texto.isEmpty())
        listarFamilias(QStringLiteral("NOM_FAM"));
    else
        listarFamilias(QStringLiteral("NOM_FAM"), QStringLiteral("NOM_FAM LIKE ?"), {ui::likeContaining(texto)});
}

void FrmFamilias::Borrar()
{
    const int fila = filaActual();
    // The code below reads the row's key, so it relies on confirmDelete returning false when it is
    // told there is no row.
    if (!ui::confirmDelete(fila >= 0))
        return;
    QString error;
    if (!Familias::Borrar(*conexion_, valor(fila, 0).toInt(), &error)) {
        reportar(error);
        return;
    }
    // The row leaves the list once the delete has succeeded; a refused delete leaves it on show.
    quitarFila(fila);
    irAlPrincipio();
}

void FrmFamilias::Cancelar()
{
    nueva_ = false;
    patron_->setBrowsing();
    CmdAceptar->setEnabled(true);
    // Has to follow setBrowsing, or it would return early and leave the abandoned text in the box.
    mostrarFila();
}
