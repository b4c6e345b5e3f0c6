/*
 * Keeps a queue of price labels in the table T_IMPETIQUETA and prints it over label sheets.
 * Entries come from the boxes, filled by hand or by the article search through Recibir_Articulo,
 * and the grid shows the table as listarCola last read it. Form_Load opens the connection the
 * listing, deleting and printing share, and reads the sheet layout. Printing reads the table
 * again, lays the sheets out on a recording and replays that on the printer only if the layout
 * succeeded. The queue stays in the table after printing.
 */
#include "printing/frmimpresionetiquetas.h"

#include "masterfiles/frmbuscararticulo.h"
#include "platform/os/programfolder.h"
#include "platform/print/printers.h"
#include "platform/print/recordingsurface.h"
#include "platform/text/numbers.h"
#include "platform/text/rounding.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <limits>

namespace {

const QString Caption = QStringLiteral("Impresion de Etiquetas");
const QString TituloError = QStringLiteral("ERROR EN IMPRESION");
const QString TituloEntrada = QStringLiteral("Entrada Erronea");

// The grid shows the price with two decimals, right-aligned.
class FormatoCola : public ui::ListFormat {
public:
    using ui::ListFormat::ListFormat;
    // Columns are counted as listarCola selects them: 2 is the price and 3 the units. Both are
    // aligned right, but only the price text is rewritten; everything else passes through to the
    // source model.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int c = index.column();
        if (role == Qt::TextAlignmentRole && (c == 2 || c == 3))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole || c != 2)
            return QIdentityProxyModel::data(index, role);
        const QVariant valor = QIdentityProxyModel::data(index, Qt::DisplayRole);
        // A null or unreadable price shows as an empty cell rather than as zero.
        const auto precio = valor.isNull() ? std::nullopt : db::Money::fromVariant(valor);
        return precio ? precio->format(QStringLiteral("###,##0.00")) : QString();
    }
};

void error(const QString &texto, const QString &titulo) { ui::msgBox(texto, ui::Buttons::Ok, ui::Icon::Critical, titulo); }

}  // namespace

// Builds the widgets only; the connection, the queue and the sheet layout wait for Form_Load.
FrmImpresionEtiquetas::FrmImpresionEtiquetas(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmImpresionEtiquetas"));
    setWindowTitle(Caption);
    resize(900, 600);

    QLabel *titulo = ui::heading(QStringLiteral("IMPRESION DE ETIQUETAS"), this);
    static const char *const rotulos[6] = {"Codigo Producto", "Producto", "PVP", "Otro dato", "Unidades a imprimir",
                                           "Imprimir desde la posicion"};
    auto *cajas = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto *caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("TxtProducto_%1").arg(i));
        auto *rotulo = new QLabel(QString::fromLatin1(rotulos[i]), this);
        rotulo->setBuddy(caja);
        // Boxes 0 to 3 fill the first line and 4 and 5 the second, each line taking a row for
        // labels and one for boxes. Box 5, for example, has its label at row 2, column 1 and its
        // box at row 3.
        const int fila = i < 4 ? 0 : 2;
        const int columna = i < 4 ? i : i - 4;
        cajas->addWidget(rotulo, fila, columna);
        cajas->addWidget(caja, fila + 1, columna, i >= 4 ? Qt::AlignLeft : Qt::Alignment());
        TxtProducto << caja;
    }
    cajas->setColumnStretch(1, 3);
    cajas->setColumnStretch(3, 2);
    TxtProducto[5]->setText(QStringLiteral("0"));
    for (const int i : {2, 4, 5})
        TxtProducto[i]->setMaximumWidth(TxtProducto[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")));

    DTA_Impresion = new QTableView(this);
    DTA_Impresion->setObjectName(QStringLiteral("DTA_Impresion"));
    DTA_Impresion->setSelectionBehavior(QAbstractItemView::SelectRows);
    DTA_Impresion->setSelectionMode(QAbstractItemView::SingleSelection);
    DTA_Impresion->setAccessibleName(QStringLiteral("Etiquetas a imprimir"));
    // The five headings follow the first five columns of listarCola. The sixth, ID_IMP, has no
    // heading but must stay in the select because Eliminar reads it.
    enlazarGrid(DTA_Impresion,
                {QStringLiteral("CODIGO"), QStringLiteral("PRODUCTO"), QStringLiteral("PRECIO"), QStringLiteral("UNIDADES"),
                 QStringLiteral("OTROS")},
                new FormatoCola(this));

    static const char *const textos[6] = {"Buscar", "Introducir", "Eliminar", "Limpiar", "Imprimir", "Cerrar"};
    auto *botones = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(textos[i]), this);
        b->setObjectName(QStringLiteral("CmdBoton_%1").arg(i));
        // i is captured by value, so each button keeps its own index, which is the case number in
        // CmdBoton_Click.
        connect(b, &QPushButton::clicked, this, [this, i] { CmdBoton_Click(i); });
        botones->addWidget(b);
        CmdBoton << b;
    }
    CmdBoton[5]->setToolTip(QStringLiteral("Cerrar esta ventana"));

    auto *todo = new QVBoxLayout(this);
    todo->addWidget(titulo);
    todo->addLayout(cajas);
    todo->addWidget(DTA_Impresion, 1);
    todo->addLayout(botones);
    setFocusProxy(TxtProducto[0]);
}

FrmImpresionEtiquetas *FrmImpresionEtiquetas::Mostrar(FrmPadre &padre)
{
    auto *ventana = padre.hija<FrmImpresionEtiquetas>();
    if (!ventana)
        ventana = new FrmImpresionEtiquetas(padre);
    padre.mostrarHija(ventana, true, false);
    return ventana;
}

void FrmImpresionEtiquetas::Form_Load()
{
    // This changes the working folder of the whole process, not just of this window.
    QDir::setCurrent(os::programFolder());
    // emplace drops any connection held from before. When opening fails the user is told here and
    // the loading goes on, leaving an empty grid.
    conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    if (!conexion_->isOpen())
        error(conexion_->lastError(), Caption);
    listarCola();
    Cargar_Posiciones();
}

void FrmImpresionEtiquetas::listarCola()
{
    QString fallo;
    // The column order is relied on elsewhere: FormatoCola formats 2 and 3, and Eliminar takes the
    // key from 5. A failed listing is reported only with the connection open, since Form_Load has
    // already told of one that did not open.
    if (!listar({QStringLiteral("COD_IMP, DES_IMP, PVP1_IMP, UNI_IMP, OTRO_IMP, ID_IMP"), QStringLiteral("T_IMPETIQUETA"),
                 QString(), {}, {{QStringLiteral("ID_IMP"), false, {}}}},
                &fallo) &&
        conexion_ && conexion_->isOpen())
        error(fallo, Caption);
}

void FrmImpresionEtiquetas::Cargar_Posiciones()
{
    posiciones = Etiquetas::Cargar_Posiciones(os::pathOf(QStringLiteral("CFGPOS.CFG")));
}

void FrmImpresionEtiquetas::CmdBoton_Click(int Index)
{
    switch (Index) {
    case 0: {
        FrmBuscarArticulo &buscador = FrmBuscarArticulo::Instancia(padre_);
        // Must match the tag Recibir_Articulo tests, or the chosen article would be ignored.
        buscador.Llamado = QStringLiteral("ImpresionEtiquetas");
        buscador.setReceptor(this);
        buscador.Mostrar();
        break;
    }
    case 1:
        Introducir_Etiqueta();
        // Introducir_Etiqueta writes only to the table, so the grid has to be read again to show
        // the new row.
        listarCola();
        break;
    case 2:
        Eliminar();
        break;
    case 3:
        Limpiar();
        break;
    case 4: {
        // Stops text that is not a number and negative positions before any printer is asked for.
        // 0, the value the box starts with, is accepted.
        const auto inicio = text::parseNumber(TxtProducto[5]->text());
        if (!inicio || *inicio < 0) {
            ui::msgBox(QStringLiteral("El valor de la primera pagina debe ser mayor de 0"), ui::Buttons::Ok,
                       ui::Icon::Exclamation, TituloEntrada);
            return;
        }
        if (lista()->rowCount() > 0)
            Imprimir_Etiquetas();
        break;
    }
    case 5:
        close();
        break;
    default:
        break;
    }
}

void FrmImpresionEtiquetas::Recibir_Articulo(const QString &Llamado, const ArticuloElegido &articulo)
{
    // Answers meant for another caller's search are dropped.
    if (Llamado != QLatin1String("ImpresionEtiquetas"))
        return;
    TxtProducto[0]->setText(articulo.Codigo);
    TxtProducto[1]->setText(articulo.Descripcion);
    TxtProducto[2]->setText(articulo.Precio);
    // Brings this window back in front of the search before the focus moves to the first box the
    // article does not fill.
    padre_.mostrarHija(this, true, false);
    TxtProducto[3]->setFocus();
}

void FrmImpresionEtiquetas::Introducir_Etiqueta()
{
    // Price and units are both checked before the connection is opened, so a refused entry leaves
    // the table untouched and the boxes as typed.
    const auto precio = db::Money::parse(TxtProducto[2]->text());
    if (!precio) {
        ui::msgBox(QStringLiteral("El PVP no es un numero valido"), ui::Buttons::Ok, ui::Icon::Exclamation, TituloEntrada);
        return;
    }
    bool entero = false;
    // Whole numbers only: "12" passes, while "2,5" and an empty box are refused.
    const int unidades = TxtProducto[4]->text().trimmed().toInt(&entero);
    if (!entero) {
        ui::msgBox(QStringLiteral("Las unidades a imprimir deben ser un numero entero"), ui::Buttons::Ok,
                   ui::Icon::Exclamation, TituloEntrada);
        return;
    }
    // The insert uses a connection of its own, apart from the one behind the grid. The values are
    // bound, so quotes in a description need no escaping, and ID_IMP is left for the data base to
    // assign.
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    if (!conexion.exec(QStringLiteral("INSERT INTO T_IMPETIQUETA (COD_IMP, DES_IMP, PVP1_IMP, UNI_IMP, OTRO_IMP) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {TxtProducto[0]->text(), TxtProducto[1]->text(), precio->toVariant(), unidades,
                        TxtProducto[3]->text()}))
        error(conexion.lastError(), Caption);
}

void FrmImpresionEtiquetas::Eliminar()
{
    // Negative when no row is selected.
    const int fila = filaActual();
    if (fila < 0 || !conexion_)
        return;
    // Deletes by ID_IMP, so another entry for the same article stays. The row leaves the grid only
    // once the data base has removed it, which spares a new listing.
    if (conexion_->exec(QStringLiteral("DELETE FROM T_IMPETIQUETA WHERE ID_IMP = ?"), {valor(fila, 5)}))
        quitarFila(fila);
    else
        error(conexion_->lastError(), Caption);
}

void FrmImpresionEtiquetas::Limpiar()
{
    if (!conexion_ || lista()->rowCount() == 0)
        return;
    // There is no condition, so the whole queue goes, including rows added elsewhere since the
    // last listing. The list is read again even after a failure, to show what is really left.
    if (!conexion_->exec(QStringLiteral("DELETE FROM T_IMPETIQUETA")))
        error(conexion_->lastError(), Caption);
    listarCola();
}

void FrmImpresionEtiquetas::Imprimir_Etiquetas()
{
    const auto eleccion = ui::choosePrinter(Caption);
    if (!eleccion)
        return;
    // Refused before anything is read or drawn; this window prints to a real printer only.
    if (!eleccion->outputFile.isEmpty()) {
        error(QStringLiteral("No es posible imprimir en archivo, pruebe a imprimir en la impresora."), TituloError);
        return;
    }
    std::vector<Etiquetas::Fila> filas;
    // Reads the table rather than the grid, so rows added since the last listing print too. ORDER
    // BY ID_IMP fixes the order in which the labels fill the sheet.
    auto q = conexion_ ? conexion_->select(QStringLiteral("SELECT COD_IMP, DES_IMP, PVP1_IMP, UNI_IMP, OTRO_IMP FROM "
                                                          "T_IMPETIQUETA ORDER BY ID_IMP"))
                       : std::nullopt;
    if (!q) {
        error(conexion_ ? conexion_->lastError() : QString(), TituloError);
        return;
    }
    while (q->next()) {
        Etiquetas::Fila f;
        f.codigo = q->value(0).toString();
        f.descripcion = q->value(1).toString();
        // A null price or a null or unreadable unit count leaves the member as Fila made it, so
        // Dibujar_Etiquetas can tell it from a real value.
        if (!q->value(2).isNull())
            f.precio = db::Money::fromVariant(q->value(2));
        bool ok = false;
        const qint64 u = q->value(3).toLongLong(&ok);
        if (ok && !q->value(3).isNull())
            f.unidades = u;
        f.otro = q->value(4).toString();
        filas.push_back(std::move(f));
    }
    // The start position, halves to the even neighbour ("2,5" starts at 2).
    const double escrito = text::parseNumber(TxtProducto[5]->text()).value_or(0);
    // The cap comes before the conversion because a double too large for the integer type has no
    // defined result. With halves going to the even side, "2,5" gives 2 and "3,5" gives 4.
    const qint64 inicio = text::roundHalfEven(std::min(escrito, double(std::numeric_limits<int>::max())));

    // The sheet is laid out whole before anything reaches the printer.
    print::RecordingSurface hoja;
    // Set before drawing, and again on the printer below: the recorded places only fit a page
    // turned the same way.
    hoja.setOrientation(print::Orientation::Landscape);
    QString fallo;
    // On failure the printer has not been opened yet, so the message that nothing was printed
    // holds.
    if (!Etiquetas::Dibujar_Etiquetas(hoja, filas, posiciones, inicio, &fallo)) {
        error(fallo + QStringLiteral(" No se ha impreso nada."), TituloError);
        return;
    }
    auto impresora = print::openPrinter(eleccion->printerName, &fallo);
    if (!impresora) {
        error(fallo, TituloError);
        return;
    }
    impresora->setOrientation(print::Orientation::Landscape);
    impresora->setCopies(eleccion->copies);
    // Repeats the recorded drawing on the real printer, whose orientation and copies are set
    // beforehand.
    hoja.replay(*impresora);
    if (!impresora->endDoc())
        error(QStringLiteral("No se ha podido completar la impresion de las etiquetas.\n") + impresora->errorString(),
              TituloError);
}
