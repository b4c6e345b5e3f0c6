/*
 * Shows base, VAT, other amounts and total for sales, tickets, purchases and their balance over a
 * span of dates. The two date boxes decide the span: the period and month buttons fill them and
 * calculate at once, while the calendars only fill a box and leave the calculation to CmdAceptar.
 * Calcular_Iva parses the boxes, opens a connection for that one run and writes the labels, or
 * empties them when it fails. ano_ is set once from the session and serves the quarters and the
 * full year; the day and month buttons go by today's date.
 */
#include "tax/frmcalculoiva.h"

#include "platform/os/reloj.h"
#include "platform/os/processes.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/popupcalendar.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "tax/calculoiva.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Titulo = QStringLiteral("Calculo de IVA");
// Shown for a row whose `documentos` is false; its amounts are then not formatted at all.
const QString SinDocumentos = QStringLiteral("0.00");
const QString Formato = QStringLiteral("#,##0.00");

// The position is the argument of CmdFecha_Click: 0 is the day, 1 to 4 the quarters, 5 the year
// and 6 the month panel. "Año" is not ASCII, so this table is read with fromUtf8, while the month
// names below go through fromLatin1 and must stay ASCII.
const char *const Periodos[7] = {"Dia", "1Trim", "2Trim", "3Trim", "4Trim", "Año", "Mes"};
const char *const Meses[12] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio",
                               "Julio", "Agosto", "Sept.", "Octubre", "Nov.", "Dic."};

// The last day of `mes` in `ano`: February has 29 days in the years
// divisible by 4 and not by 100, or by 400.
int ultimoDia(int mes, int ano)
{
    // The default covers the months of 31 days. In the February test && binds before || and the
    // choice comes last: 2024 gives 29 by the first part, 1900 gives 28, and 2000 gives 29 by the
    // second part.
    switch (mes) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0 ? 29 : 28;
    default: return 31;
    }
}

// Takes day, month and year in that order and turns them round for QDate. A day the month does not
// have would make an invalid date, so callers get the last day from ultimoDia.
QString fecha(int dia, int mes, int ano) { return text::formatDate(QDate(ano, mes, dia)); }

}  // namespace

// ano_ is the number in the last four characters of AnoActual, or 0 if they are not a number. The
// constructor ends by calculating, so the date boxes, FraMes and all the labels must be created
// before that last call.
FrmCalculoIva::FrmCalculoIva(FrmPadre &padre) : padre_(padre), ano_(padre.sesion.AnoActual.right(4).toInt())
{
    setObjectName(QStringLiteral("FrmCalculoIva"));
    setWindowTitle(Titulo);

    auto *titulo = ui::heading(QStringLiteral("RELACION ENTRE INGRESOS Y GASTOS"), this);

    // The period: its two dates with their calendars and the period buttons.
    auto *fechas = new QGroupBox(QStringLiteral("Seleccione Fechas"), this);
    fechas->setObjectName(QStringLiteral("Frame1"));
    auto *rejillaFechas = new QGridLayout(fechas);
    TxtFechaIni = new QLineEdit(fechas);
    TxtFechaIni->setObjectName(QStringLiteral("TxtFechaIni"));
    TxtFechaFin = new QLineEdit(fechas);
    TxtFechaFin->setObjectName(QStringLiteral("TxtFechaFin"));
    Command3 = ui::pictureButton(QStringLiteral("Command3"), QStringLiteral("buscar"), QString(), fechas);
    Command3->setAccessibleName(QStringLiteral("Calendario de la fecha inicial"));
    Command2 = ui::pictureButton(QStringLiteral("Command2"), QStringLiteral("buscar"), QString(), fechas);
    Command2->setAccessibleName(QStringLiteral("Calendario de la fecha final"));
    const QString etiquetas[2] = {QStringLiteral("Fecha Inicial"), QStringLiteral("Fecha Final")};
    QLineEdit *cajas[2] = {TxtFechaIni, TxtFechaFin};
    // Goes in step with the two arrays above: Command3 belongs to the initial date and Command2 to
    // the final one.
    QToolButton *calendarios[2] = {Command3, Command2};
    for (int i = 0; i < 2; ++i) {
        auto *etiqueta = new QLabel(etiquetas[i], fechas);
        ui::setCaption(etiqueta, cajas[i]);
        ui::installFocusColour(cajas[i]);
        // Ten characters are just enough for DD/MM/AAAA.
        cajas[i]->setMaxLength(10);
        rejillaFechas->addWidget(etiqueta, i, 0);
        rejillaFechas->addWidget(cajas[i], i, 1);
        rejillaFechas->addWidget(calendarios[i], i, 2);
    }
    auto *periodos = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(Periodos[i]), fechas);
        b->setObjectName(QStringLiteral("CmdFecha_%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { CmdFecha_Click(i); });
        periodos->addWidget(b);
        CmdFecha << b;
    }
    rejillaFechas->addLayout(periodos, 2, 0, 1, 3);

    FraMes = new QFrame(this);
    FraMes->setObjectName(QStringLiteral("FraMes"));
    FraMes->setFrameShape(QFrame::StyledPanel);
    auto *rejillaMeses = new QGridLayout(FraMes);
    for (int i = 0; i < 12; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(Meses[i]), FraMes);
        b->setObjectName(QStringLiteral("CmdMES_%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { CmdMES_Click(i); });
        // Two rows of six: button 7, August, goes to row 1, column 1.
        rejillaMeses->addWidget(b, i / 6, i % 6);
        CmdMES << b;
    }
    // Stays hidden until CmdFecha_Click(6) shows it; choosing a month hides it again.
    FraMes->hide();

    // The figures: one row per kind of document and the balance.
    auto *cifras = new QGridLayout;
    const char *const columnas[4] = {"Base Imponible", "IVA", "Ret, Desc.y otros", "Total"};
    for (int c = 0; c < 4; ++c) {
        auto *l = new QLabel(QString::fromLatin1(columnas[c]), this);
        l->setAlignment(Qt::AlignRight);
        cifras->addWidget(l, 0, c + 1);
    }
    // Each entry points to the member list that its labels are added to, so one loop builds the
    // four rows and mostrar can later find each cell by its column.
    struct FilaCifras {
        const char *nombre;
        const char *texto;
        QList<QLabel *> *celdas;
    };
    const FilaCifras filas[4] = {{"LblVentas", "Facturas Ventas", &LblVentas},
                                 {"LblTickets", "Facturas Simplif.", &LblTickets},
                                 {"LblCompras", "Facturas Compras ", &LblCompras},
                                 {"LblTotal", "Total", &LblTotal}};
    for (int f = 0; f < 4; ++f) {
        auto *rotulo = new QLabel(QString::fromLatin1(filas[f].texto), this);
        cifras->addWidget(rotulo, f + 1, 0);
        for (int c = 0; c < 4; ++c) {
            auto *celda = new QLabel(this);
            celda->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(filas[f].nombre)).arg(c));
            celda->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            celda->setFrameShape(QFrame::Panel);
            celda->setFrameShadow(QFrame::Sunken);
            // Room for about 14 characters, so that empty cells do not shrink and the columns do
            // not shift much when figures appear.
            celda->setMinimumWidth(celda->fontMetrics().averageCharWidth() * 14);
            // The labels hold bare figures, so each is given its row and column as accessible
            // name. The row text is trimmed because one of them ends in a space.
            celda->setAccessibleName(QStringLiteral("%1, %2").arg(rotulo->text().trimmed(),
                                                                   QString::fromLatin1(columnas[c])));
            cifras->addWidget(celda, f + 1, c + 1);
            *filas[f].celdas << celda;
        }
    }

    CmdAceptar = ui::pictureButton(QStringLiteral("CmdAceptar"), QStringLiteral("configurar"), QString(), this);
    CmdAceptar->setAccessibleName(QStringLiteral("Calcular"));
    CmdVerTeclado = ui::pictureButton(QStringLiteral("CmdVerTeclado"), QStringLiteral("tpv_tactil"), QString(), this);
    CmdVerTeclado->setAccessibleName(QStringLiteral("Teclado en pantalla"));
    CmdCerrar = ui::pictureButton(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"), QString(), this);
    CmdCerrar->setAccessibleName(QStringLiteral("Cerrar esta ventana"));
    connect(CmdAceptar, &QToolButton::clicked, this, [this] { Calcular_Iva(); });
    connect(CmdVerTeclado, &QToolButton::clicked, this, [] {
        QString error;
        if (!os::startOnScreenKeyboard(&error))
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Exclamation, Titulo);
    });
    connect(CmdCerrar, &QToolButton::clicked, this, [this] { close(); });
    connect(Command3, &QToolButton::clicked, this, [this] { Command3_Click(); });
    connect(Command2, &QToolButton::clicked, this, [this] { Command2_Click(); });

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdVerTeclado);
    botones->addWidget(CmdCerrar);

    auto *columna = new QVBoxLayout;
    columna->addWidget(titulo);
    columna->addWidget(fechas);
    columna->addWidget(FraMes);
    columna->addLayout(cifras);
    columna->addLayout(botones);
    columna->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(columna);
    layout->addStretch(1);

    Calendario = new ui::PopupCalendar(QStringLiteral("Calendario"), 2500, this);
    Timer1 = Calendario->timer();
    // Picking a day only writes it into the box chosen by Command3_Click or Command2_Click; the
    // figures stay as they are until the next calculation.
    connect(Calendario, &ui::PopupCalendar::picked, this, [this](const QDate &dia) {
        if (destino_)
            destino_->setText(text::formatDate(dia));
    });
    setFocusProxy(TxtFechaIni);

    // Opening: the whole working year.
    CmdFecha_Click(5);
}

// A window that already exists is shown again without a new calculation here; a new one has
// calculated the working year in its constructor.
FrmCalculoIva *FrmCalculoIva::Mostrar(FrmPadre &padre)
{
    FrmCalculoIva *ventana = padre.hija<FrmCalculoIva>();
    if (!ventana)
        ventana = new FrmCalculoIva(padre);
    padre.mostrarHija(ventana, true, false);
    return ventana;
}

// The cases that set both dates leave by break and reach the calculation at the end; those that
// set none return before it.
void FrmCalculoIva::CmdFecha_Click(int Index)
{
    // Row 0 is a filler, so that the button's index can be used directly: index 2 gives months 4
    // and 6, that is 1 April to 30 June.
    static const int trimestre[5][2] = {{0, 0}, {1, 3}, {4, 6}, {7, 9}, {10, 12}};
    switch (Index) {
    case 0:
        TxtFechaIni->setText(text::formatDate(os::hoy()));
        TxtFechaFin->setText(TxtFechaIni->text());
        break;
    case 1: case 2: case 3: case 4: {
        const int desde = trimestre[Index][0];
        const int hasta = trimestre[Index][1];
        TxtFechaIni->setText(fecha(1, desde, ano_));
        TxtFechaFin->setText(fecha(ultimoDia(hasta, ano_), hasta, ano_));
        break;
    }
    case 5:
        TxtFechaIni->setText(fecha(1, 1, ano_));
        TxtFechaFin->setText(fecha(31, 12, ano_));
        break;
    case 6:
        // Only opens the month panel. The dates and figures do not change until CmdMES_Click is
        // called.
        FraMes->show();
        return;
    default:
        return;
    }
    Calcular_Iva();
}

// Index counts from 0 and months from 1. The year is that of today and not ano_: with Index 1 in
// 2024 the dates are 1 and 29 February 2024.
void FrmCalculoIva::CmdMES_Click(int Index)
{
    const int ano = os::hoy().year();
    const int mes = Index + 1;
    TxtFechaIni->setText(fecha(1, mes, ano));
    TxtFechaFin->setText(fecha(ultimoDia(mes, ano), mes, ano));
    FraMes->hide();
    Calcular_Iva();
}

void FrmCalculoIva::Command3_Click()
{
    // Set before the calendar opens, because the chosen day comes back later through the picked
    // signal, which does not say which box asked for it.
    destino_ = TxtFechaIni;
    Calendario->openUnder(TxtFechaIni, QDate(ano_, 1, 1));
}

void FrmCalculoIva::Command2_Click()
{
    destino_ = TxtFechaFin;
    // Opens at today, whereas the initial date's calendar opens at 1 January of the working year.
    Calendario->openUnder(TxtFechaFin, os::hoy());
}

// Leaves the cells blank and not at zero, so a failed calculation cannot be taken for a period
// without documents.
void FrmCalculoIva::vaciar()
{
    for (QList<QLabel *> *fila : {&LblVentas, &LblTickets, &LblCompras, &LblTotal})
        for (QLabel *celda : *fila)
            celda->clear();
}

// Every way out either writes all four rows or empties them, so figures of two periods are not
// mixed.
void FrmCalculoIva::Calcular_Iva()
{
    const auto inicio = text::parseDate(TxtFechaIni->text());
    const auto fin = text::parseDate(TxtFechaFin->text());
    if (!inicio || !fin) {
        // Figures of an earlier period never stand under dates they are not of.
        vaciar();
        // When both dates are wrong the initial one is named and gets the focus; the final one is
        // reported only once the initial one can be read.
        ui::msgBox(QStringLiteral("La %1 no es una fecha. Escríbela como DD/MM/AAAA")
                       .arg(inicio ? QStringLiteral("Fecha Final") : QStringLiteral("Fecha Inicial")),
                   ui::Buttons::Ok, ui::Icon::Exclamation, Titulo);
        (inicio ? TxtFechaFin : TxtFechaIni)->setFocus();
        return;
    }
    // The connection is local and is made anew for each calculation.
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    QString error = conexion.lastError();
    // If the connection is not open the calculation is skipped and `error` keeps the connection's
    // own message; otherwise Calcular_Iva is given it to fill in.
    const auto relacion = conexion.isOpen() ? CalculoIva::Calcular_Iva(conexion, *inicio, *fin, &error) : std::nullopt;
    if (!relacion) {
        vaciar();
        ui::msgBox(QStringLiteral("No se ha podido calcular el IVA.\n") + error, ui::Buttons::Ok, ui::Icon::Critical,
                   Titulo);
        return;
    }
    // The order of `cifras` must match the column headings built in the constructor, since figure
    // i goes into cell i. The balance passes through here like the other rows, with its own
    // `documentos` flag.
    auto mostrar = [](const QList<QLabel *> &celdas, const CalculoIva::Fila &fila) {
        const db::Money cifras[4] = {fila.base, fila.iva, fila.otros, fila.total};
        for (int i = 0; i < 4; ++i)
            celdas[i]->setText(fila.documentos ? cifras[i].format(Formato) : SinDocumentos);
    };
    mostrar(LblVentas, relacion->ventas);
    mostrar(LblTickets, relacion->tickets);
    mostrar(LblCompras, relacion->compras);
    mostrar(LblTotal, relacion->balance);
}
