/*
 * Builds the window shared by the document lists and fills its grid for the working year or for a
 * search. A derived list supplies the query, the kind and the button actions; the searches and the
 * yearly list here only choose a condition and pass it to listarDocumentos, which adds it to that
 * query. The current row's number is kept in a hidden box, from which Numero_Actual reads it.
 * After the editor closes, a timer has the list read again and goes back to the row in
 * Ultima_Seleccion.
 */
#include "sales/listadodocumentos.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/taborder.h"
#include "platform/ui/widgets.h"
#include "sales/busquedas.h"
#include "sales/documentos.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

const QString ErrorTitulo = QStringLiteral("Se ha producido un error:");
// Index of the button for the whole working year; derived lists must keep that action at 4,
// because TimerRefresh_Timer clicks it.
constexpr int BotonTodos = 4;

}  // namespace

ListadoDocumentos::ListadoDocumentos(FrmPadre &padre, const QString &nombre, const std::array<Boton, 9> &botones,
                                     const std::array<int, 9> &orden, QList<Columna> columnas, ui::ListFormat *formato)
    : padre_(padre), orden_(orden), columnas_(std::move(columnas))
{
    setObjectName(nombre);
    resize(1000, 640);

    Shape1 = ui::band(QStringLiteral("Shape1"), this);
    for (int i = 0; i < 9; ++i) {
        const QString ayuda = QString::fromUtf8(botones[i].ayuda);
        auto *b = ui::pictureButton(QStringLiteral("CmdPrincipal_%1").arg(i), QString::fromLatin1(botones[i].icono),
                                    ayuda, this);
        // Without a picture the button shows the first word of its tooltip, so "Nuevo documento"
        // would read "Nuevo".
        if (b->icon().isNull())
            b->setText(ayuda.section(u' ', 0, 0));
        // The call is virtual and happens on the click, when the derived list is complete, so its
        // own CmdPrincipal_Click runs.
        connect(b, &QToolButton::clicked, this, [this, i] { CmdPrincipal_Click(i); });
        CmdPrincipal << b;
    }
    // Tabbing follows the order on screen, not the indexes; nine buttons make eight pairs.
    for (int i = 0; i + 1 < 9; ++i)
        setTabOrder(CmdPrincipal[orden_[i]], CmdPrincipal[orden_[i + 1]]);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont titulo(QStringLiteral("Verdana"));
    titulo.setPointSizeF(11.25);
    titulo.setBold(true);
    titulo.setItalic(true);
    Label2->setFont(titulo);

    DTA_Listado = new QTableView(this);
    DTA_Listado->setObjectName(QStringLiteral("DTA_Listado"));
    // One more than the highest place named: columns at places 0, 2 and 5 give 6. The places
    // between that no column names get an empty caption and are hidden later.
    int lugares = 0;
    for (const Columna &c : std::as_const(columnas_))
        lugares = qMax(lugares, c.lugar + 1);
    QStringList captions;
    for (int lugar = 0; lugar < lugares; ++lugar) {
        QString caption;
        for (const Columna &c : std::as_const(columnas_))
            if (c.lugar == lugar)
                caption = QString::fromUtf8(c.caption);
        captions << caption;
    }
    // The window takes ownership of the format object, which is destroyed with it.
    formato->setParent(this);
    enlazarGrid(DTA_Listado, captions, formato);
    // The columns fit what they show, at least their design widths where the grid has room.
    QHash<int, int> minimos;
    for (const Columna &c : std::as_const(columnas_))
        minimos.insert(c.lugar, twips(c.ancho));
    fijarAnchosMinimos(minimos);
    // The columns in the grid's order; the header forgets moves when the list is read.
    QHeaderView *cabecera = DTA_Listado->horizontalHeader();
    connect(DTA_Listado->model(), &QAbstractItemModel::modelReset, this, [this, cabecera, lugares] {
        // With another number of sections than expected, the places would not match and
        // moveSection could get an invalid index.
        if (cabecera->count() != lugares)
            return;
        // Works from left to right, so the positions before v are already settled and a move from
        // further right does not disturb them. For places 2, 0, 1 the first step turns 0, 1, 2
        // into 2, 0, 1, and the others then need no move.
        for (int v = 0; v < columnas_.size(); ++v)
            if (cabecera->visualIndex(columnas_[v].lugar) != v)
                cabecera->moveSection(cabecera->visualIndex(columnas_[v].lugar), v);
        for (int lugar = 0; lugar < lugares; ++lugar) {
            bool visible = false;
            for (const Columna &c : std::as_const(columnas_))
                visible = visible || (c.lugar == lugar && !c.oculta);
            DTA_Listado->setColumnHidden(lugar, !visible);
        }
    });
    ui::setCaption(Label2, DTA_Listado);
    // Choosing a row does the same as button 1.
    ui::onRowChosen(DTA_Listado, [this] { CmdPrincipal_Click(1); });

    // Never shown: mostrarFila writes the current row's number here and Numero_Actual reads it
    // back.
    TxtCodigo = new QLineEdit(this);
    TxtCodigo->setObjectName(QStringLiteral("TxtCodigo"));
    TxtCodigo->setReadOnly(true);
    TxtCodigo->hide();

    // Only set up here, not started. A QTimer repeats until stopped, so TimerRefresh_Timer stops
    // it on its first tick.
    TimerRefresh = new QTimer(this);
    TimerRefresh->setObjectName(QStringLiteral("TimerRefresh"));
    TimerRefresh->setInterval(100);
    connect(TimerRefresh, &QTimer::timeout, this, &ListadoDocumentos::TimerRefresh_Timer);
}

// A twip is 1/1440 inch: at 96 dpi, 1215 twips are 1215 * 96 / 1440 = 81 pixels. The division
// drops any fraction.
int ListadoDocumentos::twips(int valor) const { return valor * logicalDpiX() / 1440; }

void ListadoDocumentos::resizeEvent(QResizeEvent *event)
{
    // Buttons at the left edge, the band behind them, the title and the grid
    // beside them.
    const int ancho = twips(1215), alto = twips(975);
    // The i-th place from the top goes to button orden_[i]; at 96 dpi the first is at 16 pixels
    // and each next one 64 lower. The qMax calls below keep a very small window from giving
    // negative sizes.
    for (int i = 0; i < 9; ++i)
        CmdPrincipal[orden_[i]]->setGeometry(0, twips(240) + i * twips(960), ancho, alto);
    Shape1->setGeometry(0, 0, twips(1695 - 240), qMax(0, height() - twips(500)));
    Label2->setGeometry(twips(1680), 0, qMax(0, width() - twips(1680)), twips(240));
    DTA_Listado->setGeometry(twips(1680), twips(240), qMax(0, width() - twips(2000)), qMax(0, height() - twips(1000)));
    ListWindow::resizeEvent(event);
}

void ListadoDocumentos::Form_Load() { conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion)); }

void ListadoDocumentos::mostrarFila()
{
    // Column 0 of the query must be the document number. Without a current row the box is emptied,
    // and Numero_Actual then gives nullopt, as empty text is not a number.
    const int fila = filaActual();
    TxtCodigo->setText(fila < 0 ? QString() : texto(fila, 0));
}

std::optional<qint64> ListadoDocumentos::Numero_Actual() const
{
    bool ok = false;
    const qint64 numero = TxtCodigo->text().toLongLong(&ok);
    return ok ? std::optional<qint64>(numero) : std::nullopt;
}

bool ListadoDocumentos::listarDocumentos(const QString &where, const QVariantList &params)
{
    cargar();
    auto query = consulta();
    if (!query)
        return false;
    // consulta() comes without a condition, so where and params are set together here; the values
    // in params must match the placeholders in where.
    query->where = where;
    query->params = params;
    QString error;
    if (!listar(*query, &error, true))
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
    // The answer is the row count, not the result of listar, whose failure has already been told.
    return lista()->rowCount() > 0;
}

// With a kind and an open connection, Busquedas builds the year's filter; otherwise the plain year
// condition is used. Without a working year, or when that filter fails, nothing is listed. In
// these cases, and when the list is empty, Ultima_Seleccion goes to 0 so that the timer does not
// look for a row.
void ListadoDocumentos::Actualizar_Datos()
{
    const auto ano = Documentos::Ano_Trabajo(padre_.sesion);
    cargar();
    const Documentos::TipoDocumento *t = tipo();
    std::optional<Busquedas::Filtro> filtro;
    if (ano && t && conexion_ && conexion_->isOpen()) {
        filtro = Busquedas::Ano_De_Trabajo(*conexion_, *t, *ano);
        if (!filtro)
            ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
    } else if (ano) {
        filtro = Busquedas::Filtro{Documentos::Condicion_Ano(), Documentos::Valores_Ano(*ano)};
    }
    if (!filtro || !listarDocumentos(filtro->where, filtro->params))
        Ultima_Seleccion = 0;
}

void ListadoDocumentos::listarBusqueda(const QString &where, const QVariantList &params, const QString &noEncontrado)
{
    if (listarDocumentos(where, params))
        return;
    // The working year is listed before the message, so the grid behind the dialog is already
    // filled again.
    Actualizar_Datos();
    ui::msgBox(noEncontrado, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Busqueda de Registros"));
}

void ListadoDocumentos::Buscar_por_Fecha()
{
    const QString texto = ui::inputBox(QStringLiteral("Introduce la fecha a buscar\r\n\r\nFormato DD/MM/AAAA"),
                                       QStringLiteral("Busqueda por fecha"));
    cargar();
    // The filter depends on the database engine, so no date search can be built without a
    // connection.
    if (!conexion_)
        return;
    const Busquedas::Filtro f = Busquedas::Buscar_por_Fecha(conexion_->engine(), texto);
    listarBusqueda(f.where, f.params, QStringLiteral("No se ha encontrado ningun registro con esa fecha"));
}

QString ListadoDocumentos::pedirNombre()
{
    return ui::inputBox(QStringLiteral("Introduce el nombre del cliente a buscar"),
                        QStringLiteral("Busqueda por Cliente"));
}

void ListadoDocumentos::buscarPorNombre(const QString &texto)
{
    const Busquedas::Filtro f = Busquedas::Buscar_por_Cliente(texto);
    listarBusqueda(f.where, f.params, QStringLiteral("No se ha encontrado ningun registro con ese nombre"));
}

void ListadoDocumentos::Ir_A_Posicion(int posicion)
{
    const int fila = lista()->goToPosition(posicion);
    // A negative row means that there is none to go to, and the current one stays.
    if (fila >= 0)
        moverA(fila);
}

void ListadoDocumentos::TimerRefresh_Timer()
{
    // The order matters: reading the list makes its last row current, so the return to the old row
    // must come after it. Ultima_Seleccion is also tested only then, because Actualizar_Datos sets
    // it to 0 when the list turns out empty.
    CmdPrincipal_Click(BotonTodos);
    TimerRefresh->stop();
    if (Ultima_Seleccion != 0)
        Ir_A_Posicion(Ultima_Seleccion);
}
