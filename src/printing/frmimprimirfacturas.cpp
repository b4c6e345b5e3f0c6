/*
 * Prints one document or a range of numbers from the list window that opened it, as A4 pages or,
 * for sales invoices when the settings say so, as till tickets. The constructor takes the table
 * names from the list, and Form_Load derives the printer, pictures and number format from them and
 * the session. CmdImprimir_Click checks the input, selects the printer once and calls
 * imprimirNumero for each number, which picks the ticket or A4 path and reports the outcome. The
 * list is disabled while this window lives and enabled again by the destructor.
 */
#include "printing/frmimprimirfacturas.h"

#include "platform/print/printers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "printing/facturaticket.h"
#include "printing/impresiones.h"
#include "sales/frmprincipal.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

const QString Caption = QStringLiteral("Preparar Impresiones");
const QString Titulo = QStringLiteral("Impresiones");

QLineEdit *caja(const char *nombre, QWidget *padre)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

// A whole number typed in a box.
std::optional<qint64> entero(const QLineEdit *caja)
{
    // Blank text, letters and decimals give no value, which lets the caller tell a missing number
    // from a 0.
    bool ok = false;
    const qint64 n = caja->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The picture of the program folder named by a setting; none when the
// setting is empty or the picture cannot be loaded (the page then goes
// without it).
QImage imagen(const Sesion &sesion, const QString &fichero)
{
    if (fichero.isEmpty())
        return {};
    // A failed load arrives as a std::runtime_error and becomes a null image, so a missing picture
    // does not keep the window from opening. Exceptions of other kinds pass through.
    try {
        return Impresiones::Imagen_Programa(sesion, fichero);
    } catch (const std::runtime_error &) {
        return {};
    }
}

}  // namespace

FrmImprimirFacturas::FrmImprimirFacturas(FrmPadre &padre, FrmPrincipal &lista) : padre_(padre), lista_(&lista)
{
    setObjectName(QStringLiteral("FrmImprimirFacturas"));
    setWindowTitle(Caption);
    // Copied before Form_Load runs, which needs T_Principal to choose the printer and to decide
    // whether the proforma box shows.
    T_Principal = lista.T_Principal;
    T_Articulos = lista.T_Articulos;

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    QLabel *titulo = ui::heading(QStringLiteral("OPCIONES DE IMPRESIÓN"), Frame1);

    Option1 = new QRadioButton(QStringLiteral("Individual"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Intervalo"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    TxtCodigo = caja("TxtCodigo", Frame1);
    TxtCodigoINI = caja("TxtCodigoINI", Frame1);
    TxtCodigoFIN = caja("TxtCodigoFIN", Frame1);
    CmbImpresora = new QComboBox(Frame1);
    CmbImpresora->setObjectName(QStringLiteral("CmbImpresora"));
    CmbImpresora->setEditable(true);
    CmbImpresora->setInsertPolicy(QComboBox::NoInsert);
    CmbImpresora->setMinimumContentsLength(30);
    TxtCopias = caja("TxtCopias", Frame1);
    TxtCopias->setText(QStringLiteral("1"));
    TxtCopias->setMaximumWidth(80);
    ChkFormato = new QCheckBox(QStringLiteral("Imprimir Formato"), Frame1);
    ChkFormato->setObjectName(QStringLiteral("ChkFormato"));
    ChkFormato->setChecked(true);
    ChkLogo = new QCheckBox(QStringLiteral("Imprimir Logotipo"), Frame1);
    ChkLogo->setObjectName(QStringLiteral("ChkLogo"));
    ChkLogo->setChecked(true);
    ChkFacturaProforma = new QCheckBox(QStringLiteral("Factura Proforma"), Frame1);
    ChkFacturaProforma->setObjectName(QStringLiteral("ChkFacturaProforma"));
    // Starts hidden; Form_Load shows it for quotations alone.
    ChkFacturaProforma->hide();
    BarProg = new QProgressBar(Frame1);
    BarProg->setObjectName(QStringLiteral("BarProg"));
    BarProg->setRange(0, 100);
    BarProg->setValue(0);
    BarProg->setAccessibleName(QStringLiteral("Progreso del documento"));
    BarraTotal = new QProgressBar(Frame1);
    BarraTotal->setObjectName(QStringLiteral("BarraTotal"));
    BarraTotal->setRange(0, 100);
    BarraTotal->setValue(0);
    BarraTotal->setAccessibleName(QStringLiteral("Progreso del intervalo"));
    CmdImprimir = ui::pictureButton(QStringLiteral("CmdImprimir"), QStringLiteral("imprimir"),
                                    QStringLiteral("Imprime el listado completo"), Frame1);
    CmdCerrar = ui::pictureButton(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"), QString(), Frame1);
    CmdCerrar->setAccessibleName(QStringLiteral("Cerrar"));

    // Writing the number picks the single document; typing a limit, the range.
    connect(TxtCodigo, &QLineEdit::textChanged, this, [this] { Option1->setChecked(true); });
    connect(TxtCodigoINI, &QLineEdit::textChanged, this, [this] { Option2->setChecked(true); });
    connect(TxtCodigoFIN, &QLineEdit::textChanged, this, [this] { Option2->setChecked(true); });
    connect(CmdImprimir, &QToolButton::clicked, this, &FrmImprimirFacturas::CmdImprimir_Click);
    connect(CmdCerrar, &QToolButton::clicked, this, &FrmImprimirFacturas::CmdCerrar_Click);

    auto *rejilla = new QGridLayout;
    // Puts the label at the given row and its box right below. "Desde Codigo" at row 1, column 1
    // has its box at row 2, so a call takes up two rows of the grid.
    const auto etiqueta = [&](const char *texto, QWidget *buddy, int fila, int columna) {
        auto *l = new QLabel(QString::fromUtf8(texto), Frame1);
        l->setBuddy(buddy);
        rejilla->addWidget(l, fila, columna);
        rejilla->addWidget(buddy, fila + 1, columna);
    };
    rejilla->addWidget(Option1, 0, 0);
    etiqueta("Codigo", TxtCodigo, 1, 0);
    rejilla->addWidget(Option2, 0, 1, 1, 2);
    etiqueta("Desde Codigo", TxtCodigoINI, 1, 1);
    etiqueta("Hasta Codigo", TxtCodigoFIN, 1, 2);
    etiqueta("Selecciona Impresora", CmbImpresora, 3, 0);
    rejilla->setColumnStretch(0, 2);
    auto *copias = new QLabel(QStringLiteral("Copias"), Frame1);
    copias->setBuddy(TxtCopias);
    rejilla->addWidget(copias, 3, 1);
    rejilla->addWidget(TxtCopias, 4, 1);
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(ChkFormato);
    marcas->addWidget(ChkLogo);
    marcas->addWidget(ChkFacturaProforma);
    marcas->addStretch(1);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdImprimir);
    botones->addWidget(CmdCerrar);
    auto *marco = new QVBoxLayout(Frame1);
    marco->addWidget(titulo);
    marco->addLayout(rejilla);
    marco->addLayout(marcas);
    marco->addWidget(BarProg);
    marco->addWidget(BarraTotal);
    marco->addLayout(botones);

    ui::centreFrame(this, Frame1);
    // Runs last because it fills CmbImpresora and shows or hides ChkFacturaProforma.
    Form_Load();
}

FrmImprimirFacturas::~FrmImprimirFacturas()
{
    // Every way of closing gives the list back.
    if (lista_)
        lista_->setEnabled(true);
}

FrmImprimirFacturas *FrmImprimirFacturas::Mostrar(FrmPadre &padre, FrmPrincipal &lista)
{
    auto *ventana = padre.hija<FrmImprimirFacturas>();
    if (!ventana)
        ventana = new FrmImprimirFacturas(padre, lista);
    padre.mostrarHija(ventana, true, false);
    // Changing the text fires textChanged, which also checks Option1, so the document current in
    // the list is ready to print on its own.
    ventana->TxtCodigo->setText(lista.TxtCodigo->text());
    // Keeps the user from moving through the list while its documents are being printed; the
    // destructor undoes it.
    lista.setEnabled(false);
    return ventana;
}

void FrmImprimirFacturas::Registrar(FrmPadre &padre)
{
    // Gives the list window a function to call for printing. It holds padre by reference, so the
    // main window must outlive every use of it.
    FrmPrincipal::setImpresion([&padre](FrmPrincipal &lista) { Mostrar(padre, lista); });
}

void FrmImprimirFacturas::Form_Load()
{
    const Sesion &s = padre_.sesion;
    // Both pictures are loaded once here and reused for each document of a range.
    picture1_ = imagen(s, s.formato);
    picture2_ = imagen(s, s.Logo);
    ChkFacturaProforma->setVisible(T_Principal == QLatin1String("T_PRESUPUESTOS"));
    // Preselects the ticket printer or the document printer by the same test imprimirNumero uses,
    // so the proposed printer fits the kind of output.
    Impresiones::Llenar_Impresoras(CmbImpresora, facturasEnTicket() ? s.ImpresoraTickets : s.ImpresoraDefault);
    // Used for the totals on both paths; the ticket path also derives from it the decimals it
    // reads the document with.
    sdfPrice = DocumentoA4::Formato_Totales(s.Decimales);
}

bool FrmImprimirFacturas::facturasEnTicket() const
{
    // Both must hold: the list shows sales invoices and the setting is exactly the text "1". Any
    // other value means A4 pages.
    return T_Principal == QLatin1String("T_FACTVENTAS") && padre_.sesion.USAR_IMPRESORA_TICKETS_EN_FACTURAS == QLatin1String("1");
}

bool FrmImprimirFacturas::elegirImpresora()
{
    // Both print paths send their output to the current printer, so this has to succeed before the
    // first call to imprimirNumero.
    return Impresiones::Elegir_Impresora(CmbImpresora->currentText(),
                                         QStringLiteral("No se encuentra la impresora seleccionada"));
}

// Reads the invoice, draws it whole on a roll in memory and only then sends it to the printer, so
// a failed read prints nothing.
DocumentoA4::Resultado FrmImprimirFacturas::Imprimir_Factura_Ticket(db::Connection &conexion, qint64 numero,
                                                                    QString *error)
{
    const auto documento =
        DocumentoA4::Leer_Documento(conexion, Documentos::Tipo_Documento(Documentos::Clase::Factura), numero, error,
                                    Documentos::Decimales_Formato(sdfPrice));
    // No document together with an error text is a failed read; without a text the number simply
    // does not exist.
    if (!documento)
        return error && !error->isEmpty() ? DocumentoA4::Resultado::Fallo : DocumentoA4::Resultado::No_Existe;
    // An invoice without lines is treated like a missing one, so no ticket with only a header and
    // totals comes out.
    if (documento->lineas.empty())
        return DocumentoA4::Resultado::No_Existe;
    Rollo::Ticket rollo(Rollo::Ancho);
    // The bar drops the fraction: with 4 lines it shows 20 after the header, then 37, 55, 72 and
    // 90. CmdImprimir_Click sets the final 100.
    FacturaTicket::Dibujar(padre_.sesion, *documento, sdfPrice, rollo,
                           [this](double valor) { BarProg->setValue(int(valor)); });
    return rollo.Imprimir(print::currentPrinter(), error) ? DocumentoA4::Resultado::Impreso
                                                          : DocumentoA4::Resultado::Fallo;
}

bool FrmImprimirFacturas::imprimirNumero(const QString &numero, int copias)
{
    const Documentos::TipoDocumento *tipo = Documentos::Tipo_Documento(T_Principal);
    QString error;
    // Stands unless one of the branches runs, so an unknown table or a number that cannot be read
    // ends in the message that there is nothing to print.
    DocumentoA4::Resultado r = DocumentoA4::Resultado::No_Existe;
    bool numerico = false;
    const qint64 n = numero.toLongLong(&numerico);
    if (tipo && numerico && facturasEnTicket()) {
        // Opened for this one document; a range opens a connection for each number.
        db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
        r = Imprimir_Factura_Ticket(conexion, n, &error);
    } else if (tipo && numerico) {
        db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
        DocumentoA4::Opciones opciones;
        opciones.formato = ChkFormato->isChecked();
        opciones.logo = ChkLogo->isChecked();
        // Visibility is tested too, so a hidden box can never mark another kind of document as a
        // proforma.
        opciones.proforma = ChkFacturaProforma->isVisible() && ChkFacturaProforma->isChecked();
        opciones.picture1 = picture1_;
        opciones.picture2 = picture2_;
        opciones.formatoTotales = sdfPrice;
        // Passed as a function, so opening the print job is left to Imprimir_Documento_A4. Both
        // lambdas hold local state by reference or use this window, so they must not be kept after
        // the call.
        const auto trabajo = [&error]() { return print::openCurrentPrinter(&error); };
        const auto progreso = [this](double valor) { BarProg->setValue(int(valor)); };
        r = DocumentoA4::Imprimir_Documento_A4(padre_.sesion, conexion, *tipo, numero, copias, opciones, trabajo,
                                               progreso, &error);
    }
    switch (r) {
    case DocumentoA4::Resultado::Impreso:
        return true;
    // Returns true because a missing number is not a printing failure: in a range from 10 to 12
    // without 11, the user gets the message, 12 still prints and the window may close.
    case DocumentoA4::Resultado::No_Existe:
        ui::msgBox(QStringLiteral("No hay articulos que imprimir"), ui::Buttons::Ok, ui::Icon::Critical, Titulo);
        return true;
    // error was filled by the path that ran. False makes CmdImprimir_Click keep the window open.
    case DocumentoA4::Resultado::Fallo:
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, Titulo);
        return false;
    }
    return false;
}

void FrmImprimirFacturas::CmdImprimir_Click()
{
    const auto copias = entero(TxtCopias);
    const bool intervalo = Option2->isChecked();
    const auto desde = entero(TxtCodigoINI);
    const auto hasta = entero(TxtCodigoFIN);
    // The limits matter only for a range, so blank ones do not stop a single document. Copies may
    // not exceed 32767, the largest qint16, which also keeps the casts to int exact. 0 gets
    // through, but then neither branch below prints.
    if (!copias || *copias > std::numeric_limits<qint16>::max() || (intervalo && (!desde || !hasta))) {
        ui::msgBox(QStringLiteral("Error en entrada de datos"), ui::Buttons::Ok, ui::Icon::Critical, Caption);
        return;
    }
    // A document that fails to print has been told of; the others of a range
    // still print, and the window stays open so the user can print again.
    bool impreso = true;
    if (*copias >= 1 && Option1->isChecked()) {
        if (!elegirImpresora())
            return;
        BarProg->setValue(0);
        BarraTotal->setValue(0);
        impreso = imprimirNumero(TxtCodigo->text().trimmed(), int(*copias));
        if (impreso)
            BarProg->setValue(100);
    } else if (*copias >= 1 && intervalo) {
        // Chosen once, before the loop, so the whole range goes to the same printer.
        if (!elegirImpresora())
            return;
        // Both ends count: 5 to 8 is 4 documents. Reversed limits such as 8 to 5 give -2, which is
        // raised to 0, and the loop does not run. The upper clamp is there because the bar takes
        // an int.
        const qint64 cuantos = *hasta - *desde + 1;
        BarraTotal->setRange(0, int(std::clamp<qint64>(cuantos, 0, std::numeric_limits<int>::max())));
        BarraTotal->setValue(0);
        for (qint64 n = *desde; n <= *hasta; ++n) {
            BarProg->setValue(0);
            // Remembers a failure without leaving the loop; a later success must not set impreso
            // back to true.
            if (!imprimirNumero(QString::number(n), int(*copias)))
                impreso = false;
            // Counts numbers tried, failed and missing ones included, so the bar reaches its end
            // with the range.
            BarraTotal->setValue(BarraTotal->value() + 1);
            BarProg->setValue(100);
        }
    }
    if (impreso)
        close();
}

void FrmImprimirFacturas::CmdCerrar_Click() { close(); }
