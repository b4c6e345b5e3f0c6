/*
 * Edits the numbered lines of a firm's configuration file through text boxes, lists and check
 * boxes spread over five pages. The constructor creates the control of each line and enters it in
 * lineas_ under its line number; the page builders then place those controls. Showing the window
 * fills them from the session's CFG_FILE through ponerLinea. Accepting collects the lines through
 * valorLinea, normalises and checks them, saves the file and loads the new values into the
 * session.
 */
#include "shell/frmcfgimp.h"

#include "platform/os/processes.h"
#include "platform/os/programfolder.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/widgets.h"
#include "shell/frmpadre.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString TituloError = QStringLiteral("Se ha producido un error:");
const QString TituloEntrada = QStringLiteral("Error en entrada de datos");

// The file line each TxtCfgImp box edits.
constexpr int LineaCfgImp[28] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 21, 22,
                                 23, 24, 25, 26, 27, 29, 35, 36, 37, 38, 40, 43, 44, 45};
// The first line of the firm data; TxtDatoEmp i edits line 13 + i.
constexpr int LineaDatoEmp = 13;
// Lines loaded as 16-bit whole numbers.
constexpr int LineasNumero[] = {1, 2, 4, 5, 26, 29, 37, 38, 40, 44, 45};
// TxtCfgImp[24] edits this line, since LineaCfgImp[24] is 40. It is also one of LineasNumero, so
// its text has to pass the whole-number check before saving.
constexpr int LineaTamanoFuente = 40;
// What an empty font-size box is saved as: the size the window advises.
const QString TamanoFuenteRecomendado = QStringLiteral("10");

// The colour of the page buttons that are not selected; Menu_Click paints the selected one white.
const QColor GrisBoton(192, 192, 192);

// Indexed by page number, as Menu and Pagina are, and not by position on the screen. OrdenMenu
// gives the positions: it starts with 1, so "DATOS EMPRESA" stands leftmost although it is page 1.
const char *const TitulosMenu[5] = {"LOGOTIPOS", "DATOS EMPRESA", "COMPORTAMIENTO", "TPV", "OTROS"};
// The page buttons from left to right.
constexpr int OrdenMenu[5] = {1, 0, 2, 3, 4};

const char *const AyudaAnchoLogo =
    "Ponga aqui el ancho que quiere que ocupe la imagen del logotipo, sino hay imagen, ponga un 0.";
const char *const AyudaAltoLogo =
    "Ponga aqui el alto que quiere que ocupe la imagen del logotipo, sino hay imagen, ponga un 0.";

struct FilaLogo {
    const char *titulo;
    int fichero, ancho, alto;  // TxtCfgImp indexes
    const char *ayudaFichero, *ayudaAncho, *ayudaAlto;
};

// The order matters to crearLogotipos, which places its explanatory notes after rows 1 and 3.
const FilaLogo FilasLogo[4] = {
    {"Imagen Logotipo de la Empresa", 0, 1, 2,
     "Inserte aqui el nombre del fichero de la imagen del logotipo, debe estar en el directorio de la aplicacion, "
     "p.e. LOGOTIPO.JPG",
     AyudaAnchoLogo, AyudaAltoLogo},
    {"Formato de los Documentos", 3, 4, 5, "Inserte el fichero que contiene el formato de los documentos.",
     "Ponga aqui el ancho que quiere que ocupe la imagen del formato, sino hay imagen, ponga un 0.",
     "Ponga aqui el alto que quiere que ocupe la imagen del formato, sino hay imagen, ponga un 0."},
    {"Logotipo para Tickets", 21, 22, 23, nullptr, AyudaAnchoLogo, AyudaAltoLogo},
    {"Logotipo al final para Tickets", 25, 26, 27, nullptr, AyudaAnchoLogo, nullptr},
};

// Text that does not parse as a number is refused, and so is a fraction or a value outside the
// range: 10.5 fails because its floor is 10, 32768 fails the upper limit, and -32768 still passes.
bool enteroDe16Bits(const QString &texto)
{
    const auto numero = text::parseNumber(texto);
    return numero && std::floor(*numero) == *numero && *numero >= -32768 && *numero <= 32767;
}

// A framed, word-wrapped explanation for the foot of a group of fields. The parent widget owns the
// label and deletes it.
QLabel *nota(const char *texto, QWidget *parent)
{
    auto *label = new QLabel(QString::fromUtf8(texto), parent);
    label->setWordWrap(true);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMargin(6);
    return label;
}

// The captions are decoded as UTF-8 because some hold letters outside ASCII, as in "Contraseña"
// and "Tamaño fuente".
QLabel *etiqueta(const char *texto, QWidget *parent)
{
    return new QLabel(QString::fromUtf8(texto), parent);
}

// A box for a size or a count: a few digits wide.
void cajaCorta(QLineEdit *caja)
{
    // Measured in average characters of the box's own font, so the width follows the font in use
    // when this runs.
    caja->setFixedWidth(caja->fontMetrics().averageCharWidth() * 10);
    caja->setAlignment(Qt::AlignRight);
}

}  // namespace

// The order of the steps matters: the page builders place boxes, check boxes and lists that must
// already exist, and the loops over Menu and Pagina need both filled. No file is read here; that
// waits for the first showing.
FrmCfgImp::FrmCfgImp(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmCfgImp"));
    setWindowTitle(QStringLiteral("Configuracion General"));
    resize(860, 560);

    // Held in a member, so the way a file is opened can be replaced without touching abrirFichero,
    // which calls it with a full path. This default reports a failure to the user and leaves the
    // window as it was.
    abrirTexto = [](const QString &ruta) {
        QString error;
        if (!os::openWithDesktop(ruta, &error))
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, TituloError);
    };

    // The controls, then the pages that place them.
    for (int i = 0; i < 28; ++i) {
        // The window is the parent just for now. When a page's layout takes the box in, Qt makes
        // the page its parent, and CmdAceptar_Click relies on that to find the page of a wrong
        // value.
        auto *caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("TxtCfgImp_%1").arg(i));
        ui::installFocusColour(caja);
        TxtCfgImp << caja;
        lineas_[LineaCfgImp[i]] = caja;
    }
    // The echo mode hides the characters on the screen alone; text() still returns what was typed,
    // so valorLinea reads the real value.
    TxtCfgImp[16]->setEchoMode(QLineEdit::Password);
    for (int i = 0; i < 6; ++i) {
        auto *caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("TxtDatoEmp_%1").arg(i));
        TxtDatoEmp << caja;
        lineas_[LineaDatoEmp + i] = caja;
    }
    // Takes the member pointer by reference, so one call both sets the member and enters the check
    // box under its file line. Two calls with the same line would leave the first box neither
    // loaded nor saved.
    auto casilla = [this](QCheckBox *&miembro, const char *nombre, const char *texto, int linea) {
        miembro = new QCheckBox(QString::fromUtf8(texto), this);
        miembro->setObjectName(QString::fromLatin1(nombre));
        lineas_[linea] = miembro;
    };
    casilla(ChkGarantia, "ChkGarantia", "Control de Garantias", 19);
    casilla(ChkControlStock, "ChkControlStock", "Control de Stock", 32);
    casilla(ChkCodigoBarras, "ChkCodigoBarras", "Imprimir Codigo de Barras", 20);
    casilla(ChkInicioTactil, "ChkInicioTactil", "Iniciar TPV Tactil al inicio", 28);
    casilla(ChkUsarImpresoraTicketsFacturas, "ChkUsarImpresoraTicketsFacturas",
            "Usar Impresora de Tickets para Facturas", 30);
    casilla(ChkParchearPuerto, "ChkParchearPuerto", "Parchear Puerto Impresora", 33);
    casilla(ChkPrecioIVA, "ChkPrecioIVA", "Imprimir Precios con IVA Incluido en Tickets", 34);
    casilla(ChkTicketsAuto, "ChkTicketsAuto", "Insersion automatica de articulos en Tickets", 41);
    casilla(ChkIndicarUnidadesTPVBAR, "ChkIndicarUnidadesTPVBAR",
            "Indicar unidades despues de selecionar articulo en TPV Tactil", 42);
    casilla(ChkImprimirRecibosTickets, "ChkImprimirRecibosTickets", "Imprimir Recibos en Impresora de Tickets", 46);
    casilla(CheckImprimirMini, "CheckImprimirMini", "Imprimir Tickets en formato reducido, para impresoras de 57mm",
            47);

    CmbAperturaCajon = new QComboBox(this);
    CmbAperturaCajon->setObjectName(QStringLiteral("CmbAperturaCajon"));
    // Editable, so a value in the file that is not among these items can still be shown and saved
    // unchanged.
    CmbAperturaCajon->setEditable(true);
    CmbAperturaCajon->addItems({QStringLiteral("BIXOLON SRP275"), QStringLiteral("BIXOLON SRP350"),
                                QStringLiteral("EPSON"), QStringLiteral("EPSON GENERICO"),
                                QStringLiteral("EPSON TM-T70")});
    // Adding items to an empty list makes Qt select the first one. Index -1 undoes that, so no
    // drawer sequence appears chosen until one is loaded or picked.
    CmbAperturaCajon->setCurrentIndex(-1);
    lineas_[31] = CmbAperturaCajon;
    CmbFuenteTickets = new QComboBox(this);
    CmbFuenteTickets->setObjectName(QStringLiteral("CmbFuenteTickets"));
    CmbFuenteTickets->setEditable(true);
    CmbFuenteTickets->addItems({QStringLiteral("Arial"), QStringLiteral("Calibri"), QStringLiteral("Courier New"),
                                QStringLiteral("Tahoma"), QStringLiteral("Verdana")});
    CmbFuenteTickets->setCurrentIndex(0);
    lineas_[39] = CmbFuenteTickets;
    // By default Qt adds the typed text to an editable list when Enter is pressed; with NoInsert
    // the choices stay as given above.
    for (QComboBox *lista : {CmbAperturaCajon, CmbFuenteTickets})
        lista->setInsertPolicy(QComboBox::NoInsert);

    // The page buttons in a row, the pages stacked below them.
    auto *filaMenu = new QHBoxLayout;
    filaMenu->setSpacing(2);
    for (int i = 0; i < 5; ++i) {
        auto *boton = new QPushButton(QString::fromLatin1(TitulosMenu[i]), this);
        boton->setObjectName(QStringLiteral("Menu_%1").arg(i));
        boton->setMinimumHeight(36);
        boton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont negrita = boton->font();
        negrita.setBold(true);
        boton->setFont(negrita);
        // The index is captured by value, so each button keeps its own page number after the loop
        // has ended.
        connect(boton, &QPushButton::clicked, this, [this, i] { Menu_Click(i); });
        Menu << boton;
    }
    for (int i : OrdenMenu)
        filaMenu->addWidget(Menu[i]);

    paginas_ = new QStackedWidget(this);
    paginas_->setObjectName(QStringLiteral("Paginas"));
    paginas_->setFrameShape(QFrame::StyledPanel);
    for (int i = 0; i < 5; ++i) {
        auto *pagina = new QWidget(paginas_);
        pagina->setObjectName(QStringLiteral("Pagina_%1").arg(i));
        Pagina << pagina;
    }
    crearLogotipos(Pagina[0]);
    crearDatosEmpresa(Pagina[1]);
    crearComportamiento(Pagina[2]);
    crearTpv(Pagina[3]);
    crearOtros(Pagina[4]);
    // The stack follows the button order, so a page's position in it differs from its number: page
    // 1 is at position 0. Menu_Click therefore selects by widget and not by position.
    for (int i : OrdenMenu)
        paginas_->addWidget(Pagina[i]);

    CmdAceptar = ui::pictureButton(QStringLiteral("CmdAceptar"), QStringLiteral("grabar"),
                                   QStringLiteral("Aceptar los cambios"), this);
    CmdCancelar = ui::pictureButton(QStringLiteral("CmdCancelar"), QStringLiteral("cerrar"),
                                    QStringLiteral("Cerrar esta ventana"), this);
    connect(CmdAceptar, &QToolButton::clicked, this, &FrmCfgImp::CmdAceptar_Click);
    connect(CmdCancelar, &QToolButton::clicked, this, &FrmCfgImp::CmdCancelar_Click);
    auto *filaBotones = new QHBoxLayout;
    filaBotones->addStretch();
    filaBotones->addWidget(CmdAceptar);
    filaBotones->addWidget(CmdCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ui::heading(QStringLiteral("CONFIGURACION GENERAL"), this));
    layout->addLayout(filaMenu);
    layout->addWidget(paginas_, 1);
    layout->addLayout(filaBotones);
}

void FrmCfgImp::crearDatosEmpresa(QWidget *pagina)
{
    const char *const titulos[6] = {"Nombre de la Empresa", "Actividad", "NIF/CIF", "Direccion",
                                    "CP - Poblacion - Provincia", "Telefono - Fax"};
    auto *rejilla = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto *titulo = etiqueta(titulos[i], pagina);
        ui::setCaption(titulo, TxtDatoEmp[i]);
        rejilla->addWidget(titulo, i, 0);
        rejilla->addWidget(TxtDatoEmp[i], i, 1);
    }
    rejilla->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(rejilla);
    layout->addSpacing(12);
    layout->addWidget(nota("Estos datos deben ser rellenados siempre. Se utilizaran en cualquier impreso, ya sea "
                           "factura, presupuesto, ticket, etc, solamente en caso de no tener ningun logotipo. Si "
                           "tenemos logotipo configurado, no apareceran en los impresos.",
                           pagina));
    layout->addStretch();
}

// Each row of FilasLogo gets a grid of its own, with the captions above and the three boxes below.
// The boxes were created by the constructor and are found through the row's indexes.
void FrmCfgImp::crearLogotipos(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    for (int f = 0; f < 4; ++f) {
        const FilaLogo &fila = FilasLogo[f];
        const QString titulo = QString::fromUtf8(fila.titulo);
        QLineEdit *fichero = TxtCfgImp[fila.fichero];
        QLineEdit *ancho = TxtCfgImp[fila.ancho];
        QLineEdit *alto = TxtCfgImp[fila.alto];

        auto *rejilla = new QGridLayout;
        auto *tituloFila = new QLabel(titulo, pagina);
        auto *tituloAncho = etiqueta("Ancho", pagina);
        auto *tituloAlto = etiqueta("Alto", pagina);
        ui::setCaption(tituloFila, fichero);
        ui::setCaption(tituloAncho, ancho);
        ui::setCaption(tituloAlto, alto);
        // "Ancho" and "Alto" stand on every row: the row's caption tells them apart.
        ancho->setAccessibleName(titulo + QStringLiteral(" - Ancho"));
        // CmdAceptar_Click quotes these names when a size is not a whole number, so the message
        // can say "Logotipo para Tickets - Alto" instead of a bare "Alto".
        alto->setAccessibleName(titulo + QStringLiteral(" - Alto"));
        cajaCorta(ancho);
        cajaCorta(alto);
        if (fila.ayudaFichero)
            fichero->setToolTip(QString::fromUtf8(fila.ayudaFichero));
        if (fila.ayudaAncho)
            ancho->setToolTip(QString::fromUtf8(fila.ayudaAncho));
        if (fila.ayudaAlto)
            alto->setToolTip(QString::fromUtf8(fila.ayudaAlto));

        rejilla->addWidget(tituloFila, 0, 0);
        rejilla->addWidget(tituloAncho, 0, 1);
        rejilla->addWidget(tituloAlto, 0, 2);
        rejilla->addWidget(fichero, 1, 0);
        rejilla->addWidget(ancho, 1, 1);
        rejilla->addWidget(alto, 1, 2);
        rejilla->addWidget(etiqueta("En mm", pagina), 1, 3);
        rejilla->setColumnStretch(0, 1);
        layout->addLayout(rejilla);

        // Rows 0 and 1 concern printed documents and rows 2 and 3 tickets, so a note closes each
        // pair.
        if (f == 1) {
            layout->addWidget(nota("Logotipo usado en facturas, albaranes, presupuestos y recibos. Colocar el "
                                   "archivo en formato JPG o GIF en la carpeta donde esta instalado el programa y "
                                   "rellenar en los cuadros solo el nombre del archivo. Medida recomendadas de "
                                   "logotipo 120x75mm. ",
                                   pagina));
            layout->addSpacing(12);
        } else if (f == 3) {
            layout->addWidget(nota("Logotipo usado impresiones con la impresora de tickets. Colocar el archivo en "
                                   "formato JPG o GIF en la carpeta donde esta instalado el programa y rellenar en "
                                   "los cuadros solo el nombre del archivo. Medidas de recomendadas son 70x40 y 70x20 "
                                   "respectivamente.",
                                   pagina));
        }
    }
    layout->addStretch();
}

// Two columns: check boxes on the left; the default tax rate, the user, the password and two
// ticket options on the right.
void FrmCfgImp::crearComportamiento(QWidget *pagina)
{
    CmdParcheo = ui::pictureButton(QStringLiteral("CmdParcheo"), QStringLiteral("modificar"),
                                   QStringLiteral("Editar el script de parcheo del puerto de la impresora"), pagina);
    CmdParcheo->setToolTip(QString());
    CmdParcheo->setIconSize(QSize(20, 20));
    CmdParcheo->setMinimumSize(30, 30);
    connect(CmdParcheo, &QToolButton::clicked, this, &FrmCfgImp::CmdParcheo_Click);

    auto *izquierda = new QVBoxLayout;
    for (QCheckBox *c : {ChkGarantia, ChkControlStock, ChkCodigoBarras, ChkInicioTactil,
                         ChkUsarImpresoraTicketsFacturas}) {
        izquierda->addWidget(c);
    }
    // The check boxes on this side are added in two groups so that the script button can stand in
    // one row with ChkParchearPuerto.
    auto *filaParcheo = new QHBoxLayout;
    filaParcheo->addWidget(ChkParchearPuerto);
    filaParcheo->addWidget(CmdParcheo);
    filaParcheo->addStretch();
    izquierda->addLayout(filaParcheo);
    for (QCheckBox *c : {ChkPrecioIVA, ChkTicketsAuto, ChkIndicarUnidadesTPVBAR})
        izquierda->addWidget(c);
    izquierda->addStretch();

    auto *rejilla = new QGridLayout;
    const struct {
        const char *titulo;
        int caja;
    } cajas[3] = {{"IVA por defecto", 17}, {"Usuario", 15}, {"Contraseña", 16}};
    for (int i = 0; i < 3; ++i) {
        auto *titulo = etiqueta(cajas[i].titulo, pagina);
        ui::setCaption(titulo, TxtCfgImp[cajas[i].caja]);
        rejilla->addWidget(titulo, i, 0);
        // A fixed-width box without an alignment would be centred in its wide cell; the other two
        // have none so that they fill the column.
        rejilla->addWidget(TxtCfgImp[cajas[i].caja], i, 1, i == 0 ? Qt::AlignLeft : Qt::Alignment());
    }
    cajaCorta(TxtCfgImp[17]);
    rejilla->setColumnStretch(1, 1);
    auto *derecha = new QVBoxLayout;
    derecha->addLayout(rejilla);
    derecha->addSpacing(12);
    derecha->addWidget(ChkImprimirRecibosTickets);
    derecha->addWidget(CheckImprimirMini);
    derecha->addStretch();

    auto *layout = new QHBoxLayout(pagina);
    layout->addLayout(izquierda, 1);
    layout->addSpacing(24);
    layout->addLayout(derecha, 1);
}

void FrmCfgImp::crearTpv(QWidget *pagina)
{
    TxtCfgImp[24]->setToolTip(QStringLiteral("Recomendado es 10"));
    cajaCorta(TxtCfgImp[19]);
    cajaCorta(TxtCfgImp[24]);
    // Boxes and lists share one table through their common QWidget base. The flag corto marks the
    // fields narrowed by cajaCorta above, which need left alignment to stay beside their captions.
    const struct {
        const char *titulo;
        QWidget *campo;
        bool corto;
    } campos[6] = {
        {"Impresora para Tickets", TxtCfgImp[14], false},
        {"Puerto Cajon Monedas (p.e. LPT1)", TxtCfgImp[18], false},
        {"Secuencia Apertura Cajon", CmbAperturaCajon, false},
        {"Lineas al final del Ticket", TxtCfgImp[19], true},
        {"Fuente usada en Tickets", CmbFuenteTickets, false},
        {"Tamaño fuente", TxtCfgImp[24], true},
    };
    auto *rejilla = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto *titulo = etiqueta(campos[i].titulo, pagina);
        ui::setCaption(titulo, campos[i].campo);
        rejilla->addWidget(titulo, i, 0);
        rejilla->addWidget(campos[i].campo, i, 1, campos[i].corto ? Qt::AlignLeft : Qt::Alignment());
    }
    rejilla->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(rejilla);
    layout->addSpacing(12);
    layout->addWidget(nota("Hay que introducir el nombre de la impresora que usaremos para los tickets, si hay "
                           "conectado un cajon, poner el puerto por el que se manda la apertura. La fuente "
                           "recomendada es Tahoma con tamaño 10.",
                           pagina));
    layout->addStretch();
}

// The grid has four columns: caption, box, button and note. The upper two rows use all four, while
// the boxes below them stretch over the last three.
void FrmCfgImp::crearOtros(QWidget *pagina)
{
    CmdBuscarTextoCondicionesEntradas =
        ui::pictureButton(QStringLiteral("CmdBuscarTextoCondicionesEntradas"), QStringLiteral("abrir"),
                          QStringLiteral("Abrir el texto de condiciones de entrada a taller"), pagina);
    CmdBuscarTextoCondicionesEntradas->setToolTip(QString());
    connect(CmdBuscarTextoCondicionesEntradas, &QToolButton::clicked, this,
            &FrmCfgImp::CmdBuscarTextoCondicionesEntradas_Click);

    auto *rejilla = new QGridLayout;
    int fila = 0;
    // Puts the caption on the current row without moving on; the caller advances fila when it
    // places the box. Calling it twice without that step would lay two captions over each other.
    auto campo = [&](const char *texto, int caja) {
        auto *titulo = etiqueta(texto, pagina);
        ui::setCaption(titulo, TxtCfgImp[caja]);
        rejilla->addWidget(titulo, fila, 0);
        return titulo;
    };
    campo("Impresora para Facturas", 13);
    rejilla->addWidget(TxtCfgImp[13], fila++, 1);
    campo("Impresora PDF", 20);
    rejilla->addWidget(TxtCfgImp[20], fila++, 1);
    auto *notaCondiciones = new QLabel(QStringLiteral("Texto de Condiciones en Entrada a Taller. Pulse el botón para "
                                                      "abrir el documento y rellene."),
                                       pagina);
    notaCondiciones->setWordWrap(true);
    // Button and note span rows 0 and 1, beside the two printer boxes just placed.
    rejilla->addWidget(CmdBuscarTextoCondicionesEntradas, 0, 2, 2, 1, Qt::AlignCenter);
    rejilla->addWidget(notaCondiciones, 0, 3, 2, 1);

    const struct {
        const char *titulo;
        int primera, segunda;
    } pies[3] = {{"Pie de Pagina en Facturas y Albaranes", 6, 7},
                 {"Pie de Pagina en Presupuestos", 8, 9},
                 {"Pie de Pagina en Tickets", 10, 11}};
    // Each footer takes two rows with the caption on the first: rows 2 and 3, then 4 and 5, then 6
    // and 7. The data-protection text therefore lands on row 8.
    for (const auto &pie : pies) {
        const QString titulo = campo(pie.titulo, pie.primera)->text();
        // The two lines of a footer share the caption.
        TxtCfgImp[pie.primera]->setAccessibleName(titulo + QStringLiteral(" - Linea 1"));
        TxtCfgImp[pie.segunda]->setAccessibleName(titulo + QStringLiteral(" - Linea 2"));
        rejilla->addWidget(TxtCfgImp[pie.primera], fila++, 1, 1, 3);
        rejilla->addWidget(TxtCfgImp[pie.segunda], fila++, 1, 1, 3);
    }
    campo("Texto de Ley de Proteccion de Datos", 12);
    rejilla->addWidget(TxtCfgImp[12], fila++, 1, 1, 3);
    rejilla->setColumnStretch(1, 2);
    rejilla->setColumnStretch(3, 1);

    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(rejilla);
    layout->addStretch();
}

// Qt also sends a show event when a minimised window is restored. The flag keeps that from loading
// the file again over edits in progress.
void FrmCfgImp::showEvent(QShowEvent *event)
{
    if (!cargado_)
        Form_Load();
    QWidget::showEvent(event);
}

// Both buttons end in close(), which arrives here just as closing from the title bar does, so the
// flag is cleared on each of these ways out.
void FrmCfgImp::closeEvent(QCloseEvent *event)
{
    // Unloaded: the next showing reads the file again.
    cargado_ = false;
    event->accept();
}

void FrmCfgImp::Form_Load()
{
    // Set before the file is read, so a load that ends early is not tried again until the window
    // has been closed.
    cargado_ = true;
    Menu_Click(1);
    if (padre_.sesion.CFG_FILE.isEmpty())
        return;
    // A file that cannot be read leaves the controls as they are.
    const auto valores = ConfigEmpresa::Leer(padre_.sesion.CFG_FILE);
    if (!valores)
        return;
    for (int n = 0; n < ConfigEmpresa::NumLineas; ++n) {
        if (lineas_[n])
            ponerLinea(n, (*valores)[n]);
    }
}

// Index is a page number, not a position in the row of buttons. A number outside the range changes
// nothing.
void FrmCfgImp::Menu_Click(int Index)
{
    if (Index < 0 || Index >= Menu.size())
        return;
    for (int i = 0; i < Menu.size(); ++i) {
        QPalette paleta = Menu[i]->palette();
        paleta.setColor(QPalette::Button, i == Index ? QColor(Qt::white) : GrisBoton);
        Menu[i]->setPalette(paleta);
    }
    paginas_->setCurrentWidget(Pagina[Index]);
}

// The counterpart of ponerLinea: it gives the text to save for line n. A list yields the text
// shown in it, whether picked or typed, and a check box yields 1 or 0.
QString FrmCfgImp::valorLinea(int n) const
{
    QWidget *control = lineas_[n];
    if (auto *caja = qobject_cast<QLineEdit *>(control))
        return caja->text();
    if (auto *lista = qobject_cast<QComboBox *>(control))
        return lista->currentText();
    if (auto *casilla = qobject_cast<QCheckBox *>(control))
        return casilla->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Reached for a line with no control, because qobject_cast turns a null pointer into null and
    // each test above fails.
    return QStringLiteral("TRUE");
}

void FrmCfgImp::ponerLinea(int n, const QString &valor)
{
    QWidget *control = lineas_[n];
    if (auto *caja = qobject_cast<QLineEdit *>(control)) {
        caja->setText(valor);
    } else if (auto *lista = qobject_cast<QComboBox *>(control)) {
        // findText gives -1 for a value that is not in the list, and setting that index empties
        // the edit field. The text must therefore be set afterwards, or such a value would be lost
        // on the next save.
        lista->setCurrentIndex(lista->findText(valor));
        lista->setEditText(valor);
    } else if (auto *casilla = qobject_cast<QCheckBox *>(control)) {
        // The whole number of the text, rounded down; anything else leaves it clear.
        const auto numero = text::parseNumber(valor);
        // A value of 1.7 rounds down to 1 and ticks the box; 0.9 and -1 leave it clear. Saving
        // then writes plain 1 or 0.
        casilla->setChecked(numero && std::floor(*numero) >= 1);
    }
}

// Nothing is written until all the number lines have passed the check. A wrong number or a failed
// save returns with the window open and the user's entries still in it.
void FrmCfgImp::CmdAceptar_Click()
{
    ConfigEmpresa::Valores valores;
    for (int n = 0; n < ConfigEmpresa::NumLineas; ++n)
        valores[n] = valorLinea(n);
    ConfigEmpresa::Normalizar(valores);
    // This comes after the normalising and before the values go back into the boxes, so an emptied
    // font size is checked, shown and saved as 10.
    if (valores[LineaTamanoFuente].isEmpty())
        valores[LineaTamanoFuente] = TamanoFuenteRecomendado;
    // The boxes are given the values about to be checked, so that a message below refers to what
    // the user sees on the screen.
    for (int n : LineasNumero)
        ponerLinea(n, valores[n]);

    // A number line the loader could not convert would stop every later load there.
    for (int n : LineasNumero) {
        if (enteroDe16Bits(valores[n]))
            continue;
        QWidget *caja = lineas_[n];
        for (int i = 0; i < Pagina.size(); ++i) {
            if (Pagina[i]->isAncestorOf(caja))
                Menu_Click(i);
        }
        ui::msgBox(QStringLiteral("El campo \"%1\" debe contener un numero entero entre -32768 y 32767.")
                       .arg(caja->accessibleName()),
                   ui::Buttons::Ok, ui::Icon::Information, TituloEntrada);
        caja->setFocus(Qt::OtherFocusReason);
        // Stops at the first wrong line, so the user corrects one value at a time and accepts
        // again.
        return;
    }

    QString error;
    if (!ConfigEmpresa::Grabar(padre_.sesion.CFG_FILE, valores, &error)) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, TituloError);
        return;
    }
    // Runs after the save has succeeded, so the session takes its values from the new settings
    // before the window goes away.
    Cargar_Valores();
    close();
}

void FrmCfgImp::CmdCancelar_Click() { close(); }

void FrmCfgImp::CmdParcheo_Click() { abrirFichero(QStringLiteral("PARCHEO.BAT")); }

// A CFG_FILE of "12.CFG" gives "1-CONDICIONES.TXT", the same text that firms 1 and 10 to 19 open.
void FrmCfgImp::CmdBuscarTextoCondicionesEntradas_Click()
{
    // Firms whose codes begin with the same digit share the text.
    abrirFichero(padre_.sesion.CFG_FILE.left(1) + QStringLiteral("-CONDICIONES.TXT"));
}

void FrmCfgImp::Cargar_Valores() { ConfigEmpresa::Cargar_Valores(padre_.sesion); }

void FrmCfgImp::abrirFichero(const QString &nombre)
{
    const QString ruta = os::pathOf(nombre);
    // A missing file is created empty, ready for the user to fill in.
    if (!QFileInfo::exists(ruta)) {
        // Opening with WriteOnly would empty an existing file, which is why the test above comes
        // first. The QFile closes when this block ends, so the file is no longer held when
        // abrirTexto passes it to another program.
        QFile fichero(ruta);
        if (!fichero.open(QIODevice::WriteOnly)) {
            ui::msgBox(QStringLiteral("No se puede crear %1: %2").arg(nombre, fichero.errorString()), ui::Buttons::Ok,
                       ui::Icon::Critical, TituloError);
            return;
        }
    }
    abrirTexto(ruta);
}
