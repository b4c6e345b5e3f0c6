// The shop till window (see frmtickets.h).
#include "shoptill/frmtickets.h"
#include "platform/os/reloj.h"

#include "masterfiles/frmbuscararticulo.h"
#include "masterfiles/frmnserie.h"
#include "platform/db/money.h"
#include "platform/db/values.h"
#include "platform/os/processes.h"
#include "platform/os/programfolder.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/icons.h"
#include "platform/ui/widgets.h"
#include "printing/impresiones.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "sales/documentos.h"
#include "shoptill/caja.h"
#include "shoptill/facturar.h"
#include "shoptill/tickets.h"
#include "tax/frmprepararlibrogi.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>

// The controls are built before Form_Load, which writes into them. With WA_DeleteOnClose a closed
// window is destroyed, so the state in its fields lasts only while it is open.
FrmTickets::FrmTickets(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmTickets"));
    setWindowTitle(QStringLiteral("TPV"));
    setWindowIcon(ui::icon(QStringLiteral("tpv")));
    setAttribute(Qt::WA_DeleteOnClose);
    construir();
    Form_Load();
}

FrmTickets::~FrmTickets() = default;

// Keeps to one till window: an open one is shown again with its state, and a new one is made only
// when the parent has none.
FrmTickets *FrmTickets::Mostrar(FrmPadre &padre)
{
    FrmTickets *w = padre.hija<FrmTickets>();
    if (!w)
        w = new FrmTickets(padre);
    padre.mostrarHija(w);
    return w;
}

// 1440 twips make an inch: 1305 twips at 96 dots per inch give 87 pixels. The division cuts
// fractions off.
int FrmTickets::twips(int t) const { return t * logicalDpiX() / 1440; }

// Scanner mode. Anything but a number equal to 1 in the setting, empty text included, means off.
bool FrmTickets::automatico() const
{
    const auto valor = text::parseNumber(padre_.sesion.AUTOMATIZARTICKETS);
    return valor && *valor == 1;
}

void FrmTickets::Form_Load()
{
    // The current directory belongs to the whole process, so this affects relative paths
    // everywhere in the program, not just in this window.
    QDir::setCurrent(os::programFolder());
    conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    if (!conexion_->isOpen()) {
        ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    ivaDefecto_ = QString::number(padre_.sesion.IVA_DEFAULT);
    Cargar_Vendedores();
    if (const auto ultimo = Tickets::Mover(*conexion_, Tickets::Hacia::Ultimo, 0))
        mostrarTicket(*ultimo);
}

void FrmTickets::Cargar_Vendedores()
{
    QStringList nombres;
    // The staff editor keeps at most nine; with more, the first nine serve.
    auto q = conexion_->select(QStringLiteral("SELECT NOMBRE FROM T_PERSONAL ORDER BY COD_CLI LIMIT 9"));
    if (!q)
        ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical);
    while (q && q->next())
        nombres << q->value(0).toString();
    for (int i = 0; i < CmdVendedor.size(); ++i) {
        const QString nombre = nombres.value(i);
        // Qt reads a single & in a button's text as a shortcut mark, so it is doubled for display;
        // the plain name goes into the property that CmdVendedor_Click reads back. Buttons beyond
        // the end of the list get an empty name.
        CmdVendedor[i]->setText(QString(nombre).replace(u'&', QStringLiteral("&&")));
        CmdVendedor[i]->setProperty("nombre", nombre);
    }
    Vendedor_Actual = nombres.value(0);
}

void FrmTickets::CmdVendedor_Click(int Index)
{
    if (Index < 0 || Index >= CmdVendedor.size())
        return;
    Vendedor_Actual = CmdVendedor[Index]->property("nombre").toString();
    FraVendedor->hide();
}

// The number box decides which ticket is the current one. Empty or unreadable text gives nullopt,
// which the callers take as no ticket shown.
std::optional<qint32> FrmTickets::numeroMostrado() const
{
    bool ok = false;
    const qint32 n = TxtFinal[0]->text().toInt(&ok);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

// TxtUltimo_Art_Ins holds the ID_ART of the line put there by mostrarLinea; it is empty while a
// new line is being entered or when no line is current.
std::optional<qint32> FrmTickets::idActual() const
{
    bool ok = false;
    const qint32 id = TxtUltimo_Art_Ins->text().toInt(&ok);
    return ok ? std::optional<qint32>(id) : std::nullopt;
}

bool FrmTickets::hayLineas() const { return ADO_Facturas->rowCount() > 0; }

// Reads the grid again for one ticket. The column order of the SELECT has to match the column
// constants used on ADO_Facturas. Without `mostrarPrimera` no row is chosen and the line boxes are
// left alone, which is what the start of a new line needs.
void FrmTickets::Cargar_Lineas(qint32 numero, bool mostrarPrimera)
{
    QString error;
    if (!ui::fillModel(ADO_Facturas, *conexion_,
                       QStringLiteral("SELECT REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART, COD_ART, TOT_ART, "
                                      "ID_ART FROM T_ARTTICK WHERE COD_ART = ? ORDER BY ID_ART"),
                       {numero}, &error))
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
    // The text takes the width the other columns leave.
    const int Anchos[6] = {1305, 3900, 705, 1005, 705, 705};
    QHeaderView *cabecera = DTA_Articulos->horizontalHeader();
    // The widths are worked out once, when the model first has its columns, and put back after
    // each load. A column head that needs more than the listed width gets it.
    if (anchosLineas_.isEmpty() && cabecera->count() >= 6)
        for (int c = 0; c < 6; ++c)
            anchosLineas_ << qMax(twips(Anchos[c]), cabecera->sectionSizeHint(c));
    for (int c = 0; c < qMin(int(anchosLineas_.size()), cabecera->count()); ++c)
        DTA_Articulos->setColumnWidth(c, anchosLineas_[c]);
    if (cabecera->count() > ColConcepto)
        cabecera->setSectionResizeMode(ColConcepto, QHeaderView::Stretch);
    if (!mostrarPrimera)
        return;
    if (ADO_Facturas->rowCount() > 0)
        ui::setCurrentRow(DTA_Articulos, 0);
    mostrarLinea();
}

// Shows the lines and totals of a ticket number given as text; text that is no whole number
// changes nothing. If the totals cannot be read, their boxes are emptied rather than left with the
// figures of the previous ticket.
void FrmTickets::Actualizar_Datos(const QString &Codigo)
{
    bool ok = false;
    const qint32 numero = Codigo.toInt(&ok);
    if (Codigo.isEmpty() || !ok || !conexion_)
        return;
    Cargar_Lineas(numero);
    QString error;
    const auto t = Tickets::Totales_Ticket(*conexion_, numero, &error);
    if (!t)
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
    mostrarTotales(t);
}

void FrmTickets::mostrarTotales(const std::optional<Tickets::Totales> &t)
{
    auto importe = [](const std::optional<db::Money> &m) { return m ? m->format(FormatoImporte) : QString(); };
    TxtFinal[3]->setText(t ? importe(t->Base) : QString());
    TxtFinal[4]->setText(t ? importe(t->Iva) : QString());
    TxtFinal[5]->setText(t ? importe(t->Descuento) : QString());
    TxtFinal[7]->setText(t ? importe(t->Total) : QString());
}

void FrmTickets::TxtFinal_Change(int Index)
{
    // Only box 7, the total, matters. An unchanged total returns early, so that reading the same
    // ticket again does not wipe a tender already typed.
    if (Index != 7 || LblTotal->text() == TxtFinal[7]->text())
        return;
    LblTotal->setText(TxtFinal[7]->text());
    // A new amount to pay asks for the tender again.
    TxtEntregado->clear();
    LblCambio->clear();
}

void FrmTickets::TxtEntregado_Change()
{
    // The change is the tender minus the total: 20.00 handed over for 12.10 gives 7.90, and a
    // short tender gives a negative amount. An empty tender box leaves LblCambio alone, which is
    // why the code that clears the box clears the label as well.
    if (LblTotal->text().isEmpty() || TxtEntregado->text().isEmpty())
        return;
    const auto aPagar = db::Money::parse(LblTotal->text());
    const auto entregado = db::Money::parse(TxtEntregado->text());
    const auto cambio = aPagar && entregado ? *entregado - *aPagar : std::nullopt;
    if (!cambio)
        return;
    LblCambio->setText(cambio->format(FormatoImporte));
}

void FrmTickets::TxtEntregado_KeyPress()
{
    // cobrar sets Imprimir_Al_Cobrar and the quick charge unsets it, so Enter in the tender box
    // prints after the first and does nothing after the second. In scanner mode a new ticket
    // follows, whatever came of the printing.
    if (!Imprimir_Al_Cobrar)
        return;
    CmdPrincipal_Click(BotonImprimir);
    if (automatico())
        CmdPrincipal_Click(BotonNuevo);
}

void FrmTickets::cobrar(const QString &forma)
{
    // With no ticket shown there is nothing to pay.
    if (!numeroMostrado() || edicion_ != Edicion::Reposo)
        return;
    CmbFormaPago->setCurrentText(forma);
    Imprimir_Al_Cobrar = true;
    TxtEntregado->clear();
    LblCambio->clear();
    TxtEntregado->setFocus();
    // Marking the header as changed makes guardarCabecera write the payment form at once, even
    // when the box already showed the same one.
    cabeceraCambiada_ = true;
    guardarCabecera();
}

void FrmTickets::CmdCobrarNormal_Click() { cobrar(QStringLiteral("Contado")); }
void FrmTickets::CmdCobrarTarjeta_Click() { cobrar(QStringLiteral("Tarjeta")); }

// Quick charge: only the change is worked out. The payment form and the stored header stay as they
// are, and Enter will not print.
void FrmTickets::CmdCobrarRapido_Click()
{
    if (edicion_ != Edicion::Reposo)
        return;
    Imprimir_Al_Cobrar = false;
    TxtEntregado->clear();
    LblCambio->clear();
    TxtEntregado->setFocus();
}

void FrmTickets::CmdAbrirCajon_Click()
{
    if (edicion_ != Edicion::Reposo)
        return;
    bool abrir = true;
    Impresiones::Abrir_Cajon(padre_.sesion, abrir);
}

// Fills the boxes from the stored header, then loads lines and totals. When there is no such
// ticket, or the read fails, the previous contents remain.
void FrmTickets::mostrarTicket(qint32 numero)
{
    QString error;
    const auto c = Tickets::Leer_Cabecera(*conexion_, numero, &error);
    if (!c) {
        if (!error.isEmpty())
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    TxtFinal[0]->setText(QString::number(c->COD_FAC));
    TxtFinal[1]->setText(c->FEC_FAC ? text::formatDate(*c->FEC_FAC) : QString());
    TxtFinal[2]->setText(c->HOR_FAC ? c->HOR_FAC->toString(QStringLiteral("HH:mm")) : QString());
    CmbFormaPago->setCurrentText(c->FPAGO_FAC);
    // Cleared after the boxes are filled, so that showing a ticket leaves nothing for
    // guardarCabecera to write.
    cabeceraCambiada_ = false;
    Actualizar_Datos(TxtFinal[0]->text());
}

// Writes the header if it was edited. True also when there was nothing to save; false means the
// user has been told why, and the caller has to stay on this ticket. The change flag survives a
// refusal, so the next attempt tries again, unless the ticket was reloaded.
bool FrmTickets::guardarCabecera()
{
    const auto numero = numeroMostrado();
    if (!cabeceraCambiada_ || !numero || !conexion_)
        return true;
    Tickets::Cabecera c;
    c.COD_FAC = *numero;
    // A ticket keeps a date of sale.
    c.FEC_FAC = text::parseDate(TxtFinal[1]->text());
    if (!c.FEC_FAC) {
        ui::msgBox(QStringLiteral("La fecha no es correcta."), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("Error en entrada de datos"));
        TxtFinal[1]->setFocus();
        return false;
    }
    if (!TxtFinal[2]->text().isEmpty()) {
        const QTime hora = QTime::fromString(TxtFinal[2]->text(), QStringLiteral("H:mm"));
        if (!hora.isValid()) {
            ui::msgBox(QStringLiteral("La hora no es correcta."), ui::Buttons::Ok, ui::Icon::Exclamation,
                       QStringLiteral("Error en entrada de datos"));
            return false;
        }
        // Seconds the box does not show are kept.
        const auto guardada = Tickets::Leer_Cabecera(*conexion_, *numero, nullptr);
        // Stored 10:15:42 with 10:15 in the box stays 10:15:42; 10:16 in the box becomes 10:16:00.
        // An empty time box leaves HOR_FAC without a value.
        c.HOR_FAC = guardada && guardada->HOR_FAC && guardada->HOR_FAC->toString(QStringLiteral("HH:mm")) ==
                                                          hora.toString(QStringLiteral("HH:mm"))
                        ? guardada->HOR_FAC
                        : std::optional<QTime>(hora);
    }
    c.FPAGO_FAC = CmbFormaPago->currentText();
    QString error;
    if (!Tickets::Guardar_Cabecera(*conexion_, c, &error)) {
        ui::msgBox(QStringLiteral("No se ha podido grabar el ticket.\n") + error, ui::Buttons::Ok,
                   ui::Icon::Critical);
        // A closed ticket shows again what it keeps, so the till can go on.
        if (!Caja::Comprobar_Abierto(*conexion_, *numero, nullptr))
            mostrarTicket(*numero);
        return false;
    }
    cabeceraCambiada_ = false;
    return true;
}

// Used when a list holds no ticket. Emptying box 0 makes numeroMostrado return nothing, so saving
// and charging have no ticket to act on.
void FrmTickets::vaciarTicket()
{
    for (int i : {0, 1, 2, 3, 4, 5, 7})
        TxtFinal[i]->clear();
    CmbFormaPago->setCurrentIndex(-1);
    ADO_Facturas->clear();
    mostrarLinea();
}

// Copies the grid's current row into the entry boxes. With no current row they are emptied, the
// line id too, so idActual cannot point at a line of the ticket shown before.
void FrmTickets::mostrarLinea()
{
    const QModelIndex actual = DTA_Articulos->currentIndex();
    const int fila = actual.isValid() ? actual.row() : -1;
    auto v = [this, fila](int columna) {
        return fila < 0 ? QVariant() : ADO_Facturas->data(ADO_Facturas->index(fila, columna));
    };
    TxtArticulo[0]->setText(v(ColCodArt).toString());
    ui::setStoredText(TxtArticulo[1], v(ColRef).toString(), 30);
    ui::setStoredText(TxtArticulo[2], v(ColConcepto).toString(), 50);
    TxtArticulo[3]->setText(db::numberText(v(ColUnid)));
    TxtArticulo[4]->setText(db::moneyText(v(ColPrecio), FormatoImporte));
    TxtArticulo[5]->setText(db::numberText(v(ColDto)));
    TxtArticulo[6]->setText(db::numberText(v(ColIva)));
    TxtUltimo_Art_Ins->setText(v(ColId).toString());
}

// Used while a line is being entered. Of the main buttons only 0 to 8 are touched; those with a
// higher index keep their state.
void FrmTickets::Deshabilitar_Botones_Ticket()
{
    for (int i = 0; i <= 8; ++i)
        CmdPrincipal[i]->setEnabled(false);
    for (QToolButton *b : {CmdAbrirCajon, CmdCobrarNormal, CmdCobrarRapido, CmdCobrarTarjeta, CmdTotales, Command1})
        b->setEnabled(false);
}

void FrmTickets::Habilitar_Botones_Ticket()
{
    // A button whose action is not here yet stays disabled.
    for (int i = 0; i <= 8; ++i)
        CmdPrincipal[i]->setEnabled(cableados_.contains(CmdPrincipal[i]));
    for (QToolButton *b : {CmdAbrirCajon, CmdCobrarNormal, CmdCobrarRapido, CmdCobrarTarjeta, CmdTotales, Command1})
        b->setEnabled(cableados_.contains(b));
}

void FrmTickets::Desbloquear_Campos_Linea() { ui::setLineEntry(TxtArticulo.mid(1), {TxtFinal[0], TxtFinal[1]}, true); }

void FrmTickets::Bloquear_Campos_Linea() { ui::setLineEntry(TxtArticulo.mid(1), {TxtFinal[0], TxtFinal[1]}, false); }

// The way back from both entry modes. It sets Reposo, which cobrar, navegar and dejarTicket
// require before they do anything.
void FrmTickets::terminarEdicion()
{
    edicion_ = Edicion::Reposo;
    Bloquear_Campos_Linea();
    for (QToolButton *b : {Command2, Command3, Command10, Command5, Command6, Command7, Command8})
        b->setEnabled(true);
    FraTickets->hide();
    Habilitar_Botones_Ticket();
    DTA_Articulos->setEnabled(true);
}

// Also called from code, as TxtEntregado_KeyPress does, so it tests for itself that the index
// exists and that the button has an action.
void FrmTickets::CmdPrincipal_Click(int Index)
{
    if (Index < 0 || Index >= CmdPrincipal.size() || !cableados_.contains(CmdPrincipal[Index]))
        return;
    switch (Index) {
    case BotonNuevo:
        nuevoTicket();
        break;
    case BotonModificar:
        // Date and time only: a renumbered ticket would leave its lines and
        // serial numbers behind.
        TxtFinal[1]->setReadOnly(false);
        TxtFinal[2]->setReadOnly(false);
        break;
    case BotonFecha:
        Buscar_Ticket_Por_Fecha();
        break;
    case BotonNumero:
        Buscar_Ticket_Por_Numero();
        break;
    case BotonTodos:
        if (dejarTicket())
            Mostrar_Todos_Tickets();
        break;
    case BotonBorrar:
        if (TxtFinal[0]->text().isEmpty()) {
            ui::msgBox(QStringLiteral("No hay nada que borrar"), ui::Buttons::Ok, ui::Icon::Information,
                       QStringLiteral("Borrado de Registros"));
        } else if (const auto numero = numeroMostrado()) {
            // A number box that holds no whole number deletes nothing.
            Borrar_Ticket(*numero);
        }
        break;
    case BotonCerrar:
        close();
        break;
    case BotonImprimir:
        imprimir(TicketSimplificado::Cual::Ticket, TicketSimplificado::Es_Uno(padre_.sesion.Imprimir_Ticket_Mini));
        break;
    case BotonRegalo:
        if (TicketSimplificado::Es_Uno(padre_.sesion.Imprimir_Ticket_Mini))
            Imprimir_Ticket_Regalo_Mini();
        else
            Imprimir_Ticket_Regalo();
        break;
    case BotonFactura:
        Convertir_Ticket_A_Factura();
        break;
    case BotonLibroGI: {
        const auto numero = numeroMostrado();
        if (!numero)
            return;
        const QModelIndex actual = DTA_Articulos->currentIndex();
        const QString linea =
            actual.isValid() ? ADO_Facturas->data(ADO_Facturas->index(actual.row(), ColConcepto)).toString() : QString();
        FrmPrepararLibroGI::Mostrar(padre_, QStringLiteral("TICKET Nº ") + TxtFinal[0]->text() +
                                                QStringLiteral(" - ") + linea,
                                    TxtFinal[7]->text(), QStringLiteral("0"));
        break;
    }
    case BotonVendedor:
        // The panel is laid out and sized first, because its place is worked out from its own
        // width and height. It ends up 1000 twips above the middle, 66 pixels at 96 dots per inch.
        FraVendedor->layout()->activate();
        FraVendedor->adjustSize();
        FraVendedor->move(width() / 2 - FraVendedor->width() / 2,
                          height() / 2 - FraVendedor->height() / 2 - twips(1000));
        FraVendedor->show();
        FraVendedor->raise();
        break;
    default:
        break;
    }
}

// Asked before a search or the full list replaces the ticket shown. It says no while a line is
// being entered or when the header could not be saved. Forgetting iniciado_ means that closeEvent
// will no longer discard that ticket.
bool FrmTickets::dejarTicket()
{
    if (edicion_ != Edicion::Reposo || !conexion_ || !guardarCabecera())
        return false;
    // The ticket left behind stays as it is, lines or none.
    iniciado_.reset();
    return true;
}

// Sets the filter that navegar moves within and shows the last ticket in it. The filter stays set
// even when it finds nothing, so the searches call Mostrar_Todos_Tickets after a miss to lift it.
bool FrmTickets::listar(const std::optional<Tickets::Filtro> &filtro)
{
    filtro_ = filtro;
    const auto ultimo = Tickets::Mover(*conexion_, Tickets::Hacia::Ultimo, 0, filtro_);
    if (!ultimo) {
        vaciarTicket();
        return false;
    }
    mostrarTicket(*ultimo);
    return true;
}

void FrmTickets::Mostrar_Todos_Tickets()
{
    if (conexion_)
        listar(std::nullopt);
}

bool FrmTickets::Mostrar_Tickets_Fecha(const QString &texto)
{
    return conexion_ && listar(Tickets::Filtro_Fecha(conexion_->engine(), texto));
}

void FrmTickets::Buscar_Ticket_Por_Fecha()
{
    if (!dejarTicket())
        return;
    const QString texto = ui::inputBox(QStringLiteral("Introduce la fecha a buscar\n\nFormato DD/MM/AAAA"),
                                       QStringLiteral("Busqueda por fecha"));
    if (Mostrar_Tickets_Fecha(texto))
        return;
    Mostrar_Todos_Tickets();
    ui::msgBox(QStringLiteral("No se ha encontrado ningun registro con esa fecha"), ui::Buttons::Ok,
               ui::Icon::Critical, QStringLiteral("Busqueda de Registros"));
}

void FrmTickets::Buscar_Ticket_Por_Numero()
{
    if (!dejarTicket())
        return;
    const QString texto = ui::inputBox(QStringLiteral("Introduce el codigo del ticket a buscar"),
                                       QStringLiteral("Busqueda por numero de ticket"));
    if (listar(Tickets::Filtro_Numero(texto)))
        return;
    Mostrar_Todos_Tickets();
    ui::msgBox(QStringLiteral("No se ha encontrado ningun registro con ese numero"), ui::Buttons::Ok,
               ui::Icon::Critical, QStringLiteral("Busqueda de Registros"));
}

void FrmTickets::Borrar_Ticket(qint32 numero)
{
    if (!conexion_ || edicion_ != Edicion::Reposo)
        return;
    if (ui::msgBox(QStringLiteral("Deseas borrar el registro numero %1?").arg(numero), ui::Buttons::YesNo,
                   ui::Icon::None, QStringLiteral("Borrado de Registro")) != ui::Answer::Yes)
        return;
    QString error;
    if (!Tickets::Borrar_Ticket(*conexion_, padre_.sesion, numero, &error)) {
        ui::msgBox(QStringLiteral("No se ha podido borrar el ticket.\n") + error, ui::Buttons::Ok,
                   ui::Icon::Critical, QStringLiteral("Borrado de Registro"));
        return;
    }
    // The deleted ticket must not be discarded again on closing, nor its pending header edits
    // written by the next guardarCabecera.
    if (iniciado_ == numero)
        iniciado_.reset();
    cabeceraCambiada_ = false;
    Mostrar_Todos_Tickets();
}

// Gathers the ticket from what the boxes show, with its lines read from the data base. Without a
// ticket number it comes back without lines; nullopt is kept for a failed read of the lines.
std::optional<TicketSimplificado::Ticket> FrmTickets::ticketMostrado()
{
    TicketSimplificado::Ticket t;
    t.numero = TxtFinal[0]->text();
    t.fecha = TxtFinal[1]->text();
    t.hora = TxtFinal[2]->text();
    t.formaPago = CmbFormaPago->currentText();
    t.vendedor = Vendedor_Actual;
    t.base = db::Money::parse(TxtFinal[3]->text());
    t.iva = db::Money::parse(TxtFinal[4]->text());
    t.total = db::Money::parse(TxtFinal[7]->text());
    t.entregado = TxtEntregado->text();
    const auto numero = numeroMostrado();
    QString error;
    if (numero && conexion_ && !TicketSimplificado::Leer_Lineas(*conexion_, *numero, t, &error)) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
        return std::nullopt;
    }
    return t;
}

void FrmTickets::Imprimir_Ticket_Regalo() { imprimir(TicketSimplificado::Cual::Regalo, false); }

void FrmTickets::Imprimir_Ticket_Regalo_Mini() { imprimir(TicketSimplificado::Cual::Regalo, true); }

void FrmTickets::imprimir(TicketSimplificado::Cual cual, bool mini)
{
    const auto ticket = ticketMostrado();
    if (!ticket)
        return;
    if (TicketSimplificado::Imprimir(padre_.sesion, *ticket, cual, mini) && cual == TicketSimplificado::Cual::Ticket) {
        // The line list read again, its first line current.
        if (const auto numero = numeroMostrado())
            Cargar_Lineas(*numero);
        if (hayLineas())
            DTA_Articulos->selectRow(0);
    }
}

// Asks for confirmation and the customer, then hands over to Facturar. An empty answer or 0 ends
// it without a message, while text that is no whole number is reported. The payment form is the
// one in the box on screen, and the invoice is dated today.
void FrmTickets::Convertir_Ticket_A_Factura()
{
    if (!ui::askYesNo(QStringLiteral("¿Desea convertir este Ticket en factura normal?"),
                      QStringLiteral("Convertir Ticket en Factura")))
        return;
    const QString respuesta =
        ui::inputBox(QStringLiteral("Indique el codigo del cliente"), QStringLiteral("Indique codigo cliente")).trimmed();
    if (respuesta.isEmpty())
        return;
    bool entero = false;
    const qint32 cliente = respuesta.toInt(&entero);
    if (!entero) {
        ui::msgBox(QStringLiteral("Error en entrada de datos"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Convertir Ticket en Factura"));
        return;
    }
    if (cliente == 0)
        return;
    const auto numero = numeroMostrado();
    if (!numero || !hayLineas()) {
        ui::msgBox(QStringLiteral("No hay articulos en el ticket. Por favor introducta algun articulo."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QStringLiteral("No hay articulos"));
        return;
    }
    const auto r = Facturar::Convertir_Ticket_A_Factura(padre_.sesion, *numero, cliente, CmbFormaPago->currentText(),
                                                        os::hoy());
    switch (r.estado) {
    case Facturar::Resultado::Estado::Hecho:
        // Read again because the conversion has added offsetting lines to this ticket, which bring
        // its total to zero.
        Actualizar_Datos(TxtFinal[0]->text());
        ui::msgBox(QStringLiteral("El proceso de conversion ha finalizado correctamente. La factura generada es la numero ") +
                       QString::number(r.factura),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Proceso finalizado correctamente"));
        break;
    case Facturar::Resultado::Estado::Sin_Lineas:
        ui::msgBox(QStringLiteral("No hay articulos en el ticket. Por favor introducta algun articulo."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QStringLiteral("No hay articulos"));
        break;
    case Facturar::Resultado::Estado::Fallo:
        ui::msgBox(r.error, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Convertir Ticket en Factura"));
        break;
    }
}

// Works from the session alone. Having nothing to repair counts as success and returns true; false
// is left for a failure.
bool FrmTickets::Reparar_Tickets(const Sesion &sesion)
{
    const QString titulo = QStringLiteral("Reparar Tickets Vacios");
    QString error;
    const auto reparados = Facturar::Reparar_Tickets_Vacios(sesion, &error);
    if (!reparados) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, titulo);
        return false;
    }
    ui::msgBox(*reparados == 0 ? QStringLiteral("No hay tickets vacios para reparar")
                               : QStringLiteral("Se han reparado %1 Tickets vacios").arg(*reparados),
               ui::Buttons::Ok, ui::Icon::Information, titulo);
    return true;
}

// The filter set here stays on: afterwards the arrows move only among the tickets found for the
// working year, with a search text such as "/2024".
void FrmTickets::RepararTicketsVacios()
{
    if (!Reparar_Tickets(padre_.sesion))
        return;
    // The working year's tickets, the last one shown.
    if (const auto ano = Documentos::Ano_Trabajo(padre_.sesion))
        Mostrar_Tickets_Fecha(QStringLiteral("/%1").arg(*ano));
}

void FrmTickets::nuevoTicket()
{
    if (!conexion_ || !guardarCabecera())
        return;
    // Stays false until a line is accepted; closeEvent reads it together with iniciado_ to decide
    // whether the ticket is to be discarded if empty.
    ValidoParaModificar = false;
    QString error;
    const auto numero = Tickets::Nuevo_Ticket(*conexion_, os::ahora(), &error);
    if (!numero) {
        ui::msgBox(QStringLiteral("No se ha podido crear el ticket.\n") + error, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    iniciado_ = *numero;
    // A narrowed list takes the new ticket in too.
    if (filtro_) {
        // Each new ticket widens the filter once more: after two of them a condition w has become
        // ((w) OR COD_FAC = ?) OR COD_FAC = ?. The brackets hold together a condition that has an
        // AND or OR of its own, and the numbers have to be appended to params in the order of
        // their marks.
        filtro_->where = QStringLiteral("(%1) OR COD_FAC = ?").arg(filtro_->where);
        filtro_->params << *numero;
    }
    mostrarTicket(*numero);
    Command1_Click();
}

// Starts an empty line. It does not refuse when a line is already open, since scanner mode calls
// it again right after each accepted line.
void FrmTickets::Command1_Click()
{
    LblTitulo2->setText(QStringLiteral("INSERTAR LINEA"));
    const auto numero = numeroMostrado();
    if (!numero)
        return;
    FraTickets->show();
    Form_Resize();
    edicion_ = Edicion::Insertando;
    // The new line starts empty: no line of the grid is selected.
    Cargar_Lineas(*numero, false);
    DTA_Articulos->setCurrentIndex(QModelIndex());
    for (QLineEdit *caja : TxtArticulo)
        caja->clear();
    TxtUltimo_Art_Ins->clear();
    // A new line starts as 1 unit with no discount at the firm's default VAT; box 0 takes the
    // ticket number.
    TxtArticulo[3]->setText(QStringLiteral("1"));
    TxtArticulo[5]->setText(QStringLiteral("0"));
    TxtArticulo[6]->setText(ivaDefecto_);
    TxtArticulo[0]->setText(TxtFinal[0]->text());
    DTA_Articulos->setEnabled(false);
    for (QToolButton *b : {Command2, Command3, Command10, Command5, Command6, Command7, Command8})
        b->setEnabled(false);
    Deshabilitar_Botones_Ticket();
    Desbloquear_Campos_Linea();
    TxtArticulo[1]->setFocus();
}

void FrmTickets::Command2_Click()
{
    if (!numeroMostrado() || edicion_ != Edicion::Reposo)
        return;
    if (!hayLineas()) {
        ui::msgBox(QStringLiteral("No hay nada que modificar"), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("No hay articulos"));
        return;
    }
    // When no line is current the first one is taken, so that there is an id by the time the line
    // is accepted.
    if (!idActual())
        ui::setCurrentRow(DTA_Articulos, 0);
    mostrarLinea();
    LblTitulo2->setText(QStringLiteral("MODIFICAR LINEA"));
    edicion_ = Edicion::Modificando;
    Desbloquear_Campos_Linea();
    FraTickets->show();
    Form_Resize();
    DTA_Articulos->setEnabled(false);
    for (QToolButton *b : {Command2, Command3, Command10, Command5, Command6, Command7, Command8})
        b->setEnabled(false);
    Deshabilitar_Botones_Ticket();
    TxtArticulo[2]->setFocus();
}

// Stores the line being entered. The id tells the two cases apart: when modifying, Aceptar_Linea
// gets the line to change, and when inserting it gets nullopt. If it refuses, the entry stays open
// with what was typed.
void FrmTickets::AceptarArticuloManual_Click()
{
    const auto numero = numeroMostrado();
    if (edicion_ == Edicion::Reposo || !numero)
        return;
    const Tickets::Cajas cajas{TxtArticulo[1]->text(), TxtArticulo[2]->text(), TxtArticulo[3]->text(),
                               TxtArticulo[4]->text(), TxtArticulo[5]->text(), TxtArticulo[6]->text()};
    const std::optional<qint32> id = edicion_ == Edicion::Modificando ? idActual() : std::nullopt;
    Tickets::Totales totales;
    if (!Tickets::Aceptar_Linea(*conexion_, padre_.sesion, *numero, id, cajas, &totales))
        return;
    // From here on closeEvent does not discard the ticket, and it may also store a line still
    // being entered.
    ValidoParaModificar = true;
    // The totals come from the accept; in scanner mode the next line's start
    // loads the grid.
    mostrarTotales(totales);
    // In scanner mode the next empty line opens at once, without passing through Reposo; giving
    // that line up is what leads to payment.
    if (automatico()) {
        Command1_Click();
        return;
    }
    terminarEdicion();
    Cargar_Lineas(*numero);
    Command1->setFocus();
}

void FrmTickets::CancelarArticuloManual_Click()
{
    if (edicion_ == Edicion::Reposo)
        return;
    // This has to come first, because cobrar does nothing outside Reposo. Reading the ticket again
    // then drops what was typed.
    terminarEdicion();
    Actualizar_Datos(TxtFinal[0]->text());
    // In scanner mode giving up the empty line ends the ticket: its payment.
    if (automatico())
        CmdCobrarNormal_Click();
}

void FrmTickets::Command3_Click()
{
    const auto numero = numeroMostrado();
    const auto id = idActual();
    if (edicion_ != Edicion::Reposo)
        return;
    if (!numero || !hayLineas() || !id) {
        ui::msgBox(QStringLiteral("No hay nada que borrar"), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("No hay articulos"));
        return;
    }
    if (!ui::askYesNo(QStringLiteral("¿Deseas borrar el articulo ") + TxtArticulo[2]->text() + QStringLiteral(" ?"),
                      QStringLiteral("Borrar Articulo")))
        return;
    // The line is named by its ID_ART, not by its place in the grid. Lines and totals are read
    // again afterwards, whatever came of the deletion.
    Tickets::Borrar_Linea(*conexion_, padre_.sesion, *numero, *id);
    Actualizar_Datos(TxtFinal[0]->text());
}

// The serial number window is given a stored line, so a ticket number, a line id and a readable
// date are all needed; if one is missing the click does nothing.
void FrmTickets::Command10_Click()
{
    const auto numero = numeroMostrado();
    const auto id = idActual();
    const auto fecha = text::parseDate(TxtFinal[1]->text());
    if (!numero || !id || !fecha)
        return;
    FrmNSerie::Asignar_A_Linea(padre_, {*fecha, *numero, *id, TxtArticulo[2]->text()});
}

void FrmTickets::navegar(Tickets::Hacia hacia)
{
    if (edicion_ != Edicion::Reposo || !conexion_ || !guardarCabecera())
        return;
    // Previous stops at the first ticket and next at the last.
    const auto actual = numeroMostrado();
    // With no ticket shown the move starts from 0. Landing on the ticket already shown counts as
    // not moving, so iniciado_ is kept and an empty new ticket can still be discarded on closing.
    const auto destino = Tickets::Mover(*conexion_, hacia, actual.value_or(0), filtro_);
    if (!destino || destino == actual)
        return;
    // The ticket left behind stays as it is, lines or none.
    iniciado_.reset();
    mostrarTicket(*destino);
}

void FrmTickets::Command5_Click() { navegar(Tickets::Hacia::Primero); }
void FrmTickets::Command6_Click() { navegar(Tickets::Hacia::Ultimo); }
void FrmTickets::Command7_Click() { navegar(Tickets::Hacia::Anterior); }
void FrmTickets::Command8_Click() { navegar(Tickets::Hacia::Siguiente); }

void FrmTickets::CmdBuscarArticulo_Click()
{
    if (edicion_ == Edicion::Reposo)
        return;
    FrmBuscarArticulo &buscador = FrmBuscarArticulo::Instancia(padre_);
    // The mark and the receiver are set on each use, and Recibir_Articulo takes only articles that
    // come back with this same mark.
    buscador.Llamado = QStringLiteral("Tickets");
    buscador.setReceptor(this);
    buscador.Mostrar();
    buscador.TxtBuscarRef->setFocus();
}

// Runs after Enter in the reference box. eventFilter has by then moved the focus to the concept
// box, so a focus set here is the one that lasts. An empty reference opens the search window; an
// unknown one leaves the user in the concept box to type the line by hand.
void FrmTickets::buscarReferencia()
{
    const QString typed = TxtArticulo[1]->text();
    FrmBuscarArticulo &buscador = FrmBuscarArticulo::Instancia(padre_);
    buscador.Llamado = QStringLiteral("Tickets");
    buscador.setReceptor(this);
    if (typed.isEmpty()) {
        buscador.Mostrar();
        buscador.TxtBuscarNom->setFocus();
        return;
    }
    if (buscador.Buscar_Codigo(typed, true)) {
        if (automatico())
            TxtArticulo[1]->setFocus();
        return;
    }
    // The dialog keeps, hidden, the articles whose code holds the text.
    buscador.Cambiar_Origen(QString());
    buscador.TxtBuscarRef->setText(typed);
    ui::msgBox(QStringLiteral("Articulo no encontrado"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Articulo no encontrado"));
    TxtArticulo[2]->setFocus();
}

// Fills the line with the chosen article and leaves units and discount as they were. It is ignored
// when no line is open any more, for instance after a cancel with the search window still up. With
// Aceptar set the line is stored at once; otherwise the units are next.
void FrmTickets::Recibir_Articulo(const QString &Llamado, const ArticuloElegido &articulo)
{
    if (Llamado != QLatin1String("Tickets") || edicion_ == Edicion::Reposo)
        return;
    ui::setStoredText(TxtArticulo[1], articulo.Codigo, 30);
    ui::setStoredText(TxtArticulo[2], articulo.Descripcion, 50);
    TxtArticulo[4]->setText(articulo.Precio);
    TxtArticulo[6]->setText(articulo.Iva);
    if (articulo.Aceptar)
        AceptarArticuloManual_Click();
    else
        TxtArticulo[3]->setFocus();
}

// An empty box counts as 0, so one press gives 1 or -1; the count may go below zero.
void FrmTickets::sumarUnidades(int cuanto)
{
    if (edicion_ == Edicion::Reposo)
        return;
    if (TxtArticulo[3]->text().isEmpty())
        TxtArticulo[3]->setText(QStringLiteral("0"));
    const auto unidades = text::parseNumber(TxtArticulo[3]->text());
    if (!unidades) {
        ui::msgBox(QStringLiteral("El campo Und. no es correcto."), ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    TxtArticulo[3]->setText(text::formatNumber(*unidades + cuanto, QString()));
    if (automatico())
        TxtArticulo[1]->setFocus();
}

void FrmTickets::CmdIncrementarUnidades_Click() { sumarUnidades(1); }
void FrmTickets::CmdDecrementarUnidades_Click() { sumarUnidades(-1); }

void FrmTickets::CmdVerTeclado_Click()
{
    QString error;
    if (!os::startOnScreenKeyboard(&error))
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Teclado en pantalla"));
}

bool FrmTickets::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TxtEntregado && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            TxtEntregado_KeyPress();
        // The key is passed on, so the tender box still handles Enter itself.
        return QWidget::eventFilter(watched, event);
    }
    // indexOf gives -1 for an object that is not an entry box, and box 0 holds the ticket number,
    // so testing i > 0 leaves just the boxes the user types in.
    const qsizetype i = TxtArticulo.indexOf(qobject_cast<QLineEdit *>(watched));
    if (i > 0 && event->type() == QEvent::KeyPress && edicion_ != Edicion::Reposo) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (i == 6)
                AceptarArticuloManual->setFocus();
            else
                TxtArticulo[i + 1]->setFocus();
            if (i == 1)
                buscarReferencia();
            return true;
        }
        if (i == 1 && tecla == Qt::Key_F2) {
            CmdBuscarArticulo_Click();
            return true;
        }
        if (i == 1 && tecla == Qt::Key_F5) {
            CancelarArticuloManual_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Closing keeps what it can. A valid line still open is accepted, but only while
// ValidoParaModificar is set. After that, a started ticket with no accepted line is discarded if
// empty; in the other cases pending header edits are saved, and if that save is refused the window
// stays open.
void FrmTickets::closeEvent(QCloseEvent *event)
{
    if (conexion_ && conexion_->isOpen()) {
        const auto numero = numeroMostrado();
        const Tickets::Cajas cajas{TxtArticulo[1]->text(), TxtArticulo[2]->text(), TxtArticulo[3]->text(),
                                   TxtArticulo[4]->text(), TxtArticulo[5]->text(), TxtArticulo[6]->text()};
        if (ValidoParaModificar && edicion_ != Edicion::Reposo && numero && Tickets::Linea_Valida(cajas))
            Tickets::Aceptar_Linea(*conexion_, padre_.sesion, *numero,
                                   edicion_ == Edicion::Modificando ? idActual() : std::nullopt, cajas);
        edicion_ = Edicion::Reposo;
        if (!ValidoParaModificar && iniciado_)
            Tickets::Descartar_Si_Vacio(*conexion_, *iniciado_, nullptr);
        else if (cabeceraCambiada_ && !guardarCabecera()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
