// The lines of the document editor: the line grid, the line frame in which
// one line is typed or changed, and the serial numbers of the current
// invoice line. What a line may hold, the stock it moves and the order of
// the lines are Lineas's; this file gathers the boxes and shows the result.
#include "sales/frmagregar.h"

#include "masterfiles/frmbuscararticulo.h"
#include "masterfiles/frmnserie.h"
#include "platform/db/money.h"
#include "platform/db/values.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/widgets.h"
#include "shell/frmpadre.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQueryModel>
#include <QStringListModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Columns of the line query: the grid shows the first eight.
enum Columna { ColGar, ColRef, ColConcepto, ColUnid, ColPrecio, ColRet, ColIva, ColReq, ColCodArt, ColNlinea, ColId };

const QString FormatoUnidades = QStringLiteral("###,##0.00");
const QString FormatoUnidadesGrid = QStringLiteral("#,##0.00");

// The lines as the grid shows them: units and prices formatted, numbers at
// the right.
ui::FormattedColumns *formatoLineas(const QString &formatoPrecio, QObject *parent)
{
    // The first function gives a cell's text, the second tells which columns align right. The
    // price pattern is captured by value because the functions outlive this call and a reference
    // to the parameter would dangle.
    return new ui::FormattedColumns(
        [formatoPrecio](int c, const QVariant &valor) -> std::optional<QString> {
            // Guarantee, reference and concept, and the hidden key columns after ColReq, get no
            // text of their own here. Of the rest, column 3 takes the units pattern, column 4 the
            // price pattern and columns 5 to 7 a plain number.
            if (c < ColUnid || c > ColReq)
                return std::nullopt;
            if (c == ColUnid)
                return db::numberText(valor, FormatoUnidadesGrid);
            return c == ColPrecio ? db::moneyText(valor, formatoPrecio) : db::numberText(valor);
        },
        [](int c) { return c >= ColUnid; }, parent);
}

}  // namespace

// The serial numbers of the current line under their caption.
class SeriesLinea : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    // QStringListModel has no captions and would head the column with its number, so the display
    // text is supplied here; other roles and the row headers keep the base behaviour.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringLiteral("NUMEROS DE SERIE");
        return QStringListModel::headerData(section, orientation, role);
    }
};

// The list and its model are built even when the session does not show them, because
// Cargar_Numeros_Serie writes into ADO_NSerie whenever the current line changes. Hiding the group
// avoids a test for null there.
QWidget *FrmAgregar::construirSeries()
{
    auto *series = new QGroupBox(QStringLiteral("          NUMEROS DE SERIE"), this);
    series->setObjectName(QStringLiteral("FrameNSerie"));
    auto *l = new QVBoxLayout(series);
    ADO_NSerie = new SeriesLinea(this);
    DTA_NSerie = new QTableView(series);
    DTA_NSerie->setObjectName(QStringLiteral("DTA_NSerie"));
    ui::setUpGrid(DTA_NSerie, ADO_NSerie, {QStringLiteral("NUMEROS DE SERIE")});
    DTA_NSerie->horizontalHeader()->setStretchLastSection(true);
    DTA_NSerie->setMinimumWidth(twips(2400));
    l->addWidget(DTA_NSerie);
    series->setVisible(Lineas::Muestra_Numeros_Serie(padre_.sesion));
    series_ = series;
    return series;
}

// Lays out the entry frame above the grid and makes the connections that keep them in step: a new
// current row fills the boxes, and the line ID among them loads the serial numbers. TxtCliente
// must already be complete when this runs.
QWidget *FrmAgregar::construirLineas()
{
    const bool garantia = Lineas::Control_Garantia(padre_.sesion);
    const QString formatoPrecio = Lineas::Formato_Precio(padre_.sesion.Decimales);

    auto *lineas = new QWidget(this);
    lineas->setObjectName(QStringLiteral("FrameLineas"));
    auto *v = new QVBoxLayout(lineas);
    v->setContentsMargins(0, 0, 0, 0);

    FraInsertar = new QGroupBox(lineas);
    FraInsertar->setObjectName(QStringLiteral("FraInsertar"));
    auto *g = new QGridLayout(FraInsertar);
    LblTitulo2 = new QLabel(FraInsertar);
    LblTitulo2->setObjectName(QStringLiteral("LblTitulo2"));
    QFont negrita = LblTitulo2->font();
    negrita.setBold(true);
    LblTitulo2->setFont(negrita);
    g->addWidget(LblTitulo2, 0, 0, 1, 8);

    struct Caja {
        const char *caption;
        int limite;
        bool derecha;
        int estirar;
    };
    // The position in this table is the index in TxtArticulo, which the rest of the code uses as
    // bare numbers, so the entries cannot be reordered on their own.
    const Caja Cajas[9] = {
        {"", 0, false, 0},          {" Referencia", 30, false, 2}, {" Concepto", 120, false, 6},
        {" Und", 0, true, 1},       {" Precio/Und", 0, true, 1},   {" Ret. %", 0, true, 1},
        {" IVA %", 0, true, 1},     {" R.E. %", 0, true, 1},       {"  Gar.", 5, false, 1},
    };
    for (int i = 0; i < 9; ++i) {
        QLineEdit *caja =
            ui::lineBox(QStringLiteral("TxtArticulo_%1").arg(i), Cajas[i].limite, Cajas[i].derecha, FraInsertar);
        TxtArticulo << caja;
        if (i == 0) {
            caja->hide();
            continue;
        }
        QString caption = QString::fromLatin1(Cajas[i].caption);
        // Without guarantee control only the caption goes; box 8 stays in place and is still
        // passed along when the line is accepted.
        if (i == 8 && !garantia)
            caption.clear();
        auto *etiqueta = new QLabel(caption, FraInsertar);
        etiqueta->setObjectName(caja->objectName() + QStringLiteral("_Caption"));
        ui::setCaption(etiqueta, caja);
        // Kept so that mostrarRecargo can hide the caption along with its box.
        if (i == 7)
            captionRecargo_ = etiqueta;
        // Box 0 is hidden and takes no place, so box i goes in column i - 1: the concept, box 2,
        // sits in column 1 with stretch 6.
        g->addWidget(etiqueta, 1, i - 1);
        g->addWidget(caja, 2, i - 1);
        g->setColumnStretch(i - 1, Cajas[i].estirar);
        ui::installFocusColour(caja);
        // Sends the box's key presses through eventFilter, which makes Enter move on to the next
        // box.
        caja->installEventFilter(this);
    }
    // A concept may run to 120 characters, more than the box may have room for; the tooltip
    // follows the text and shows it whole.
    connect(TxtArticulo[2], &QLineEdit::textChanged, TxtArticulo[2], &QLineEdit::setToolTip);
    ui::installDecimalComma(TxtArticulo[4]);
    for (int i = 1; i < 8; ++i)
        setTabOrder(TxtArticulo[i], TxtArticulo[i + 1]);

    Command8 = ui::pictureButton(QStringLiteral("Command8"), QStringLiteral("iva"),
                                 QStringLiteral("Quitar el IVA del precio"), FraInsertar);
    AceptarArticuloManual = ui::pictureButton(QStringLiteral("AceptarArticuloManual"), QStringLiteral("grabar"),
                                              QStringLiteral("Aceptar la linea"), FraInsertar);
    Command9 = ui::pictureButton(QStringLiteral("Command9"), QStringLiteral("cancelar"),
                                 QStringLiteral("Cancelar la linea"), FraInsertar);
    Command8->setText(QStringLiteral("IVA"));
    auto *botones = new QHBoxLayout;
    for (QToolButton *b : {Command8, AceptarArticuloManual, Command9}) {
        b->setMinimumSize(0, 0);
        botones->addWidget(b);
    }
    g->addLayout(botones, 1, 8, 2, 1);
    connect(Command8, &QToolButton::clicked, this, &FrmAgregar::Command8_Click);
    connect(AceptarArticuloManual, &QToolButton::clicked, this, &FrmAgregar::AceptarArticuloManual_Click);
    connect(Command9, &QToolButton::clicked, this, &FrmAgregar::Command9_Click);
    FraInsertar->hide();
    v->addWidget(FraInsertar);

    TxtNlinea = new QLineEdit(lineas);
    TxtNlinea->setObjectName(QStringLiteral("TxtNlinea"));
    TxtNlinea->hide();
    TxtUltimo_Art_Ins = new QLineEdit(lineas);
    TxtUltimo_Art_Ins->setObjectName(QStringLiteral("TxtUltimo_Art_Ins"));
    TxtUltimo_Art_Ins->hide();
    // TxtUltimo_Art_Ins holds the ID of the current line. Writing a different ID is enough to
    // reload the serial numbers, so the code that moves between lines does not ask for them;
    // writing the same text again emits nothing.
    connect(TxtUltimo_Art_Ins, &QLineEdit::textChanged, this, &FrmAgregar::Cargar_Numeros_Serie);

    ADO_Facturas = new QSqlQueryModel(this);
    DTA_Articulos = new QTableView(lineas);
    DTA_Articulos->setObjectName(QStringLiteral("DTA_Articulos"));
    auto *formato = formatoLineas(formatoPrecio, this);
    formato->setSourceModel(ADO_Facturas);
    ui::setUpGrid(DTA_Articulos, formato,
                  {garantia ? QStringLiteral("Gar.") : QString(), QStringLiteral("Referencia"),
                   QStringLiteral("Concepto"), QStringLiteral("Unid."), QStringLiteral("Precio/Unid."),
                   QStringLiteral("Ret. %"), QStringLiteral("IVA %"), QStringLiteral("R.E.%")});
    DTA_Articulos->setWordWrap(true);
    DTA_Articulos->horizontalHeader()->setStretchLastSection(false);
    // Must come after setUpGrid, since a view gets a new selection model when its model is set and
    // an earlier connection would stay with the old one.
    connect(DTA_Articulos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FrmAgregar::mostrarLinea);
    v->addWidget(DTA_Articulos, 1);

    // Reacts only to the two flag values. Any other text, such as an empty box, leaves the
    // surcharge display as it was.
    connect(TxtCliente[7], &QLineEdit::textChanged, this, [this](const QString &re) {
        if (re == QLatin1String("0") || re == QLatin1String("1"))
            mostrarRecargo(re == QLatin1String("1"));
    });
    mostrarRecargo(false);
    return lineas;
}

// Remembers the state in recargo_ as well as applying it, because leerLineas has to hide the
// column again after each query.
void FrmAgregar::mostrarRecargo(bool visible)
{
    recargo_ = visible;
    TxtArticulo[7]->setVisible(visible);
    captionRecargo_->setVisible(visible);
    DTA_Articulos->setColumnHidden(ColReq, !visible);
}

// Reloads the grid for numero_ and makes the first line current, or none when there are no rows.
// Through irALinea it also refills the boxes and ends any entry in progress.
void FrmAgregar::leerLineas()
{
    QString error;
    // The selected columns must stay in the order of the enum Columna, which is how the values are
    // found afterwards. The table name and sort order are pasted in because SQL cannot bind them;
    // the document number is bound.
    const QString sql = QStringLiteral("SELECT GAR_ART, REF, CONCEPTO, UNID, PREUNID, RETENCION, IVA, REQ, COD_ART, "
                                       "NLINEA, ID FROM %1 WHERE COD_ART = ? ORDER BY %2")
                            .arg(tipo_.T_Articulos, Documentos::Orden_Lineas());
    if (!ui::fillModel(ADO_Facturas, conexion_->database(), sql, {numero_}, &error))
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
    // A new query shows every column again.
    const int Anchos[8] = {705, 1305, 6300, 705, 1005, 795, 795, 795};
    // The widths are in twips, so at 96 dpi the 6300 of the concept become 420 pixels. A column is
    // not made narrower than its header needs.
    for (int c = 0; c < 8; ++c)
        DTA_Articulos->setColumnWidth(
            c, qMax(twips(Anchos[c]), DTA_Articulos->horizontalHeader()->sectionSizeHint(c)));
    DTA_Articulos->setColumnHidden(ColReq, !recargo_);
    DTA_Articulos->resizeRowsToContents();
    irALinea(ADO_Facturas->rowCount() > 0 ? 0 : -1);
}

// Codigo selects only the totals; the lines come from numero_. If Codigo is not a number, the
// totals are blanked.
void FrmAgregar::Actualizar_Datos2(const QString &Codigo)
{
    leerLineas();
    QString error;
    bool ok = false;
    const qint64 documento = Codigo.toLongLong(&ok);
    mostrarTotales(ok ? Documentos::Totales_Documento(*conexion_, tipo_, documento, &error) : std::nullopt);
}

// A row outside the grid, such as -1 or one past the end, means no current line, so callers need
// not check the range themselves.
void FrmAgregar::irALinea(int fila)
{
    if (fila < 0 || fila >= ADO_Facturas->rowCount())
        DTA_Articulos->setCurrentIndex(QModelIndex());
    else
        ui::setCurrentRow(DTA_Articulos, fila);
    // Called directly because the view signals only a change of row. After a reload the same row
    // number may hold other data, and the boxes would otherwise keep the old values. When the
    // signal did fire, the boxes are simply filled twice.
    mostrarLinea();
}

// The hidden ID box is the one record of which line is current. Empty text does not convert, so it
// gives no ID: "57" gives 57 and "" gives nothing.
std::optional<qint32> FrmAgregar::idActual() const
{
    bool ok = false;
    const qint32 id = TxtUltimo_Art_Ins->text().toInt(&ok);
    return ok ? std::optional<qint32>(id) : std::nullopt;
}

void FrmAgregar::mostrarLinea()
{
    // Another line chosen while one is being changed: the change is given up.
    if (edicion_ != Edicion::Reposo)
        terminarEdicion();
    const QModelIndex actual = DTA_Articulos->currentIndex();
    const int fila = actual.isValid() ? actual.row() : -1;
    // Without a current row each value is an invalid QVariant, so the text boxes are emptied by
    // the same code that fills them. The grid's row number is used directly on ADO_Facturas, which
    // relies on the formatting model keeping the rows in the same order.
    auto v = [this, fila](int columna) {
        return fila < 0 ? QVariant() : ADO_Facturas->data(ADO_Facturas->index(fila, columna));
    };
    const QString formatoPrecio = Lineas::Formato_Precio(padre_.sesion.Decimales);
    TxtArticulo[0]->setText(v(ColCodArt).toString());
    TxtArticulo[1]->setText(v(ColRef).toString());
    TxtArticulo[2]->setText(v(ColConcepto).toString());
    // Units and price are formatted again from the raw value, with the box's own pattern, instead
    // of copying the text shown in the grid.
    TxtArticulo[3]->setText(db::numberText(v(ColUnid), FormatoUnidades));
    TxtArticulo[4]->setText(db::moneyText(v(ColPrecio), formatoPrecio));
    TxtArticulo[5]->setText(db::numberText(v(ColRet)));
    TxtArticulo[6]->setText(db::numberText(v(ColIva)));
    TxtArticulo[7]->setText(db::numberText(v(ColReq)));
    TxtArticulo[8]->setText(v(ColGar).toString());
    TxtNlinea->setText(v(ColNlinea).toString());
    // This write also reloads the serial numbers, through the box's textChanged signal.
    TxtUltimo_Art_Ins->setText(v(ColId).toString());
}

// mid(1) leaves out box 0, the hidden document number, which is not typed. Bloquear_Campos_Linea
// passes the same boxes, so that the one undoes the other.
void FrmAgregar::Desbloquear_Campos_Linea() { ui::setLineEntry(TxtArticulo.mid(1), {TxtFinal[0], TxtFinal[1]}, true); }

void FrmAgregar::Bloquear_Campos_Linea() { ui::setLineEntry(TxtArticulo.mid(1), {TxtFinal[0], TxtFinal[1]}, false); }

// Resets the state and the controls but leaves the typed text in the boxes. Callers deal with
// that: mostrarLinea overwrites it, Command1_Click clears it and Command9_Click reloads the line
// from the data base.
void FrmAgregar::terminarEdicion()
{
    edicion_ = Edicion::Reposo;
    FraInsertar->hide();
    Bloquear_Campos_Linea();
    for (QToolButton *b : {Command1, Command2, Command3, Command4, Command5})
        b->setEnabled(true);
    DTA_Articulos->setEnabled(true);
}

// Starts a line from any state; a line already in entry is given up first. The reload makes the
// first line current, so the selection is cleared afterwards to leave the new line without an ID.
void FrmAgregar::Command1_Click()
{
    if (edicion_ != Edicion::Reposo)
        terminarEdicion();
    Actualizar_Datos2(TxtFinal[0]->text());
    DTA_Articulos->setCurrentIndex(QModelIndex());
    // Set only after the reload and the cleared selection. Both run mostrarLinea, which ends any
    // entry it finds, so setting it earlier would cancel the new line at once.
    edicion_ = Edicion::Insertando;
    for (QLineEdit *caja : TxtArticulo)
        caja->clear();
    TxtNlinea->clear();
    TxtUltimo_Art_Ins->clear();
    TxtArticulo[0]->setText(TxtFinal[0]->text());
    TxtArticulo[5]->setText(QStringLiteral("0"));
    TxtArticulo[6]->setText(QString::number(padre_.sesion.IVA_DEFAULT));
    TxtArticulo[7]->setText(QStringLiteral("0"));
    if (Lineas::Control_Garantia(padre_.sesion))
        TxtArticulo[8]->setText(QStringLiteral("24"));
    LblTitulo2->setText(QStringLiteral("INSERTAR LINEA"));
    FraInsertar->show();
    // Follows the customer's surcharge state, so the surcharge box can be filled in only for
    // customers who have it.
    mostrarRecargo(ChkRE->isChecked());
    for (QToolButton *b : {Command1, Command2, Command3, Command4, Command5})
        b->setEnabled(false);
    // With the grid disabled no other row can be chosen, which would give up the line being typed.
    DTA_Articulos->setEnabled(false);
    Desbloquear_Campos_Linea();
    TxtArticulo[1]->setFocus();
}

// Loads nothing, because mostrarLinea has already put the current line in the boxes. Without a
// current line, or with one in entry, it does nothing.
void FrmAgregar::Command2_Click()
{
    if (edicion_ != Edicion::Reposo || !idActual())
        return;
    edicion_ = Edicion::Modificando;
    Desbloquear_Campos_Linea();
    LblTitulo2->setText(QStringLiteral("MODIFICAR LINEA"));
    FraInsertar->show();
    mostrarRecargo(ChkRE->isChecked());
    TxtArticulo[2]->setFocus();
    // Unlike an insertion, this leaves the grid enabled, and choosing another row gives up the
    // change. Command4 stays enabled as well: an article picked there starts a new line and ends
    // this change.
    for (QToolButton *b : {Command1, Command2, Command3})
        b->setEnabled(false);
}

// Accepts a new or a changed line. A failure before or in Aceptar_Linea returns with edicion_ and
// the boxes untouched, so the user can correct the line and try again.
bool FrmAgregar::aceptarLinea()
{
    if (edicion_ == Edicion::Reposo)
        return false;
    const Lineas::Cajas cajas{TxtArticulo[1]->text(), TxtArticulo[2]->text(), TxtArticulo[3]->text(),
                              TxtArticulo[4]->text(), TxtArticulo[5]->text(), TxtArticulo[6]->text(),
                              TxtArticulo[7]->text(), TxtArticulo[8]->text()};
    // The ID tells the two cases apart: with one the existing line is changed, without one a new
    // line is added.
    const std::optional<qint32> id = edicion_ == Edicion::Modificando ? idActual() : std::nullopt;
    // A new document's header is stored with its first line.
    Documentos::Cabecera datos;
    // The header is gathered only while it has not been stored, so a bad date stops a document's
    // first line from being accepted.
    if (!guardada_ && !cabecera(&datos))
        return false;
    if (!Lineas::Aceptar_Linea(*conexion_, padre_.sesion, tipo_, numero_, id, cajas, guardada_ ? nullptr : &datos))
        return false;
    // From here on later lines pass no header. The reload below leaves the first line current, not
    // necessarily the one just accepted.
    guardada_ = true;
    terminarEdicion();
    Actualizar_Datos2(TxtFinal[0]->text());
    return true;
}

void FrmAgregar::AceptarArticuloManual_Click() { aceptarLinea(); }

// The reload brings back the stored values, since terminarEdicion leaves the discarded text in the
// boxes.
void FrmAgregar::Command9_Click()
{
    terminarEdicion();
    Actualizar_Datos2(TxtFinal[0]->text());
}

void FrmAgregar::Command3_Click()
{
    if (edicion_ != Edicion::Reposo)
        return;
    if (!ui::askYesNo(QStringLiteral("¿Deseas borrar el articulo ") + TxtArticulo[2]->text() + QStringLiteral(" ?"),
                      QStringLiteral("Borrar Articulo")))
        return;
    // Taken before the deletion because the reload makes the first row current.
    const int posicion = DTA_Articulos->currentIndex().row();
    // Without a current line (none stored) the deletion finds nothing and
    // says so.
    if (!Lineas::Borrar_Linea(*conexion_, padre_.sesion, tipo_, numero_, idActual().value_or(0)))
        return;
    Actualizar_Datos2(TxtFinal[0]->text());
    // The same position now holds the line that followed the deleted one. Of three lines, deleting
    // row 1 makes the former third current; deleting row 2 leaves position 2 beyond the two
    // remaining rows, so none is current. A single remaining line is selected in any case.
    irALinea(ADO_Facturas->rowCount() == 1 ? 0 : posicion);
}

void FrmAgregar::moverLinea(Lineas::Direccion direccion)
{
    // Copied before the move: the reload selects the first line and overwrites the ID box, and
    // this copy is then the way to find the moved line.
    const auto id = idActual();
    if (edicion_ != Edicion::Reposo || !id)
        return;
    switch (Lineas::Mover_Linea(*conexion_, tipo_, numero_, *id, direccion)) {
    case Lineas::Movimiento::Movida:
        Actualizar_Datos2(TxtFinal[0]->text());
        // The moved line has another row number now, so it is looked for by its ID and made
        // current again, ready to be moved once more.
        for (int fila = 0; fila < ADO_Facturas->rowCount(); ++fila)
            if (ADO_Facturas->data(ADO_Facturas->index(fila, ColId)).toInt() == *id)
                irALinea(fila);
        break;
    case Lineas::Movimiento::Numeradas:
        // Numbered in the order shown: the same places, none current.
        Actualizar_Datos2(TxtFinal[0]->text());
        irALinea(-1);
        break;
    // In both cases the grid is not reloaded and the current line stays as it was.
    case Lineas::Movimiento::Sin_Cambio:
    case Lineas::Movimiento::Fallo:
        break;
    }
}

void FrmAgregar::CmdBajarLinea_Click() { moverLinea(Lineas::Direccion::Bajar); }

void FrmAgregar::CmdSubirLinea_Click() { moverLinea(Lineas::Direccion::Subir); }

// Works on the texts now in the price and VAT boxes, so a second press starts from the already
// reduced price. When Quitar_Iva gives no result the price stays as typed.
void FrmAgregar::Command8_Click()
{
    if (edicion_ == Edicion::Reposo)
        return;
    if (const auto sinIva = Lineas::Quitar_Iva(TxtArticulo[4]->text(), TxtArticulo[6]->text()))
        TxtArticulo[4]->setText(*sinIva);
}

// Opens the search without starting a line. That happens in Recibir_Articulo when an article is
// picked, so leaving the search empty-handed puts no line in entry.
void FrmAgregar::Command4_Click()
{
    FrmBuscarArticulo &buscador = FrmBuscarArticulo::Instancia(padre_);
    buscador.Llamado = QStringLiteral("Facturas");
    buscador.setReceptor(this);
    buscador.Mostrar();
    buscador.TxtBuscarRef->setFocus();
}

// Looks up the typed reference. The "FacturasAuto" mark makes Recibir_Articulo fill the line
// already in entry instead of starting another. If nothing is found, the other boxes keep their
// contents and a message is shown.
void FrmAgregar::buscarReferencia()
{
    FrmBuscarArticulo &buscador = FrmBuscarArticulo::Instancia(padre_);
    buscador.Llamado = QStringLiteral("FacturasAuto");
    buscador.setReceptor(this);
    if (buscador.Buscar_Codigo(TxtArticulo[1]->text(), true))
        return;
    buscador.Cambiar_Origen(QString());
    ui::msgBox(QStringLiteral("Articulo no encontrado"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Articulo no encontrado"));
}

// Llamado tells the two ways in apart: "Facturas" begins a new line, while "FacturasAuto"
// completes the pending one and is ignored if none is pending. Any other value is ignored too.
void FrmAgregar::Recibir_Articulo(const QString &Llamado, const ArticuloElegido &articulo)
{
    if (Llamado == QLatin1String("Facturas")) {
        // Has to run before the boxes are filled, because it clears them all. It also sets the
        // default VAT, which the article's own VAT then replaces.
        Command1_Click();
        TxtArticulo[1]->setText(articulo.Codigo);
    } else if (Llamado != QLatin1String("FacturasAuto") || edicion_ == Edicion::Reposo) {
        return;
    }
    TxtArticulo[2]->setText(articulo.Descripcion);
    TxtArticulo[4]->setText(articulo.Precio);
    TxtArticulo[6]->setText(articulo.Iva);
    TxtArticulo[3]->setFocus();
}

// Needs a current line and a valid date in the header, because both are passed on with the serial
// numbers; without either it returns and opens nothing.
void FrmAgregar::Command5_Click()
{
    if (!Lineas::Admite_Numeros_Serie(padre_.sesion.T_Principal))
        return;
    const auto id = idActual();
    const auto fecha = text::parseDate(TxtFinal[2]->text());
    if (!id || !fecha)
        return;
    FrmNSerie::Asignar_A_Linea(padre_, {*fecha, qint32(numero_), *id, TxtArticulo[2]->text()});
}

// Runs through the ID box's signal. Without a current line it passes no ID. When the call gives no
// list, the numbers on screen stay; an empty list clears them.
void FrmAgregar::Cargar_Numeros_Serie()
{
    if (const auto series = Lineas::Cargar_Numeros_Serie(*conexion_, padre_.sesion, numero_, idActual()))
        ADO_NSerie->setStringList(*series);
}

bool FrmAgregar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TxtFinal8 && event->type() == QEvent::FocusOut)
        grabarCabecera();
    // The cast gives null for anything but a QLineEdit and indexOf then gives -1, so i > 0 accepts
    // only the visible line boxes.
    const qsizetype i = TxtArticulo.indexOf(qobject_cast<QLineEdit *>(watched));
    if (i > 0 && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter goes from box 1 through to box 6, the VAT, and from there straight to the
            // accept button, passing over surcharge and guarantee. Someone who steps into those
            // goes from 7 to 8 and from 8 back to 1.
            if (i == 6)
                AceptarArticuloManual->setFocus();
            else
                TxtArticulo[i == 8 ? 1 : i + 1]->setFocus();
            // The search comes after the focus has moved to the concept, so that a found article
            // can move it on to the units; in the other order the concept would take it back.
            if (i == 1 && !TxtArticulo[1]->text().isEmpty() && edicion_ != Edicion::Reposo)
                buscarReferencia();
            // Reports the key as handled, so the line box does not process Enter as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
