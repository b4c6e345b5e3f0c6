#pragma once
// The shop till "TPV": one ticket at a time (header, lines, totals). The
// clerk starts a ticket, rings up lines by article code, by barcode scanner
// or through the article search dialog, changes and deletes lines, and
// enters the ticket in the book of income and expenses. What a line may
// hold, the stock it moves, the numbers and the totals are Tickets's; this
// window gathers the boxes and shows the result.
//
// A new ticket's header is stored as soon as it is numbered (that reserves
// the number); a ticket closed before any line was accepted is removed again.
// In scanner mode (AUTOMATIZARTICKETS 1) an accepted line opens the next one
// at once, so a scanned code followed by Enter rings up one unit.

#include "masterfiles/receptores.h"
#include "platform/db/connection.h"
#include "printing/ticketsimplificado.h"
#include "shoptill/tickets.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class FrmPadre;
class QAbstractButton;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSqlQueryModel;
class QTableView;
class QToolButton;

class FrmTickets : public QWidget, public ReceptorArticulo {
    Q_OBJECT
public:
    explicit FrmTickets(FrmPadre &padre);
    ~FrmTickets() override;

    // The till of `padre` shown and focused; made and loaded when not open.
    static FrmTickets *Mostrar(FrmPadre &padre);

    // False when a ticket is started, true once one of its lines has been
    // accepted: closing then keeps what is pending.
    bool ValidoParaModificar = false;

    // Runs ticket button Index (0 to 11).
    void CmdPrincipal_Click(int Index);
    // Starts a new line of the shown ticket ("INSERTAR LINEA").
    void Command1_Click();
    void Command2_Click();   // change the current line
    void Command3_Click();   // delete it
    void Command10_Click();  // serial numbers of the current line
    // Accepts the line being entered or changed.
    void AceptarArticuloManual_Click();
    // Gives the line up (also F5 in the reference box).
    void CancelarArticuloManual_Click();
    void CmdBuscarArticulo_Click();
    void CmdIncrementarUnidades_Click();
    void CmdDecrementarUnidades_Click();
    void CmdVerTeclado_Click();
    // Ticket navigation: first, last, previous, next.
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    // Loads the lines and totals of ticket Codigo; nothing for empty text.
    void Actualizar_Datos(const QString &Codigo);
    // The four totals boxes; empty ones when `t` is none.
    void mostrarTotales(const std::optional<Tickets::Totales> &t);
    // The stored ticket `numero` shown (header, lines, totals).
    void mostrarTicket(qint32 numero);
    // The ticket list back to every ticket, and the last one shown; with no
    // ticket at all nothing is shown.
    void Mostrar_Todos_Tickets();
    // The ticket list narrowed to the tickets whose date, written dd/mm/yyyy,
    // contains `texto` (empty: every ticket), and the last of them shown; the
    // arrows then step through those only. False, with nothing shown, when
    // none matches.
    bool Mostrar_Tickets_Fecha(const QString &texto);

    // The payment buttons: cash and card record the payment and make Enter
    // in the tendered box print; quick only asks for the tendered amount.
    void CmdCobrarNormal_Click();
    void CmdCobrarTarjeta_Click();
    void CmdCobrarRapido_Click();
    void CmdAbrirCajon_Click();
    // A seller button: its caption becomes the seller, the panel goes.
    void CmdVendedor_Click(int Index);
    // The staff names onto the seller buttons, the first one serving.
    void Cargar_Vendedores();
    // Copies the total (Index 7) into "A pagar".
    void TxtFinal_Change(int Index);
    // The change for what was tendered.
    void TxtEntregado_Change();
    // The article of the search dialog ("Tickets").
    void Recibir_Articulo(const QString &Llamado, const ArticuloElegido &articulo) override;

    // Gives every empty ticket of the working year a placeholder line and
    // says how many; then shows the working year's last ticket.
    void RepararTicketsVacios();
    // The repair and its message, with or without the till open (the main
    // window's menu item). False when it could not be made.
    static bool Reparar_Tickets(const Sesion &sesion);

    // Ticket header: 0 number, 1 date, 2 time (hidden); totals: 3 base, 4
    // VAT, 5 discount, 7 total (6, the surcharge, is not used).
    QList<QLineEdit *> TxtFinal;
    QComboBox *CmbFormaPago = nullptr;
    QToolButton *Command5 = nullptr;
    QToolButton *Command6 = nullptr;
    QToolButton *Command7 = nullptr;
    QToolButton *Command8 = nullptr;
    QSqlQueryModel *ADO_Facturas = nullptr;
    QTableView *DTA_Articulos = nullptr;

    // The line-entry panel: 0 ticket number (hidden), 1 reference, 2 text,
    // 3 units, 4 price, 5 discount %, 6 VAT %; the line's ID_ART (hidden).
    QFrame *FraTickets = nullptr;
    QLabel *LblTitulo2 = nullptr;
    QList<QLineEdit *> TxtArticulo;
    QLineEdit *TxtUltimo_Art_Ins = nullptr;
    QToolButton *CmdBuscarArticulo = nullptr;
    QToolButton *AceptarArticuloManual = nullptr;
    QToolButton *CancelarArticuloManual = nullptr;
    QToolButton *CmdIncrementarUnidades = nullptr;
    QToolButton *CmdDecrementarUnidades = nullptr;
    QToolButton *CmdVerTeclado = nullptr;

    QLabel *LblTotal = nullptr;
    QLineEdit *TxtEntregado = nullptr;
    QLabel *LblCambio = nullptr;

    // The name of who serves, printed on the ticket.
    QString Vendedor_Actual;
    QFrame *FraVendedor = nullptr;
    QList<QToolButton *> CmdVendedor;

    QList<QToolButton *> CmdPrincipal;
    QToolButton *CmdTotales = nullptr;
    QToolButton *CmdAbrirCajon = nullptr;
    QToolButton *CmdCobrarRapido = nullptr;
    QToolButton *CmdCobrarTarjeta = nullptr;
    QToolButton *CmdCobrarNormal = nullptr;
    QToolButton *Command1 = nullptr;
    QToolButton *Command2 = nullptr;
    QToolButton *Command3 = nullptr;
    QToolButton *Command10 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The close rule: with a line accepted since the ticket was started, the
    // open line is kept when it passes the accept's checks; otherwise the
    // open line is given up and so is a ticket started here without lines.
    void closeEvent(QCloseEvent *event) override;

private:
    // Columns of the line query: the grid shows the first six.
    enum Columna { ColRef, ColConcepto, ColUnid, ColPrecio, ColDto, ColIva, ColCodArt, ColTotArt, ColId };
    // Indexes of the ticket buttons run here.
    enum Boton {
        BotonNuevo = 0,
        BotonModificar = 1,
        BotonFecha = 2,
        BotonNumero = 3,
        BotonTodos = 4,
        BotonBorrar = 5,
        BotonImprimir = 6,
        BotonCerrar = 7,
        BotonLibroGI = 8,
        BotonRegalo = 9,
        BotonFactura = 10,
        BotonVendedor = 11
    };
    static inline const QString FormatoImporte = QStringLiteral("###,##0.00");
    // Lines of the ticket that stay in view while the line-entry panel is open.
    static constexpr int LineasALaVista = 5;

    // The controls and their layout (frmtickets_vista.cpp).
    void construir();
    QWidget *construirCabecera();
    QWidget *construirTotales();
    QWidget *construirBotones();
    void construirPanel();
    void construirVendedores();
    // A raised panel laid over the window.
    QFrame *panel(const QString &nombre);
    QToolButton *boton(const QString &nombre, const QString &icono, const QString &palabra, const QString &ayuda,
                       bool cableado);
    void Form_Load();
    void Form_Resize();
    void Deshabilitar_Botones_Ticket();
    void Habilitar_Botones_Ticket();
    void Desbloquear_Campos_Linea();
    void Bloquear_Campos_Linea();
    // The panel hidden and the window back to idle.
    void terminarEdicion();
    void nuevoTicket();
    void vaciarTicket();
    // Cash or card: the payment recorded in the header.
    void cobrar(const QString &forma);
    // Enter in the tendered box.
    void TxtEntregado_KeyPress();
    void Buscar_Ticket_Por_Fecha();
    void Buscar_Ticket_Por_Numero();
    void Borrar_Ticket(qint32 numero);
    // The list narrowed by `filtro` (every ticket for none) and its last
    // ticket shown; false, with nothing shown, when it is empty.
    bool listar(const std::optional<Tickets::Filtro> &filtro);
    // Before the list changes: no line open and the header stored.
    bool dejarTicket();
    void navegar(Tickets::Hacia hacia);
    // Writes the header's date, time and payment when the user changed them;
    // false (with a message) when the date or time is not one.
    bool guardarCabecera();
    // The current line into the line boxes.
    void mostrarLinea();
    std::optional<qint32> numeroMostrado() const;
    std::optional<qint32> idActual() const;
    bool hayLineas() const;
    void buscarReferencia();
    void sumarUnidades(int cuanto);
    bool automatico() const;
    // Loads the ticket's lines into the grid; with `mostrarPrimera` the first
    // one is selected and shown in the line boxes.
    void Cargar_Lineas(qint32 numero, bool mostrarPrimera = true);
    // The shown ticket as the printouts take it; nullopt (told) when its
    // lines cannot be read.
    std::optional<TicketSimplificado::Ticket> ticketMostrado();
    // Prints the shown ticket or its gift ticket on the ticket printer, on
    // the narrow roll with `mini`.
    void imprimir(TicketSimplificado::Cual cual, bool mini);
    // The gift ticket of the shown ticket on the 80 mm roll, and on the
    // narrow one.
    void Imprimir_Ticket_Regalo();
    void Imprimir_Ticket_Regalo_Mini();
    void Convertir_Ticket_A_Factura();
    int twips(int t) const;
    // The grid's first six column widths, worked out on the first load (the
    // design width or the heading's, the larger).
    QList<int> anchosLineas_;

    enum class Edicion { Reposo, Insertando, Modificando };
    Edicion edicion_ = Edicion::Reposo;
    FrmPadre &padre_;
    std::optional<db::Connection> conexion_;
    // Buttons whose action is here: the only ones the button lock enables.
    QList<QAbstractButton *> cableados_;
    QList<QLabel *> etiquetas_;
    // The ticket started in this window last, until the clerk moves to
    // another: closing removes it while it has no lines.
    std::optional<qint32> iniciado_;
    bool cabeceraCambiada_ = false;
    QString ivaDefecto_;
    // The tickets the list holds: every one when empty.
    std::optional<Tickets::Filtro> filtro_;
    // Whether Enter in the tendered box prints the ticket.
    bool Imprimir_Al_Cobrar = false;
};
