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
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum Boton { BotonAgregar = 0, BotonModificar, BotonGrabar, BotonBuscar, BotonBorrar, BotonCancelar, BotonCerrar };

const QString Columnas = QStringLiteral("SELECT ID_FAM, NOM_FAM FROM T_FAMILIAS");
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
    : padre_(padre), modelo_(new QSqlQueryModel(this)), patron_(new ui::EditPattern(this))
{
    setObjectName(QStringLiteral("FrmFamilias"));
    setWindowTitle(QStringLiteral("Familias de Productos"));
    resize(720, 540);

    auto *titulo = ui::heading(QStringLiteral("FAMILIAS DE PRODUCTOS"), this);

    DTA_Familias = new QTableView(this);
    DTA_Familias->setObjectName(QStringLiteral("DTA_Familias"));
    ui::setUpGrid(DTA_Familias, modelo_, {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")});
    DTA_Familias->setToolTip(QStringLiteral("Pulse doble click o enter sobre la familia a elegir"));
    DTA_Familias->setAccessibleName(QStringLiteral("Familias"));
    DTA_Familias->installEventFilter(this);
    connect(DTA_Familias, &QTableView::doubleClicked, this, [this] { DTA_Familias_DblClick(); });
    connect(DTA_Familias->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!patron_->isEditing())
            mostrarFila();
    });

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
    patron_->setButtons(botones, BotonGrabar, BotonCancelar);
    patron_->setLockedWidgets({TxtFamilia});
    patron_->setList(DTA_Familias);
    patron_->setBrowsing();
}

FrmFamilias::~FrmFamilias()
{
    delete modelo_;  // before the connection it reads from
    modelo_ = nullptr;
}

void FrmFamilias::showEvent(QShowEvent *event)
{
    if (!cargado_)
        Form_Load();
    QWidget::showEvent(event);
}

void FrmFamilias::Form_Load()
{
    cargado_ = true;
    QDir::setCurrent(os::programFolder());
    ADO_Familias_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    if (!ADO_Familias_->isOpen())
        reportar(ADO_Familias_->lastError());
    // The role's buttons are fixed here, until the window is opened anew.
    if (Llamado == Editor || Llamado == Selector) {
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
    cargado_ = false;
    modelo_->clear();
    ADO_Familias_.reset();
    event->accept();
}

bool FrmFamilias::eventFilter(QObject *watched, QEvent *event)
{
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

bool FrmFamilias::listar(const QString &sql, const QVariantList &params, int fila)
{
    consulta_ = sql;
    parametros_ = params;
    bool ok = false;
    if (ADO_Familias_ && ADO_Familias_->isOpen()) {
        QString error;
        ok = ui::fillModel(modelo_, ADO_Familias_->database(), sql, params, &error);
        if (!ok)
            reportar(error);
        DTA_Familias->resizeColumnsToContents();
        DTA_Familias->horizontalHeader()->setStretchLastSection(false);
        DTA_Familias->horizontalHeader()->setStretchLastSection(true);
    }
    ui::setCurrentRow(DTA_Familias, fila);
    mostrarFila();
    return ok;
}

void FrmFamilias::Listar_Todas() { listar(Columnas + QStringLiteral(" ORDER BY ID_FAM")); }

int FrmFamilias::filaDe(int id) const
{
    for (int fila = 0; fila < modelo_->rowCount(); ++fila) {
        if (modelo_->index(fila, 0).data().toInt() == id)
            return fila;
    }
    return -1;
}

void FrmFamilias::mostrarFila()
{
    const int fila = ui::currentRow(DTA_Familias);
    TxtFamilia->setText(fila < 0 ? QString() : modelo_->index(fila, 1).data().toString());
}

void FrmFamilias::Agregar()
{
    nueva_ = true;
    patron_->setEditing();
    CmdAceptar->setEnabled(false);
    TxtFamilia->clear();
    TxtFamilia->setFocus();
}

void FrmFamilias::Modificar()
{
    const int fila = ui::currentRow(DTA_Familias);
    if (fila < 0)
        return;  // no family to modify
    idModificado_ = modelo_->index(fila, 0).data().toInt();
    nueva_ = false;
    patron_->setEditing();
    CmdAceptar->setEnabled(false);
    TxtFamilia->setFocus();
}

void FrmFamilias::Grabar()
{
    if (!ADO_Familias_ || !ADO_Familias_->isOpen()) {
        reportar(ADO_Familias_ ? ADO_Familias_->lastError() : QString());
        return;
    }
    db::Connection &c = *ADO_Familias_;
    QString error;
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
    patron_->setBrowsing();
    CmdAceptar->setEnabled(true);
    listar(consulta_, parametros_, -1);
    int fila = filaDe(id);
    if (fila < 0) {
        // The saved family falls outside the search on show: list them all.
        Listar_Todas();
        fila = filaDe(id);
    }
    ui::setCurrentRow(DTA_Familias, fila);
    mostrarFila();
}

void FrmFamilias::Buscar()
{
    const QString texto = ui::askNameToSearch(QStringLiteral("Busqueda de FAMILIAS"));
    if (texto.isEmpty())
        listar(Columnas + QStringLiteral(" ORDER BY NOM_FAM"));
    else
        listar(Columnas + QStringLiteral(" WHERE NOM_FAM LIKE ? ORDER BY NOM_FAM"),
               {ui::likeContaining(texto)});
}

void FrmFamilias::Borrar()
{
    const int fila = ui::currentRow(DTA_Familias);
    if (!ui::confirmDelete(fila >= 0))
        return;
    QString error;
    if (!Familias::Borrar(*ADO_Familias_, modelo_->index(fila, 0).data().toInt(), &error)) {
        reportar(error);
        return;
    }
    listar(consulta_, parametros_);  // on the first row
}

void FrmFamilias::Cancelar()
{
    nueva_ = false;
    patron_->setBrowsing();
    CmdAceptar->setEnabled(true);
    mostrarFila();
}
