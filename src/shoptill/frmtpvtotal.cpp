// The cash drawer window (see frmtpvtotal.h).
#include "shoptill/frmtpvtotal.h"
#include "platform/os/reloj.h"

#include "platform/db/dates.h"
#include "platform/os/processes.h"
#include "platform/os/programfolder.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/icons.h"
#include "platform/ui/keypad.h"
#include "printing/documentoa4.h"
#include "printing/ticketsimplificado.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shoptill/cierrecaja.h"

#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <limits>
#include <QTableView>
#include <QToolButton>

namespace {

// Opens, consults and closes the periods of the cash drawer, and shows and prints the takings of a
// range of tickets. Opening, consulting and closing start by reading the drawer's state with
// leerCaja; a consultation then fills the range boxes and calculates from them, while a closing of
// an open drawer gets its figures from Caja::Cerrar. Both results go through mostrarCalculo. The
// text boxes are also the window's state: the calculation reads the range from them and the
// printout copies them as they stand. The article list reads through the window's connection, so
// it must be emptied before that connection is replaced.
const QString Importe = QStringLiteral("#,##0.00");
const QString TituloCierre = QStringLiteral("Cierre de caja");

const QString MalInicial = QStringLiteral("El numero de factura simplificada inicial, no es correcto");
const QString MalFinal = QStringLiteral("El numero de factura simplificada fin, no es correcto");

// Turns typed text into a ticket number, ignoring blanks at both ends. " 1204 " gives 1204, while
// an empty text, "12a" or 3000000000, which does not fit in 32 bits, gives no value.
std::optional<qint32> numeroTicket(const QString &texto)
{
    bool ok = false;
    const qint32 n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

void aviso(const QString &texto) { ui::msgBox(texto, ui::Buttons::Ok, ui::Icon::Exclamation); }

}  // namespace

FrmTPVTotal::FrmTPVTotal(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmTPVTotal"));
    setWindowTitle(QStringLiteral("Total Ventas"));
    setWindowIcon(ui::icon(QStringLiteral("tpv")));
    // Closing the window deletes it, so Mostrar makes a new one next time, with its state read
    // afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    // The controls must exist before Form_Load, which empties the article list and writes into the
    // boxes.
    construir();
    Form_Load();
}

FrmTPVTotal::~FrmTPVTotal() = default;

FrmTPVTotal *FrmTPVTotal::Mostrar(FrmPadre &padre)
{
    FrmTPVTotal *w = padre.hija<FrmTPVTotal>();
    if (!w)
        w = new FrmTPVTotal(padre);
    padre.mostrarHija(w);
    return w;
}

void FrmTPVTotal::fallo(const QString &error) { ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical); }

void FrmTPVTotal::Form_Load()
{
    QDir::setCurrent(os::programFolder());
    ADO_Consulta->vaciar();  // it reads through the connection
    // emplace destroys a connection left by an earlier load before it makes the new one, and the
    // article list holds a plain pointer to it.
    conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    if (!conexion_->isOpen()) {
        fallo(conexion_->lastError());
        // A connection that did not open is dropped, so a value in conexion_ stands for one that
        // opened. The methods that test conexion_ rely on this.
        conexion_.reset();
        return;
    }
    Cargar_Historial();
    Mostrar_Estado_Caja();
    Fecha_Cierre = os::hoy();
}

// Two kinds of empty come back from here. No result at all means that there is no connection or
// that the read failed, the latter already reported; a result whose valor is empty means that no
// drawer is open.
std::optional<Caja::Lectura<Caja::Apertura>> FrmTPVTotal::leerCaja()
{
    if (!conexion_)
        return std::nullopt;
    auto r = Caja::Leer_Caja(*conexion_);
    if (!r.ok) {
        fallo(r.error);
        return std::nullopt;
    }
    return r;
}

// Uses conexion_ without testing it, so leerCaja must have succeeded before. The callers stop when
// no number comes back.
std::optional<qint32> FrmTPVTotal::ultimoTicket()
{
    const auto r = Caja::Ultimo_Ticket(*conexion_);
    if (!r.ok)
        fallo(r.error);
    return r.valor;
}

// Reads the change typed on the keypad. An empty box is filled with "0,00" and counts as zero, so
// afterwards the box holds the text that was read; a text that is no amount is reported and gives
// no value.
std::optional<db::Money> FrmTPVTotal::cambioTeclado()
{
    if (TxtMesa->text().isEmpty())
        TxtMesa->setText(QStringLiteral("0,00"));
    const auto cambio = db::Money::parse(TxtMesa->text());
    if (!cambio)
        aviso(QStringLiteral("El cambio indicado en el cajon no es correcto"));
    return cambio;
}

void FrmTPVTotal::Mostrar_Estado_Caja()
{
    const auto caja = leerCaja();
    if (!caja)
        return;
    // With no open drawer only the change is set to 0. The two range boxes keep what they had.
    if (!caja->valor) {
        TxtCantidadCambio->setText(QStringLiteral("0"));
        return;
    }
    TxtCantidadCambio->setText(caja->valor->CAMBIO_INICIAL_CAJA.format(QStringLiteral("##,##0.00")));
    TxtTicketIni->setText(QString::number(caja->valor->ULTIMA_FRA_CAJA));
    TxtTicketFin->clear();
}

void FrmTPVTotal::CmdTecladoMesa_Click(int Index) { TxtMesa->setText(ui::keypadText(TxtMesa->text(), Index)); }

void FrmTPVTotal::CmdAbrirCaja_Click()
{
    const auto caja = leerCaja();
    if (!caja)
        return;
    // The question comes only when a drawer is open. Answering no puts the boxes back to that
    // drawer's state and leaves the drawer untouched.
    if (caja->valor &&
        !ui::askYesNo(QStringLiteral("La caja ya se encuentra abierta, ¿desea borrar la apertura actual y volver a "
                                     "abrirla de nuevo?"),
                      QStringLiteral("Caja Abierta"))) {
        Mostrar_Estado_Caja();
        return;
    }
    const auto cambio = cambioTeclado();
    if (!cambio)
        return;
    QString error;
    if (!Caja::Abrir(*conexion_, *cambio, &error))
        fallo(error);
    // The state is read again after a failure as well, so the boxes show what is stored and not
    // what was attempted.
    Mostrar_Estado_Caja();
}

// Asks for the first ticket when no drawer is open and takes the last one from the database. It
// returns true only when both range boxes have been filled; a refusal, an empty answer, a wrong
// number or a missing last ticket ends it with false.
bool FrmTPVTotal::inicioSinCaja()
{
    if (!ui::askYesNo(QStringLiteral("La caja no se encuentra abierta, ¿desea continuar indicando el numero de ticket "
                                     "siguiente al ultimo cierre o el numero del primer ticket del dia?"),
                      QStringLiteral("Cerrar Caja")))
        return false;
    const QString respuesta = ui::inputBox(QStringLiteral("Indique el numero del ticket de inicio"), TituloCierre);
    if (respuesta.trimmed().isEmpty())
        return false;
    const auto inicio = numeroTicket(respuesta);
    if (!inicio) {
        aviso(MalInicial);
        return false;
    }
    TxtTicketIni->setText(QString::number(*inicio));
    const auto ultimo = ultimoTicket();
    if (!ultimo)
        return false;
    TxtTicketFin->setText(QString::number(*ultimo));
    return true;
}

void FrmTPVTotal::CmdConsultarCaja_Click()
{
    Fecha_Cierre = os::hoy();
    const auto caja = leerCaja();
    if (!caja)
        return;
    if (caja->valor) {
        // The range starts one after the stored number: 1500 gives 1501. The sum is made in 64
        // bits so that it cannot overflow, and a result too large for a ticket number is then
        // refused by aceptar.
        TxtTicketIni->setText(QString::number(qint64(caja->valor->ULTIMA_FRA_CAJA) + 1));
        const auto ultimo = ultimoTicket();
        if (!ultimo)
            return;
        TxtTicketFin->setText(QString::number(*ultimo));
        aceptar();
        return;
    }
    if (!inicioSinCaja())
        return;
    // Called for its check and for its side effect: it fills an empty TxtMesa with "0,00", so the
    // text copied below is an amount that parses.
    if (!cambioTeclado())
        return;
    TxtCantidadCambio->setText(TxtMesa->text());
    aceptar();
}

// Closes the open drawer and shows the figures of its period. Each answer is checked before
// Caja::Cerrar writes, so leaving at a question changes nothing in the database.
void FrmTPVTotal::CmdCerrarCaja_Click()
{
    Fecha_Cierre = os::hoy();
    const auto caja = leerCaja();
    if (!caja)
        return;
    if (!caja->valor) {
        // With no open drawer a closing is a consultation with a typed start
        // and change: nothing is recorded.
        if (!inicioSinCaja())
            return;
        const QString respuesta =
            ui::inputBox(QStringLiteral("Indique el cambio que habia en el cajon al inicio"), TituloCierre);
        if (respuesta.trimmed().isEmpty())
            return;
        const auto cambio = db::Money::parse(respuesta);
        if (!cambio) {
            aviso(QStringLiteral("El cambio indicado en el cajon no es correcto"));
            return;
        }
        TxtCantidadCambio->setText(text::formatNumber(cambio->toDouble(), QString()));
        aceptar();
        return;
    }
    // The change of the next period, checked before anything is written.
    const auto cambio = cambioTeclado();
    if (!cambio)
        return;
    // The period's end is taken, recorded and computed while no ticket line
    // can be written, so the figures are exactly those of the period.
    QString error;
    const auto cierre = Caja::Cerrar(*conexion_, *caja->valor, os::hoy(), *cambio, &error);
    if (!cierre) {
        fallo(error);
        return;
    }
    // This is the change the closed period began with, from the state read before closing. The
    // amount in cambio belongs to the next period and is not part of these figures.
    TxtCantidadCambio->setText(caja->valor->CAMBIO_INICIAL_CAJA.format(QStringLiteral("##,##0.00")));
    TxtTicketIni->setText(QString::number(cierre->TICKET_APERTURA));
    TxtTicketFin->setText(QString::number(cierre->TICKET_FINAL));
    mostrarCalculo(cierre->calculo);
    Cargar_Historial();
    if (ui::msgBox(QStringLiteral("¿Desea imprimir el cierre de caja en papel?"), ui::Buttons::YesNo) ==
        ui::Answer::Yes)
        imprimir(TicketSimplificado::Es_Uno(padre_.sesion.Imprimir_Ticket_Mini));
    // Must stay after the printing. It loads the new period's change and ticket number into the
    // same boxes the printout reads, and clears the final ticket.
    Mostrar_Estado_Caja();
}

void FrmTPVTotal::CmdAceptar_Click() { aceptar(); }

// Checks both range boxes before calculating, which Calcular_Caja depends on. The result tells
// whether figures were obtained.
bool FrmTPVTotal::aceptar()
{
    bool hecho = false;
    if (TxtTicketIni->text().isEmpty() || !numeroTicket(TxtTicketIni->text()))
        aviso(MalInicial);
    else if (TxtTicketFin->text().isEmpty() || !numeroTicket(TxtTicketFin->text()))
        aviso(MalFinal);
    else
        hecho = Calcular_Caja();
    // The date goes back to today whether or not the calculation worked. A caller that needs
    // another date has to set it after this call.
    Fecha_Cierre = os::hoy();
    return hecho;
}

// Both boxes must already hold valid ticket numbers, because the values of numeroTicket are used
// here without a test; aceptar sees to that.
bool FrmTPVTotal::Calcular_Caja()
{
    if (!conexion_)
        return false;
    QString error;
    const auto r =
        Caja::Calcular(*conexion_, *numeroTicket(TxtTicketIni->text()), *numeroTicket(TxtTicketFin->text()), &error);
    if (!r) {
        // No figure stays that the range just asked for did not give.
        tasas_.clear();
        ADO_Consulta->vaciar();
        for (QLineEdit *caja : {TxtTotal, TxtTotalTarjeta, TxtTotalVentas, TxtTotalCajon})
            caja->clear();
        fallo(error);
        return false;
    }
    mostrarCalculo(*r);
    return true;
}

// Shows a result from a consultation or a closing alike. The rates are kept in tasas_ for the
// printout, and r.articulos is the number of rows, not the rows themselves, which the list fetches
// by pages.
void FrmTPVTotal::mostrarCalculo(const Caja::Calculo &r)
{
    tasas_ = r.tasas;
    ADO_Consulta->mostrar(*conexion_, r.articulos);
    TxtTotal->setText(r.metalico.format(Importe));
    TxtTotalTarjeta->setText(r.tarjeta.format(Importe));
    // The sum of the two figures as shown.
    const auto metalico = db::Money::parse(TxtTotal->text());
    const auto tarjeta = db::Money::parse(TxtTotalTarjeta->text());
    const auto ventas = metalico && tarjeta ? *metalico + *tarjeta : std::nullopt;
    TxtTotalVentas->setText(ventas ? ventas->format(Importe) : QString());
    Fecha_Cierre = os::hoy();
}

// The drawer total is the cash taken plus the change at the start. An empty box counts as zero; a
// text that does not parse leaves the total as it was, and a sum without a value clears it.
void FrmTPVTotal::TxtTotal_Change()
{
    const auto leer = [](const QLineEdit *caja) {
        return caja->text().isEmpty() ? std::optional<db::Money>(db::Money()) : db::Money::parse(caja->text());
    };
    const auto a = leer(TxtTotal);
    const auto b = leer(TxtCantidadCambio);
    if (a && b) {
        const auto cajon = *a + *b;
        TxtTotalCajon->setText(cajon ? cajon->format(Importe) : QString());
    }
}

void FrmTPVTotal::Cargar_Historial()
{
    if (!conexion_)
        return;
    QString error;
    if (!ui::fillModel(ADO_HISTORIAL, conexion_->database(), Caja::Consulta_Historial(), {}, &error))
        fallo(error);
    // The seven columns within the panel's narrow list.
    DataGrid2->resizeColumnsToContents();
}

void FrmTPVTotal::CmdHistorial_Click()
{
    Cargar_Historial();
    FraHistorial->show();
    FraHistorial->raise();
}

// Takes the range of the closing chosen in the history and calculates it again from the tickets.
// With no row selected it does nothing and the list stays open.
void FrmTPVTotal::CmdAceptarHistorial_Click()
{
    const int fila = ui::currentRow(DataGrid2);
    if (fila < 0)
        return;
    const QSqlRecord r = ADO_HISTORIAL->record(fila);
    TxtTicketIni->setText(r.value(QStringLiteral("TICKET_APERTURA")).toString());
    TxtTicketFin->setText(r.value(QStringLiteral("TICKET_FINAL")).toString());
    FraHistorial->hide();
    aceptar();
    // Comes after aceptar, which sets the date to today. The date in column 1 of the history then
    // replaces it, so a reprint carries the day of that closing; if it cannot be read, today
    // stays.
    if (const auto fecha = db::fromDbDate(ADO_HISTORIAL->data(ADO_HISTORIAL->index(fila, 1))))
        Fecha_Cierre = *fecha;
}

void FrmTPVTotal::CmdCerrarHistorial_Click() { FraHistorial->hide(); }

void FrmTPVTotal::imprimir(bool mini)
{
    if (mini)
        Imprimir_Cierre_Caja_Mini();
    else
        Imprimir_Cierre_Caja();
}

namespace {

// The values are given by position, so their order must match the fields of CierreCaja::Figuras.
// The amounts are the texts on screen, which makes the paper agree with the window.
CierreCaja::Figuras figuras(const FrmTPVTotal &w, std::vector<Caja::Articulo> articulos,
                            const std::vector<Caja::Tasa> &tasas)
{
    return {w.Fecha_Cierre,
            w.TxtTicketIni->text(),
            w.TxtTicketFin->text(),
            w.TxtTotal->text(),
            w.TxtTotalTarjeta->text(),
            w.TxtTotalVentas->text(),
            w.TxtCantidadCambio->text(),
            w.TxtTotalCajon->text(),
            std::move(articulos),
            tasas};
}

}  // namespace

void FrmTPVTotal::Imprimir_Cierre_Caja() { imprimirCierre(false); }

void FrmTPVTotal::Imprimir_Cierre_Caja_Mini() { imprimirCierre(true); }

void FrmTPVTotal::imprimirCierre(bool mini)
{
    QString error;
    // The printout needs all the articles, not just the pages the grid has loaded, so they are
    // read anew. If that read fails nothing is printed.
    auto articulos = ADO_Consulta->todas(&error);
    if (!articulos) {
        fallo(error);
        return;
    }
    CierreCaja::Imprimir(padre_.sesion, figuras(*this, std::move(*articulos), tasas_), mini);
}

ListaArticulosCaja::ListaArticulosCaja(QObject *parent) : QAbstractTableModel(parent) {}

// Starts a new list of filas rows without reading them here; paginas_ gets a function that brings
// a block of rows. Both that function and conexion_ refer to the caller's connection, so it must
// live until vaciar or the next call.
void ListaArticulosCaja::mostrar(db::Connection &conexion, qint64 filas)
{
    beginResetModel();
    conexion_ = &conexion;
    paginas_.reset(
        [&conexion](qint64 primera, qint64 cuantas) { return Caja::Articulos(conexion, primera, cuantas, nullptr); },
        filas);
    endResetModel();
}

void ListaArticulosCaja::vaciar()
{
    beginResetModel();
    conexion_ = nullptr;
    paginas_.clear();
    endResetModel();
}

// An empty list means that there is nothing to show; no value means that the read failed, with the
// reason in error.
std::optional<std::vector<Caja::Articulo>> ListaArticulosCaja::todas(QString *error) const
{
    if (!conexion_ || paginas_.rows() == 0)
        return std::vector<Caja::Articulo>{};
    return Caja::Articulos(*conexion_, 0, paginas_.rows(), error);
}

int ListaArticulosCaja::rowCount(const QModelIndex &parent) const
{
    // A table has no rows under a cell, hence 0 for a valid parent. The 64-bit count is capped at
    // the largest int, since Qt counts rows in that type.
    return parent.isValid() ? 0 : int(qMin<qint64>(paginas_.rows(), std::numeric_limits<int>::max()));
}

int ListaArticulosCaja::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(titulos().size());
}

// The number of titles is also the number of columns, so a new title needs its own case in data.
const QStringList &ListaArticulosCaja::titulos()
{
    static const QStringList Titulos{QStringLiteral("CODIGO"), QStringLiteral("ARTICULO"), QStringLiteral("UNID."),
                                     QStringLiteral("TOTAL")};
    return Titulos;
}

const Caja::Articulo *ListaArticulosCaja::fila(int row) const { return paginas_.row(row); }

QVariant ListaArticulosCaja::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Alignment is answered before the row is looked up, so asking for it does not need the
    // article.
    if (role == Qt::TextAlignmentRole)
        return QVariant((index.column() >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const Caja::Articulo *a = fila(index.row());
    // A row that cannot be supplied shows as a blank cell.
    if (!a)
        return {};
    switch (index.column()) {
    case 0: return a->REF_ART;
    case 1: return a->CON_ART;
    case 2: return DocumentoA4::Como_Guardado(a->unidades);
    case 3: return a->importe.format(QStringLiteral("##,##0.00"));
    default: return {};
    }
}

QVariant ListaArticulosCaja::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titulos().size())
        return titulos().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void FrmTPVTotal::CmdImprimir_Click() { imprimir(TicketSimplificado::Es_Uno(padre_.sesion.Imprimir_Ticket_Mini)); }

void FrmTPVTotal::CmdVerTeclado_Click()
{
    QString error;
    if (!os::startOnScreenKeyboard(&error))
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Teclado en pantalla"));
}

// Empties the copy through Caja::Vaciar_Copia before closing. A failure there is reported but does
// not keep the window open, and without a connection the step is skipped.
void FrmTPVTotal::CmdCerrar_Click()
{
    QString error;
    if (conexion_ && !Caja::Vaciar_Copia(*conexion_, &error))
        fallo(error);
    close();
}
